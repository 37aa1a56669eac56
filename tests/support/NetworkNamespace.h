#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

// A network namespace made for one test (named after the test process, so parallel runs do not
// meet) and deleted with the object, whatever the test's outcome.
class NetworkNamespace
{
public:
    explicit NetworkNamespace(const QString& suffix);
    ~NetworkNamespace();
    NetworkNamespace(const NetworkNamespace&) = delete;
    NetworkNamespace& operator=(const NetworkNamespace&) = delete;

    // Why namespaces cannot be made here; empty when they can.
    static QString unavailableReason();
    // Deletes namespaces left behind by test processes that no longer run (a crash skips cleanup).
    static void removeLeftovers();
    // Runs a program to its end; false with its output in `output` when it fails.
    static bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QString name() const { return m_name; }
    bool isValid() const { return m_valid; }
    // "ip -n NAME ARGUMENTS"; a failure fails the running test with ip's message.
    bool ip(const QStringList& arguments) const;
    // Sets a kernel setting inside the namespace, such as "net.ipv6.conf.all.disable_ipv6=1".
    bool sysctl(const QString& setting) const;
    // The program and arguments that run `command` inside the namespace.
    QStringList inside(const QStringList& command) const;

private:
    QString m_name;
    bool m_valid = false;
};

} // namespace taviro
