/*
 * Wraps the application's style and serves the group-box frame from one cached pixmap. The cache
 * is redrawn only when the frame's size, palette, state or device pixel ratio changes; every other
 * element and every transformed painter go straight to the wrapped style.
 */
#include "main/CachedGroupBoxStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace taviro {

CachedGroupBoxStyle::CachedGroupBoxStyle(QObject* parent)
    : QProxyStyle(QApplication::style()->name())
{
    setParent(parent);
}

void CachedGroupBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const
{
    // A scaled or rotated painter would stretch the cached pixels, so those draws are not cached.
    if (element != PE_FrameGroupBox || !painter->transform().isIdentity()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    if (m_frame.isNull() || m_size != option->rect.size() || m_paletteKey != option->palette.cacheKey() ||
        m_state != option->state || m_ratio != ratio) {
        // Sized in device pixels: a 200×100 frame at ratio 1.5 gives a 300×150 pixmap that still
        // paints as 200×100.
        QPixmap frame(option->rect.size() * ratio);
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::transparent);
        QPainter framePainter(&frame);
        QStyleOption atOrigin = *option;
        // The pixmap's coordinates start at 0, while the option's rectangle sits wherever the box
        // puts it.
        atOrigin.rect.moveTo(0, 0);
        QProxyStyle::drawPrimitive(element, &atOrigin, &framePainter, widget);
        framePainter.end();
        m_frame = frame;
        m_size = option->rect.size();
        m_paletteKey = option->palette.cacheKey();
        m_state = option->state;
        m_ratio = ratio;
    }
    // Only one frame is kept per style object, so two boxes of different sizes sharing a style
    // would redraw on each paint.
    painter->drawPixmap(option->rect.topLeft(), m_frame);
}

} // namespace taviro
