#pragma once

#include "framework/server/Izrmb_security.h"
#include "framework/server/zrSecurityUtils.h"
#include "platform/data/TClientDataSet.h"

#include <QObject>
#include <optional>

class TdmZRMB;

// The log-on check and the rights check by permission code against the framework's security
// store, and its administration operations (run by TzrSecurityUtils). After a log-on the user's
// own entries and the permissions of their groups stay as read at that moment; a log-on that
// fails leaves the user logged on before as they were.
class Tdmzrmb_security : public QObject, public Izrmb_security {
    Q_OBJECT
public:
    static const QString AdministratorsApplication; // "Administrators"

    explicit Tdmzrmb_security(TdmZRMB& Connection, QObject* Owner = nullptr);
    ~Tdmzrmb_security() override;

    bool LoggedOn() const { return m_loggedOn; }
    bool IsAdministrator() const { return m_isAdministrator; }

    bool AuthenticateUser(const QString& Application, const QString& UserID,
                          const QString& Password, bool CaseSensitive) override;
    // The user's own entry for the code decides (Deny refuses); without one, any of the user's
    // groups granting it does. Codes compare without regard to case.
    bool HasPermission(const QString& PermissionCode) override;
    TClientDataSet* GetUserPermissions(QObject* Owner) override;
    bool CanAdministerUsers() override;
    void RegisterPermission(const QString& Application, const QString& PermissionCode,
                            const QString& PermissionUserName, const QString& PermissionDescription,
                            const QString& PermissionDisplayGroup, bool Overwrite) override;

    bool UserRegistered(const QString& UserID) override;
    int UserApplicationCount(const QString& UserID) override;
    bool UserApplicationRegistered(const QString& UserID, const QString& Application) override;
    void AddUserApplication(const QString& UserID, const QString& Application) override;
    void RemoveUserApplication(const QString& UserID, const QString& Application) override;
    void CreateNewUser(const QString& UserID, const QString& Surname, const QString& FirstName,
                       const QString& InitialPassword) override;
    void UpdateUserDetails(const QString& UserID, const QString& Surname, const QString& FirstName,
                           const QString& OldPassword, const QString& NewPassword) override;
    void ResetUserPassword(const QString& UserID, const QString& NewPassword) override;
    void DeleteUser(const QString& UserID) override;
    void RenameUser(const QString& UserID, const QString& NewUserID) override;
    bool GroupCodeRegistered(int GroupCode, const QString& Application) override;
    int CreateNewGroup(const QString& Application, const QString& GroupName,
                       const QString& GroupDescription) override;
    void UpdateGroupDetails(int GroupCode, const QString& GroupName,
                            const QString& GroupDescription) override;
    void DeleteGroup(int GroupCode) override;
    void AddGroupPermission(int GroupCode, const QString& PermissionCode) override;
    void RemoveGroupPermission(int GroupCode, const QString& Application,
                               const QString& PermissionCode) override;
    void AddUserGroup(const QString& UserID, int GroupCode) override;
    void RemoveUserGroup(const QString& UserID, int GroupCode) override;

    TClientDataSet cdsUser;
    TClientDataSet cdsUserPermissions;
    TClientDataSet cdsUserGroupPermissions;

private:
    void logOff();
    struct Credentials {
        QString storedUserID; // as the store holds it
        bool administrator = false;
    };
    // Set when the password is valid for the administrators' application or for Application.
    std::optional<Credentials> checkCredentials(const QString& Application, const QString& UserID,
                                                const QString& Password);
    // Gives the dataset its provider for `relation` the first time, then opens it for the user.
    // A null Application sends only the user id.
    void openForUser(TClientDataSet& dataSet, const QString& relation, const QString& UserID,
                     const QString& Application);
    static bool holds(const TClientDataSet& dataSet, const QString& PermissionCode,
                      int* row = nullptr);

    TdmZRMB& m_connection;
    TzrSecurityUtils m_utils;
    bool m_loggedOn = false;
    bool m_isAdministrator = false;
};
