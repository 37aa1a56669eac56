#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace taviro {

class SettingsStore;

// Typed access to the program-wide values of section "Options". Every call reads the store afresh,
// so a change made elsewhere (another window, another process) shows at the next call.
class OptionsSettings
{
public:
    explicit OptionsSettings(SettingsStore& store);

    // Full path of the usage database in use; empty until one has been chosen.
    QString databasePath() const;
    bool setDatabasePath(const QString& path);
    // The key of the usage database. A secret: never log or show it.
    QString databasePassword() const;
    // Only when the person has given the key that opens the log.
    bool setDatabasePassword(const QString& key);
    // The folder the program runs from, noted at every start.
    bool setInstallPath(const QString& folder);
    // Whether the welcome of the first start has been shown: "NotFirstRun".
    bool notFirstRun() const;
    bool setNotFirstRun();
    // True while a restart after a forced close is pending.
    bool forceQuit() const;
    bool setForceQuit(bool pending);
    // "auto", "networkmanager", "interfaces" or "simulated".
    QString connectionBackend() const;
    // The commands the interfaces backend runs to dial and hang up; empty when it cannot.
    QString dialCommand() const;
    QString hangUpCommand() const;
    // "LastRemoveObs": the day of the last reminder or removal of obsolete records; 1 January
    // 1990 (the default) until there was one. Written in ISO form, read back under any locale;
    // nothing when the text is no date.
    std::optional<QDate> lastRemoveObs() const;
    bool setLastRemoveObs(const QDate& day);
    // "UsageLogClosed": the fingerprint of the usage log (UsageLogFiles::fingerprint) when the
    // last run closed it whole; emptied while a run has it open. A start that finds the log
    // still matching it need not read the whole file to trust it.
    QString usageLogClosed() const;
    bool setUsageLogClosed(const QString& fingerprint);
    // "ServiceImportAnswered": the offer to move this profile into the system service was
    // answered ("not now", or the profile moved), so it is not made again.
    bool serviceImportAnswered() const;
    bool setServiceImportAnswered();

private:
    QString read(const QString& name) const;

    SettingsStore& m_store;
};

} // namespace taviro
