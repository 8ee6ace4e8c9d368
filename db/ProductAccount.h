#pragma once

#include <QString>
#include <QVariant>

class DbConnection;

// The product's own record of a log-in (JOV_USERS): the account a log-in is audited and known
// by, with its rights profile and, for staff, its employee.
class ProductAccount {
public:
    // Gives the log-in a row without an employee, in the profile given (none when null), unless
    // it has one already.
    static void ensureRow(DbConnection& db, const QString& userId, const QVariant& profile);
};
