#pragma once

#include "maintenance/MaintenanceParts.h"
#include "maintenance/MissedSession.h"

#include <QObject>
#include <QStringList>

namespace taviro {

// Adds sessions made while the program was not running to the usage log. A session that starts
// in the same second as a stored one is refused, one that has not ended yet or lasts more than a
// day (or holds absurd data) is refused, and one that overlaps a stored session of the same
// account (which every total would count twice) is added only when the person says so.
class MissedSessions : public QObject
{
    Q_OBJECT

public:
    explicit MissedSessions(const MaintenanceParts& parts, QObject* parent = nullptr);

    // The supervisor password where users must be identified; true when the dialog may open.
    bool mayOpen();
    // The accounts offered: the entries without apostrophes, sorted, each once.
    static QStringList accountChoices(const QStringList& entryNames);
    // The users offered: the stored users and "World", sorted.
    static QStringList userChoices(const QStringList& storedUsers);

    // True when the session was added (the person has been told either way).
    bool add(const MissedSession& session);

    static QString addFailedMessage();

signals:
    void historyChanged();

private:
    // The first stored session of the account that overlaps, as "date time"; empty for none.
    QString overlappingSession(const MissedSession& session) const;

    const MaintenanceParts& m_parts;
};

} // namespace taviro
