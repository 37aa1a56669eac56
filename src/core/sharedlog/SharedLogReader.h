#pragma once

#include "accounts/SharedUsage.h"
#include "storage/usagelog/LogFilter.h"
#include "storage/usagelog/SessionRow.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace taviro {

class PostgresConnection;

// The figures and rows of every machine in the shared log. Each query reads only the entries of
// the account or user asked for (their indexes lead with the name and the day), never the table.
class SharedLogReader
{
public:
    struct Sums
    {
        qint64 seconds = 0;
        qint64 bytes = 0;
    };

    explicit SharedLogReader(PostgresConnection& server);

    // Every account named in the shared log, one spelling each, without regard to letter case.
    // Each reading throws SharedLogError when the server fails.
    QStringList accountNames() const;
    // The sums of an account's or a user's rows whose Date lies in [from, to] (an invalid date
    // leaves that end open), names compared without regard to letter case.
    Sums sumsForAccount(const QString& account, const QDate& from, const QDate& to) const;
    Sums sumsForUser(const QString& user, const QDate& from, const QDate& to) const;
    // The other machines' sums of the query's account and user (machine names this one), for
    // the sessions running now, the day, the months and all time. readAt is left to the caller.
    SharedUsageReading otherMachinesUsage(const SharedUsageQuery& query) const;
    // The rows that pass filter, oldest first, handed over as they arrive with their machine's id.
    using Visit = std::function<void(const SessionRow& row, const QString& machine)>;
    void forEachRow(const LogFilter& filter, const Visit& visit) const;

private:
    Sums sums(const QString& column, const QString& name, const QDate& from, const QDate& to) const;

    std::array<UsageSums, 4> otherMachinesSums(const QString& column, const QString& name,
                                               const QString& machine, const QDate& day,
                                               const QDate& monthFrom, const QDate& monthTo) const;

    PostgresConnection& m_server;
};

} // namespace taviro
