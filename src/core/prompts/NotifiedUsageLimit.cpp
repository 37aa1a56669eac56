#include "prompts/NotifiedUsageLimit.h"

#include "prompts/Countdown.h"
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
    return tr("%1 Seconds Until Disconnection").arg(seconds);
}

std::optional<UsageLimitAnswer> NotifiedUsageLimit::ask(const UsageLimitRequest& request)
{
    Countdown countdown(request.stillOnline);
    countdown.setSecondLength(m_secondLengthMs);
    QString body = request.message;
    if (request.countdown) {
        body += QLatin1Char('\n') + countdownText(countdown.secondsLeft());
    }
    const std::optional<uint> id = m_notifications.show(
        {request.title, body, {{ContinueKey, tr("Continue")}, {DisconnectKey, tr("Disconnect")}}});
    if (!id) {
        return std::nullopt;
    }

    std::optional<UsageLimitAnswer> answer;
    QEventLoop loop;
    const auto answerWith = [&](UsageLimitAnswer chosen) {
        if (!answer) {
            answer = chosen;
            loop.quit();
        }
    };
    connect(&m_notifications, &DesktopNotifications::actionInvoked, &loop,
            [&, id](uint invoked, const QString& key) {
                if (invoked == *id) {
                    answerWith(key == DisconnectKey ? UsageLimitAnswer::Disconnect
                                                    : UsageLimitAnswer::Continue);
                }
            });
    connect(&m_notifications, &DesktopNotifications::closed, &loop, [&, id](uint closed) {
        if (closed == *id && !request.countdown) {
            answerWith(UsageLimitAnswer::Continue);
        }
    });
    connect(&countdown, &Countdown::finished, &loop, [&] { answerWith(UsageLimitAnswer::Disconnect); });
    if (request.countdown) {
        countdown.start();
    }
    loop.exec();
    countdown.stop();
    m_notifications.close(*id);
    return answer;
}

} // namespace taviro
