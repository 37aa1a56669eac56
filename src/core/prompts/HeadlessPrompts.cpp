/*
 * Answers prompts without windows. Each message and question becomes a line through Qt's logging,
 * at a level matched to its icon, with the answer taken appended. Messages are mirrored to desktop
 * notifications when a server is available. The usage-limit question is put to a
 * NotifiedUsageLimit, and m_asking points at it while it waits.
 */
#include "prompts/HeadlessPrompts.h"

#include "prompts/DesktopNotifications.h"
#include "prompts/NotifiedUsageLimit.h"

#include <QDebug>

namespace taviro {

namespace {

QString answerName(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QStringLiteral("OK");
    case MessageAnswer::Cancel:
        return QStringLiteral("Cancel");
    case MessageAnswer::Yes:
        return QStringLiteral("Yes");
    case MessageAnswer::No:
        return QStringLiteral("No");
    }
    // Reached only for a value outside the listed answers, which gets an empty name.
    return {};
}

// Through Qt's messages, so that each line keeps its priority: the user service's journal then
// tells warnings and errors from notes (journalctl -p warning).
void writeLine(const QString& line, QtMsgType level = QtInfoMsg)
{
    switch (level) {
    case QtCriticalMsg:
    // Fatal is logged as critical, so it does not abort the program as qFatal would.
    case QtFatalMsg:
        qCritical().noquote() << line;
        break;
    case QtWarningMsg:
        qWarning().noquote() << line;
        break;
    default:
        qInfo().noquote() << line;
        break;
    }
}

QtMsgType levelOf(MessageIcon icon)
{
    // Stop maps to critical, Exclamation to warning, and every other icon to info.
    return icon == MessageIcon::Stop          ? QtCriticalMsg
           : icon == MessageIcon::Exclamation ? QtWarningMsg
                                              : QtInfoMsg;
}

} // namespace

void HeadlessPrompts::endQuestion()
{
    if (m_asking) {
        m_asking->endQuestion();
    }
}

MessageAnswer HeadlessPrompts::showMessage(const PromptMessage& message)
{
    // The message chooses its own answer. The mirrored notification has no buttons, so it only
    // informs.
    const MessageAnswer answer = message.answerWhenNobodyAsks();
    if (m_notifications && m_notifications->isAvailable()) {
        m_notifications->show({message.title, message.text, {}});
    }
    QString line = message.title + QStringLiteral(": ") + message.text;
    // A message with only OK offers no choice, so no answer is noted.
    if (message.buttons != MessageButtons::Ok) {
        line += QStringLiteral(" [answered ") + answerName(answer) + QLatin1Char(']');
    }
    writeLine(line, levelOf(message.icon));
    return answer;
}

std::optional<QString> HeadlessPrompts::askText(const TextRequest& request)
{
    // Text questions are always cancelled.
    writeLine(request.title + QStringLiteral(": ") + request.prompt + QStringLiteral(" [answered Cancel]"));
    return std::nullopt;
}

std::optional<UsageLimitAnswer> HeadlessPrompts::askUsageLimit(const UsageLimitRequest& request)
{
    // A second usage-limit question arriving while the first waits in its event loop gets no
    // answer, no notification and no line.
    if (m_asking) {
        return std::nullopt;
    }
    std::optional<UsageLimitAnswer> notified;
    if (m_notifications && m_notifications->isAvailable()) {
        NotifiedUsageLimit asker(*m_notifications);
        // m_asking points at a stack object, so it is reset as soon as ask returns.
        m_asking = &asker;
        notified = asker.ask(request);
        m_asking = nullptr;
    }
    // When ask gives nothing (the notification was refused, or the question was ended), a
    // countdown means Disconnect and no countdown means Continue.
    const UsageLimitAnswer answer =
        notified.value_or(request.countdown ? UsageLimitAnswer::Disconnect : UsageLimitAnswer::Continue);
    // Always logged at warning level, whatever the answer.
    writeLine(request.title + QStringLiteral(": ") + request.message + QStringLiteral(" [answered ") +
                  (answer == UsageLimitAnswer::Continue ? QStringLiteral("Continue")
                                                        : QStringLiteral("Disconnect")) +
                  QLatin1Char(']'),
              QtWarningMsg);
    return answer;
}

} // namespace taviro
