/*
 * Keeps log-on sessions in SysSessions, keyed by the hash of a random token. logon() creates a row
 * and returns the only copy of the token. touch(), standing() and resume() find a session by the
 * token's hash and the user id; resume() also enforces the lifetime and refreshes LastActive.
 * end() and endAllOf() set EndTime, and standing() and resume() ignore rows that have one.
 */
#include "platform/appserver/LogonSessions.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/SecurityStore.h"
#include "platform/appserver/SqlDateTime.h"
#include "platform/appserver/SqlValue.h"
#include "platform/data/Exception.h"

#include <sodium.h>

// Unkeyed BLAKE2b of the token's UTF-8 bytes, crypto_generichash_BYTES (32) long, returned as 64
// lowercase hex characters. The same token always gives the same hash, and the WHERE clauses match
// on that hash.
QString LogonSessions::tokenHash(const QString& token) {
    const QByteArray bytes = token.toUtf8();
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.constData()),
                       (unsigned long long)bytes.size(), nullptr, 0);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(hash), sizeof hash).toHex());
}

QString LogonSessions::logon(const QString& userId, const QString& computerName,
                             const QString& alias, bool administrator, TDateTime now) {
    // sodium_init returns 1 when it has already run, so it may run on every log-on; only a
    // negative result is a failure.
    if (sodium_init() < 0)
        throw Exception(QStringLiteral("The token library could not start"));
    // 32 random bytes give a 64-character hex token. The token is returned to the caller and never
    // stored; only its hash is.
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    const QString token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
    // LogonTime and LastActive start equal, and the administrator flag is stored as 'T' or 'F'.
    const QString time = SqlDateTime::toText(now);
    m_db.execute(QStringLiteral("INSERT INTO SysSessions (TokenHash, UserID, ComputerName, Alias,"
                                " LogonTime, LastActive, Administrator)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {tokenHash(token), userId, computerName, alias, time, time,
                  administrator ? QStringLiteral("T") : QStringLiteral("F")});
    return token;
}

namespace {

const QString kTouch = QStringLiteral("UPDATE SysSessions SET LastActive = ?"
                                      " WHERE TokenHash = ? AND lower(UserID) = lower(?)");

} // namespace

bool LogonSessions::touch(const QString& userId, const QString& token, TDateTime now) {
    if (token.isEmpty())
        return false;
    // True only when an update touched a row; the match is on the hash and the user id alone.
    return m_db.execute(kTouch, {SqlDateTime::toText(now), tokenHash(token), userId}) > 0;
}

namespace {

struct StoredLogon {
    LogonSessions::Logon logon;
    QVariant lastActive;
};

// The standing session of the token hash; an administrator's session of a user who no longer is
// one ends, with every other of that user's administrator sessions.
std::optional<StoredLogon> standingLogon(DbConnection& db, const QString& userId,
                                         const QString& hash, TDateTime now) {
    // The join drops sessions of users who are no longer in SysSecUsers. Column 1 is the stored
    // administrator flag; column 2 tells whether the user is still registered for the
    // administrators' application.
    const QList<QVariantList> rows = db.select(
        QStringLiteral("SELECT u.UserID, s.Administrator = 'T', EXISTS (SELECT 1 FROM"
                       " SysSecUserApplications a WHERE lower(a.UserID) = lower(u.UserID) AND"
                       " a.Application = ?), s.LastActive FROM SysSessions s JOIN SysSecUsers u"
                       " ON lower(u.UserID) = lower(s.UserID) WHERE s.TokenHash = ? AND"
                       " lower(s.UserID) = lower(?) AND s.EndTime IS NULL"),
        {SecurityStore::AdministratorsApplication, hash, userId});
    // Anything but exactly one row means no session, for example an unknown, ended or foreign
    // token.
    if (rows.size() != 1)
        return std::nullopt;
    const QVariantList& row = rows.first();
    const bool administrator = row.value(1).toBool();
    // An administrator session whose user has lost the administrators' application is refused,
    // even when a held lock skips the ending update.
    if (administrator && !row.value(2).toBool()) {
        // Marked as ended when no other connection writes; until then this check holds.
        db.executeUnlessLocked(QStringLiteral("UPDATE SysSessions SET EndTime = ? WHERE"
                                              " lower(UserID) = lower(?) AND Administrator ="
                                              " 'T' AND EndTime IS NULL"),
                               {SqlDateTime::toText(now), userId});
        return std::nullopt;
    }
    return StoredLogon{{row.value(0).toString(), administrator}, row.value(3)};
}

} // namespace

std::optional<LogonSessions::Logon> LogonSessions::standing(const QString& userId,
                                                            const QString& token, TDateTime now) {
    if (token.isEmpty() || userId.isEmpty())
        return std::nullopt;
    const std::optional<StoredLogon> logon = standingLogon(m_db, userId, tokenHash(token), now);
    return logon ? std::optional<Logon>(logon->logon) : std::nullopt;
}

std::optional<LogonSessions::Logon> LogonSessions::resume(const QString& userId,
                                                          const QString& token, TDateTime now) {
    if (token.isEmpty() || userId.isEmpty())
        return std::nullopt;
    const std::optional<StoredLogon> logon = standingLogon(m_db, userId, tokenHash(token), now);
    if (!logon)
        return std::nullopt;
    const Variant lastActive =
        SqlValue::fromDatabase(logon->lastActive, ftDateTime).value_or(Variant());
    // The lifetime is measured in TDateTime day fractions. LastActive 0.1 day back is 8640 s and
    // resumes; 0.2 day back is 17280 s, over 14400, and has expired. A NULL LastActive is also
    // refused.
    if (!lastActive.hasValue() ||
        (now.days() - lastActive.toDateTime().days()) * 86400.0 > LifetimeSeconds)
        return std::nullopt;
    // Refreshes without waiting for the write lock; the session resumes whether or not the update
    // ran.
    m_db.executeUnlessLocked(kTouch, {SqlDateTime::toText(now), tokenHash(token), userId});
    return logon->logon;
}

void LogonSessions::end(const QString& token, TDateTime now) {
    if (token.isEmpty())
        return;
    // EndTime IS NULL keeps the first end time of a session that has already ended.
    m_db.execute(QStringLiteral("UPDATE SysSessions SET EndTime = ? WHERE TokenHash = ?"
                                " AND EndTime IS NULL"),
                 {SqlDateTime::toText(now), tokenHash(token)});
}

void LogonSessions::endAllOf(const QString& userId, TDateTime now, const QString& keepToken) {
    const QString end = QStringLiteral("UPDATE SysSessions SET EndTime = ? WHERE lower(UserID) ="
                                       " lower(?) AND EndTime IS NULL");
    // An empty keepToken ends all the user's open sessions; otherwise the session with that
    // token's hash is left open.
    if (keepToken.isEmpty())
        m_db.execute(end, {SqlDateTime::toText(now), userId});
    else
        m_db.execute(end + QStringLiteral(" AND TokenHash <> ?"),
                     {SqlDateTime::toText(now), userId, tokenHash(keepToken)});
}
