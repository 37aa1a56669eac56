#include "storage/SettingsStore.h"

#include "storage/PrivateFile.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SqliteStatementLease.h"
#include "storage/SqliteTransaction.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace taviro {

namespace {

constexpr int SchemaVersion = 1;
// Long enough to outwait another process's write, short enough not to freeze the window.
constexpr std::chrono::milliseconds BusyTimeout{5000};
constexpr int ReadAttempts = 8;
constexpr std::chrono::milliseconds ReadRetryPause{25};

// Sections and names are found by their case-folded form; SQLite's NOCASE folds ASCII only, and
// account names come from connection names in any script. The names as first written are kept
// for listing.
constexpr auto CreateSchema = R"(
CREATE TABLE settings (
    id INTEGER PRIMARY KEY,
    section TEXT NOT NULL,
    name TEXT NOT NULL,
    section_key TEXT NOT NULL,
    name_key TEXT NOT NULL,
    value TEXT NOT NULL,
    UNIQUE (section_key, name_key)
);
)"_L1;

QString foldedKey(const QString& text)
{
    return text.toCaseFolded();
}

// Failures that pass: another connection holds a lock, or the shared index is being rebuilt.
bool isTransient(int resultCode)
{
    const int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_PROTOCOL;
}

bool isDamage(int resultCode)
{
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int userVersion(SqliteConnection& connection)
{
    SqliteStatement statement = connection.prepare(u"PRAGMA user_version"_s);
    return statement.step() == SqliteStatement::Step::Row ? int(statement.columnInt64(0)) : -1;
}

// The file is made by hand so that it never exists with wider permissions than the owner's; SQLite
// gives its journal files the same mode. A symbolic link in its place is refused, not followed.
bool createPrivateFile(const QString& path)
{
    QString problem;
    int descriptor = PrivateFile::open(path, O_RDWR | O_CREAT, &problem);
    if (descriptor < 0 && (errno == EROFS || errno == EACCES)) {
        // A file that may only be read is still opened, read-only.
        descriptor = PrivateFile::open(path, O_RDONLY, &problem);
    } else if (descriptor >= 0) {
        ::fchmod(descriptor, S_IRUSR | S_IWUSR);
    }
    if (descriptor < 0) {
        qWarning().noquote() << problem;
        return false;
    }
    ::close(descriptor);
    return true;
}

} // namespace

SettingsStore::SettingsStore(const QString& filePath, Access access)
    : m_filePath(filePath)
{
    if (access == Access::ReadOnly) {
        openReadOnly();
    } else {
        open();
    }
}

void SettingsStore::openReadOnly()
{
    if (!QFileInfo(m_filePath).isFile() ||
        !m_connection.open(m_filePath, SqliteConnection::OpenMode::ReadOnly)) {
        m_connection.close();
        return;
    }
    m_connection.setBusyTimeout(BusyTimeout);
}

void SettingsStore::open()
{
    forgetKeptReads();
    OpenResult result = openFile();
    if (result == OpenResult::Damaged) {
        const QList<StoredSetting> salvaged = salvage();
        // Aside while still open: closing the last connection deletes the write-ahead log, and
        // with it whatever the damaged file still held there.
        const bool movedAside = moveDamagedFileAside();
        m_connection.close();
        result = movedAside ? openFile() : OpenResult::Failed;
        if (result == OpenResult::Opened) {
            SqliteTransaction transaction(m_connection);
            for (const StoredSetting& setting : salvaged) {
                store(setting.section, setting.name, setting.value);
            }
            transaction.commit();
        }
    }
    if (result != OpenResult::Opened) {
        const QString reason = m_connection.errorMessage();
        qWarning().nospace().noquote() << "Settings file " << m_filePath << " cannot be opened"
                                       << (reason.isEmpty() ? QString() : u" ("_s + reason + u')')
                                       << "; defaults are used and changes are not kept.";
        m_connection.close();
    }
}

SettingsStore::OpenResult SettingsStore::openFile()
{
    if (!createPrivateFile(m_filePath) ||
        !m_connection.open(m_filePath, SqliteConnection::OpenMode::ReadWrite)) {
        return OpenResult::Failed;
    }
    m_connection.setBusyTimeout(BusyTimeout);

    SqliteStatement check = m_connection.prepare(u"PRAGMA quick_check"_s);
    const SqliteStatement::Step checked = check.step();
    if (checked == SqliteStatement::Step::Row && check.columnText(0) != "ok"_L1) {
        return OpenResult::Damaged;
    }
    if (checked != SqliteStatement::Step::Row) {
        const int code = check.isValid() ? check.resultCode() : m_connection.errorCode();
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    }
    check = {};

    // WAL lets another process read while this one writes; FULL makes every commit durable. A file
    // that cannot switch (read-only) keeps its rollback journal, which is just as safe.
    m_connection.exec(u"PRAGMA journal_mode = WAL"_s);
    m_connection.exec(u"PRAGMA synchronous = FULL"_s);
    return createOrMigrateSchema() ? OpenResult::Opened : OpenResult::Failed;
}

bool SettingsStore::createOrMigrateSchema()
{
    if (userVersion(m_connection) == SchemaVersion) {
        return true;
    }
    SqliteTransaction transaction(m_connection);
    if (!transaction.isActive()) {
        return false;
    }
    // Read again under the write lock: another process may have just created the schema.
    const int version = userVersion(m_connection);
    if (version > SchemaVersion) {
        qWarning().nospace().noquote()
            << "Settings file " << m_filePath << " was written by a newer version of Taviro (schema "
            << version << ").";
        return true;
    }
    if (version == 0 && !m_connection.exec(QString(CreateSchema))) {
        return false;
    }
    return m_connection.exec(u"PRAGMA user_version = "_s + QString::number(SchemaVersion)) &&
           transaction.commit();
}

QList<SettingsStore::StoredSetting> SettingsStore::salvage()
{
    QList<StoredSetting> settings;
    SqliteStatement statement =
        m_connection.prepare(u"SELECT section, name, value FROM settings ORDER BY id"_s);
    while (statement.step() == SqliteStatement::Step::Row) {
        settings.append({statement.columnText(0), statement.columnText(1), statement.columnText(2)});
    }
    return settings;
}

bool SettingsStore::moveDamagedFileAside()
{
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString target = m_filePath + u".damaged-"_s + stamp;
    for (int attempt = 2; QFileInfo::exists(target); ++attempt) {
        target = m_filePath + u".damaged-"_s + stamp + u'-' + QString::number(attempt);
    }
    if (!QFile::rename(m_filePath, target)) {
        return false;
    }
    // The write-ahead log belongs to the damaged file; the shared-memory index is rebuilt anyway.
    QFile::rename(m_filePath + u"-wal"_s, target + u"-wal"_s);
    QFile::remove(m_filePath + u"-shm"_s);
    qWarning().nospace().noquote() << "Settings file " << m_filePath << " was damaged; it is kept as "
                                   << target << " and a new one was started with what could be read.";
    return true;
}

QString SettingsStore::readSetting(const QString& section, const QString& name) const
{
    if (m_keepReadsMs < 0) {
        return readSetting(section, name, SettingsCatalogue::defaultValue(section, name));
    }
    // The tick reads the same settings by the same names every second: their texts are kept by
    // the names as asked, saving the folding, the catalogue's default and the decoding.
    checkKeptReads();
    const std::pair<QString, QString> asked{section, name};
    const auto kept = m_readTexts.constFind(asked);
    if (kept != m_readTexts.constEnd()) {
        return *kept;
    }
    const QString text = readSetting(section, name, SettingsCatalogue::defaultValue(section, name));
    m_readTexts.insert(asked, text);
    return text;
}

void SettingsStore::keepReadValues(qint64 milliseconds)
{
    m_keepReadsMs = milliseconds;
    forgetKeptReads();
    m_readValuesChecked.invalidate();
}

void SettingsStore::forgetKeptReads() const
{
    m_readValues.clear();
    m_readTexts.clear();
}

void SettingsStore::checkKeptReads() const
{
    if (m_readValuesChecked.isValid() && !m_readValuesChecked.hasExpired(m_keepReadsMs)) {
        return;
    }
    // Changes only when another connection has committed since the last time asked.
    SqliteStatementLease version = m_connection.cached(u"PRAGMA data_version"_s);
    const qint64 now = version->step() == SqliteStatement::Step::Row ? version->columnInt64(0) : -1;
    if (now != m_dataVersion || now < 0) {
        forgetKeptReads();
    }
    m_dataVersion = now;
    m_readValuesChecked.start();
}

QString SettingsStore::cacheKey(const QString& section, const QString& name)
{
    return foldedKey(section) + QChar(0x1f) + foldedKey(name);
}

std::optional<QByteArray> SettingsStore::storedValue(const QString& section, const QString& name) const
{
    if (m_keepReadsMs >= 0) {
        checkKeptReads();
        const auto kept = m_readValues.constFind(cacheKey(section, name));
        if (kept != m_readValues.constEnd()) {
            return *kept;
        }
    }
    std::optional<QByteArray> stored;
    SqliteStatement::Step step = SqliteStatement::Step::Error;
    // Another process's write, a checkpoint or a rebuilt index can make a read fail for a moment
    // even past the busy timeout: it is asked again before a default stands in for the value.
    for (int attempt = 0; attempt < ReadAttempts && step == SqliteStatement::Step::Error; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(ReadRetryPause * attempt);
        }
        SqliteStatement statement =
            m_connection.prepare(u"SELECT value FROM settings WHERE section_key = ?1 AND name_key = ?2"_s);
        statement.bind(1, foldedKey(section));
        statement.bind(2, foldedKey(name));
        step = statement.step();
        if (step == SqliteStatement::Step::Row) {
            stored = statement.columnBytes(0);
        } else if (step == SqliteStatement::Step::Error && !isTransient(statement.resultCode())) {
            break;
        }
    }
    if (step == SqliteStatement::Step::Error) {
        // A failed read is no value: asked again next time.
        return std::nullopt;
    }
    if (m_keepReadsMs >= 0) {
        m_readValues.insert(cacheKey(section, name), stored);
    }
    return stored;
}

QString SettingsStore::readSetting(const QString& section, const QString& name,
                                   const QString& defaultValue) const
{
    std::optional<QByteArray> value = storedValue(section, name);
    if (!value) {
        return defaultValue;
    }
    QByteArray stored = *value;
    if (stored.isEmpty() || stored.size() > MaximumValueBytes) {
        return defaultValue;
    }
    // Text written by other tools may end with the C terminator.
    if (stored.endsWith('\0')) {
        stored.chop(1);
    }
    return QString::fromUtf8(stored);
}

bool SettingsStore::writeSetting(const QString& section, const QString& name, const QString& value)
{
    if (value.toUtf8().size() > MaximumValueBytes) {
        // It could never be read back: refused, so that the stored value is not lost for nothing.
        qWarning().nospace().noquote()
            << "The setting " << name << " of section " << section
            << " was not stored: its value is longer than " << MaximumValueBytes << " bytes.";
        return false;
    }
    if (!m_connection.isOpen()) {
        return false;
    }
    // Whatever happens, the next read asks the file.
    m_readValues.remove(cacheKey(section, name));
    m_readTexts.clear();
    SqliteTransaction transaction(m_connection);
    if (transaction.isActive() && store(section, name, value) && transaction.commit()) {
        m_writesFailing = false;
        return true;
    }
    warnOfFailedWrite(section, name, m_connection.errorMessage());
    return false;
}

void SettingsStore::warnOfFailedWrite(const QString& section, const QString& name, const QString& reason)
{
    if (m_writesFailing) {
        return;
    }
    m_writesFailing = true;
    qWarning().nospace().noquote() << "Settings cannot be stored in " << m_filePath << " (" << reason
                                   << "; first failed: " << name << " of section " << section
                                   << "). Changes are not kept until it can be written again.";
}

bool SettingsStore::store(const QString& section, const QString& name, const QString& value)
{
    SqliteStatement update =
        m_connection.prepare(u"UPDATE settings SET value = ?3 WHERE section_key = ?1 AND name_key = ?2"_s);
    update.bind(1, foldedKey(section));
    update.bind(2, foldedKey(name));
    update.bind(3, value);
    if (!update.run()) {
        return false;
    }
    if (m_connection.changes() > 0) {
        return true;
    }
    SqliteStatement insert = m_connection.prepare(
        u"INSERT INTO settings (section, name, section_key, name_key, value) VALUES (?1, ?2, ?3, ?4, ?5)"_s);
    insert.bind(1, section);
    insert.bind(2, name);
    insert.bind(3, foldedKey(section));
    insert.bind(4, foldedKey(name));
    insert.bind(5, value);
    return insert.run();
}

void SettingsStore::removeSetting(const QString& section, const QString& name)
{
    m_readValues.remove(cacheKey(section, name));
    m_readTexts.clear();
    SqliteStatement statement =
        m_connection.prepare(u"DELETE FROM settings WHERE section_key = ?1 AND name_key = ?2"_s);
    statement.bind(1, foldedKey(section));
    statement.bind(2, foldedKey(name));
    statement.run();
}

QStringList SettingsStore::listSettingNames(const QString& section) const
{
    QStringList names;
    SqliteStatement statement =
        m_connection.prepare(u"SELECT name FROM settings WHERE section_key = ?1 ORDER BY id"_s);
    statement.bind(1, foldedKey(section));
    while (statement.step() == SqliteStatement::Step::Row) {
        names.append(statement.columnText(0));
    }
    return names;
}

} // namespace taviro
