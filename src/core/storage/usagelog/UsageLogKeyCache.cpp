/*
 * Caches SQLCipher's raw key for the usage log in a one-line file holding the hex salt and hex
 * key, so readers skip deriving the key from the password. rawKey() reads that file and the log's
 * first 16 bytes, which are its salt, and returns the key only when the cached salt matches.
 * keep() first tries the cached key against the log. Failing that, it derives a key with PBKDF2
 * under each derivation in turn, and writes the first one that opens the log through a temporary
 * file that replaces the cache.
 */
#include "storage/usagelog/UsageLogKeyCache.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFiles.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviro {

namespace {

constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
// Caps the cache read: a valid line is 32 + 1 + 64 + 1 = 98 bytes, well under 256.
constexpr qsizetype MostCacheBytes = 256;

// SQLCipher's derivations of its releases: 3 (SHA-1, 64,000 rounds), then 4 (SHA-512, 256,000).
struct Derivation
{
    const EVP_MD* (*digest)();
    int rounds;
};
const std::array Derivations{Derivation{EVP_sha1, 64'000}, Derivation{EVP_sha512, 256'000}};

// At most `size` bytes of a regular file, not through a symlink; empty when it cannot be read.
QByteArray readHead(const QString& path, qsizetype size)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    struct stat status
    {};
    QByteArray bytes(size, '\0');
    ssize_t read = -1;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        read = ::read(descriptor, bytes.data(), size_t(size));
    }
    ::close(descriptor);
    // A short file returns only what was read, e.g. a 10-byte log gives 10 bytes, which callers
    // then reject against SaltBytes.
    return read > 0 ? bytes.left(read) : QByteArray();
}

QString rawForm(const QByteArray& key, const QByteArray& salt)
{
    // Key then salt: 32 + 16 = 48 bytes, written as 96 hex digits between x' and '.
    return QStringLiteral("x'") + QString::fromLatin1(QByteArray(key + salt).toHex()) + u'\'';
}

bool opens(const QString& logPath, const QString& rawKey)
{
    try {
        UsageLogConnection::OpenReadOnly(logPath, rawKey);
        return true;
    } catch (const UsageLogError&) {
        return false;
    }
}

} // namespace

UsageLogKeyCache::UsageLogKeyCache(const QString& profileFolder)
    : m_filePath(QDir(profileFolder).filePath(QStringLiteral("usagelog.key")))
{}

QString UsageLogKeyCache::rawKey(const QString& logPath) const
{
    // "salt key" in hex.
    const QList<QByteArray> parts = readHead(m_filePath, MostCacheBytes).trimmed().split(' ');
    const QByteArray salt = readHead(logPath, SaltBytes);
    // The cached salt must equal the log's current first 16 bytes, so a cache written for another
    // log file is ignored.
    if (parts.size() != 2 || salt.size() != SaltBytes || QByteArray::fromHex(parts[0]) != salt) {
        return {};
    }
    const QByteArray key = QByteArray::fromHex(parts[1]);
    return key.size() == KeyBytes ? rawForm(key, salt) : QString();
}

void UsageLogKeyCache::keep(const QString& logPath, const QString& password) const
{
    // A kept key that still opens the log needs no work; one that no longer does is replaced
    // below.
    if (const QString kept = rawKey(logPath); !kept.isEmpty() && opens(logPath, kept)) {
        return;
    }
    const QByteArray salt = readHead(logPath, SaltBytes);
    const QByteArray secret = password.toUtf8();
    if (salt.size() != SaltBytes || secret.isEmpty()) {
        return;
    }
    // Tried in array order, SHA-1 first; a password that opens the log under neither derivation
    // leaves the cache as it was.
    for (const Derivation& derivation : Derivations) {
        QByteArray key(KeyBytes, '\0');
        if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                              reinterpret_cast<const unsigned char*>(salt.constData()), SaltBytes,
                              derivation.rounds, derivation.digest(), KeyBytes,
                              reinterpret_cast<unsigned char*>(key.data())) != 1 ||
            !opens(logPath, rawForm(key, salt))) {
            continue;
        }
        try {
            // The line is written to an unused name beside the cache and then swapped in, rather
            // than by rewriting the cache file in place.
            const QString temporary = UsageLogFiles::unusedName(m_filePath + QStringLiteral(".taviro-new"));
            UsageLogFiles::createPrivateFile(temporary);
            QFile file(temporary);
            const QByteArray line = salt.toHex() + ' ' + key.toHex() + '\n';
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(line) != line.size()) {
                file.remove();
                return;
            }
            file.close();
            UsageLogFiles::replace(temporary, m_filePath);
        } catch (const UsageLogError&) {
        }
        // Stops after the first key that opens the log, whether or not saving it worked; errors
        // are swallowed, since keep() must not throw.
        return;
    }
}

} // namespace taviro
