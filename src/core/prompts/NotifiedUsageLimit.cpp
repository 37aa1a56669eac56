/*
 * Puts a usage-limit question to the desktop as a notification with Continue and Disconnect
 * buttons, and waits for the answer in a local event loop. With a countdown the notification is a
 * CountdownNotification that ticks down; without one it is a plain notification tracked by
 * plainId. The first of a button press, a close, the countdown finishing, or endQuestion ends the
 * loop, after which the notification shown is closed.
 */
#include "prompts/NotifiedUsageLimit.h"

#include "prompts/Countdown.h"
#include "prompts/CountdownNotification.h"
#include "prompts/DesktopNotifications.h"

#include <QEventLoop>

namespace taviro {

const QString NotifiedUsageLimit::ContinueKey = QStringLiteral("continue");
const QString NotifiedUsageLimit::DisconnectKey = QStringLiteral("disconnect");

NotifiedUsageLimit::NotifiedUsageLimit(DesktopNotifications& notifications, QObject* parent)
    : QObject(parent)
    , m_notifications(notifications)
{}

QString NotifiedUsageLimit::countdownText(int seconds)
{
    return CountdownNotification::secondsLeftText(seconds);
}

void NotifiedUsageLimit::endQuestion()
{
    if (m_waiting) {
        m_waiting->quit();
    }
}

std::optional<UsageLimitAnswer> NotifiedUsageLimit::ask(const UsageLimitRequest& request)
{
    // Always created so that its finished signal can end the loop, but started only when the
    // request has a countdown.
    Countdown countdown(request.stillOnline);
    countdown.setSecondLength(m_secondLengthMs);
    const DesktopNotification question{
        request.title, request.message, {{ContinueKey, tr("Continue")}, {DisconnectKey, tr("Disconnect")}}};
    // Without a countdown the body is the message alone.
    std::optional<uint> plainId;
    CountdownNotification counting(m_notifications, question, countdown);
    // Only one notification is shown: the counting one when there is a countdown, otherwise the
    // plain one. A refused show returns nothing so the caller can fall back.
    if (request.countdown ? !counting.show() : !(plainId = m_notifications.show(question))) {
        return std::nullopt;
    }

    std::optional<UsageLimitAnswer> answer;
    QEventLoop loop;
    // The first answer wins, and later signals are ignored.
    const auto answerWith = [&](UsageLimitAnswer chosen) {
        if (!answer) {
            answer = chosen;
            loop.quit();
        }
    };
    const auto answerKey = [&](const QString& key) {
        // Any key other than DisconnectKey counts as Continue.
        answerWith(key == DisconnectKey ? UsageLimitAnswer::Disconnect : UsageLimitAnswer::Continue);
    };
    connect(&counting, &CountdownNotification::actionInvoked, &loop, answerKey);
    connect(&m_notifications, &DesktopNotifications::actionInvoked, &loop,
            [&](uint invoked, const QString& key) {
                // The counting notification already filters by its own id; the plain one is
                // filtered here through plainId.
                if (plainId && invoked == *plainId) {
                    answerKey(key);
                }
            });
    // Closing it without a choice answers as the dialog's close does; it stops no countdown.
    connect(&m_notifications, &DesktopNotifications::closed, &loop, [&](uint closed) {
        if (plainId && closed == *plainId) {
            answerWith(UsageLimitAnswer::Continue);
        }
    });
    // finished(false), after stillOnline fails, also answers Disconnect.
    connect(&countdown, &Countdown::finished, &loop, [&] { answerWith(UsageLimitAnswer::Disconnect); });
    if (request.countdown) {
        countdown.start();
    }
    // While m_waiting is set, endQuestion can quit the loop with no answer, and ask then returns
    // nothing.
    m_waiting = &loop;
    loop.exec();
    m_waiting.clear();
    // Stopped before closing, so no further tick re-shows the notification that is being closed.
    countdown.stop();
    counting.close();
    if (plainId) {
        m_notifications.close(*plainId);
    }
    return answer;
}

} // namespace taviro
