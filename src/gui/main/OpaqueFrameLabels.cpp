#include "main/OpaqueFrameLabels.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace taviro {

OpaqueFrameLabels::OpaqueFrameLabels(QWidget* frame)
    : QObject(frame)
    , m_frame(frame)
{
    frame->installEventFilter(this);
}

QColor OpaqueFrameLabels::colour() const
{
    return m_colour;
}

bool OpaqueFrameLabels::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            // Once the window around has been laid out too (the tab widget places its page late).
            QMetaObject::invokeMethod(this, &OpaqueFrameLabels::readColour, Qt::QueuedConnection);
            break;
        case QEvent::ChildPolished:
            if (auto* label = qobject_cast<QLabel*>(static_cast<QChildEvent*>(event)->child())) {
                applyTo(label);
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void OpaqueFrameLabels::readColour()
{
    // Just inside the frame's border and below its title (a group box's contents), where the
    // layout's margin leaves no child.
    const QPoint inside = m_frame->contentsRect().topLeft() + QPoint(2, 2);
    QWidget* window = m_frame->window();
    const QImage pixel = window->grab(QRect(m_frame->mapTo(window, inside), QSize(1, 1))).toImage();
    if (pixel.isNull()) {
        return;
    }
    m_colour = pixel.pixelColor(0, 0);
    for (QLabel* label : m_frame->findChildren<QLabel*>()) {
        applyTo(label);
    }
}

void OpaqueFrameLabels::applyTo(QWidget* label) const
{
    if (!m_colour.isValid()) {
        return;
    }
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, m_colour);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
}

} // namespace taviro
