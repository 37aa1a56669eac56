/*
 * Feeds a Qt table view the usage-log rows a page at a time. Pages come either from the local log
 * in the chosen column's order or, once one is set, from a page reader that gives newest first.
 * show replaces the whole list with a first page, and fetchMore appends the next page as the view
 * asks, using the sort column, the set-aside running row and m_more kept from the last read. The
 * running session's key, asked of m_runningRow, decides both which row readPage places specially
 * and which line RunningRole reports.
 */
#include "models/HistoryModel.h"

#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "storage/usagelog/UsageLog.h"

#include <QCoreApplication>

#include <algorithm>

namespace taviro {

namespace {

// The order and caption of each column.
struct ColumnInfo
{
    HistorySort sort;
    const char* caption;
};
// Indexed by the Column enum, so the entries follow its order. The sort value of each entry is
// what readPage hands to the log.
constexpr ColumnInfo Columns[HistoryModel::ColumnCount] = {
    {HistorySort::NewestFirst, QT_TRANSLATE_NOOP("HistoryModel", "Date")},
    {HistorySort::LogOnTime, QT_TRANSLATE_NOOP("HistoryModel", "LogOn Time")},
    {HistorySort::SessionTime, QT_TRANSLATE_NOOP("HistoryModel", "Session Time")},
    {HistorySort::SessionData, QT_TRANSLATE_NOOP("HistoryModel", "Session Data")},
    {HistorySort::LogOffTime, QT_TRANSLATE_NOOP("HistoryModel", "LogOff Time")},
    {HistorySort::Account, QT_TRANSLATE_NOOP("HistoryModel", "Account")},
    {HistorySort::User, QT_TRANSLATE_NOOP("HistoryModel", "User")},
};

// A row not yet updated has no figures: they show as nothing used.
QString Text(const SessionRow& row, int column)
{
    switch (column) {
    case HistoryModel::DateColumn:
        return shortDateText(row.Date);
    case HistoryModel::LogOnTimeColumn:
        return longTimeText(row.TimeLogOn);
    case HistoryModel::SessionTimeColumn:
        return timeText(row.TotalSessionTime.value_or(0));
    case HistoryModel::SessionDataColumn:
        return dataText(row.TotalSessionData.value_or(0));
    case HistoryModel::LogOffTimeColumn:
        // A session that has no log-off time yet shows an empty cell.
        return row.TimeLogOff ? longTimeText(*row.TimeLogOff) : QString();
    case HistoryModel::AccountColumn:
        return row.ISPName;
    case HistoryModel::UserColumn:
        return row.User;
    default:
        return {};
    }
}

} // namespace

HistoryModel::HistoryModel(const UsageLog& log, std::function<std::optional<SessionKey>()> runningRow,
                           QObject* parent)
    : QAbstractTableModel(parent)
    , m_log(log)
    , m_runningRow(std::move(runningRow))
{}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    // Only valid top-level indexes are answered, since the table has no child rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const SessionRow& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        return Text(row, index.column());
    }
    if (role == RunningRole) {
        // Compares keys rather than positions, so the mark follows its row whenever the list is
        // read again.
        return m_marked && row.key() == *m_marked;
    }
    return {};
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount) {
        return QCoreApplication::translate("HistoryModel", Columns[section].caption);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const
{
    // Only the top level fetches, and only while the last read filled a whole page.
    return !parent.isValid() && m_more;
}

void HistoryModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) {
        return;
    }
    QList<SessionRow> page;
    try {
        // positionOf tells whether the set-aside row is already listed, and that changes how
        // readPage counts the offset.
        page = readPage(Columns[m_sortColumn].sort, m_rows.size(), m_setAside, positionOf(m_setAside) >= 0,
                        &m_more);
    } catch (const UsageLogError& error) {
        // After a failed read, fetching stops until the list is filled again, and the rows already
        // listed stay.
        m_more = false;
        emit readFailed(error.message());
        return;
    }
    // An empty page adds nothing, and readPage has already set m_more.
    if (page.isEmpty()) {
        return;
    }
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows.append(page);
    endInsertRows();
}

void HistoryModel::sort(int column, Qt::SortOrder)
{
    if (column < 0 || column >= ColumnCount) {
        return;
    }
    try {
        // Date, or any column once a page reader is set, reads newest first again with a fresh
        // running row. The other columns keep the current mark.
        if (column == DateColumn || m_pageReader) {
            fillHistoryList();
        } else {
            show(column, m_marked);
        }
    } catch (const UsageLogError&) {
        // A click on a column header changes nothing when the log cannot be read.
    }
    // Marking runs even after a failed read, so the mark follows the running session either way.
    markCurrentSessionRow();
}

void HistoryModel::fillHistoryList()
{
    show(DateColumn, m_runningRow());
}

void HistoryModel::show(int column, const std::optional<SessionKey>& marked)
{
    // Everything is read before the model changes, so a throw from readPage leaves the rows, the
    // sort column and the mark as they were.
    const std::optional<SessionKey> setAside = m_runningRow();
    bool more = false;
    QList<SessionRow> page = readPage(Columns[column].sort, 0, setAside, false, &more);
    beginResetModel();
    m_rows = std::move(page);
    m_sortColumn = column;
    m_more = more;
    m_setAside = setAside;
    m_marked = marked;
    endResetModel();
}

QList<SessionRow> HistoryModel::readPage(HistorySort sort, qsizetype listed,
                                         const std::optional<SessionKey>& setAside, bool setAsideListed,
                                         bool* more) const
{
    if (m_pageReader) {
        // By the key: the rows listed so far are never read again, whatever changes meanwhile.
        QList<SessionRow> page =
            m_pageReader(listed > 0 ? std::optional(m_rows.at(listed - 1).key()) : std::nullopt, PageSize);
        *more = page.size() == PageSize;
        return page;
    }
    // Once the set-aside line is listed, it counts in the list but not in the log's order, so it
    // is taken out of the offset. With 200 listed including it, the next read starts at 199.
    const qint64 offset = listed - (setAsideListed ? 1 : 0);
    QList<SessionRow> page = m_log.rowsPage(sort, offset, PageSize, setAside, !setAsideListed);
    const bool placed = setAside && !setAsideListed &&
                        std::any_of(page.cbegin(), page.cend(),
                                    [&](const SessionRow& row) { return row.key() == *setAside; });
    *more = page.size() - (placed ? 1 : 0) == PageSize;
    // When the set-aside row falls last on a full page, removing it leaves it unlisted, so the
    // next read still places it.
    if (placed && *more && page.last().key() == *setAside) {
        page.removeLast(); // its place is after this page
    }
    return page;
}

void HistoryModel::markCurrentSessionRow()
{
    // Once the session has ended no line is running: its line is no longer set apart.
    const int before = runningRow();
    m_marked = m_runningRow();
    const int after = runningRow();
    // Only the two lines whose mark changed are repainted, and emitRowChanged skips either one
    // when it is -1.
    if (before != after) {
        emitRowChanged(before, {RunningRole});
        emitRowChanged(after, {RunningRole});
    }
}

void HistoryModel::updateRunningRow(const SessionRow& stored)
{
    const int position = positionOf(stored.key());
    // Nothing is emitted when the row is not listed or its stored values are unchanged.
    if (position < 0 || m_rows.at(position) == stored) {
        return;
    }
    m_rows[position] = stored;
    emitRowChanged(position, {Qt::DisplayRole});
}

void HistoryModel::refreshRunningRow()
{
    // A running row that is not listed yet is not read from the log.
    if (positionOf(m_runningRow()) < 0) {
        return;
    }
    if (const std::optional<SessionRow> stored = m_log.row(*m_runningRow())) {
        updateRunningRow(*stored);
    }
}

int HistoryModel::runningRow() const
{
    return positionOf(m_marked);
}

int HistoryModel::positionOf(const std::optional<SessionKey>& key) const
{
    if (!key) {
        return -1;
    }
    // A linear search that compares each row's key.
    const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                    [&](const SessionRow& row) { return row.key() == *key; });
    return found == m_rows.cend() ? -1 : int(found - m_rows.cbegin());
}

void HistoryModel::emitRowChanged(int row, const QList<int>& roles)
{
    if (row >= 0) {
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1), roles);
    }
}

} // namespace taviro
