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
        // The row as it is now; none when it has been deleted since (nothing to send).
        std::optional<SessionRow> row;
    };

    // Opens the log file; throws UsageLogError when it cannot.
    UsageLogOutbox(const QString& path, const QString& key);
    // For a last look without writing: enable() and remove() are not to be called.
    static std::unique_ptr<UsageLogOutbox> openReadOnly(const QString& path, const QString& key);
    ~UsageLogOutbox();
    UsageLogOutbox(const UsageLogOutbox&) = delete;
    UsageLogOutbox& operator=(const UsageLogOutbox&) = delete;

    // Makes the outbox and its triggers where there are none, noting every row already in the
    // log once, so the shared log gets the history too.
    void enable();
    // The oldest notes first, at most limit of them.
    QList<Entry> pending(int limit) const;
    qint64 pendingCount() const;
    // Removes the notes of these numbers, all in one transaction.
    void remove(const QList<qint64>& numbers);

private:
    UsageLogOutbox() = default;

    std::unique_ptr<SqliteConnection> m_database;
};

} // namespace taviro
