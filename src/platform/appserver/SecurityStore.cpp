#include "SecurityStore.h"

#include "DbConnection.h"
#include "DbTransaction.h"
#include "Exception.h"
#include "PasswordHasher.h"

const QString SecurityStore::UsersTable = QStringLiteral("SysSecUsers");
const QString SecurityStore::PasswordColumn = QStringLiteral("EncryptedPassword");
const QString SecurityStore::AdministratorsApplication = QStringLiteral("Administrators");

std::optional<SecurityStore::User> SecurityStore::authenticate(const QString& userId,
                                                               const QString& password,
                                                               const QString& application,
                                                               bool* passwordMatched) {
    if (passwordMatched)
        *passwordMatched = false;
    if (userId.trimmed().isEmpty() || password.trimmed().isEmpty() ||
        application.trimmed().isEmpty())
        return std::nullopt;
    const QList<QVariantList> rows =
        m_db.select(QStringLiteral("SELECT u.UserID, u.Surname, u.FirstName, u.EncryptedPassword,"
                                   " (SELECT COUNT(*) FROM SysSecUserApplications a"
                                   " WHERE lower(a.UserID) = lower(u.UserID) AND a.Application = ?)"
                                   " FROM SysSecUsers u WHERE lower(u.UserID) = lower(?)"),
                    {application, userId});
    const QVariantList row = rows.size() == 1 ? rows.first() : QVariantList();
    // The hash is checked even for an unknown user, so timing tells nothing.
    const bool passwordMatches = PasswordHasher::verify(row.value(3).toString(), password);
    if (passwordMatched)
        *passwordMatched = passwordMatches && !row.isEmpty();
    if (!passwordMatches || row.value(4).toLongLong() < 1)
        return std::nullopt;
    return User{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

bool SecurityStore::verifyPassword(const QString& userId, const QString& password) {
    const QVariant hash = m_db.selectValue(
        QStringLiteral("SELECT EncryptedPassword FROM SysSecUsers WHERE lower(UserID) = lower(?)"),
        {userId});
    return PasswordHasher::verify(hash.toString(), password) && !password.isEmpty();
}

void SecurityStore::createAdministrator(const QString& userId, const QString& password) {
    const QString id = userId.trimmed();
    if (id.isEmpty())
        throw Exception(QStringLiteral("CreateAdministrator: UserID must be specified."));
    if (password.isEmpty())
        throw Exception(QStringLiteral("CreateAdministrator: Password must be specified."));
    if (m_db.selectValue(
                QStringLiteral("SELECT COUNT(*) FROM SysSecUsers WHERE lower(UserID) = lower(?)"),
                {id})
            .toLongLong() > 0)
        throw Exception(
            QStringLiteral("CreateAdministrator: UserID: \"%1\" already registered.").arg(id));
    const QString hash = PasswordHasher::hash(password);
    DbTransaction transaction(m_db);
    if (m_db.selectValue(
                QStringLiteral("SELECT COUNT(*) FROM SysApplication WHERE Application = ?"),
                {AdministratorsApplication})
            .toLongLong() == 0)
        m_db.execute(QStringLiteral("INSERT INTO SysApplication (Application) VALUES (?)"),
                     {AdministratorsApplication});
    m_db.execute(QStringLiteral("INSERT INTO SysSecUsers (UserID, Surname, EncryptedPassword)"
                                " VALUES (?, ?, ?)"),
                 {id, id, hash});
    m_db.execute(
        QStringLiteral("INSERT INTO SysSecUserApplications (UserID, Application) VALUES (?, ?)"),
        {id, AdministratorsApplication});
    transaction.commit();
}
