/*
 * Moves entries from the local usage log's outbox to the shared log. targetFor checks the settings
 * and the open log and builds a Target. run, on its own thread, opens and enables the outbox and
 * then loops over sendBatch. sendBatch connects when needed, checks the schema and registers the
 * machine, then sends up to 500 noted rows and removals through SharedLogWriter and removes what
 * it sent. A whole-log note compares keys instead and deletes server rows that are gone locally.
 * sendRemaining makes one read-only attempt.
 */
#include "sharedlog/SharedLogSender.h"

#include "sharedlog/PostgresConnection.h"
#include "sharedlog/SharedLogAddress.h"
#include "sharedlog/SharedLogError.h"
#include "sharedlog/SharedLogSchema.h"
#include "sharedlog/SharedLogWriter.h"
#include "storage/settings/SharedLogSettings.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogOutbox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>

#include <memory>

namespace taviro {

namespace {

constexpr int BatchRows = 500;

// Keys become "date HH:mm:ss" text so that local and server keys compare as plain strings in a
// QSet.
QString keyText(const SessionKey& key)
{
    return key.Date.toString(Qt::ISODate) + u' ' + key.TimeLogOn.toString(QStringLiteral("HH:mm:ss"));
}

void say(const QString& text)
{
    qWarning().noquote() << text;
}

} // namespace

std::optional<SharedLogSender::Target> SharedLogSender::targetFor(SettingsStore& settings,
                                                                  const UsageLog& log, QString* problem)
{
    // Cleared first, so an empty optional with an empty problem means sharing is simply off: there
    // is no connection string or the log is closed.
    problem->clear();
    SharedLogSettings sharedLog(settings);
    const QString conninfo = sharedLog.connectionString();
    if (conninfo.isEmpty() || !log.isOpen()) {
        return std::nullopt;
    }
    *problem = SharedLogAddress::problemWith(conninfo);
    if (!problem->isEmpty()) {
        return std::nullopt;
    }
    const QString machine = sharedLog.machineId();
    if (machine.isEmpty()) {
        *problem = QCoreApplication::translate(
            "main", "No rows go to the shared log: this machine's id cannot be stored in the settings.");
        return std::nullopt;
    }
    // The Target copies everything the thread needs, so the thread never touches the settings or
    // the UsageLog object.
    return Target{conninfo, machine, log.path(), log.key()};
}

SharedLogSender::SharedLogSender(Target target)
    : m_target(std::move(target))
{}

SharedLogSender::~SharedLogSender()
{
    stop();
}

void SharedLogSender::stop()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    wait();
}

void SharedLogSender::pause(std::chrono::milliseconds wait)
{
    QMutexLocker lock(&m_mutex);
    if (!m_stopping) {
        m_wake.wait(&m_mutex, QDeadlineTimer(wait));
    }
}

void SharedLogSender::compareWholeLog(UsageLogOutbox& outbox, SharedLogWriter& writer)
{
    const QList<SessionKey> local = outbox.keys();
    // A set of local key texts lets each server key be checked in constant time.
    const QSet<QString> kept = [&local] {
        QSet<QString> texts;
        for (const SessionKey& key : local) {
            texts.insert(keyText(key));
        }
        return texts;
    }();
    QList<SessionKey> gone;
    for (const SessionKey& key : writer.keys()) {
        if (!kept.contains(keyText(key))) {
            gone.append(key);
        }
    }
    // Noted before the server's rows go: a stop in between leaves the comparison's note, and it
    // is done again.
    outbox.noteEveryRow();
    // No rows are sent here, only the removals of keys the local log no longer has.
    writer.send({}, gone);
}

bool SharedLogSender::sendBatch(const Target& target, UsageLogOutbox& outbox, PostgresConnection& server,
                                bool removeSent)
{
    const QList<UsageLogOutbox::Entry> entries = outbox.pending(BatchRows);
    if (entries.isEmpty()) {
        return false;
    }
    SharedLogWriter writer(server, target.machineId);
    // Connecting, the schema check and registering happen only on a fresh connection. After an
    // error, run disconnects, so they repeat on the next try.
    if (!server.isConnected()) {
        if (!server.connect(target.conninfo)) {
            throw SharedLogError(server.errorMessage());
        }
        SharedLogSchema::ensure(server);
        writer.registerMachine();
    }
    // A whole-log note is handled only when it heads the batch; the loop below stops before one
    // that comes later.
    if (entries.first().wholeLog) {
        // Only a sender that may write the outbox notes the rows again.
        if (removeSent) {
            compareWholeLog(outbox, writer);
            outbox.remove({entries.first().number});
        }
        // When removeSent is false the note stays pending, and false tells the caller there is
        // nothing more to do at once.
        return removeSent;
    }
    QList<SessionRow> rows;
    QList<SessionKey> removed;
    QList<qint64> numbers;
    for (const UsageLogOutbox::Entry& entry : entries) {
        // What was noted before a whole log's comparison goes first, the comparison in a batch
        // of its own.
        if (entry.wholeLog) {
            break;
        }
        if (entry.row) {
            rows.append(*entry.row);
        } else {
            removed.append(entry.key);
        }
        numbers.append(entry.number);
    }
    writer.send(rows, removed);
    if (removeSent) {
        outbox.remove(numbers);
    }
    // Returns true when more may wait right away, that is, when the batch was full or stopped at a
    // whole-log note. Two hundred plain entries give false, and run then pauses.
    return entries.size() == BatchRows || numbers.size() < entries.size();
}

void SharedLogSender::run()
{
    std::unique_ptr<UsageLogOutbox> outbox;
    try {
        // Without an outbox there is nothing to send, so the thread ends after one warning.
        outbox = std::make_unique<UsageLogOutbox>(m_target.logPath, m_target.logKey);
        outbox->enable();
    } catch (const UsageLogError& error) {
        say(QCoreApplication::translate("SharedLogSender",
                                        "No rows go to the shared log: the usage log's outbox "
                                        "cannot be kept (%1).")
                .arg(error.message()));
        return;
    }
    PostgresConnection server;
    std::chrono::milliseconds wait = PollInterval;
    bool outage = false;
    while (!m_stopping) {
        try {
            // true lets this sender remove the notes it has sent.
            const bool more = sendBatch(m_target, *outbox, server, true);
            if (outage) {
                outage = false;
                say(QCoreApplication::translate("SharedLogSender", "The shared log is reached again."));
            }
            wait = PollInterval;
            // When more is waiting, the loop sends the next batch without pausing.
            if (!more) {
                pause(PollInterval);
            }
            continue;
        } catch (const SharedLogError& error) {
            if (!outage) {
                say(QCoreApplication::translate(
                        "SharedLogSender", "The shared log cannot be reached (%1); the rows wait in this "
                                           "machine's outbox and go when it can.")
                        .arg(error.message()));
            }
        } catch (const UsageLogError& error) {
            if (!outage) {
                say(QCoreApplication::translate("SharedLogSender",
                                                "The usage log's outbox cannot be read (%1); sending waits.")
                        .arg(error.message()));
            }
        }
        // The warnings above print only on the first failure of an outage. The wait doubles on
        // each further failure up to LongestWait, and a success resets it.
        outage = true;
        server.disconnect();
        pause(wait);
        wait = std::min<std::chrono::milliseconds>(wait * 2, LongestWait);
    }
    outbox.reset();
}

void SharedLogSender::sendRemaining(const Target& target, int connectTimeoutSeconds)
{
    try {
        const std::unique_ptr<UsageLogOutbox> outbox =
            UsageLogOutbox::openReadOnly(target.logPath, target.logKey);
        // With nothing pending, no connection is attempted.
        if (outbox->pendingCount() == 0) {
            return;
        }
        PostgresConnection server;
        // A failed connect ends the attempt silently; the notes stay for the next run.
        if (!server.connect(target.conninfo, connectTimeoutSeconds)) {
            return;
        }
        // The schema check and registration come before sending, as on a fresh connection in
        // sendBatch.
        SharedLogSchema::ensure(server);
        SharedLogWriter(server, target.machineId).registerMachine();
        // Without removing notes the same batch would come back: one batch is the last look.
        sendBatch(target, *outbox, server, false);
    } catch (const SharedLogError&) {
        // The next run sends it.
    } catch (const UsageLogError&) {
    }
}

} // namespace taviro
