#pragma once

#include "cli/PublishedAnswers.h"
#include "cli/StatusFigures.h"

#include "storage/usagelog/AccountUse.h"

#include <QDateTime>
#include <QList>

#include <memory>

namespace taviro {

class Clock;
class UsageReader;

// The recorder's side of PublishedAnswers: it works out what `taviro status`, `totals` and
// `accounts` would print and publishes it when it changed. Nobody may ask for hours, so until a
// call asks it does so only when a session begins or ends, when rows change and once a minute.
// For two minutes after a call asked it keeps the answers current: during a session the running
// account's figures every second, every account's every few seconds (a change of settings by
// another program). Never throws: without the file the command line is only slower.
class AnswerPublisher
{
public:
    AnswerPublisher(const QString& profileFolder, const Clock& clock);
    ~AnswerPublisher();
    AnswerPublisher(const AnswerPublisher&) = delete;
    AnswerPublisher& operator=(const AnswerPublisher&) = delete;

    // Called after each tick of the monitor.
    void refresh();
    // A session began or ended, or rows changed outside the running one: every answer is worked
    // out again at the next refresh.
    void renewAll();

private:
    void renewFigures();
    PublishedAnswers::Publication publication() const;
    // An account's kept status with the running session as it stands this second.
    StatusFigures statusOf(const StatusFigures& kept) const;
    bool keptCurrent(qint64 nowMs) const { return m_demandUntilMs >= 0 && nowMs < m_demandUntilMs; }

    QString m_profileFolder;
    const Clock& m_clock;
    PublishedAnswers m_answers;
    std::unique_ptr<UsageReader> m_reader;
    StatusFigures m_current;
    // Every account's status, by name as the log knows it, in the log's order.
    QList<std::pair<QString, StatusFigures>> m_accounts;
    QList<AccountUse> m_uses;
    // On the clock's monotonic milliseconds; -1 for never.
    qint64 m_allRenewedAtMs = -1;
    qint64 m_currentRenewedAtMs = -1;
    qint64 m_demandUntilMs = -1;
    QDateTime m_keptUntil;
    PublishedAnswers::Publication m_published;
    bool m_hasPublished = false;
};

} // namespace taviro
