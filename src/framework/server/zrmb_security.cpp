/*
 * Logs a user on against the security store and answers permission questions from three datasets
 * filled at log-on. AuthenticateUser checks the password through a temporary dataset, first for
 * the administrators' application and then for the requested one. Only after that check passes
 * does it close the previous session's datasets, give the connection the new user, and open
 * cdsUser and the two permission datasets for that user. HasPermission, GetUserPermissions and
 * CanAdministerUsers then read those datasets in memory, so they reflect the rights as they were
 * at log-on. RegisterPermission writes one permission row through its own temporary dataset, and
 * the user and group administration methods pass straight to TzrSecurityUtils.
 */
#include "framework/server/zrmb_security.h"

#include "framework/server/TClientDatasetEvents.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"

#include <QSet>

namespace {

// Sent as the channel with every provider request made in this file.
const QString kChannel = QStringLiteral("dbRazaVoda");
const QString kPermissionCode = QStringLiteral("PermissionCode");

// Whitespace-only text counts as blank.
bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Reuses the parameter when it exists, so a later log-on overwrites the value set by an earlier
// one.
void setParam(TClientDataSet& dataSet, const QString& name, const QString& value) {
    TParam* param = dataSet.Params().FindParam(name);
    (param ? *param : dataSet.Params().CreateParam(ftString, name)).setAsString(value);
}

} // namespace

const QString Tdmzrmb_security::AdministratorsApplication = QStringLiteral("Administrators");

Tdmzrmb_security::Tdmzrmb_security(TdmZRMB& Connection, QObject* Owner)
    : QObject(Owner), cdsUser(this, QStringLiteral("cdsUser")),
      cdsUserPermissions(this, QStringLiteral("cdsUserPermissions")),
      cdsUserGroupPermissions(this, QStringLiteral("cdsUserGroupPermissions")),
      m_connection(Connection), m_utils(&Connection) {
    setObjectName(QStringLiteral("dmzrmb_security"));
}

Tdmzrmb_security::~Tdmzrmb_security() {
    // Each dataset is handed to the connection's ReleaseDataSet here, before the members
    // themselves are destroyed.
    for (TClientDataSet* dataSet : {&cdsUser, &cdsUserPermissions, &cdsUserGroupPermissions})
        m_connection.ReleaseDataSet(dataSet);
}

void Tdmzrmb_security::logOff() {
    cdsUser.Close();
    cdsUserPermissions.Close();
    cdsUserGroupPermissions.Close();
    // Clearing the flags together with closing the datasets makes every rights check answer as for
    // nobody logged on.
    m_loggedOn = false;
    m_isAdministrator = false;
}

std::optional<Tdmzrmb_security::Credentials>
Tdmzrmb_security::checkCredentials(const QString& Application, const QString& UserID,
                                   const QString& Password) {
    TemporaryDataSet check(m_connection, QStringLiteral("cdsAuthenticateUser"));
    check.request(QStringLiteral("#"), QStringLiteral("SYS_Security_AuthenticateUser"), QString(),
                  kChannel);
    // The parameters are fetched from the provider first, so the ParamByName calls below have
    // parameters to set.
    check->FetchParams();
    check->Params().ParamByName(QStringLiteral("UserID")).setAsString(UserID);
    check->Params().ParamByName(QStringLiteral("EncryptedPassword")).setAsString(Password);
    // Reads the stored user id from the first row after an Open; an empty result means the
    // password did not match for that application.
    const auto storedUserID = [&]() -> std::optional<QString> {
        if (check->IsEmpty())
            return std::nullopt;
        return check->FieldByName(QStringLiteral("UserID"))->AsString();
    };
    // The administrators' application is tried first, so a user registered there comes back as
    // administrator whatever Application was asked for.
    check->Params()
        .ParamByName(QStringLiteral("Application"))
        .setAsString(AdministratorsApplication);
    check->Open();
    if (auto user = storedUserID())
        return Credentials{*user, true};
    // Closed before the parameter changes so that the next Open runs the check again with the
    // requested application.
    check->Close();
    check->Params().ParamByName(QStringLiteral("Application")).setAsString(Application);
    check->Open();
    if (auto user = storedUserID())
        return Credentials{*user, false};
    return std::nullopt;
}

// The credentials are checked before anything of the user logged on is let go: a failed
// attempt leaves that user logged on, here and on the server.
bool Tdmzrmb_security::AuthenticateUser(const QString& Application, const QString& UserID,
                                        const QString& Password, bool CaseSensitive) {
    // Blank input is refused before any server call and before the current user is logged off.
    if (blank(Application) || blank(UserID) || blank(Password))
        return false;
    const std::optional<Credentials> valid = checkCredentials(Application, UserID, Password);
    // The store always compares passwords with regard to case; the id may differ in case only
    // when the caller allows it.
    if (!valid || (CaseSensitive && valid->storedUserID != UserID))
        return false;
    // Logging off closes all three datasets, so openForUser below opens them with the new user's
    // parameters instead of keeping the old rows.
    logOff();
    m_connection.UserID = UserID;
    m_connection.UserLogon();
    openForUser(cdsUser, QStringLiteral("SYS_SECURITY_MD_USR"), UserID, QString());
    // The password passed but the user has no user row; the previous user's datasets are already
    // closed by now, so this leaves nobody logged on here.
    if (cdsUser.IsEmpty()) {
        logOff();
        return false;
    }
    // cdsUser was opened with a null Application and so gets only UserID; the two permission
    // datasets are narrowed to Application too.
    openForUser(cdsUserPermissions, QStringLiteral("SYS_SECURITY_MD_USRPM"), UserID, Application);
    openForUser(cdsUserGroupPermissions, QStringLiteral("SYS_SECURITY_MD_USRGPM"), UserID,
                Application);
    // The flags are set last, so a throw from any open above leaves m_loggedOn false, as logOff
    // set it.
    m_isAdministrator = valid->administrator;
    m_loggedOn = true;
    return true;
}

void Tdmzrmb_security::openForUser(TClientDataSet& dataSet, const QString& relation,
                                   const QString& UserID, const QString& Application) {
    // The provider is requested only once per dataset; later log-ons reuse the provider name and
    // change only the parameters.
    if (dataSet.ProviderName().isEmpty()) {
        dataSet.setRemoteServer(m_connection.Connection());
        QString provider;
        m_connection.RequestProvider(&dataSet, QStringLiteral("UserID"), relation, QString(),
                                     kChannel, QString(), provider);
        dataSet.setProviderName(provider);
    }
    setParam(dataSet, QStringLiteral("UserID"), UserID);
    // Only a null string skips the parameter; an empty but non-null string is still sent.
    if (!Application.isNull())
        setParam(dataSet, QStringLiteral("Application"), Application);
    dataSet.Open();
}

bool Tdmzrmb_security::holds(const TClientDataSet& dataSet, const QString& PermissionCode,
                             int* row) {
    // A closed dataset holds nothing, so nobody logged on holds no permission.
    if (!dataSet.Active())
        return false;
    const TField* code = dataSet.FindField(kPermissionCode);
    if (!code)
        return false;
    // Linear scan; the first matching row is reported through row.
    for (int r = 0; r < dataSet.rowCount(); ++r) {
        if (dataSet.valueAt(r, *code).toString().compare(PermissionCode, Qt::CaseInsensitive) ==
            0) {
            if (row)
                *row = r;
            return true;
        }
    }
    return false;
}

bool Tdmzrmb_security::HasPermission(const QString& PermissionCode) {
    int row = -1;
    // The user's own row wins: Deny true refuses even if a group grants the code, and a Deny that
    // is null or false grants it whatever the groups hold.
    if (holds(cdsUserPermissions, PermissionCode, &row)) {
        const TField* deny = cdsUserPermissions.FindField(QStringLiteral("Deny"));
        // A missing Deny field or a null Deny value counts as not denied.
        const Variant denied = deny ? cdsUserPermissions.valueAt(row, *deny) : Variant();
        return !(denied.hasValue() && denied.toBool());
    }
    return holds(cdsUserGroupPermissions, PermissionCode);
}

TClientDataSet* Tdmzrmb_security::GetUserPermissions(QObject* Owner) {
    // A new dataset is built on each call; when nobody is logged on, none is built and null is
    // returned.
    if (!m_loggedOn)
        return nullptr;
    auto* permissions = new TClientDataSet(Owner, QStringLiteral("cdsPermissions"));
    permissions->FieldDefs().append({kPermissionCode, ftString, 200});
    permissions->CreateDataSet();
    permissions->setIndexFieldNames(kPermissionCode);

    // Both sets hold upper-cased codes so that duplicates and denials match without regard to
    // case. For example, the user grants "Report" and a group grants "REPORT": only "Report" is
    // added. The user denies "Edit" and a group grants "edit": it is left out.
    QSet<QString> present;
    const auto add = [&](const QString& code) {
        present.insert(code.toUpper());
        permissions->Append();
        permissions->FieldByName(kPermissionCode)->setAsString(code);
        permissions->Post();
    };
    QSet<QString> denied;
    if (const TField* code = cdsUserPermissions.FindField(kPermissionCode)) {
        const TField* deny = cdsUserPermissions.FindField(QStringLiteral("Deny"));
        for (int r = 0; r < cdsUserPermissions.rowCount(); ++r) {
            const QString value = cdsUserPermissions.valueAt(r, *code).toString();
            const Variant d = deny ? cdsUserPermissions.valueAt(r, *deny) : Variant();
            if (d.hasValue() && d.toBool())
                denied.insert(value.toUpper());
            else
                add(value);
        }
    }
    // Group codes come second, so a code the user holds directly keeps the user's spelling.
    if (const TField* code = cdsUserGroupPermissions.FindField(kPermissionCode)) {
        for (int r = 0; r < cdsUserGroupPermissions.rowCount(); ++r) {
            const QString value = cdsUserGroupPermissions.valueAt(r, *code).toString();
            if (!denied.contains(value.toUpper()) && !present.contains(value.toUpper()))
                add(value);
        }
    }
    // The cursor is placed on the first row before the dataset is handed over.
    permissions->First();
    return permissions;
}

bool Tdmzrmb_security::CanAdministerUsers() {
    if (!m_loggedOn)
        return false;
    // Administrators pass without any permission lookup.
    if (m_isAdministrator)
        return true;
    // Any one of the four user view, add, edit or delete codes is enough.
    for (const char* code :
         {"SysSec_ViewUser", "SysSec_AddUser", "SysSec_EditUser", "SysSec_DeleteUser"})
        if (HasPermission(QLatin1String(code)))
            return true;
    return false;
}

void Tdmzrmb_security::RegisterPermission(const QString& Application, const QString& PermissionCode,
                                          const QString& PermissionUserName,
                                          const QString& PermissionDescription,
                                          const QString& PermissionDisplayGroup, bool Overwrite) {
    TemporaryDataSet permission(m_connection, QStringLiteral("cdsRegisterPermission"));
    permission.request(QStringLiteral("Application;PermissionCode"),
                       QStringLiteral("SYS_SECURITY_REGISTERPERMISSION"), QString(), kChannel);
    // The handler is set before Post below, so it runs for this row's post.
    permission->AfterPost = TClientDatasetEvents::Client_AfterPost;
    permission.setParam(QStringLiteral("Application"), Application);
    permission.setParam(QStringLiteral("PermissionCode"), PermissionCode);
    permission->Open();
    // An existing registration is left as it is unless Overwrite is set.
    if (!permission->IsEmpty() && !Overwrite)
        return;
    // A new code is appended and an existing one is edited in place; either way every field below
    // is written, including both key fields.
    if (permission->IsEmpty())
        permission->Append();
    else
        permission->Edit();
    permission->FieldByName(QStringLiteral("Application"))->setAsString(Application);
    permission->FieldByName(kPermissionCode)->setAsString(PermissionCode);
    permission->FieldByName(QStringLiteral("PermissionUserName"))->setAsString(PermissionUserName);
    permission->FieldByName(QStringLiteral("PermissionDescription"))
        ->setAsString(PermissionDescription);
    permission->FieldByName(QStringLiteral("PermissionDisplayGroup"))
        ->setAsString(PermissionDisplayGroup);
    // Permissions registered here are always stored as non-system.
    permission->FieldByName(QStringLiteral("SystemPermission"))->setAsString(QStringLiteral("F"));
    permission->Post();
}

bool Tdmzrmb_security::UserRegistered(const QString& UserID) {
    // This and every method below pass straight to TzrSecurityUtils without checking whether
    // anyone is logged on.
    return m_utils.UserRegistered(UserID);
}

int Tdmzrmb_security::UserApplicationCount(const QString& UserID) {
    return m_utils.UserApplicationCount(UserID);
}

bool Tdmzrmb_security::UserApplicationRegistered(const QString& UserID,
                                                 const QString& Application) {
    return m_utils.UserApplicationRegistered(UserID, Application);
}

void Tdmzrmb_security::AddUserApplication(const QString& UserID, const QString& Application) {
    m_utils.AddUserApplication(UserID, Application);
}

void Tdmzrmb_security::RemoveUserApplication(const QString& UserID, const QString& Application) {
    m_utils.RemoveUserApplication(UserID, Application);
}

void Tdmzrmb_security::CreateNewUser(const QString& UserID, const QString& Surname,
                                     const QString& FirstName, const QString& InitialPassword) {
    m_utils.CreateNewUser(UserID, Surname, FirstName, InitialPassword);
}

void Tdmzrmb_security::UpdateUserDetails(const QString& UserID, const QString& Surname,
                                         const QString& FirstName, const QString& OldPassword,
                                         const QString& NewPassword) {
    m_utils.UpdateUserDetails(UserID, Surname, FirstName, OldPassword, NewPassword);
}

void Tdmzrmb_security::ResetUserPassword(const QString& UserID, const QString& NewPassword) {
    m_utils.ResetUserPassword(UserID, NewPassword);
}

void Tdmzrmb_security::DeleteUser(const QString& UserID) {
    m_utils.DeleteUser(UserID);
}

void Tdmzrmb_security::RenameUser(const QString& UserID, const QString& NewUserID) {
    m_utils.RenameUser(UserID, NewUserID);
}

bool Tdmzrmb_security::GroupCodeRegistered(int GroupCode, const QString& Application) {
    return m_utils.GroupCodeRegistered(GroupCode, Application);
}

int Tdmzrmb_security::CreateNewGroup(const QString& Application, const QString& GroupName,
                                     const QString& GroupDescription) {
    return m_utils.CreateNewGroup(Application, GroupName, GroupDescription);
}

void Tdmzrmb_security::UpdateGroupDetails(int GroupCode, const QString& GroupName,
                                          const QString& GroupDescription) {
    m_utils.UpdateGroupDetails(GroupCode, GroupName, GroupDescription);
}

void Tdmzrmb_security::DeleteGroup(int GroupCode) {
    m_utils.DeleteGroup(GroupCode);
}

void Tdmzrmb_security::AddGroupPermission(int GroupCode, const QString& PermissionCode) {
    m_utils.AddGroupPermission(GroupCode, PermissionCode);
}

void Tdmzrmb_security::RemoveGroupPermission(int GroupCode, const QString& Application,
                                             const QString& PermissionCode) {
    m_utils.RemoveGroupPermission(GroupCode, Application, PermissionCode);
}

void Tdmzrmb_security::AddUserGroup(const QString& UserID, int GroupCode) {
    m_utils.AddUserGroup(UserID, GroupCode);
}

void Tdmzrmb_security::RemoveUserGroup(const QString& UserID, int GroupCode) {
    m_utils.RemoveUserGroup(UserID, GroupCode);
}
