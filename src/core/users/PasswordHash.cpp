/*
 * Turns a password into an Argon2id text with libsodium and checks a typed password against such a
 * text; the typed bytes are copied into SecretBytes and zeroed when it goes out of scope.
 */
#include "users/PasswordHash.h"

#include <QByteArray>

#include <sodium.h>

namespace taviro {

namespace {

bool sodiumReady()
{
    // sodium_init runs once, on first use; a failure is remembered and makes every later hash
    // empty and every verify false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The typed password's bytes, wiped when they go.
class SecretBytes
{
public:
    explicit SecretBytes(const QString& text)
        : m_bytes(text.toUtf8())
    {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

QString PasswordHash::hash(const QString& password)
{
    if (!sodiumReady()) {
        return {};
    }
    const SecretBytes secret(password);
    char stored[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str_alg(stored, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {};
    }
    return QString::fromLatin1(stored);
}

bool PasswordHash::verify(const QString& stored, const QString& password)
{
    if (!sodiumReady() || !isHashed(stored)) {
        return false;
    }
    // The stored hash is ASCII, so Latin-1 keeps its bytes as they were written.
    const QByteArray text = stored.toLatin1();
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(text.constData(), secret.data(), secret.size()) == 0;
}

bool PasswordHash::isHashed(const QString& stored)
{
    // Only the first character decides; an empty text is not a hash.
    return !stored.isEmpty() && !stored.front().isDigit();
}

} // namespace taviro
