#pragma once

#include "platform/data/Variant.h"

#include <QList>
#include <QPair>
#include <QString>

class TClientDataSet;
class TdmZRMB;
class TemporaryDataSet;

// The administration operations on the framework's security store: users, the applications they
// may use, groups, and the grants of permissions to groups. Every request goes to the store's
// tables on the channel "dbRazaVoda" through the connection module. Argument checks raise
// EInvalidParameter, conflicts EInvalidOperation and a refused apply EUpdateError.
class TzrSecurityUtils {
public:
    // Works through `Connection`, or the global connection module when it is null.
    explicit TzrSecurityUtils(TdmZRMB* Connection = nullptr);

    bool UserRegistered(const QString& UserID);
    int UserApplicationCount(const QString& UserID);
    bool UserApplicationRegistered(const QString& UserID, const QString& Application);
    void AddUserApplication(const QString& UserID, const QString& Application);
    void RemoveUserApplication(const QString& UserID, const QString& Application);
    void CreateNewUser(const QString& UserID, const QString& Surname, const QString& FirstName,
                       const QString& InitialPassword);
    // The password changes only when both passwords are given and OldPassword is the current one.
    void UpdateUserDetails(const QString& UserID, const QString& Surname, const QString& FirstName,
                           const QString& OldPassword, const QString& NewPassword);
    // An administrator's reset: no old password is asked for. The server takes the write only
    // from a session that may change the security tables.
    void ResetUserPassword(const QString& UserID, const QString& NewPassword);
    void DeleteUser(const QString& UserID);
    // Raises when either id is blank, the user is not registered or the new id is taken.
    void RenameUser(const QString& UserID, const QString& NewUserID);

    bool GroupCodeRegistered(int GroupCode, const QString& Application);
    // Returns the new group's code.
    int CreateNewGroup(const QString& Application, const QString& GroupName,
                       const QString& GroupDescription);
    void UpdateGroupDetails(int GroupCode, const QString& GroupName,
                            const QString& GroupDescription);
    void DeleteGroup(int GroupCode);
    void AddGroupPermission(int GroupCode, const QString& PermissionCode);
    void RemoveGroupPermission(int GroupCode, const QString& Application,
                               const QString& PermissionCode);
    void AddUserGroup(const QString& UserID, int GroupCode);
    void RemoveUserGroup(const QString& UserID, int GroupCode);

private:
    using Params = QList<QPair<QString, Variant>>;

    TdmZRMB& module() const;
    // Requests the provider on the store's channel and sets the parameters.
    static void prepare(TemporaryDataSet& dataSet, const QString& relation, const QString& command,
                        const Params& params);
    // Opens `relation` (a relation the server holds when `command` is empty) with the parameters.
    static void open(TemporaryDataSet& dataSet, const QString& relation, const QString& command,
                     const Params& params);
    // The first column of the first row, unassigned when there is no row.
    Variant firstValue(const QString& relation, const QString& command, const Params& params);
    int count(const QString& relation, const QString& command, const Params& params);
    // The application of a group; empty when there is no such group.
    QString groupApplication(int GroupCode);
    // Sends the pending changes allowing no error; a refused row raises its message.
    static void apply(TClientDataSet& dataSet);
    // Runs a delete (a relation held by the server when `command` is empty); a failure is shown
    // to the user and does not stop the caller.
    void runDelete(const QString& relation, const QString& command, const Params& params);

    TdmZRMB* m_connection;
};
