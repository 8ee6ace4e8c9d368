/*
 * Reads and writes the security store through the DbConnection with positional parameters. User
 * ids are matched with lower() on both sides, and application names exactly. authenticate and
 * verifyPassword compare a password with the stored PasswordHasher hash, and permissionCodes
 * gathers a user's codes. The registering methods check the new id with checkedNewUserId, hash the
 * password, then write the user, its application and its groups inside one DbTransaction. For
 * those writes they use registerFor and ensureApplication, which insert only rows not already
 * there.
 */
#include "platform/appserver/SecurityStore.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/DbTransaction.h"
#include "platform/appserver/PasswordHasher.h"
#include "platform/data/Exception.h"

const QString SecurityStore::UsersTable = QStringLiteral("SysSecUsers");
const QString SecurityStore::PasswordColumn = QStringLiteral("EncryptedPassword");
const QString SecurityStore::AdministratorsApplication = QStringLiteral("Administrators");

std::optional<SecurityStore::User> SecurityStore::authenticate(const QString& userId,
                                                               const QString& password,
                                                               const QString& application,
                                                               bool* passwordMatched) {
    // Cleared first, so every early return leaves it false.
    if (passwordMatched)
        *passwordMatched = false;
    // Blank credentials or a blank application fail before any query is run.
    if (userId.trimmed().isEmpty() || password.trimmed().isEmpty() ||
        application.trimmed().isEmpty())
        return std::nullopt;
    // One row per matching user. The fifth column counts that user's rows for the application, so
    // it is 0 when the user is not registered for it.
    const QList<QVariantList> rows =
        m_db.select(QStringLiteral("SELECT u.UserID, u.Surname, u.FirstName, u.EncryptedPassword,"
                                   " (SELECT COUNT(*) FROM SysSecUserApplications a"
                                   " WHERE lower(a.UserID) = lower(u.UserID) AND a.Application = ?)"
                                   " FROM SysSecUsers u WHERE lower(u.UserID) = lower(?)"),
                    {application, userId});
    // Anything but exactly one match yields an empty row, whose columns read as an empty string
    // and 0 through QVariantList::value.
    const QVariantList row = rows.size() == 1 ? rows.first() : QVariantList();
    // The hash is checked even for an unknown user, so timing tells nothing.
    const bool passwordMatches = PasswordHasher::verify(row.value(3).toString(), password);
    // The password counts as matched only when a user row was found as well.
    if (passwordMatched)
        *passwordMatched = passwordMatches && !row.isEmpty();
    // A right password still fails without the application. A user with the right password but no
    // SysSecUserApplications row for "Sales" gets nothing, while passwordMatched reports true.
    if (!passwordMatches || row.value(4).toLongLong() < 1)
        return std::nullopt;
    return User{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

bool SecurityStore::verifyPassword(const QString& userId, const QString& password) {
    const QVariant hash = m_db.selectValue(
        QStringLiteral("SELECT EncryptedPassword FROM SysSecUsers WHERE lower(UserID) = lower(?)"),
        {userId});
    // An empty password is refused whatever the stored hash holds.
    return PasswordHasher::verify(hash.toString(), password) && !password.isEmpty();
}

// Group codes count only when no row of the user with Deny = 'T' names the same code in the same
// application. The user's own rows grant any code whose Deny is not 'T'. All codes come back in
// upper case, and the UNION drops duplicates, so a code from both a group and the user's own row
// appears once.
QStringList SecurityStore::permissionCodes(const QString& userId) {
    QStringList codes;
    for (const QVariantList& row : m_db.select(
             QStringLiteral(
                 "SELECT upper(ga.PermissionCode) FROM SysSecUserGroups ug JOIN SysSecGroupAccess"
                 " ga ON ga.GroupCode = ug.GroupCode AND ga.Application = ug.Application WHERE"
                 " lower(ug.UserID) = lower(?) AND NOT EXISTS (SELECT 1 FROM SysSecUserAccess d"
                 " WHERE lower(d.UserID) = lower(ug.UserID) AND d.Application = ga.Application"
                 " AND upper(d.PermissionCode) = upper(ga.PermissionCode) AND d.Deny = 'T')"
                 " UNION SELECT upper(PermissionCode) FROM SysSecUserAccess WHERE lower(UserID) ="
                 " lower(?) AND Deny <> 'T'"),
             {userId, userId}))
        codes << row.value(0).toString();
    return codes;
}

QString SecurityStore::checkedNewUserId(const QString& userId, const QString& password,
                                        const QString& operation) {
    // The trimmed id is checked and returned, so " bob " is stored as "bob". The password is only
    // checked for being empty and is never trimmed.
    const QString id = userId.trimmed();
    if (id.isEmpty())
        throw Exception(QStringLiteral("%1: UserID must be specified.").arg(operation));
    if (password.isEmpty())
        throw Exception(QStringLiteral("%1: Password must be specified.").arg(operation));
    // Compared with lower(), so "Bob" is refused when "bob" exists.
    if (m_db.selectValue(
                QStringLiteral("SELECT COUNT(*) FROM SysSecUsers WHERE lower(UserID) = lower(?)"),
                {id})
            .toLongLong() > 0)
        throw Exception(
            QStringLiteral("%1: UserID: \"%2\" already registered.").arg(operation, id));
    return id;
}

// Checks, then inserts, so repeated calls add the application once.
void SecurityStore::ensureApplication(const QString& application) {
    if (m_db.selectValue(
                QStringLiteral("SELECT COUNT(*) FROM SysApplication WHERE Application = ?"),
                {application})
            .toLongLong() == 0)
        m_db.execute(QStringLiteral("INSERT INTO SysApplication (Application) VALUES (?)"),
                     {application});
}

void SecurityStore::createAdministrator(const QString& userId, const QString& password) {
    const QString id = checkedNewUserId(userId, password, QStringLiteral("CreateAdministrator"));
    // Hashed before the transaction opens, so a failing hasher writes nothing.
    const QString hash = PasswordHasher::hash(password);
    DbTransaction transaction(m_db);
    ensureApplication(AdministratorsApplication);
    // The id is stored as the surname too; no first name is written.
    m_db.execute(QStringLiteral("INSERT INTO SysSecUsers (UserID, Surname, EncryptedPassword)"
                                " VALUES (?, ?, ?)"),
                 {id, id, hash});
    m_db.execute(
        QStringLiteral("INSERT INTO SysSecUserApplications (UserID, Application) VALUES (?, ?)"),
        {id, AdministratorsApplication});
    transaction.commit();
}

void SecurityStore::registerUser(const NewUser& user, const QString& password) {
    const QString id = checkedNewUserId(user.UserID, password, QStringLiteral("RegisterUser"));
    const QString hash = PasswordHasher::hash(password);
    DbTransaction transaction(m_db);
    m_db.execute(QStringLiteral("INSERT INTO SysSecUsers (UserID, Surname, FirstName,"
                                " EncryptedPassword) VALUES (?, ?, ?, ?)"),
                 {id, user.Surname, user.FirstName, hash});
    // Runs inside this method's transaction, so the user row, the application and the groups are
    // committed together.
    registerFor(id, user.Application, user.GroupCodes);
    transaction.commit();
}

void SecurityStore::addToApplication(const QString& userId, const QString& application,
                                     const QList<int>& groupCodes) {
    // Unlike registerUser, this requires the user to exist already and leaves the password
    // untouched.
    if (m_db.selectValue(
                QStringLiteral("SELECT COUNT(*) FROM SysSecUsers WHERE lower(UserID) = lower(?)"),
                {userId})
            .toLongLong() == 0)
        throw Exception(
            QStringLiteral("AddToApplication: UserID: \"%1\" is not registered.").arg(userId));
    DbTransaction transaction(m_db);
    registerFor(userId, application, groupCodes);
    transaction.commit();
}

// Adds only missing rows: each group insert is preceded by its own count, so repeating a call or
// listing a code twice inserts it once. Groups the user already has but are not listed stay as
// they are.
void SecurityStore::registerFor(const QString& userId, const QString& application,
                                const QList<int>& groupCodes) {
    ensureApplication(application);
    if (m_db.selectValue(QStringLiteral("SELECT COUNT(*) FROM SysSecUserApplications"
                                        " WHERE lower(UserID) = lower(?) AND Application = ?"),
                         {userId, application})
            .toLongLong() == 0)
        m_db.execute(QStringLiteral(
                         "INSERT INTO SysSecUserApplications (UserID, Application) VALUES (?, ?)"),
                     {userId, application});
    for (const int group : groupCodes)
        if (m_db.selectValue(QStringLiteral("SELECT COUNT(*) FROM SysSecUserGroups WHERE"
                                            " Application = ? AND lower(UserID) = lower(?)"
                                            " AND GroupCode = ?"),
                             {application, userId, group})
                .toLongLong() == 0)
            m_db.execute(QStringLiteral("INSERT INTO SysSecUserGroups (Application, UserID,"
                                        " GroupCode) VALUES (?, ?, ?)"),
                         {application, userId, group});
}
