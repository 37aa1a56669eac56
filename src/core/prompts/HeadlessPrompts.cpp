#include "prompts/HeadlessPrompts.h"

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
    return {};
}

// Through Qt's messages, so that each line keeps its priority: the user service's journal then
// tells warnings and errors from notes (journalctl -p warning).
void writeLine(const QString& line, QtMsgType level = QtInfoMsg)
{
    switch (level) {
    case QtCriticalMsg:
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
    return icon == MessageIcon::Stop          ? QtCriticalMsg
           : icon == MessageIcon::Exclamation ? QtWarningMsg
                                              : QtInfoMsg;
}

} // namespace

MessageAnswer HeadlessPrompts::showMessage(const PromptMessage& message)
{
    const MessageAnswer answer = message.answerWhenNobodyAsks();
    QString line = message.title + QStringLiteral(": ") + message.text;
    if (message.buttons != MessageButtons::Ok) {
        line += QStringLiteral(" [answered ") + answerName(answer) + QLatin1Char(']');
    }
    writeLine(line, levelOf(message.icon));
    return answer;
}

std::optional<QString> HeadlessPrompts::askText(const TextRequest& request)
{
    writeLine(request.title + QStringLiteral(": ") + request.prompt + QStringLiteral(" [answered Cancel]"));
    return std::nullopt;
}

std::optional<UsageLimitAnswer> HeadlessPrompts::askUsageLimit(const UsageLimitRequest& request)
{
    const UsageLimitAnswer answer =
        request.countdown ? UsageLimitAnswer::Disconnect : UsageLimitAnswer::Continue;
    writeLine(request.title + QStringLiteral(": ") + request.message + QStringLiteral(" [answered ") +
                  (answer == UsageLimitAnswer::Continue ? QStringLiteral("Continue")
                                                        : QStringLiteral("Disconnect")) +
                  QLatin1Char(']'),
              QtWarningMsg);
    return answer;
}

} // namespace taviro
