/*
 * Builds each chart's grid from one pass over the log's category totals. The kind picks the
 * category and the time or data column. Rows and series are laid out from the log's account and
 * user names or from weekday or month labels. Each total is added into the cell found by a
 * case-blind name lookup, and blank names are relabelled only after all totals are placed. The
 * title and description tables are indexed by the kind's number, so they must keep the enum's
 * order.
 */
#include "reports/UsageChart.h"

#include "base/DateTexts.h"
#include "storage/usagelog/UsageLog.h"

#include <QCoreApplication>
#include <QHash>

namespace taviro {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("UsageChart", text);
}

bool isDataKind(ChartKind kind)
{
    // The data kinds are the enum's second half, from WeekdayData (4) on.
    return int(kind) >= int(ChartKind::WeekdayData);
}

UsageCategory categoryOf(ChartKind kind)
{
    // Each half of ChartKind lists the same four categories, so the remainder picks one, e.g.
    // AccountData (6) gives 2; the cast needs UsageCategory numbered in that same order.
    return static_cast<UsageCategory>(int(kind) % 4);
}

QString titleOf(ChartKind kind)
{
    static const char* const titles[] = {
        "Time Chart by Week", "Time Chart by Month", "Time Chart by Account", "Time Chart by User",
        "Data Chart by Week", "Data Chart by Month", "Data Chart by Account", "Data Chart by User"};
    return tr(titles[int(kind)]);
}

// Names the log groups together (they differ only in letter case) are one row or one series.
class CaseBlindIndex
{
public:
    explicit CaseBlindIndex(const QStringList& names)
    {
        for (int i = 0; i < names.size(); ++i) {
            // Names that fold to the same text share one key, and the later index replaces the
            // earlier, so their totals land on the last of them.
            m_index.insert(names.at(i).toCaseFolded(), i);
        }
    }
    // -1 for a name not in the list, which build() treats as a total to drop.
    int indexOf(const QString& name) const { return m_index.value(name.toCaseFolded(), -1); }

private:
    QHash<QString, int> m_index;
};

QStringList numberedLabels(UsageCategory category)
{
    QStringList labels;
    if (category == UsageCategory::Weekday) {
        for (int day = 1; day <= 7; ++day) {
            labels.append(weekdayAbbreviation(day));
        }
    } else {
        for (int month = 1; month <= 12; ++month) {
            labels.append(monthAbbreviation(month));
        }
    }
    return labels;
}

// An empty name (a session recorded without a user) keeps its bar with a label people can see; a
// chart axis shows every category once, so that label must also differ from the other names.
void labelBlankNames(QStringList& labels, const QString& blank)
{
    for (QString& label : labels) {
        // Names of spaces only count as blank too.
        if (label.trimmed().isEmpty()) {
            QString candidate = blank;
            // Tries blank, then blank with " 2", " 3" and so on until no label holds it, e.g. two
            // blank users become "(no user)" and "(no user) 2".
            for (int n = 2; labels.contains(candidate); ++n) {
                candidate = blank + QStringLiteral(" %1").arg(n);
            }
            label = candidate;
        }
    }
}

} // namespace

QStringList UsageChart::kindNames()
{
    return {tr("Day of Week (Time Usage)"), tr("Month of Year (Time Usage)"),
            tr("Account (Time Usage)"),     tr("User (Time Usage)"),
            tr("Day of Week (Data Usage)"), tr("Month of Year (Data Usage)"),
            tr("Account (Data Usage)"),     tr("User (Data Usage)")};
}

QString UsageChart::description(ChartKind kind)
{
    static const char* const descriptions[] = {
        "This chart shows accumulated time usage information from the database, grouped according to the "
        "particular day of any week when the usage was recorded",
        "This chart shows accumulated time usage information from the database, grouped according to the "
        "particular month of any year when the usage was recorded",
        "This chart shows accumulated time usage information from the database, grouped according to the "
        "account which was used for the usage",
        "This chart shows accumulated time usage information from the database, grouped according to the "
        "user who incurred the usage",
        "This chart shows accumulated data usage information from the database, grouped according to the "
        "particular day of any week when the usage was recorded",
        "This chart shows accumulated data usage information from the database, grouped according to the "
        "particular month of any year when the usage was recorded",
        "This chart shows accumulated data usage information from the database, grouped according to the "
        "account which was used for the usage",
        "This chart shows accumulated data usage information from the database, grouped according to the "
        "user who incurred the usage"};
    return tr("Chart Description:") + QLatin1Char('\n') + tr(descriptions[int(kind)]);
}

ChartGrid UsageChart::build(const UsageLog& log, ChartKind kind)
{
    const UsageCategory category = categoryOf(kind);
    const UsageColumn column = isDataKind(kind) ? UsageColumn::Data : UsageColumn::Time;
    ChartGrid grid;
    grid.title = titleOf(kind);
    grid.valueAxisTitle = isDataKind(kind) ? tr("Total Megabytes") : tr("Total Hours");
    const QStringList accounts = log.accountNames();
    if (category == UsageCategory::Account) {
        // By account: one bar per account and a single unnamed series, so no legend.
        grid.rowLabels = accounts;
        grid.columnLabels = QStringList{QString()};
    } else {
        grid.legendShown = true;
        grid.stacked = true;
        grid.columnLabels = accounts;
        // The other categories stack one segment per account in each bar.
        grid.rowLabels = category == UsageCategory::User ? log.userNames() : numberedLabels(category);
    }
    // Every cell starts at zero, so categories with no usage keep their bars.
    grid.values = QList<QList<double>>(grid.rowCount(), QList<double>(grid.columnCount(), 0.0));

    const CaseBlindIndex accountIndex(accounts);
    // Built from the row labels before blank ones are renamed, so a total with an empty user name
    // still finds its row.
    const CaseBlindIndex userIndex(category == UsageCategory::User ? grid.rowLabels : QStringList{});
    for (const CategoryTotal& total : log.categoryTotals(category, column)) {
        const int account = accountIndex.indexOf(total.account);
        int row = -1;
        int series = account;
        switch (category) {
        case UsageCategory::Weekday:
        case UsageCategory::Month:
            // A total's number counts from 1, like the labels above, while rows count from 0.
            row = total.number - 1;
            break;
        case UsageCategory::Account:
            row = account;
            series = 0;
            break;
        case UsageCategory::User:
            row = userIndex.indexOf(total.name);
            break;
        }
        // Totals whose account or name is not in the lists, or whose number is out of range, are
        // dropped rather than written past the grid.
        if (row >= 0 && row < grid.rowCount() && series >= 0 && series < grid.columnCount()) {
            grid.values[row][series] += total.total;
        }
    }
    // The account chart's rows are account names, so its blank gets "(no account)"; weekday and
    // month labels are never blank.
    labelBlankNames(grid.rowLabels, category == UsageCategory::User ? tr("(no user)") : tr("(no account)"));
    if (grid.legendShown) {
        labelBlankNames(grid.columnLabels, tr("(no account)"));
    }
    return grid;
}

} // namespace taviro
