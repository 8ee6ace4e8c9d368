/*
 * Hashes and checks passwords with libsodium's Argon2id string functions at the library's
 * interactive limits. The library is started on first use, and each call wipes the password's
 * UTF-8 bytes when it ends. verify runs exactly one check every time, either against the stored
 * hash or against a dummy hash that is made once from random bytes.
 */
#include "platform/appserver/PasswordHasher.h"

#include "platform/data/Exception.h"

#include <sodium.h>

namespace {

void ensureSodium() {
    // sodium_init runs once per process and the static keeps its outcome, so a failed start throws
    // again on every later call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Exception(QStringLiteral("The password library could not start"));
}

// The password's bytes, wiped when it goes.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return (unsigned long long)m_bytes.size(); }

private:
    QByteArray m_bytes;
};

QByteArray hashBytes(const SecretBytes& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Exception(QStringLiteral("Out of memory while protecting a password"));
    // crypto_pwhash_str writes a string ending in a zero byte, and this constructor reads the
    // buffer up to that byte.
    return QByteArray(out);
}

const QByteArray& dummyHash() {
    // The dummy's password is 32 random bytes written as hex, so no password a caller can know
    // matches it.
    static const QByteArray hash = [] {
        unsigned char random[32];
        randombytes_buf(random, sizeof random);
        return hashBytes(SecretBytes(QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex())));
    }();
    return hash;
}

} // namespace

QString PasswordHasher::hash(const QString& password) {
    ensureSodium();
    return QString::fromLatin1(hashBytes(SecretBytes(password)));
}

bool PasswordHasher::verify(const QString& storedHash, const QString& password) {
    ensureSodium();
    const SecretBytes secret(password);
    const QByteArray stored = storedHash.toLatin1();
    // A stored hash is usable only when it is non-empty, shorter than the output buffer so that it
    // fits with its terminator, and starts with the argon2id prefix.
    const bool usable = !stored.isEmpty() && stored.size() < crypto_pwhash_STRBYTES &&
                        stored.startsWith(crypto_pwhash_argon2id_STRPREFIX);
    const QByteArray& checked = usable ? stored : dummyHash();
    const bool match =
        crypto_pwhash_str_verify(checked.constData(), secret.data(), secret.size()) == 0;
    // An unusable stored hash answers false even when the check against the dummy happens to pass.
    return usable && match;
}
