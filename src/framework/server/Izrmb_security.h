#pragma once

#include <QString>

class QObject;
class TClientDataSet;

// The log-on check, the rights check and the security-store operations that the connection module
// owns and forwards unchanged. The security module implements it; the connection module creates
// it through the factory installed with TdmZRMB::setSecurityFactory.
class Izrmb_security {
public:
    virtual ~Izrmb_security() = default;

    virtual bool AuthenticateUser(const QString& Application, const QString& UserID,
                                  const QString& Password, bool CaseSensitive) = 0;
    virtual bool HasPermission(const QString& PermissionCode) = 0;
    // A new dataset owned by Owner, or null when nobody is logged on.
    virtual TClientDataSet* GetUserPermissions(QObject* Owner) = 0;
    virtual bool CanAdministerUsers() = 0;
    virtual void RegisterPermission(const QString& Application, const QString& PermissionCode,
                                    const QString& PermissionUserName,
                                    const QString& PermissionDescription,
                                    const QString& PermissionDisplayGroup, bool Overwrite) = 0;

    virtual bool UserRegistered(const QString& UserID) = 0;
    virtual int UserApplicationCount(const QString& UserID) = 0;
    virtual bool UserApplicationRegistered(const QString& UserID, const QString& Application) = 0;
    virtual void AddUserApplication(const QString& UserID, const QString& Application) = 0;
    virtual void RemoveUserApplication(const QString& UserID, const QString& Application) = 0;
    virtual void CreateNewUser(const QString& UserID, const QString& Surname,
                               const QString& FirstName, const QString& InitialPassword) = 0;
    virtual void UpdateUserDetails(const QString& UserID, const QString& Surname,
                                   const QString& FirstName, const QString& OldPassword,
                                   const QString& NewPassword) = 0;
    virtual void ResetUserPassword(const QString& UserID, const QString& NewPassword) = 0;
    virtual void DeleteUser(const QString& UserID) = 0;
    // The user under a new id, with the password, applications, groups and rights they had.
    virtual void RenameUser(const QString& UserID, const QString& NewUserID) = 0;

    virtual bool GroupCodeRegistered(int GroupCode, const QString& Application) = 0;
    virtual int CreateNewGroup(const QString& Application, const QString& GroupName,
                               const QString& GroupDescription) = 0;
    virtual void UpdateGroupDetails(int GroupCode, const QString& GroupName,
                                    const QString& GroupDescription) = 0;
    virtual void DeleteGroup(int GroupCode) = 0;
    virtual void AddGroupPermission(int GroupCode, const QString& PermissionCode) = 0;
    virtual void RemoveGroupPermission(int GroupCode, const QString& Application,
                                       const QString& PermissionCode) = 0;
    virtual void AddUserGroup(const QString& UserID, int GroupCode) = 0;
    virtual void RemoveUserGroup(const QString& UserID, int GroupCode) = 0;
};
