/*
 * Checks once whether an OpenGL context can be created and made current on an offscreen surface,
 * and keeps that answer for the rest of the run.
 */
#include "reports/OpenGlProbe.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace taviro {

bool OpenGlProbe::available()
{
    static const bool result = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
            return false;
        }
        QOpenGLContext context;
        if (!context.create()) {
            return false;
        }
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        // A created context still counts as unusable unless it can be made current on a valid
        // surface.
        return surface.isValid() && context.makeCurrent(&surface);
    }();
    return result;
}

} // namespace taviro
