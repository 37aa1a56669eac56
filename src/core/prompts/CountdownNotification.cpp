/*
 * Ties a Countdown to one desktop notification. show() records the id the server returns, and each
 * tick re-shows the question with that id as replacesId, so the same notification changes in
 * place. The server's action and closed signals are filtered to that id and re-emitted. close()
 * and the destructor close the notification and forget the id.
 */
#include "prompts/CountdownNotification.h"

#include "prompts/Countdown.h"

#include <QCoreApplication>

namespace taviro {

CountdownNotification::CountdownNotification(DesktopNotifications& notifications,
                                             const DesktopNotification& question, const Countdown& countdown,
                                             QObject* parent)
    : QObject(parent)
    , m_notifications(notifications)
    , m_question(question)
    , m_countdown(countdown)
{
    connect(&countdown, &Countdown::ticked, this, [this](int secondsLeft) {
        // Before show() succeeds, or after a dismissal, m_id is empty and ticks change nothing.
        if (m_id) {
            m_notifications.show(withSecondsLeft(secondsLeft), *m_id);
        }
    });
    // Shown with the seconds it starts from; a countdown that has run out shows none left.
    connect(&countdown, &Countdown::finished, this, [this](bool expired) {
        // finished(false), meaning what the countdown waited on has gone, leaves the shown text as
        // it was.
        if (m_id && expired) {
            m_notifications.show(withSecondsLeft(0), *m_id);
        }
    });
    connect(&m_notifications, &DesktopNotifications::actionInvoked, this,
            [this](uint id, const QString& key) {
                if (m_id && id == *m_id) {
                    emit actionInvoked(key);
                }
            });
    connect(&m_notifications, &DesktopNotifications::closed, this, [this](uint id) {
        if (m_id && id == *m_id) {
            // The id is forgotten first, so a later close() does not ask the server to close a
            // notification it has already closed.
            m_id.reset();
            emit dismissed();
        }
    });
}

CountdownNotification::~CountdownNotification()
{
    close();
}

QString CountdownNotification::secondsLeftText(int seconds)
{
    return QCoreApplication::translate("CountdownNotification", "%1 Seconds Until Disconnection")
        .arg(seconds);
}

bool CountdownNotification::show()
{
    // Starts from the countdown's current seconds; a refused show leaves m_id empty.
    m_id = m_notifications.show(withSecondsLeft(m_countdown.secondsLeft()));
    return m_id.has_value();
}

void CountdownNotification::close()
{
    // exchange clears m_id before closing, so a second call, or the destructor after close(),
    // sends nothing.
    if (const std::optional<uint> id = std::exchange(m_id, std::nullopt)) {
        m_notifications.close(*id);
    }
}

DesktopNotification CountdownNotification::withSecondsLeft(int seconds) const
{
    DesktopNotification shown = m_question;
    // Built from the unchanged m_question each time, so seconds lines do not pile up in the body.
    shown.body = m_question.body + QLatin1Char('\n') + secondsLeftText(seconds);
    return shown;
}

} // namespace taviro
