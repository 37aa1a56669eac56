#pragma once

#include <QString>

namespace taviro {

// The usage log's key as SQLCipher derives it from the database password, kept in a small file
// of the profile (0600) by the program that records, so that the command line opens the log
// without deriving it again: the derivation is most of what a call of `taviro status` costs. The
// file tells no more than settings.db beside it, which holds the password itself. A kept key that
// does not open the log (another password, another file) is simply not used.
class UsageLogKeyCache
{
public:
    explicit UsageLogKeyCache(const QString& profileFolder);

    // The key in SQLCipher's raw form (x'…') for the log at logPath, when the file has one for
    // this log's salt; empty otherwise.
    QString rawKey(const QString& logPath) const;
    // Derives password's key for the log at logPath and keeps it, unless the kept one opens the
    // log already. Never throws: without it the command line is only slower.
    void keep(const QString& logPath, const QString& password) const;

    QString filePath() const { return m_filePath; }

private:
    QString m_filePath;
};

} // namespace taviro
