#pragma once

#include <QList>
#include <QString>
#include <optional>

class DbConnection;

// The framework's users and their passwords (SysSecUsers and SysSecUserApplications). Passwords
// are kept as Argon2id hashes and checked here, on the server; user ids compare without regard to
// case, passwords with it.
class SecurityStore {
public:
    static const QString UsersTable;
    static const QString PasswordColumn;
    static const QString AdministratorsApplication;

    struct User {
        QString UserID; // as stored
        QString Surname;
        QString FirstName;
    };

    explicit SecurityStore(DbConnection& db) : m_db(db) {}

    // The user when the password is theirs and they are registered for the application;
    // passwordMatched tells whether the password was right, whatever the application.
    std::optional<User> authenticate(const QString& userId, const QString& password,
                                     const QString& application, bool* passwordMatched = nullptr);
    // True when the password is the user's current one.
    bool verifyPassword(const QString& userId, const QString& password);
    // The permission codes the user holds in any application: those of the user's groups that the
    // user's own rows do not deny, and those the user's own rows grant. In upper case.
    QStringList permissionCodes(const QString& userId);
    // Registers the first administrator: the user, the password's hash and the application
    // "Administrators". Throws Exception for a blank id or password and for a user already there.
    void createAdministrator(const QString& userId, const QString& password);

    struct NewUser {
        QString UserID;
        QString Surname;
        QString FirstName;
        QString Application;
        QList<int> GroupCodes; // rights profiles of the application
    };
    // Registers a user with the password's hash for the application, in the given profiles.
    // Throws Exception for a blank id or password and for a user already there.
    void registerUser(const NewUser& user, const QString& password);
    // Registers an existing user for the application too, and adds it to the profiles it is not
    // in yet.
    void addToApplication(const QString& userId, const QString& application,
                          const QList<int>& groupCodes);

private:
    QString checkedNewUserId(const QString& userId, const QString& password,
                             const QString& operation);
    void ensureApplication(const QString& application);
    void registerFor(const QString& userId, const QString& application,
                     const QList<int>& groupCodes);

    DbConnection& m_db;
};
