#pragma once

#include "storage/usagelog/HistorySort.h"
#include "storage/usagelog/SessionRow.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>
#include <optional>

namespace taviro {

class UsageLog;

// The history list of the "Usage Log" tab: one line per row of the usage log, newest first, with
// the running session's line marked. The lines are read a page at a time as a view scrolls, so a
// log of any size opens at once. A sort reads the log again in the order of the column's values;
// the list does not stay sorted: the running line is updated where it stands.
class HistoryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        DateColumn,
        LogOnTimeColumn,
        SessionTimeColumn,
        SessionDataColumn,
        LogOffTimeColumn,
        AccountColumn,
        UserColumn,
        ColumnCount
    };
    enum Role
    {
        // True on the running session's line, which a view shows in bold.
        RunningRole = Qt::UserRole + 1
    };
    static constexpr int PageSize = 200;

    // `runningRow` tells which row is the running session's, if any.
    HistoryModel(const UsageLog& log, std::function<std::optional<SessionKey>()> runningRow,
                 QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Sorts once by the column's values, ascending, as a click on its header does (the order a
    // view passes is not used); "Date" goes back to newest first. The running line stays marked.
    // A failure leaves the list as it was.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Reads the list again from the log, newest first, with the running session's line marked.
    // Throws UsageLogError and leaves the list as it was when the log cannot be read.
    void fillHistoryList();
    // Marks the running session's line; with no session running no line is marked.
    void markCurrentSessionRow();
    // Shows the running session's figures as stored, on its line only.
    void updateRunningRow(const SessionRow& stored);
    // The same with the running row read from the log by its key. Throws UsageLogError.
    void refreshRunningRow();

    // The marked line, -1 when none is marked or it has not been read yet.
    int runningRow() const;
    // The column the list was last sorted by; DateColumn for newest first.
    int sortColumn() const { return m_sortColumn; }

    // Pages of a log read elsewhere (the system service's): at most `limit` rows newest first,
    // those before `before` or the newest without it. Throws UsageLogError when they cannot be
    // read. From then on the list is newest first whatever column is clicked.
    using PageReader = std::function<QList<SessionRow>(const std::optional<SessionKey>& before, int limit)>;
    void readPagesFrom(PageReader reader) { m_pageReader = std::move(reader); }
    // Where the running session's key comes from when another program records it.
    void takeRunningRowFrom(std::function<std::optional<SessionKey>()> runningRow)
    {
        m_runningRow = std::move(runningRow);
    }

signals:
    // Reading further lines failed; the list ends where it is until it is filled again.
    void readFailed(const QString& message);

private:
    void show(int column, const std::optional<SessionKey>& marked);
    int positionOf(const std::optional<SessionKey>& key) const;
    // The next page: the line set aside (the running one, whose values and so whose place in the
    // order change) is counted out of the order once it is listed, and placed among the rows
    // where it belongs until then, so that no line is skipped or listed twice.
    QList<SessionRow> readPage(HistorySort sort, qsizetype listed, const std::optional<SessionKey>& setAside,
                               bool setAsideListed, bool* more) const;
    void emitRowChanged(int row, const QList<int>& roles);

    const UsageLog& m_log;
    std::function<std::optional<SessionKey>()> m_runningRow;
    PageReader m_pageReader;
    QList<SessionRow> m_rows;
    int m_sortColumn = DateColumn;
    bool m_more = false;
    std::optional<SessionKey> m_setAside;
    std::optional<SessionKey> m_marked;
};

} // namespace taviro
