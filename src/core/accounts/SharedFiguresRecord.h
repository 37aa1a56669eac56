#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace taviro {

class SharedFigures;

// The figures of every machine as the program that records last knew them, kept in the profile
// ("shared-figures") for the command line, which never waits for the server itself.
class SharedFiguresRecord
{
public:
    explicit SharedFiguresRecord(const QString& profileFolder);

    // Written at each reading or failed attempt.
    bool write(const SharedFigures& figures, const QDateTime& now) const;
    // What `status --json` shows as "shared": the account's and the user's seconds and bytes of
    // the session, today, the month and all time, when the other machines' part was read, its
    // age and whether it is stale (the server not reached, or no program kept the file current).
    // Nothing where no program has written one.
    std::optional<QJsonObject> read(const QDateTime& now) const;

    // A record not renewed for this long is stale whatever it says.
    static constexpr qint64 KeptCurrentSeconds = 60;

private:
    QString m_path;
};

} // namespace taviro
