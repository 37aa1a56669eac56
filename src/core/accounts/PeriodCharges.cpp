/*
 * Keeps an account period's charged seconds and calls current without rereading the log on each
 * request. rebuild sums every closed row once. setRunning and logChanged then move single rows in
 * or out of m_closed with a sign of -1 or +1, and totals adds the running session on top. m_valid
 * is cleared before each step and set again only once the step completes, so a step that throws
 * leaves a full rebuild for the next totals call.
 */
#include "accounts/PeriodCharges.h"

#include "accounts/PhoneCalls.h"
#include "storage/usagelog/UsageLog.h"

namespace taviro {

PeriodCharges::PeriodCharges(const UsageLog& log)
    : m_log(log)
{}

PeriodCharges::Totals PeriodCharges::totals(const Scope& scope, const std::optional<SessionKey>& running,
                                            const std::optional<SessionRow>& runningNow)
{
    // A new scope or an invalid cache reads the whole period; a mere change of running session is
    // patched in place.
    if (!m_valid || !(scope == m_scope)) {
        rebuild(scope, running);
    } else if (running != m_running) {
        setRunning(running);
    }
    Totals totals = m_closed;
    if (m_running) {
        const std::optional<SessionRow> row =
            runningNow && runningNow->key() == *m_running ? runningNow : m_log.row(*m_running);
        if (counts(row)) {
            const Totals share = shareOf(*row, {});
            totals.account.add(share.account);
            totals.phone.add(share.phone);
            totals.calls += share.calls;
        }
    }
    return totals;
}

void PeriodCharges::rebuild(const Scope& scope, const std::optional<SessionKey>& running)
{
    m_valid = false;
    m_scope = scope;
    m_running = running;
    m_closed = {};
    std::optional<SessionRow> previous;
    m_log.forEachRowOfAccount(
        scope.account, scope.period.first, scope.period.last, [this, &previous](const SessionRow& row) {
            // The running row stays out of m_closed; totals adds it separately.
            if (row.key() == m_running) {
                return;
            }
            m_closed.account.add(row, m_scope.accountWindows);
            m_closed.phone.add(row, m_scope.phoneWindows);
            // The first row visited opens a call; each later one adds a call only when it starts a
            // new call after the row visited before it.
            m_closed.calls += previous ? qint64(PhoneCalls::startsNewCall(*previous, row)) : 1;
            previous = row;
        });
    m_valid = true;
}

void PeriodCharges::setRunning(const std::optional<SessionKey>& running)
{
    // The session that started leaves the closed ones, then the one that ended joins them.
    m_valid = false;
    if (running) {
        if (const std::optional<SessionRow> row = m_log.row(*running); counts(row)) {
            addClosed(*row, -1, {});
        }
    }
    // The new running key is in place before the ended row is added back, so shareOf passes over
    // the new running row when counting the ended row's calls.
    const std::optional<SessionKey> ended = std::exchange(m_running, running);
    if (ended) {
        if (const std::optional<SessionRow> row = m_log.row(*ended); counts(row)) {
            addClosed(*row, 1, {});
        }
    }
    m_valid = true;
}

void PeriodCharges::logChanged(const UsageLogChange& change)
{
    if (!m_valid) {
        return;
    }
    // A change of the whole log cannot be applied row by row, so the next totals call rebuilds.
    if (change.kind == UsageLogChange::Kind::Everything) {
        m_valid = false;
        return;
    }
    // A row of the running session never enters m_closed, whatever the change.
    const auto isRunning = [this](const std::optional<SessionRow>& row) {
        return row && row->key() == m_running;
    };
    m_valid = false;
    try {
        // The row as it was leaves the closed ones, then the row as it is joins them; the log
        // already holds the new row, so it is passed over while the old one is taken away.
        if (counts(change.before) && !isRunning(change.before)) {
            QList<SessionKey> passedOver;
            if (change.after) {
                passedOver.append(change.after->key());
            }
            addClosed(*change.before, -1, passedOver);
        }
        if (counts(change.after) && !isRunning(change.after)) {
            addClosed(*change.after, 1, {});
        }
        m_valid = true;
    } catch (const std::exception&) {
        // The write itself went through; the charges are read afresh at the next request.
    }
}

bool PeriodCharges::counts(const std::optional<SessionRow>& row) const
{
    // The account name matches regardless of case.
    return row && m_scope.period.contains(row->Date) &&
           row->ISPName.compare(m_scope.account, Qt::CaseInsensitive) == 0;
}

PeriodCharges::Totals PeriodCharges::shareOf(const SessionRow& row, const QList<SessionKey>& passedOver) const
{
    Totals share;
    share.account.add(row, m_scope.accountWindows);
    share.phone.add(row, m_scope.phoneWindows);
    QList<SessionKey> skipped = passedOver;
    // The row itself is passed over because it is being added or removed; the running session is
    // passed over because it is outside m_closed.
    skipped.append(row.key());
    if (m_running) {
        skipped.append(*m_running);
    }
    const UsageLogNeighbours neighbours =
        m_log.neighboursOf(m_scope.account, m_scope.period.first, m_scope.period.last, row.key(), skipped);
    share.calls = PhoneCalls::addedBy(neighbours.previous, row, neighbours.next);
    return share;
}

void PeriodCharges::addClosed(const SessionRow& row, int sign, const QList<SessionKey>& passedOver)
{
    const Totals share = shareOf(row, passedOver);
    // Seconds go in with the sign, and calls use shareOf's count, so a row removed with -1 takes
    // away what adding it gave while its neighbours are unchanged.
    m_closed.account.add(row, m_scope.accountWindows, sign);
    m_closed.phone.add(row, m_scope.phoneWindows, sign);
    m_closed.calls += sign * share.calls;
}

} // namespace taviro
