/*
 * Turns a user's UserPermissions into ten scrambled values of "Options" and back. value() and
 * setValue() do all the scrambling, of both the name (display name and suffix joined) and the
 * content, so read() and write() deal in plain text. read() starts from the struct's defaults and
 * replaces a field only when its stored text decodes to something non-empty; write() writes every
 * field and reports whether all writes succeeded. A value is found again only under the same
 * display name.
 */
#include "storage/settings/UserPermissionSettings.h"

#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "base/ScrambleText.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace taviro {

namespace {

// Window 1, for example, gives "1EnforceTimeAllowed".
QString enforceSuffix(int window)
{
    return QString::number(window) + u"EnforceTimeAllowed"_s;
}

// Indexes 0 and 1 bound window 0, indexes 2 and 3 window 1, giving "0TimeAllowed" to
// "3TimeAllowed".
QString timeSuffix(int index)
{
    return QString::number(index) + u"TimeAllowed"_s;
}

// Only the time of day counts; seconds are kept.
QString storedTime(const QTime& time)
{
    return time.toString(u"HH:mm:ss"_s);
}

} // namespace

UserPermissionSettings::UserPermissionSettings(SettingsStore& store, const QString& displayName)
    : m_store(store)
    , m_displayName(displayName)
{}

QString UserPermissionSettings::value(const QString& suffix, const QString& defaultValue) const
{
    const QString stored = m_store.readSetting(SettingsCatalogue::optionsSection(),
                                               ScrambleText::encode(m_displayName + suffix), QString());
    const QString plain = ScrambleText::decode(stored);
    // Stored text that decodes to empty also reads as the default, so an empty value cannot be
    // told from a missing one.
    return plain.isEmpty() ? defaultValue : plain;
}

bool UserPermissionSettings::setValue(const QString& suffix, const QString& value)
{
    return m_store.writeSetting(SettingsCatalogue::optionsSection(),
                                ScrambleText::encode(m_displayName + suffix), ScrambleText::encode(value));
}

UserPermissions UserPermissionSettings::read() const
{
    UserPermissions permissions;
    for (int window = 0; window < 2; ++window) {
        // Only exactly "1" enables a window; "2" or "true" reads as not enforced.
        permissions.enforced[window] = value(enforceSuffix(window), u"0"_s) == "1"_L1;
    }
    for (int index = 0; index < 4; ++index) {
        // The struct's default doubles as fallback: times[0] is 07:00, passed as default text
        // "07:00:00", and kept again when the stored text does not parse.
        const QTime fallback = permissions.times[index];
        permissions.times[index] =
            parseTimeText(value(timeSuffix(index), storedTime(fallback))).value_or(fallback);
    }
    permissions.usageLimit = leadingNumber(value(u"UserUsage"_s, u"0"_s));
    // Any unit number other than 1 reads as Hours.
    permissions.unit = int(leadingNumber(value(u"UserUsageType"_s, u"0"_s))) == 1
                           ? UserPermissions::LimitUnit::Megabytes
                           : UserPermissions::LimitUnit::Hours;
    // The cases follow the enum's values, so what write() stores as int(period) maps back; any
    // other number, negative included, reads as Always.
    switch (int(leadingNumber(value(u"UserPeriod"_s, u"0"_s)))) {
    case 0:
        permissions.period = UserPermissions::LimitPeriod::Day;
        break;
    case 1:
        permissions.period = UserPermissions::LimitPeriod::Month;
        break;
    default:
        permissions.period = UserPermissions::LimitPeriod::Always;
        break;
    }
    permissions.countsAllMachines = value(u"UserUsageShared"_s, u"0"_s) == "1"_L1;
    return permissions;
}

bool UserPermissionSettings::write(const UserPermissions& permissions)
{
    // Using &= instead of returning early lets every value still be attempted after a failed
    // write; the result is false if any one failed.
    bool written = true;
    for (int window = 0; window < 2; ++window) {
        written &= setValue(enforceSuffix(window), permissions.enforced[window] ? u"1"_s : u"0"_s);
    }
    for (int index = 0; index < 4; ++index) {
        written &= setValue(timeSuffix(index), storedTime(permissions.times[index]));
    }
    written &= setValue(u"UserUsage"_s, numberText(permissions.usageLimit));
    // Stored as the enum's number, which read() maps back: 0 Hours, 1 Megabytes.
    written &= setValue(u"UserUsageType"_s, QString::number(int(permissions.unit)));
    written &= setValue(u"UserPeriod"_s, QString::number(int(permissions.period)));
    written &= setValue(u"UserUsageShared"_s, permissions.countsAllMachines ? u"1"_s : u"0"_s);
    return written;
}

} // namespace taviro
