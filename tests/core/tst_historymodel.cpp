/*
 * Checks HistoryModel, the table over the usage log: captions and formats, newest-first order,
 * sorting by any column, marking and updating the running session's line, and reading a large log
 * a page at a time. Each test builds a Fixture with a temporary profile, a log filled with the
 * given rows and a model that asks the fixture's runningRow for the running session's key, then
 * fills the list once. Texts are read back through the model's data under en_US, and keys are
 * rebuilt by parsing the date and log-on columns. The tests then call sort, fetchMore,
 * markCurrentSessionRow, refreshRunningRow and updateRunningRow in various orders and check line
 * positions, signals and that paging lists every row exactly once.
 */
#include "TempProfile.h"
#include "base/DateTexts.h"
#include "models/HistoryModel.h"
#include "storage/usagelog/UsageLog.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace taviro;
using namespace Qt::StringLiterals;
using Column = HistoryModel::Column;

namespace {

// The key every fixture opens its log file with.
const QString Key = u"Rb8Vq-Ge"_s;
const QDate Monday(2024, 3, 4);

// Builds a row whose log-off time is the log-on time plus the hours: 14:30 with 0.5 hours gives
// 1800 seconds and a 15:00 log-off. Without hours the row has no log-off time, like a session
// still running or only just added.
SessionRow Row(const QDate& date, const QTime& on, std::optional<double> hours = 1.0,
               std::optional<double> megabytes = 2.0, const QString& account = u"Home ISP"_s,
               const QString& user = u"world"_s)
{
    std::optional<QTime> off;
    if (hours) {
        off = on.addSecs(int(*hours * 3600));
    }
    return {date, on, hours, megabytes, off, account, user};
}

// One row a day going back from Monday, four accounts and three users in turn, times and figures
// that differ from row to row.
SessionRow NumberedRow(int number)
{
    // For example, number 25 gives Monday minus 25 days at 1:25:25, with 0.1 + 12 = 12.1 hours,
    // 0.5 × 8 = 4 MB, "Account 1" and "user1". Each number gets its own day, so keys never repeat.
    return Row(Monday.addDays(-number), QTime(number % 24, number % 60, number % 59), 0.1 + number % 13,
               0.5 * (number % 17), u"Account %1"_s.arg(number % 4), u"user%1"_s.arg(number % 3));
}

QList<SessionRow> NumberedRows(int count)
{
    QList<SessionRow> rows;
    for (int number = 0; number < count; ++number) {
        rows.append(NumberedRow(number));
    }
    return rows;
}

// A log in a fresh profile with the model over it.
struct Fixture
{
    // Declared first so it is destroyed last, after the log and the model that use its files.
    TempProfile profile;
    UsageLog log;
    // What the model's callback reports as the running session; tests set and reset it to start or
    // end one.
    std::optional<SessionKey> runningRow;
    // Declared last so the model is destroyed before the log it reads from.
    std::unique_ptr<HistoryModel> model;

    explicit Fixture(const QList<SessionRow>& rows = {})
    {
        log.open(profile.filePath(u"Taviro3.mdb"_s), Key);
        log.addRows(rows);
        // The lambda captures this, so the model always reads the fixture's current runningRow
        // rather than a copy taken here.
        model = std::make_unique<HistoryModel>(log, [this] { return runningRow; });
        // Every test starts with the list filled once, so only the first page of a large log is
        // listed at first.
        model->fillHistoryList();
    }

    QString text(int row, int column) const { return model->index(row, column).data().toString(); }
    QStringList columnTexts(int column) const
    {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) {
            texts.append(text(row, column));
        }
        return texts;
    }
    // Parses the shown date and log-on texts back into keys, which works only under the en_US
    // locale set in initTestCase.
    QList<SessionKey> keys() const
    {
        QList<SessionKey> listed;
        for (int row = 0; row < model->rowCount(); ++row) {
            listed.append({*parseDateText(text(row, Column::DateColumn)),
                           *parseTimeText(text(row, Column::LogOnTimeColumn))});
        }
        return listed;
    }
    void fetchAll()
    {
        // Each fetchMore reads one more page, until the model reports that nothing is left.
        while (model->canFetchMore({})) {
            model->fetchMore({});
        }
    }
    // Lists the rows whose first cell has the running role set, so a test can check that exactly
    // one line is marked.
    QList<int> runningLines() const
    {
        QList<int> lines;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(HistoryModel::RunningRole).toBool()) {
                lines.append(row);
            }
        }
        return lines;
    }
};

} // namespace

class TestHistoryModel : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole test case; every expected text below uses US dates and 12-hour times.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void listsNewestFirstWithTheCaptionsAndFormats()
    {
        // A missed session entered after the others is listed above them within its day.
        Fixture fixture({Row(Monday, QTime(8, 0)), Row(Monday.addDays(1), QTime(9, 0), 10.0, 1.0),
                         Row(Monday.addDays(1), QTime(14, 30), 0.5, 900.0 / 1024, u"Work"_s, u"anna"_s),
                         Row(Monday, QTime(7, 15))});
        HistoryModel& model = *fixture.model;
        QCOMPARE(model.columnCount(), 7);
        QStringList captions;
        for (int column = 0; column < model.columnCount(); ++column) {
            captions.append(model.headerData(column, Qt::Horizontal).toString());
        }
        QCOMPARE(captions, QStringList({u"Date"_s, u"LogOn Time"_s, u"Session Time"_s, u"Session Data"_s,
                                        u"LogOff Time"_s, u"Account"_s, u"User"_s}));
        // 5 March comes before 4 March, and within a day the row added later is listed first, even
        // though 7:15 starts before 8:00.
        QCOMPARE(fixture.columnTexts(Column::LogOnTimeColumn),
                 QStringList({u"2:30:00 PM"_s, u"9:00:00 AM"_s, u"7:15:00 AM"_s, u"8:00:00 AM"_s}));
        QStringList first;
        for (int column = 0; column < model.columnCount(); ++column) {
            first.append(fixture.text(0, column));
        }
        // 900 / 1024 MB is below 1 MB and shows as 900.00 KB, and 14:30 plus half an hour gives
        // the 3:00 PM log-off.
        QCOMPARE(first, QStringList({u"3/5/2024"_s, u"2:30:00 PM"_s, u"0:30:00"_s, u"900.00 KB"_s,
                                     u"3:00:00 PM"_s, u"Work"_s, u"anna"_s}));
        QCOMPARE(model.sortColumn(), int(Column::DateColumn));
        // Four rows fit in the first page, so nothing is left to fetch.
        QVERIFY(!model.canFetchMore({}));
    }

    void aJustAddedRowShowsNothingUsedYet()
    {
        // A row with no hours or data shows zero time and zero data and leaves its log-off blank.
        Fixture fixture({Row(Monday, QTime(8, 0), std::nullopt, std::nullopt)});
        QCOMPARE(fixture.text(0, Column::SessionTimeColumn), u"0:00:00"_s);
        QCOMPARE(fixture.text(0, Column::SessionDataColumn), u"0.00 KB"_s);
        QCOMPARE(fixture.text(0, Column::LogOffTimeColumn), QString());
    }

    void anEmptyLogGivesAnEmptyList()
    {
        Fixture fixture;
        // A running key with no rows must still give -1, and sorting an empty list must leave it
        // empty.
        fixture.runningRow = SessionKey{Monday, QTime(8, 0)};
        fixture.model->markCurrentSessionRow();
        QCOMPARE(fixture.model->rowCount(), 0);
        QVERIFY(!fixture.model->canFetchMore({}));
        QCOMPARE(fixture.model->runningRow(), -1);
        fixture.model->sort(Column::AccountColumn);
        QCOMPARE(fixture.model->rowCount(), 0);
    }

    // Columns are sorted by their values rather than their texts: as text "10:00:00" would come
    // before "9:00:00". A missing session time counts as zero, sizes in KB, MB and GB are compared
    // by amount, and log-on times are compared by time of day without the date.
    void sortsByValue_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<SessionRow>>("rows");
        QTest::addColumn<QStringList>("expected");
        const QDate day = Monday;
        QTest::newRow("session time")
            << int(Column::SessionTimeColumn)
            << QList<SessionRow>{Row(day, QTime(1, 0), 10.0), Row(day, QTime(2, 0), 9.0),
                                 Row(day, QTime(3, 0), std::nullopt), Row(day, QTime(4, 0), 0.5)}
            << QStringList{u"0:00:00"_s, u"0:30:00"_s, u"9:00:00"_s, u"10:00:00"_s};
        QTest::newRow("session data")
            << int(Column::SessionDataColumn)
            << QList<SessionRow>{Row(day, QTime(1, 0), 1.0, 1.0), Row(day, QTime(2, 0), 1.0, 900.0 / 1024),
                                 Row(day, QTime(3, 0), 1.0, 2048.0)}
            << QStringList{u"900.00 KB"_s, u"1.00 MB"_s, u"2.00 GB"_s};
        QTest::newRow("logon time") << int(Column::LogOnTimeColumn)
                                    << QList<SessionRow>{Row(day, QTime(13, 0)), Row(day, QTime(10, 0)),
                                                         Row(day.addDays(1), QTime(9, 0))}
                                    << QStringList{u"9:00:00 AM"_s, u"10:00:00 AM"_s, u"1:00:00 PM"_s};
        // The row with no log-off sorts first; the others end at 1:00 + 10 hours = 11:00 AM and
        // 3:00 + 0.5 hours = 3:30 AM.
        QTest::newRow("logoff time, the running one first")
            << int(Column::LogOffTimeColumn)
            << QList<SessionRow>{Row(day, QTime(1, 0), 10.0), Row(day, QTime(2, 0), std::nullopt),
                                 Row(day, QTime(3, 0), 0.5)}
            << QStringList{QString(), u"3:30:00 AM"_s, u"11:00:00 AM"_s};
        QTest::newRow("account, letter case aside")
            << int(Column::AccountColumn)
            << QList<SessionRow>{Row(day, QTime(1, 0), 1.0, 1.0, u"work"_s),
                                 Row(day, QTime(2, 0), 1.0, 1.0, u"Home ISP"_s),
                                 Row(day, QTime(3, 0), 1.0, 1.0, u"Bobs Mobile"_s)}
            << QStringList{u"Bobs Mobile"_s, u"Home ISP"_s, u"work"_s};
        // Equal values keep the order of their dates.
        QTest::newRow("user")
            << int(Column::UserColumn)
            << QList<SessionRow>{Row(day, QTime(1, 0), 1.0, 1.0, u"A"_s, u"world"_s),
                                 Row(day.addDays(2), QTime(2, 0), 1.0, 1.0, u"A"_s, u"anna"_s),
                                 Row(day.addDays(1), QTime(3, 0), 1.0, 1.0, u"A"_s, u"anna"_s)}
            << QStringList{u"anna 3/5/2024"_s, u"anna 3/6/2024"_s, u"world 3/4/2024"_s};
    }

    void sortsByValue()
    {
        QFETCH(int, column);
        QFETCH(QList<SessionRow>, rows);
        QFETCH(QStringList, expected);
        Fixture fixture(rows);
        fixture.model->sort(column);
        QCOMPARE(fixture.model->sortColumn(), column);
        QStringList texts = fixture.columnTexts(column);
        // The user column has equal values, so each row's date is appended to check the order of
        // the ties.
        if (column == Column::UserColumn) {
            for (int row = 0; row < texts.size(); ++row) {
                texts[row] += u' ' + fixture.text(row, Column::DateColumn);
            }
        }
        QCOMPARE(texts, expected);

        // Sorting by the date column again must bring back newest-first order.
        fixture.model->sort(Column::DateColumn);
        QCOMPARE(fixture.model->sortColumn(), int(Column::DateColumn));
        QList<SessionKey> newestFirst = fixture.keys();
        QVERIFY(std::is_sorted(newestFirst.cbegin(), newestFirst.cend(),
                               [](const SessionKey& a, const SessionKey& b) { return a.Date > b.Date; }));
    }

    void theRunningLineStaysMarkedThroughSorts()
    {
        Fixture fixture({Row(Monday, QTime(8, 0), 3.0), Row(Monday, QTime(12, 0), 1.0),
                         Row(Monday.addDays(1), QTime(9, 0), 2.0)});
        HistoryModel& model = *fixture.model;
        QCOMPARE(model.runningRow(), -1);
        fixture.runningRow = SessionKey{Monday, QTime(12, 0)};
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.markCurrentSessionRow();
        QCOMPARE(model.runningRow(), 1);
        QCOMPARE(fixture.runningLines(), QList<int>{1});
        // Marking the running line emits one dataChanged.
        QCOMPARE(changes.size(), 1);

        model.sort(Column::SessionTimeColumn);
        QCOMPARE(model.runningRow(), 0);
        QCOMPARE(fixture.runningLines(), QList<int>{0});

        // The session ends: its line is no longer set apart, before the list is read again.
        fixture.runningRow.reset();
        changes.clear();
        // Clearing the mark emits one more dataChanged, so the old line is repainted as no longer
        // running.
        model.markCurrentSessionRow();
        QCOMPARE(model.runningRow(), -1);
        QVERIFY(fixture.runningLines().isEmpty());
        QCOMPARE(changes.size(), 1);
        model.sort(Column::LogOnTimeColumn);
        QCOMPARE(model.runningRow(), -1);
        // A list filled afresh marks only a running session.
        model.fillHistoryList();
        QCOMPARE(model.runningRow(), -1);
        QVERIFY(fixture.runningLines().isEmpty());
    }

    void theRunningLineIsUpdatedWhereItStands()
    {
        Fixture fixture({Row(Monday, QTime(8, 0), 3.0), Row(Monday, QTime(12, 0), std::nullopt, std::nullopt),
                         Row(Monday.addDays(1), QTime(9, 0), 2.0)});
        HistoryModel& model = *fixture.model;
        SessionRow running = Row(Monday, QTime(12, 0), std::nullopt, std::nullopt);
        fixture.runningRow = running.key();
        model.sort(Column::SessionTimeColumn);
        QCOMPARE(model.runningRow(), 0);

        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        running.TotalSessionTime = 10.0;
        running.TotalSessionData = 1.0;
        running.TimeLogOff = QTime(22, 0);
        QVERIFY(fixture.log.updateRow(running.key(), running));
        model.refreshRunningRow();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 0);
        QCOMPARE(resets.size(), 0);
        // The list does not stay sorted: ten hours stay on top until the next sort.
        QCOMPARE(fixture.columnTexts(Column::SessionTimeColumn),
                 QStringList({u"10:00:00"_s, u"2:00:00"_s, u"3:00:00"_s}));
        // The log-off time shown is the one just written to the log, 22:00.
        QCOMPARE(fixture.text(0, Column::LogOffTimeColumn), u"10:00:00 PM"_s);
        model.updateRunningRow(running);
        // The same values again do not emit anything new.
        QCOMPARE(changes.size(), 1); // nothing new to show
    }

    void readsALargeLogAPageAtATime()
    {
        // Any log longer than a page shows the same: only the first page is read on opening.
        const int total = 2 * HistoryModel::PageSize + 50;
        const QList<SessionRow> rows = NumberedRows(total);
        Fixture fixture(rows);
        HistoryModel& model = *fixture.model;
        QCOMPARE(model.rowCount(), HistoryModel::PageSize);
        QVERIFY(model.canFetchMore({}));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        fixture.fetchAll();
        // Each fetched page is inserted in one step, so two fetches give two rowsInserted signals.
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(model.rowCount(), total);
        QList<SessionKey> expected;
        for (const SessionRow& row : rows) {
            expected.append(row.key()); // one a day, going back
        }
        // NumberedRows puts each row one day earlier than the one before, so newest-first order is
        // the order in which they were built.
        QCOMPARE(fixture.keys(), expected);
    }

    // Pages read elsewhere by the log's key (the system service's): newest first by day and start,
    // rows of one day in the order of their start, every row once although new rows arrive between
    // pages, and a click on another column keeps that order.
    void pagesByTheKeyFromAReader()
    {
        QList<SessionRow> rows = NumberedRows(HistoryModel::PageSize + 30);
        // Several sessions of one day, added out of their order.
        for (const int hour : {9, 23, 0, 14}) {
            rows.append(Row(Monday.addDays(-100), QTime(hour, 30, 0)));
        }
        Fixture fixture(rows);
        HistoryModel& model = *fixture.model;
        int reads = 0;
        // The reader gets the key of the last listed row, or none for the first page, and the page
        // size; counting its calls shows how many pages were read.
        model.readPagesFrom([&](const std::optional<SessionKey>& before, int limit) {
            ++reads;
            return fixture.log.rowsBefore(before, limit);
        });
        model.fillHistoryList();
        QCOMPARE(model.rowCount(), HistoryModel::PageSize);
        // A newer row added between pages is not expected among the rows listed by the following
        // pages.
        fixture.log.addRow(Row(Monday.addDays(1), QTime(8, 0, 0)));
        fixture.fetchAll();
        // One read for the first page and one for the rest of the rows.
        QCOMPARE(reads, 2);

        QList<SessionKey> expected;
        for (const SessionRow& row : rows) {
            expected.append(row.key());
        }
        // Newest day first, and within a day the later start first, so the four sessions at 23:30,
        // 14:30, 9:30 and 0:30 are listed in that order.
        std::sort(expected.begin(), expected.end(), [](const SessionKey& a, const SessionKey& b) {
            return a.Date != b.Date ? a.Date > b.Date : a.TimeLogOn > b.TimeLogOn;
        });
        QCOMPARE(fixture.keys(), expected);

        model.sort(Column::UserColumn);
        // With a reader set, a click on another column keeps the date order, but the list is read
        // again from the top, so the row added between pages now comes first.
        QCOMPARE(model.sortColumn(), int(Column::DateColumn));
        QCOMPARE(fixture.keys().first(), SessionKey({Monday.addDays(1), QTime(8, 0, 0)}));
    }

    // The running row's values change while the list reads on; a sorted list must still show
    // every row once.
    void pagesNeitherSkipNorRepeatAMovingRunningRow_data()
    {
        // The afterFirstPage column states whether the running row is missing from the first page
        // once the list is sorted by the given column; the test checks it before the update.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("runningNumber");
        QTest::addColumn<bool>("afterFirstPage");
        QTest::addColumn<QString>("user");
        QTest::addColumn<double>("hours");
        // Listed on the first page, then its time grows past every other.
        QTest::newRow("listed, moving down")
            << int(Column::SessionTimeColumn) << 0 << false << u"user0"_s << 500.0;
        // Not listed yet when a login gives it a user that sorts first.
        QTest::newRow("unlisted, moving up") << int(Column::UserColumn) << 2 << true << u"aaron"_s << 0.1;
        QTest::newRow("unlisted, moving down")
            << int(Column::SessionTimeColumn) << 6 << true << u"user0"_s << 400.0;
    }

    void pagesNeitherSkipNorRepeatAMovingRunningRow()
    {
        QFETCH(int, column);
        QFETCH(int, runningNumber);
        QFETCH(bool, afterFirstPage);
        QFETCH(QString, user);
        QFETCH(double, hours);
        const int total = 3 * HistoryModel::PageSize;
        Fixture fixture(NumberedRows(total));
        SessionRow running = NumberedRow(runningNumber);
        fixture.runningRow = running.key();
        fixture.model->sort(column);
        QCOMPARE(fixture.model->runningRow() >= 0, !afterFirstPage);

        running.User = user;
        running.TotalSessionTime = hours;
        fixture.log.updateRow(running.key(), running);
        // The log is updated first and the model told afterwards, so the later pages already read
        // the new values.
        fixture.model->updateRunningRow(running);
        fixture.fetchAll();

        const QList<SessionKey> listed = fixture.keys();
        QCOMPARE(listed.size(), total);
        for (int number = 0; number < total; ++number) {
            // Each of the numbered rows must appear exactly once, whether the running row moved
            // into pages not yet read or out of them.
            QVERIFY2(listed.count(NumberedRow(number).key()) == 1, qPrintable(QString::number(number)));
        }
        // Only the running row's line is marked, and it is the line the model reports.
        QCOMPARE(fixture.runningLines(), QList<int>{fixture.model->runningRow()});
    }

    void aLogThatCannotBeReadChangesNothing()
    {
        Fixture fixture(NumberedRows(HistoryModel::PageSize + 1));
        HistoryModel& model = *fixture.model;
        // Closing the log makes every later read fail.
        fixture.log.close();
        QSignalSpy failures(&model, &HistoryModel::readFailed);
        model.fetchMore({});
        // A failed fetch emits readFailed once and stops further fetching instead of retrying.
        QCOMPARE(failures.size(), 1);
        QVERIFY(!model.canFetchMore({}));
        // A full refill lets the log's error through, while sort keeps the rows already listed and
        // the date order.
        QVERIFY_THROWS_EXCEPTION(UsageLogError, model.fillHistoryList());
        model.sort(Column::UserColumn);
        QCOMPARE(model.rowCount(), HistoryModel::PageSize);
        QCOMPARE(model.sortColumn(), int(Column::DateColumn));
    }
};

QTEST_GUILESS_MAIN(TestHistoryModel)
#include "tst_historymodel.moc"
