#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>

class QObject;

namespace taviro {

// The administrator's way past the supervisor's password: polkit is asked whether the caller may
// administer Taviro (the action org.orvelle.taviro1.administer, "auth_admin" by default, so an
// administrator's password typed in the caller's session). The question may wait for a person,
// so it is asked without blocking the tick.
class PolkitAuthorization
{
public:
    static inline const QString Action = QStringLiteral("org.orvelle.taviro1.administer");

    // Calls `done` with polkit's answer once it comes, while `context` lives; false when polkit
    // cannot be asked or does not answer within two minutes.
    static void check(QDBusConnection bus, const QString& caller, QObject* context,
                      std::function<void(bool authorized)> done);
};

} // namespace taviro
