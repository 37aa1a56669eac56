#pragma once

#include "PrivateBus.h"

#include <QList>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <memory>

namespace taviro {

// dbusmock's notification server on a bus of the test's own: what it was asked to show and close,
// and the signals a person's click would send.
class NotificationServerMock
{
public:
    struct Shown
    {
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions; // key, label, key, label...
    };

    // A server running; nothing, with `skipReason` set where dbusmock cannot run here, else with
    // `problem`.
    static std::unique_ptr<NotificationServerMock> started(QString* skipReason, QString* problem);

    NotificationServerMock();
    ~NotificationServerMock();

    void stopServer();

    PrivateBus& bus() { return *m_bus; }
    // For a program that should take it as its session bus.
    QString address() const { return m_bus->address(); }

    // Every Notify, in order.
    QList<Shown> shown();
    // The ids of every CloseNotification, in order.
    QList<uint> closed();

    void pressAction(uint id, const QString& key);
    void dismiss(uint id);

    // Lets events run until `done` holds or about `seconds` have gone by.
    static bool waitFor(const std::function<bool()>& done, int seconds = 20);

private:
    bool start(QString* problem);
    QList<QVariantList> callsOf(const QString& method);
    void emitSignal(const QString& name, const QString& signature, const QVariantList& arguments);

    std::unique_ptr<PrivateBus> m_bus;
    QProcess m_server;
};

} // namespace taviro
