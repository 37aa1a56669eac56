// The statistics of the log: the usage query, the chart's totals and the report. Each is one
// statement whose rows are narrowed by the indexes on Date, on (ISPName, Date) and on (User, Date);
// values go in as bound parameters only.
#include "storage/usagelog/UsageLog.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogColumns.h"
#include "storage/usagelog/UsageLogSql.h"

#include <QSet>

#include <algorithm>

namespace taviro {

namespace {

const QString SessionColumns = QStringLiteral(
    R"sql("Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User")sql");

QString ColumnName(UsageColumn column)
{
    return column == UsageColumn::Time ? QStringLiteral(R"sql("TotalSessionTime")sql")
                                       : QStringLiteral(R"sql("TotalSessionData")sql");
}

// ?1 and ?2 are the dates; ?3 the account and ?4 the user, present only when the filter has them.
QString WhereClause(const UsageFilter& filter)
{
    QString where = QStringLiteral(R"sql( WHERE "Date" >= ?1 AND "Date" <= ?2)sql");
    if (filter.account) {
        where += QStringLiteral(R"sql( AND "ISPName" = ?3)sql");
    }
    if (filter.user) {
        where += QStringLiteral(R"sql( AND "User" = ?4 COLLATE CaseFolded)sql");
    }
    return where;
}

void BindFilter(SqliteStatement& statement, const UsageFilter& filter)
{
    // An invalid date leaves its end open: "" sorts before and "~" after every stored date.
    statement.bind(1, filter.from.isValid() ? storedDate(filter.from) : QString());
    statement.bind(2, filter.to.isValid() ? storedDate(filter.to) : QStringLiteral("~"));
    if (filter.account) {
        statement.bind(3, *filter.account);
    }
    if (filter.user) {
        statement.bind(4, *filter.user);
    }
}

QString AggregateQuery(const UsageFilter& filter, UsageColumn column, UsageGrouping grouping)
{
    const QString where = WhereClause(filter);
    const QString value = ColumnName(column);
    if (grouping == UsageGrouping::Session) {
        return QStringLiteral("SELECT total(%1), min(%1), max(%1), count(*) FROM TimeLog%2")
            .arg(value, where);
    }
    const QString group = grouping == UsageGrouping::Day ? QStringLiteral(R"sql("Date")sql")
                                                         : QStringLiteral(R"sql(substr("Date", 1, 7))sql");
    return QStringLiteral("SELECT total(v), min(v), max(v), count(*) FROM "
                          "(SELECT total(%1) AS v FROM TimeLog%2 GROUP BY %3)")
        .arg(value, where, group);
}

// Every distinct value of an indexed name column in the order of its case-blind index, NULL first
// when a row has none. Each name is one step into the index from the one before, so the cost
// grows with the names, not with the rows.
QString DistinctNames(const QString& column)
{
    return QStringLiteral(R"sql(WITH RECURSIVE names(name) AS (
            SELECT min(%1) FROM TimeLog
            UNION ALL
            SELECT (SELECT min(%1) FROM TimeLog WHERE %1 > names.name) FROM names WHERE names.name IS NOT NULL)
        SELECT NULL AS name WHERE EXISTS (SELECT 1 FROM TimeLog WHERE %1 IS NULL)
        UNION ALL
        SELECT name FROM names WHERE name IS NOT NULL)sql")
        .arg(column);
}

QString CategoryQuery(UsageCategory category, UsageColumn column)
{
    const QString value = ColumnName(column);
    switch (category) {
    case UsageCategory::Weekday:
        // strftime's %w counts from Sunday = 0; the chart counts from Monday = 1.
        return QStringLiteral(R"sql(SELECT "ISPName", (CAST(strftime('%w', "Date") AS INTEGER) + 6) % 7 + 1,
            '', total(%1) FROM TimeLog GROUP BY "ISPName", 2)sql")
            .arg(value);
    case UsageCategory::Month:
        return QStringLiteral(R"sql(SELECT "ISPName", CAST(substr("Date", 6, 2) AS INTEGER), '', total(%1)
            FROM TimeLog GROUP BY "ISPName", 2)sql")
            .arg(value);
    case UsageCategory::Account:
        return QStringLiteral(R"sql(SELECT "ISPName", 0, '', total(%1) FROM TimeLog GROUP BY "ISPName")sql")
            .arg(value);
    case UsageCategory::User:
        return QStringLiteral(
                   R"sql(SELECT "ISPName", 0, "User", total(%1) FROM TimeLog GROUP BY "ISPName", "User")sql")
            .arg(value);
    }
    return {};
}

} // namespace

UsageAggregate UsageLog::aggregate(const UsageFilter& filter, UsageColumn column,
                                   UsageGrouping grouping) const
{
    return UsageLogError::withContext(QStringLiteral("Cannot query the usage log ") + m_path, [&] {
        SqliteStatementLease select = database().cached(AggregateQuery(filter, column, grouping));
        BindFilter(*select, filter);
        UsageAggregate result;
        if (UsageLogSql::step(*select)) {
            result.sum = select->columnDouble(0);
            result.minimum = select->columnOptionalDouble(1).value_or(0);
            result.maximum = select->columnOptionalDouble(2).value_or(0);
            result.count = select->columnInt64(3);
        }
        return result;
    });
}

std::pair<QDate, QDate> UsageLog::dateSpan() const
{
    return UsageLogError::withContext(QStringLiteral("Cannot query the usage log ") + m_path, [&] {
        // Each end alone is one step down the index of Date; min() and max() together in one
        // select read every row.
        SqliteStatementLease select = database().cached(QStringLiteral(
            R"sql(SELECT (SELECT min("Date") FROM TimeLog), (SELECT max("Date") FROM TimeLog))sql"));
        std::pair<QDate, QDate> span;
        if (UsageLogSql::step(*select) && !select->isNull(0)) {
            span.first = QDate::fromString(select->columnText(0), Qt::ISODate);
            span.second = QDate::fromString(select->columnText(1), Qt::ISODate);
        }
        return span;
    });
}

QStringList UsageLog::accountNames() const
{
    return UsageLogError::withContext(QStringLiteral("Cannot query the usage log ") + m_path, [&] {
        SqliteStatementLease select = database().cached(DistinctNames(QStringLiteral(R"sql("ISPName")sql")));
        QStringList names;
        while (UsageLogSql::step(*select)) {
            names.append(select->columnText(0));
        }
        return names;
    });
}

QStringList UsageLog::userNames() const
{
    return UsageLogError::withContext(QStringLiteral("Cannot query the usage log ") + m_path, [&] {
        // NULL and "" are the same nobody. The index gives the names told apart by NOCASE, which
        // folds ASCII only; those that differ only in the case of other letters are one user.
        SqliteStatementLease select =
            database().cached(QStringLiteral("SELECT DISTINCT ifnull(name, '') FROM (") +
                              DistinctNames(QStringLiteral(R"sql("User")sql")) + QLatin1Char(')'));
        QStringList names;
        QSet<QString> folded;
        while (UsageLogSql::step(*select)) {
            const QString name = select->columnText(0);
            if (!folded.contains(name.toCaseFolded())) {
                folded.insert(name.toCaseFolded());
                names.append(name);
            }
        }
        return names;
    });
}

QList<CategoryTotal> UsageLog::categoryTotals(UsageCategory category, UsageColumn column) const
{
    return UsageLogError::withContext(QStringLiteral("Cannot query the usage log ") + m_path, [&] {
        SqliteStatementLease select = database().cached(CategoryQuery(category, column));
        QList<CategoryTotal> totals;
        while (UsageLogSql::step(*select)) {
            totals.append({select->columnText(0), int(select->columnInt64(1)), select->columnText(2),
                           select->columnDouble(3)});
        }
        return totals;
    });
}

qint64 UsageLog::reportRowCount(const UsageFilter& filter) const
{
    return UsageLogError::withContext(QStringLiteral("Cannot query the usage log ") + m_path, [&] {
        SqliteStatementLease count =
            database().cached(QStringLiteral("SELECT count(*) FROM TimeLog") + WhereClause(filter));
        BindFilter(*count, filter);
        UsageLogSql::step(*count);
        return count->columnInt64(0);
    });
}

void UsageLog::forEachReportRow(const UsageFilter& filter,
                                const std::function<void(const SessionRow&)>& visit) const
{
    UsageLogError::withContext(QStringLiteral("Cannot query the usage log ") + m_path, [&] {
        SqliteStatementLease select =
            database().cached(QStringLiteral("SELECT ") + SessionColumns + QStringLiteral(" FROM TimeLog") +
                              WhereClause(filter) + QStringLiteral(R"sql( ORDER BY "Date", "TimeLogOn")sql"));
        BindFilter(*select, filter);
        while (UsageLogSql::step(*select)) {
            visit(readSessionRow(*select));
        }
    });
}

ReportSums UsageLog::reportSums(const UsageFilter& filter) const
{
    return UsageLogError::withContext(QStringLiteral("Cannot query the usage log ") + m_path, [&] {
        SqliteStatementLease select =
            database().cached(QStringLiteral(R"sql(SELECT sum("TotalSessionTime"), sum("TotalSessionData"),
                avg("TotalSessionTime"), avg("TotalSessionData"), min("TotalSessionTime"),
                min("TotalSessionData"), max("TotalSessionTime"), max("TotalSessionData"),
                count("Date"), count("ISPName") FROM TimeLog)sql") +
                              WhereClause(filter));
        BindFilter(*select, filter);
        ReportSums sums;
        if (UsageLogSql::step(*select)) {
            sums.sumTime = select->columnOptionalDouble(0);
            sums.sumData = select->columnOptionalDouble(1);
            sums.averageTime = select->columnOptionalDouble(2);
            sums.averageData = select->columnOptionalDouble(3);
            sums.minimumTime = select->columnOptionalDouble(4);
            sums.minimumData = select->columnOptionalDouble(5);
            sums.maximumTime = select->columnOptionalDouble(6);
            sums.maximumData = select->columnOptionalDouble(7);
            sums.dates = select->columnInt64(8);
            sums.sessions = select->columnInt64(9);
        }
        return sums;
    });
}

} // namespace taviro
