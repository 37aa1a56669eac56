/*
 * Watches one finish picker for losing focus. When its time is not after the start picker's, it
 * tells the given message and gives the finish picker the focus again. Because it is parented to
 * the finish picker it is deleted with it, and the QPointers stop it from acting once either
 * picker is gone.
 */
#include "options/FinishTimeWatch.h"

#include "options/TimeOrder.h"
#include "prompts/Prompts.h"

#include <QFocusEvent>
#include <QTimeEdit>

namespace taviro {

FinishTimeWatch::FinishTimeWatch(QTimeEdit* start, QTimeEdit* finish, Prompts& prompts,
                                 const QString& message)
    : QObject(finish)
    , m_start(start)
    , m_finish(finish)
    , m_prompts(prompts)
    , m_message(message)
{
    finish->installEventFilter(this);
}

bool FinishTimeWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && m_start && m_finish) {
        // Another window coming to the front (this message itself) is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            TimeOrder::finishNotAfterStart(m_start->time(), m_finish->time())) {
            m_prompts.inform(m_message);
            m_finish->setFocus();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace taviro
