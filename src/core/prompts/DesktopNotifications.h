#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace taviro {

// One desktop notification: a summary line, a body, and the buttons it offers as (key, label).
struct DesktopNotification
{
    QString summary;
    QString body;
    QList<std::pair<QString, QString>> actions;
};

// The desktop's notification server (org.freedesktop.Notifications on the session bus): shows
// notifications and tells which of their buttons was pressed.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    static const QString Service;
    static const QString Path;
    static const QString Interface;

    explicit DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);

    // Whether a notification server runs on the bus.
    bool isAvailable() const;
    // The notification's id; nothing when the server refused it or is not there. A `replacesId`
    // of a notification still shown changes that one in place instead of adding another.
    std::optional<uint> show(const DesktopNotification& notification, uint replacesId = 0);
    void close(uint id);

signals:
    void actionInvoked(uint id, const QString& key);
    void closed(uint id);

private slots:
    // Connected by name: QtDBus offers no other way for bus signals.
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
};

} // namespace taviro
