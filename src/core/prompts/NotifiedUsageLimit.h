#pragma once

#include "prompts/UsageLimitRequest.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <optional>

namespace taviro {

class DesktopNotifications;

// The usage-limit dialog as a desktop notification, for when the window is hidden: the same title
// and message, Continue and Disconnect as its buttons, and the countdown that answers Disconnect
// by itself. Closing the notification without a choice answers Continue, as the dialog's close
// does, unless a countdown runs: then the countdown decides.
class NotifiedUsageLimit : public QObject
{
    Q_OBJECT

public:
    static const QString ContinueKey;
    static const QString DisconnectKey;

    explicit NotifiedUsageLimit(DesktopNotifications& notifications, QObject* parent = nullptr);

    // How long a second of the countdown lasts; tests shorten it.
    void setSecondLength(int milliseconds) { m_secondLengthMs = milliseconds; }

    // Waits, letting events run, for the answer; nothing when no notification could be shown or
    // the question was ended.
    std::optional<UsageLimitAnswer> ask(const UsageLimitRequest& request);
    // Ends the wait without an answer (the program is ending).
    void endQuestion();

    static QString countdownText(int seconds);

private:
    DesktopNotifications& m_notifications;
    QPointer<QEventLoop> m_waiting;
    int m_secondLengthMs = 1000;
};

} // namespace taviro
