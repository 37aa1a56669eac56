/*
 * Creates and deletes Linux network namespaces for tests by running the ip and sysctl programs,
 * each through the one blocking helper run(). A namespace's name joins a fixed prefix, the test
 * process's id and the caller's suffix, and removeLeftovers() relies on that shape to find
 * namespaces whose process is gone. The constructor records whether ip netns add worked, and the
 * destructor deletes only a namespace it made. ip() and sysctl() act inside the namespace and fail
 * the current QTest test on error.
 */
#include "NetworkNamespace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace taviro {

// With pid 4321 and suffix "a" the name is tvnet4321a; the suffix must be lowercase letters for
// removeLeftovers() to recognise it.
NetworkNamespace::NetworkNamespace(const QString& suffix)
    : m_name(QStringLiteral("tvnet%1%2").arg(QCoreApplication::applicationPid()).arg(suffix))
{
    QString output;
    m_valid = run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), m_name}, &output);
    // A failed add leaves m_valid false, so the destructor skips the delete.
    if (!m_valid) {
        QTest::qFail(qPrintable(QStringLiteral("ip netns add %1: %2").arg(m_name, output)), __FILE__,
                     __LINE__);
    }
}

NetworkNamespace::~NetworkNamespace()
{
    if (m_valid) {
        run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("delete"), m_name});
    }
}

QString NetworkNamespace::unavailableReason()
{
    // Only the effective user id is checked: adding a namespace needs uid 0.
    if (::geteuid() != 0) {
        return QStringLiteral("network namespaces need root; run the platform tests as root");
    }
    for (const QString& program : {QStringLiteral("ip"), QStringLiteral("sysctl")}) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            return QStringLiteral("%1 is not installed (packages iproute2, procps)").arg(program);
        }
    }
    // A real add and delete of a throwaway namespace catches refusals that the checks above cannot
    // see.
    const QString trial = QStringLiteral("tvnet%1trial").arg(QCoreApplication::applicationPid());
    QString output;
    if (!run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("add"), trial}, &output)) {
        return QStringLiteral("cannot make a network namespace here: ") + output;
    }
    run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("delete"), trial});
    return {};
}

void NetworkNamespace::removeLeftovers()
{
    QString list;
    if (!run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("list")}, &list)) {
        return;
    }
    // Matches names made by this class (prefix, pid digits, lowercase suffix) and captures the
    // pid, which is looked up in /proc.
    static const QRegularExpression ours(QStringLiteral("^tvnet(\\d+)[a-z]+$"));
    for (const QString& line : list.split(u'\n', Qt::SkipEmptyParts)) {
        // A listed line may carry details after a space, so only its first field is the name.
        const QString name = line.section(u' ', 0, 0);
        const QRegularExpressionMatch match = ours.match(name);
        // A pid with no /proc entry means its process has ended; namespaces of processes still
        // running, such as parallel test runs, are left alone.
        if (match.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/") + match.captured(1))) {
            run(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("delete"), name});
        }
    }
}

bool NetworkNamespace::run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to 20 seconds; a program still running then counts as failed.
    const bool finished = process.waitForFinished(20000);
    const QString text = QString::fromLocal8Bit(process.readAll()).trimmed();
    // Standard output and error are merged; when the program printed nothing, QProcess's error
    // string, such as a missing program, is reported instead.
    if (output) {
        *output = text.isEmpty() ? process.errorString() : text;
    }
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool NetworkNamespace::ip(const QStringList& arguments) const
{
    QString output;
    // -n makes ip act inside the namespace: {"link", "set", "lo", "up"} becomes ip -n tvnet4321a
    // link set lo up.
    if (run(QStringLiteral("ip"), QStringList{QStringLiteral("-n"), m_name} + arguments, &output)) {
        return true;
    }
    QTest::qFail(qPrintable(QStringLiteral("ip -n %1 %2: %3").arg(m_name, arguments.join(u' '), output)),
                 __FILE__, __LINE__);
    return false;
}

bool NetworkNamespace::sysctl(const QString& setting) const
{
    QString output;
    // sysctl has no namespace option, so it runs under ip netns exec; -w writes the setting and -q
    // stops it echoing the new value.
    const QStringList command = inside({QStringLiteral("sysctl"), QStringLiteral("-qw"), setting});
    if (run(command.first(), command.mid(1), &output)) {
        return true;
    }
    QTest::qFail(qPrintable(QStringLiteral("sysctl %1 in %2: %3").arg(setting, m_name, output)), __FILE__,
                 __LINE__);
    return false;
}

QStringList NetworkNamespace::inside(const QStringList& command) const
{
    // The first element is the program for QProcess and the rest are its arguments, as sysctl()
    // splits them.
    return QStringList{QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_name} +
           command;
}

} // namespace taviro
