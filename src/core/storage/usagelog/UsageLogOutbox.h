#pragma once

#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace taviro {

class SqliteConnection;

// The rows of the usage log still to be sent to the shared log, kept in the log file itself: the
// triggers on TimeLog note a row's key in the same transaction that writes the row, so no write
// can be stored without its note, through a crash or a power cut. A note written again gets a new,
// larger number: a note is removed only when the number that was sent is still its own, so a row
// that changed while it was on its way is sent again.
//
// It works on a connection of its own (the sender's thread), beside the recorder's.
class UsageLogOutbox
{
public:
    struct Entry
    {
        qint64 number = 0;
        SessionKey key;
        // The row as it is now; none when no row has this key any more (deleted, or its key
        // edited): the server's copy is to be removed.
        std::optional<SessionRow> row;
        // The file was replaced whole (a restore, a repair from the backup): rows may have gone
        // without a note, so the server's rows of this machine are compared with the log's keys.
        bool wholeLog = false;
    };

    // Opens the log file; throws UsageLogError when it cannot.
    UsageLogOutbox(const QString& path, const QString& key);
    // For a last look without writing: enable() and remove() are not to be called.
    static std::unique_ptr<UsageLogOutbox> openReadOnly(const QString& path, const QString& key);
    ~UsageLogOutbox();
    UsageLogOutbox(const UsageLogOutbox&) = delete;
    UsageLogOutbox& operator=(const UsageLogOutbox&) = delete;

    // Makes the outbox and its triggers where there are none, noting every row already in the
    // log once, so the shared log gets the history too. Deletions and key edits are noted as well.
    void enable();
    // The oldest notes first, at most limit of them.
    QList<Entry> pending(int limit) const;
    qint64 pendingCount() const;
    // Removes the notes of these numbers, all in one transaction.
    void remove(const QList<qint64>& numbers);
    // Every key of the log.
    QList<SessionKey> keys() const;
    // Notes every row of the log again, so each goes as it is now.
    void noteEveryRow();

    // Asks for the comparison of a whole log (see Entry::wholeLog) in a file that is about to
    // replace the log; nothing where the file has no outbox (it was never shared).
    static void noteReplaced(SqliteConnection& file);

private:
    UsageLogOutbox() = default;

    std::unique_ptr<SqliteConnection> m_database;
};

} // namespace taviro
