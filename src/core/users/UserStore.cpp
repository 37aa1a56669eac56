/*
 * Keeps users and the supervisor as stored names with hashed passwords in the users settings, and
 * checks a typed password against them. Every method passes a typed name through storedName, so
 * any case, spacing or apostrophes reach the same entry; a user exists exactly when a non-empty
 * password is stored under that name.
 */
#include "users/UserStore.h"

#include "base/NameTexts.h"
#include "base/ScrambleText.h"
#include "storage/settings/UsersSettings.h"
#include "users/PasswordHash.h"

#include <QByteArray>

#include <sodium.h>

namespace taviro {

namespace {

// Exact comparison that takes as long for a near miss as for a far one.
bool sameSecret(const QString& a, const QString& b)
{
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    const bool sameLength = left.size() == right.size();
    // When the lengths differ, the left bytes are compared with themselves so the comparison still
    // runs its full length, and the false length check decides the result.
    const QByteArray& other = sameLength ? right : left;
    const bool sameBytes = sodium_memcmp(left.constData(), other.constData(), size_t(left.size())) == 0;
    return sameLength && sameBytes;
}

} // namespace

UserStore::UserStore(SettingsStore& settings)
    : m_settings(settings)
{}

QString UserStore::storedName(const QString& typed)
{
    return stripApostrophes(typed.trimmed().toLower());
}

QString UserStore::displayName(const QString& name)
{
    if (name.isEmpty()) {
        return name;
    }
    return name.left(1).toUpper() + name.mid(1).toLower();
}

bool UserStore::isReserved(const QString& name)
{
    const QString lower = name.toLower();
    return lower == Supervisor || lower == DefineUsers;
}

QStringList UserStore::users() const
{
    QStringList names;
    for (const QString& name : UsersSettings(m_settings).storedNames()) {
        if (!isReserved(name)) {
            names.append(displayName(name));
        }
    }
    return names;
}

bool UserStore::hasUser(const QString& name) const
{
    return !UsersSettings(m_settings).storedPassword(storedName(name)).isEmpty();
}

bool UserStore::hasSupervisorPassword() const
{
    return hasUser(Supervisor);
}

bool UserStore::saveUserPassword(const QString& name, const QString& password)
{
    const QString stored = PasswordHash::hash(password);
    return !stored.isEmpty() && UsersSettings(m_settings).setStoredPassword(storedName(name), stored);
}

void UserStore::deleteUser(const QString& name)
{
    UsersSettings(m_settings).removeUser(storedName(name));
}

bool UserStore::checkUserPassword(const QString& name, const QString& password)
{
    const QString stored = UsersSettings(m_settings).storedPassword(storedName(name));
    // An empty stored or typed password never matches, so a user without a password cannot log in
    // with an empty one.
    if (stored.isEmpty() || password.isEmpty()) {
        return false;
    }
    if (PasswordHash::isHashed(stored)) {
        return PasswordHash::verify(stored, password);
    }
    const QString older = ScrambleText::decode(stored);
    if (older.isEmpty() || !sameSecret(older, password)) {
        return false;
    }
    // A matching scrambled password is replaced by its hash, so later checks take the hashed path.
    saveUserPassword(name, password);
    return true;
}

} // namespace taviro
