/*
 * Runs the program headless inside a namespace on a temporary profile. It watches the program
 * through the settings into which the program mirrors its running segment, and reads the usage log
 * only after the program exits. The helper functions start this same test executable in the
 * namespace as probe or echo, and runNamespaceHelper is the entry point those runs take.
 */
#include "NamespacedRecorder.h"

#include "InterfacesProbe.h"
#include "MirroredSegment.h"
#include "TempUsageLog.h"
#include "session/SessionMirror.h"
#include "storage/usagelog/LogFilter.h"
#include "storage/usagelog/UsageLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <csignal>

namespace taviro {

// m_folder is declared first, so its path exists by the time the settings store and the program
// are built from it.
NamespacedRecorder::NamespacedRecorder(const QString& binary, const NetworkNamespace& space)
    : m_settings(m_folder.filePath(QStringLiteral("settings.db")))
    , m_program(binary, m_folder.path(), QString())
{
    m_program.runInNamespace(space.name());
}

void NamespacedRecorder::countBothDirections(const QString& account)
{
    m_settings.writeSetting(account, QStringLiteral("LogData"), QStringLiteral("11"));
}

std::optional<SessionRow> NamespacedRecorder::mirroredWhen(const std::function<bool(const SessionRow&)>& done)
{
    return mirroredSegmentWhen(m_settings, done, PatienceMs);
}

bool NamespacedRecorder::waitUntilOffline()
{
    const QDeadlineTimer deadline(PatienceMs);
    while (SessionMirror(m_settings).isMarked()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(100);
    }
    return true;
}

std::optional<QList<SessionRow>> NamespacedRecorder::rowsAfterExit()
{
    // A timeout or a death by signal gives -1, and a non-zero exit code stays non-zero, so either
    // way no rows are returned.
    if (m_program.endWith(SIGTERM, PatienceMs) != 0) {
        return std::nullopt;
    }
    UsageLog log;
    log.open(m_folder.filePath(QStringLiteral("Taviro3.mdb")), TempUsageLog::Key);
    return log.rows(LogFilter{});
}

quint64 NamespacedRecorder::bytesOf(const SessionRow& row)
{
    // TotalSessionData counts units of 1048576 bytes, and an absent figure counts as 0; for
    // example, 12.5 gives 13107200.
    return quint64(qRound64(row.TotalSessionData.value_or(0) * 1048576.0));
}

std::unique_ptr<ProbeProcess> startProbe(const NetworkNamespace& space)
{
    auto probe = std::make_unique<ProbeProcess>();
    const bool started =
        probe->start(space.inside({QCoreApplication::applicationFilePath(), QStringLiteral("--probe")}));
    return started ? std::move(probe) : nullptr;
}

// Unlike startProbe, this also waits for the "ready" line that runUdpEcho prints once it is bound.
std::unique_ptr<ProbeProcess> startEcho(const NetworkNamespace& space, quint16 port)
{
    auto echo = std::make_unique<ProbeProcess>();
    const bool started = echo->start(space.inside({QCoreApplication::applicationFilePath(),
                                                   QStringLiteral("--echo"), QString::number(port)}),
                                     QStringLiteral("ready"));
    return started ? std::move(echo) : nullptr;
}

std::optional<int> runNamespaceHelper(const QStringList& arguments)
{
    if (arguments.value(1) == u"--probe") {
        return runInterfacesProbe(arguments.mid(2));
    }
    if (arguments.value(1) == u"--echo") {
        return runUdpEcho(quint16(arguments.value(2).toUInt()));
    }
    return std::nullopt;
}

} // namespace taviro
