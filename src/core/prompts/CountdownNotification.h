#pragma once

#include "prompts/DesktopNotifications.h"

#include <QObject>

#include <optional>

namespace taviro {

class Countdown;

// A question with a countdown shown as one desktop notification: its body ends with the seconds
// left, and each second changes the notification in place rather than adding another. Closed when
// the object goes, or before.
class CountdownNotification : public QObject
{
    Q_OBJECT

public:
    CountdownNotification(DesktopNotifications& notifications, const DesktopNotification& question,
                          const Countdown& countdown, QObject* parent = nullptr);
    ~CountdownNotification() override;

    // False when no notification could be shown.
    bool show();
    void close();
    std::optional<uint> id() const { return m_id; }

    static QString secondsLeftText(int seconds);

signals:
    // One of the question's buttons was pressed.
    void actionInvoked(const QString& key);
    // Closed by the person or the server without a choice.
    void dismissed();

private:
    DesktopNotification withSecondsLeft(int seconds) const;

    DesktopNotifications& m_notifications;
    DesktopNotification m_question;
    const Countdown& m_countdown;
    std::optional<uint> m_id;
};

} // namespace taviro
