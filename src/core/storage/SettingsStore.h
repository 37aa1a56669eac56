#pragma once

#include "storage/ProfileFolder.h"
#include "storage/SqliteConnection.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace taviro {

// The program's settings: text values by section and name in the SQLite file settings.db.
//
// Sections and names are compared without regard to letter case. A value that is empty or longer
// than 1,024 bytes reads as the default. Names are listed in the order they were first written.
// Several processes may use one file at once; a write is on disk when the call returns.
// A file that cannot be opened never stops the program: reads give defaults and writes fail;
// a damaged file is kept aside as settings.db.damaged-<time> and replaced by a new one holding
// whatever could still be read from it.
//
// Keeps one connection open for its lifetime; use it from one thread.
class SettingsStore
{
public:
    static constexpr qsizetype MaximumValueBytes = 1024;

    enum class Access
    {
        ReadWrite,
        // For readers beside a running program: nothing is created, repaired or written, and a
        // file that is missing reads as the defaults.
        ReadOnly
    };

    explicit SettingsStore(const QString& filePath = ProfileFolder::filePath(QStringLiteral("settings.db")),
                           Access access = Access::ReadWrite);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // With the default of the settings catalogue.
    QString readSetting(const QString& section, const QString& name) const;
    QString readSetting(const QString& section, const QString& name, const QString& defaultValue) const;
    // Creates the section when needed. False when the value could not be stored; a value over
    // MaximumValueBytes is refused with a message and the stored one kept. A store that cannot be
    // written says so once, not at every write, until a write works again.
    bool writeSetting(const QString& section, const QString& name, const QString& value);
    // A missing section or name is no error.
    void removeSetting(const QString& section, const QString& name);
    QStringList listSettingNames(const QString& section) const;

    bool isOpen() const { return m_connection.isOpen(); }

    // For the program that owns the file while it runs: values read are kept, and the file is
    // asked whether any other connection changed it at most every `milliseconds`, so a read of a
    // value already read costs no statement and no lock. This store's own writes are seen at once,
    // another program's after at most that time.
    void keepReadValues(qint64 milliseconds);
    QString filePath() const { return m_filePath; }

private:
    enum class OpenResult
    {
        Opened,
        Damaged,
        Failed
    };
    struct StoredSetting
    {
        QString section;
        QString name;
        QString value;
    };

    void open();
    void openReadOnly();
    OpenResult openFile();
    bool createOrMigrateSchema();
    QList<StoredSetting> salvage();
    bool moveDamagedFileAside();
    // Update or insert, inside the caller's transaction.
    bool store(const QString& section, const QString& name, const QString& value);

    void warnOfFailedWrite(const QString& section, const QString& name, const QString& reason);

    QString m_filePath;
    // The value as stored (nothing when there is none), by folded section and name.
    std::optional<QByteArray> storedValue(const QString& section, const QString& name) const;
    static QString cacheKey(const QString& section, const QString& name);
    void forgetKeptReads() const;
    // Forgets what was kept when another connection has written since the last look.
    void checkKeptReads() const;

    mutable SqliteConnection m_connection;
    bool m_writesFailing = false;
    qint64 m_keepReadsMs = -1;
    mutable QHash<QString, std::optional<QByteArray>> m_readValues;
    mutable QHash<std::pair<QString, QString>, QString> m_readTexts;
    mutable QElapsedTimer m_readValuesChecked;
    mutable qint64 m_dataVersion = -1;
};

} // namespace taviro
