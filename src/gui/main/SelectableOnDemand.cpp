#include "main/SelectableOnDemand.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace taviro {

void SelectableOnDemand::apply(QLabel* label)
{
    new SelectableOnDemand(label);
}

SelectableOnDemand::SelectableOnDemand(QLabel* label)
    : QObject(label)
    , m_label(label)
{
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->installEventFilter(this);
}

bool SelectableOnDemand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label) {
        switch (event->type()) {
        case QEvent::Enter:
            m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            break;
        case QEvent::Leave:
        case QEvent::FocusOut:
            // Once the label has handled it: losing the focus clears its selection, and a context
            // menu opened on the selection still needs it.
            QMetaObject::invokeMethod(this, &SelectableOnDemand::settle, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SelectableOnDemand::settle()
{
    // A context menu opened on the label acts on its text.
    if (!m_label->underMouse() && !m_label->hasFocus() && !m_label->hasSelectedText() &&
        !QApplication::activePopupWidget()) {
        m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    }
}

} // namespace taviro
