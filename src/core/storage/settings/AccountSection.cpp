/*
 * Maps an account name to its settings section. A name equal, in any case, to the options or users
 * section, or starting with Account:, gets the Account: prefix, so Account:x goes under
 * Account:Account:x.
 */
#include "storage/settings/AccountSection.h"

#include "storage/SettingsCatalogue.h"

namespace taviro {

QString accountSection(const QString& account)
{
    static const QString SeparatePrefix = QStringLiteral("Account:");
    const bool apart = account.compare(SettingsCatalogue::optionsSection(), Qt::CaseInsensitive) == 0 ||
                       account.compare(SettingsCatalogue::usersSection(), Qt::CaseInsensitive) == 0 ||
                       account.startsWith(SeparatePrefix, Qt::CaseInsensitive);
    return apart ? SeparatePrefix + account : account;
}

} // namespace taviro
