#pragma once

#include <QString>

// Argon2id password hashes (libsodium's string form, salt and parameters included). Passwords are
// compared exactly, letter case included.
class PasswordHasher {
public:
    // Throws Exception when libsodium cannot work (no memory).
    static QString hash(const QString& password);
    // Constant-time check. An empty or unreadable stored hash checks against a dummy one first,
    // so a missing user takes as long as a wrong password; the answer is then false.
    static bool verify(const QString& storedHash, const QString& password);
};
