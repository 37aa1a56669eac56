/*
 * Classifies settings by section and name, trimming both and ignoring case. Secrets are the whole
 * users section and the options' DatabasePassword; service-own settings add a fixed list of
 * options names and any options name starting with Backup.
 */
#include "service/ServiceSettingRules.h"

#include "storage/SettingsCatalogue.h"

#include <QStringList>

namespace taviro {

namespace {

bool isSection(const QString& section, const QString& wanted)
{
    return section.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

bool ServiceSettingRules::isSecret(const QString& section, const QString& name)
{
    // Example: " databasepassword " in the options section counts as secret, while the same name
    // in another section does not.
    return isSection(section, SettingsCatalogue::usersSection()) ||
           (isSection(section, SettingsCatalogue::optionsSection()) &&
            name.trimmed().compare(QStringLiteral("DatabasePassword"), Qt::CaseInsensitive) == 0);
}

bool ServiceSettingRules::isServiceOwn(const QString& section, const QString& name)
{
    // Every secret is also service-own, so a check of isServiceOwn alone covers both kinds.
    if (isSecret(section, name)) {
        return true;
    }
    if (!isSection(section, SettingsCatalogue::optionsSection())) {
        return false;
    }
    static const QStringList own{QStringLiteral("Database"),       QStringLiteral("InstallPath"),
                                 QStringLiteral("DialCommand"),    QStringLiteral("HangUpCommand"),
                                 QStringLiteral("UsageLogClosed"), QStringLiteral("NotFirstRun"),
                                 QStringLiteral("LastRemoveObs"),  QStringLiteral("ConnectionBackend")};
    const QString trimmed = name.trimmed();
    return own.contains(trimmed, Qt::CaseInsensitive) ||
           trimmed.startsWith(QStringLiteral("Backup"), Qt::CaseInsensitive);
}

} // namespace taviro
