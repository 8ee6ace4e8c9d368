#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class DbConnection;

// The demo's log-ins: the first administrator in the demo's "Administrator" rights profile of
// JOV, and every account of JOV_USERS registered in the security store for JOV, in the profile
// its row names, all with one password. For a database built with the demo data only.
class DemoLogins {
public:
    static const QString Application; // "JOV"

    // The "Administrator" rights profile of JOV; null when the database has none.
    static QVariant administratorProfile(DbConnection& db);
    // True when the database holds the demo's rights profiles.
    static bool available(DbConnection& db);
    // Registers them; the user ids registered, the administrator's last. Throws Exception when
    // the database holds no demo profiles or an account is registered already.
    static QStringList registerAll(DbConnection& db, const QString& administrator,
                                   const QString& password);
};
