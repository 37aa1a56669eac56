#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace taviro {

class SettingsStore;

// Typed access to the mirror of the running session in section "Options" ("BackupDate" to
// "BackupUser"). Dates and times are stored in the locale's forms and read back under any locale.
class MirrorSettings
{
public:
    explicit MirrorSettings(SettingsStore& store);

    // "BackupDate": not empty exactly while a session is being recorded.
    bool isMarked() const;
    std::optional<QDate> date() const;
    void setDate(const QDate& date);
    void clearDate();
    std::optional<QTime> timeLogOn() const;
    void setTimeLogOn(const QTime& time);
    std::optional<QTime> timeLogOff() const;
    void setTimeLogOff(const QTime& time);
    double hours() const;
    void setHours(double hours);
    double megabytes() const;
    void setMegabytes(double megabytes);
    QString account() const;
    void setAccount(const QString& account);
    QString user() const;
    void setUser(const QString& user);

private:
    QString read(const QString& name) const;
    void write(const QString& name, const QString& value);

    SettingsStore& m_store;
};

} // namespace taviro
