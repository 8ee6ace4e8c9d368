#pragma once

#include <QString>
#include <optional>

// Protects a secret at rest (libsodium crypto_secretbox) under a random key of the current user,
// kept in a file only that user may read. The protected form is printable: "jovsb1:" and the
// base64 of a fresh nonce and the ciphertext, so two protections of one secret differ.
// A key file that others may read or write, that another user owns, or that is not exactly one
// key long is refused: it is never used and never overwritten, so protect() throws and
// unprotect() gives nullopt until someone repairs or removes it.
class SecretProtector {
public:
    // The key file in GenericConfigLocation/JOV/secret.key.
    SecretProtector();
    explicit SecretProtector(QString keyFile);

    const QString& keyFile() const { return m_keyFile; }

    // Creates the key file (0600, its folder 0700) on first use. Throws Exception when the key
    // cannot be made or read; the message never holds the secret.
    QString protect(const QString& plain) const;
    static bool isProtected(const QString& text);
    // nullopt for a damaged form, a missing or refused key, or another key; never throws.
    std::optional<QString> unprotect(const QString& text) const;

private:
    QString m_keyFile;
};
