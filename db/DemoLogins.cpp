/*
 * Registers the demo database's accounts in the security store, all with one password. Each
 * JOV_USERS row with a user name, other than the administrator's, goes in the profile its row
 * names. Then the administrator joins JOV in the Administrator profile and gets a product row. The
 * Administrator group of JOV both gates the work and is the administrator's profile.
 */
#include "db/DemoLogins.h"

#include "db/ProductAccount.h"
#include "platform/appserver/DbConnection.h"
#include "platform/appserver/SecurityStore.h"
#include "platform/data/Exception.h"

const QString DemoLogins::Application = QStringLiteral("JOV");

QVariant DemoLogins::administratorProfile(DbConnection& db) {
    return db.selectValue(QStringLiteral("SELECT GroupCode FROM SysSecGroups"
                                         " WHERE Application = ? AND GroupName = 'Administrator'"),
                          {DemoLogins::Application});
}

bool DemoLogins::available(DbConnection& db) {
    return !administratorProfile(db).isNull();
}

QStringList DemoLogins::registerAll(DbConnection& db, const QString& administrator,
                                    const QString& password) {
    const QVariant profile = administratorProfile(db);
    if (profile.isNull())
        throw Exception(QStringLiteral(
            "The database has no demo rights profiles: its log-ins cannot be registered."));

    SecurityStore store(db);
    QStringList registered;
    // The join on SysSecGroups drops accounts whose profile is not a JOV group. The
    // case-insensitive test keeps the administrator out of this loop. The LEFT JOIN keeps accounts
    // without an employee, whose names then come through as empty strings.
    const QList<QVariantList> accounts = db.select(
        QStringLiteral("SELECT u.USER_NAME, e.SURNAME, e.FIRSTNAME, u.PROFILE_ID FROM JOV_USERS u"
                       " JOIN SysSecGroups g ON g.GroupCode = u.PROFILE_ID AND g.Application = ?"
                       " LEFT JOIN JOV_EMPLOYEE e ON e.EMP_HID = u.PERSON_ID"
                       " WHERE u.USER_NAME IS NOT NULL AND upper(u.USER_NAME) <> upper(?)"
                       " ORDER BY u.USER_CODE"),
        {Application, administrator});
    for (const QVariantList& account : accounts) {
        const QString userId = account.value(0).toString();
        store.registerUser({userId,
                            account.value(1).toString(),
                            account.value(2).toString(),
                            Application,
                            {account.value(3).toInt()}},
                           password);
        registered << userId;
    }
    // The administrator is added to the application rather than registered with the shared
    // password. Its JOV_USERS row is created only if it has none, in any case of the name.
    store.addToApplication(administrator, Application, {profile.toInt()});
    ProductAccount::ensureRow(db, administrator, profile);
    registered << administrator;
    return registered;
}
