/*
 * Gives a log-in a JOV_USERS row, stored upper-cased with no employee, unless a row with that name
 * in any case already exists. Its USER_CODE is taken from the JOV_USERS_G_NEW_REC generator.
 */
#include "db/ProductAccount.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/GeneratorStore.h"

void ProductAccount::ensureRow(DbConnection& db, const QString& userId, const QVariant& profile) {
    const QString name = userId.toUpper();
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM JOV_USERS WHERE upper(USER_NAME) = ?"),
                       {name})
            .toInt() > 0)
        return;
    const qint64 code = GeneratorStore(db).next(QStringLiteral("JOV_USERS_G_NEW_REC"), 1);
    db.execute(QStringLiteral("INSERT INTO JOV_USERS (USER_CODE, USER_NAME, PROFILE_ID, "
                              "PERSON_ID) VALUES (?, ?, ?, NULL)"),
               {code, name, profile});
}
