#pragma once

#include "cli/CliRequest.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace taviro {

// What `taviro status`, `totals` and `accounts` print, published by the recorder in a small file
// of the profile (0600, never through a symbolic link, replaced by a rename), so that a status
// bar's call reads a few kilobytes instead of opening the usage log. A call uses it only while the
// recorder that wrote it still holds the profile's lock, for the day it was written, while the
// recorder says it keeps it current and, during a session, while it is being renewed; otherwise it
// works the answer out itself. The recorder keeps it current only for a while after a call asked:
// each call leaves a small mark in the profile that the recorder takes away at its next second.
class PublishedAnswers
{
public:
    struct Answer
    {
        QString text;
        // The exit status of the same call with --alert.
        int alertExit = CliOutcome::Done;

        bool operator==(const Answer&) const = default;
    };

    struct Publication
    {
        QDate day;
        bool online = false;
        // Until when the recorder keeps these answers current; before the first call asks, and
        // a while after the last, it does not.
        QDateTime keptUntil;
        QHash<QString, Answer> answers;

        bool operator==(const Publication&) const = default;
    };

    explicit PublishedAnswers(const QString& profileFolder);

    // The published answer to request, when there is a current one. Asking marks the demand for
    // the recorder that published, whether or not its answers were current.
    std::optional<CliOutcome> answer(const CliRequest& request, const QDateTime& now) const;
    // Replaces the file with publication as this process's; false when it could not be written.
    bool publish(const Publication& publication) const;
    // Removes the file when this process wrote it (the recorder's end): nobody keeps it current.
    void withdraw() const;
    // Whether a call asked since the last time; takes the mark away.
    bool takeDemand() const;

    // The name an answer is published under; an empty account is the call without --account.
    static QString key(CliCommand command, OutputFormat format, const QString& account = {},
                       bool namesOnly = false);

    QString filePath() const { return m_filePath; }

private:
    QString m_folder;
    QString m_filePath;
    QString m_demandPath;
};

} // namespace taviro
