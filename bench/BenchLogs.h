#pragma once

// The usage logs the benchmarks run against: filled once per size and kept for the whole run.
#include "storage/usagelog/UsageLog.h"

#include <QTemporaryDir>

#include <map>
#include <memory>

namespace taviro::bench {

inline const QString Key = QStringLiteral("Rb8Vq-Ge");
inline const QStringList Accounts = {QStringLiteral("Home ISP"), QStringLiteral("Bob's Mobile"),
                                     QStringLiteral("Work")};
inline const QStringList Users = {QStringLiteral("world"), QStringLiteral("anna"), QStringLiteral("bob"),
                                  QStringLiteral("carol")};
inline const QDate FirstDay(1900, 1, 1);
constexpr int RowsPerDay = 8;

// Eight sessions a day, three hours apart, spread over three accounts and four users.
inline SessionRow NumberedRow(qint64 number)
{
    const QTime on(int(number % RowsPerDay) * 3, 0);
    return {FirstDay.addDays(number / RowsPerDay),
            on,
            0.5 + double(number % 7),
            12.5 * double(number % 11),
            on.addSecs(1800),
            Accounts.at(number % Accounts.size()),
            Users.at(number % Users.size())};
}

// Filled in a single transaction.
inline UsageLog& LogWithRows(qint64 rows)
{
    static QTemporaryDir folder;
    static std::map<qint64, std::unique_ptr<UsageLog>> logs;
    auto& log = logs[rows];
    if (!log) {
        log = std::make_unique<UsageLog>();
        log->open(folder.filePath(QStringLiteral("rows-%1.mdb").arg(rows)), Key);
        QList<SessionRow> batch;
        batch.reserve(rows);
        for (qint64 number = 0; number < rows; ++number) {
            batch.append(NumberedRow(number));
        }
        log->addRows(batch);
    }
    return *log;
}

} // namespace taviro::bench
