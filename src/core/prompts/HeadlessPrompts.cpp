#include "prompts/HeadlessPrompts.h"

#include <QTextStream>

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

void writeLine(const QString& line)
{
    QTextStream err(stderr);
    err << line << '\n';
    err.flush();
}

} // namespace

MessageAnswer HeadlessPrompts::showMessage(const PromptMessage& message)
{
    const MessageAnswer answer = message.answerWhenNobodyAsks();
    QString line = message.title + QStringLiteral(": ") + message.text;
    if (message.buttons != MessageButtons::Ok) {
        line += QStringLiteral(" [answered ") + answerName(answer) + QLatin1Char(']');
    }
    writeLine(line);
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
    writeLine(
        request.title + QStringLiteral(": ") + request.message + QStringLiteral(" [answered ") +
        (answer == UsageLimitAnswer::Continue ? QStringLiteral("Continue") : QStringLiteral("Disconnect")) +
        QLatin1Char(']'));
    return answer;
}

} // namespace taviro
