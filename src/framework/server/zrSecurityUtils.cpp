/*
 * Carries out the security store's administration requests for users, the applications they may
 * use, groups and group permissions, each through a short-lived TemporaryDataSet on the connection
 * module. Each operation follows the same path: argument checks through ArgumentChecks, then a
 * lookup through open or count, then either an appended or edited row sent by apply, or a
 * server-side statement run by runDelete or Execute. Lookups read only the first column of the
 * first row, so existence tests are counts compared with zero. The Add operations return quietly
 * when the row already exists. Several remove operations return quietly on blank or negative
 * arguments, and server failures during deletes are shown in a dialog rather than raised.
 */
#include "framework/server/zrSecurityUtils.h"

#include "framework/server/EInvalidParameter.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrLastReconcileErrorDtls.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/EInvalidOperation.h"
#include "platform/data/EUpdateError.h"
#include "platform/ui/Dialogs.h"

namespace {

// Every request asks for its provider on this channel; prepare passes it to each TemporaryDataSet.
const QString kChannel = QStringLiteral("dbRazaVoda");
// Server relation shared by RemoveUserApplication, RemoveGroupPermission and RemoveUserGroup,
// which each supply their own delete statement.
const QString kDeleteRelation = QStringLiteral("zrSecsrv_Delete");

// Whitespace-only text counts as blank, so "  " fails the same checks an empty string does.
bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Raises the first failing argument check of an operation, named in front of its text.
class ArgumentChecks {
public:
    explicit ArgumentChecks(const char* operation) : m_operation(QLatin1String(operation)) {}

    // Returns itself so checks chain. Since C++17 sequences the object of a member call before its
    // arguments, a failing check raises before the next check's arguments, such as a
    // UserRegistered query, are evaluated. The message argument is built even when the check
    // holds.
    ArgumentChecks& require(bool holds, const QString& text) {
        if (!holds)
            fail(text);
        return *this;
    }
    // Prefixes the operation name, so CreateNewUser with a blank surname raises "CreateNewUser:
    // Surname must be specified.".
    [[noreturn]] void fail(const QString& text) const {
        throw EInvalidParameter(m_operation + QStringLiteral(": ") + text);
    }

private:
    QString m_operation;
};

QString notRegistered(const QString& what, const QString& value) {
    return QStringLiteral("%1: \"%2\" not registered.").arg(what, value);
}

QString groupNotInApplication(int GroupCode, const QString& Application) {
    return QStringLiteral(
               "GroupCode: \"%1\" not registered or does not belong to Application: \"%2\".")
        .arg(GroupCode)
        .arg(Application);
}

QString applicationNotFound(int GroupCode) {
    return QStringLiteral("Unable to locate \"Application\" for GroupCode \"%1\"").arg(GroupCode);
}

} // namespace

TzrSecurityUtils::TzrSecurityUtils(TdmZRMB* Connection) : m_connection(Connection) {}

// Chooses the connection on each call rather than at construction, so the global module only has
// to exist by the time a request is made; with neither, every operation raises before touching the
// store.
TdmZRMB& TzrSecurityUtils::module() const {
    TdmZRMB* module = m_connection ? m_connection : dmZRMB;
    if (!module)
        throw Exception(
            QStringLiteral("TzrSecurityUtils: no connection to the application server"));
    return *module;
}

void TzrSecurityUtils::prepare(TemporaryDataSet& dataSet, const QString& relation,
                               const QString& command, const Params& params) {
    // Binds the data set to relation, command and channel before any parameter is set; parameters
    // are then set by name in list order.
    dataSet.request(QStringLiteral("#"), relation, command, kChannel);
    for (const auto& [name, value] : params)
        dataSet.setParam(name, value);
}

void TzrSecurityUtils::open(TemporaryDataSet& dataSet, const QString& relation,
                            const QString& command, const Params& params) {
    prepare(dataSet, relation, command, params);
    // Callers test IsEmpty after this to choose between inserting, editing, returning or raising.
    dataSet->Open();
}

Variant TzrSecurityUtils::firstValue(const QString& relation, const QString& command,
                                     const Params& params) {
    // The data set lives only for this call, so the value is read out before it is released.
    TemporaryDataSet lookup(module(), relation);
    open(lookup, relation, command, params);
    // No row, or a row with no columns, gives an unassigned Variant.
    if (lookup->IsEmpty() || lookup->FieldCount() == 0)
        return Variant();
    return lookup->Fields()[0]->Value();
}

int TzrSecurityUtils::count(const QString& relation, const QString& command, const Params& params) {
    const Variant value = firstValue(relation, command, params);
    // A count query returning one row holding 3 gives 3; no row gives 0, which every existence
    // test below reads as absent.
    return value.hasValue() ? value.toInt() : 0;
}

// Callers treat an empty result as an unknown group.
QString TzrSecurityUtils::groupApplication(int GroupCode) {
    return firstValue(QStringLiteral("zrSecsrv_GetGroupApplication"),
                      QStringLiteral("select Application from SysSecGroups where GroupCode = "
                                     ":GroupCode"),
                      {{QStringLiteral("GroupCode"), GroupCode}})
        .toString();
}

void TzrSecurityUtils::apply(TClientDataSet& dataSet) {
    // Returns before the reconcile handler is touched when no change is pending.
    if (dataSet.ChangeCount() == 0)
        return;
    TzrLastReconcileErrorDtls lastError;
    // The caller's handler is swapped for one that records the last refused row, and is put back
    // on both the normal and the exception path, so the data set is never left with a handler
    // bound to the local lastError.
    const auto previous = dataSet.OnReconcileError;
    dataSet.OnReconcileError = lastError.Handler();
    int errors = 0;
    try {
        // Allows 0 errors; the return is the number of refused rows.
        errors = dataSet.ApplyUpdates(0);
    } catch (...) {
        dataSet.OnReconcileError = previous;
        throw;
    }
    dataSet.OnReconcileError = previous;
    // The message carries the recorded row's error text after a line break; if the handler
    // recorded nothing, the text after the line break is empty.
    if (errors > 0)
        throw EUpdateError(QStringLiteral("Error applying updates:\r\n%1")
                               .arg(lastError.HasError() ? lastError.Error().Message : QString()));
}

void TzrSecurityUtils::runDelete(const QString& relation, const QString& command,
                                 const Params& params) {
    // The data set is scoped inside the try, so it is released before the dialog appears.
    try {
        TemporaryDataSet remove(module(), relation);
        prepare(remove, relation, command, params);
        remove->Execute();
    } catch (const std::exception& e) {
        // A failure derived from std::exception is shown and swallowed, so RemoveUserApplication,
        // RemoveGroupPermission, RemoveUserGroup, DeleteUser and DeleteGroup return normally even
        // when the delete fails.
        Dialogs::messageDlg(messageOf(e), DialogKind::Information, DialogButton::Ok);
    }
}

// An empty command selects the relation the server holds; the id counts as registered when its
// count is above zero.
bool TzrSecurityUtils::UserRegistered(const QString& UserID) {
    return count(QStringLiteral("SYS_Security_UserRegistered"), QString(),
                 {{QStringLiteral("UserID"), UserID}}) > 0;
}

int TzrSecurityUtils::UserApplicationCount(const QString& UserID) {
    return count(QStringLiteral("SYS_Security_UserApplicationCount"), QString(),
                 {{QStringLiteral("UserID"), UserID}});
}

bool TzrSecurityUtils::UserApplicationRegistered(const QString& UserID,
                                                 const QString& Application) {
    return count(QStringLiteral("SYS_Security_UserApplicationRegistered"), QString(),
                 {{QStringLiteral("Application"), Application},
                  {QStringLiteral("UserID"), UserID}}) > 0;
}

void TzrSecurityUtils::AddUserApplication(const QString& UserID, const QString& Application) {
    // Only the user's registration is checked here.
    ArgumentChecks("AddUserApplication")
        .require(UserRegistered(UserID), notRegistered(QStringLiteral("UserID"), UserID));
    TemporaryDataSet rows(module(), QStringLiteral("zrSecurityUtils_AddUserApplication"));
    // UserID matches regardless of case and Application exactly, so an existing pairing stored as
    // "ABC" makes a call for "abc" return without a change.
    open(rows, QStringLiteral("zrSecurityUtils_AddUserApplication"),
         QStringLiteral("select * from SysSecUserApplications where lower(UserID) = "
                        "lower(:UserID) and Application = :Application"),
         {{QStringLiteral("UserID"), UserID}, {QStringLiteral("Application"), Application}});
    if (!rows->IsEmpty())
        return;
    // The new row keeps UserID in the caller's spelling.
    rows->Append();
    rows->FieldByName(QStringLiteral("UserID"))->setAsString(UserID);
    rows->FieldByName(QStringLiteral("Application"))->setAsString(Application);
    rows->Post();
    apply(*rows.get());
}

void TzrSecurityUtils::RemoveUserApplication(const QString& UserID, const QString& Application) {
    // Matches rows the same way as the lookup in AddUserApplication: UserID regardless of case,
    // Application exactly.
    runDelete(kDeleteRelation,
              QStringLiteral("delete from SysSecUserApplications where lower(UserID) = "
                             "lower(:UserID) and Application = :Application"),
              {{QStringLiteral("UserID"), UserID}, {QStringLiteral("Application"), Application}});
}

namespace {

// The user operations below share one relation name and one lookup command.
const QString kUserRelation = QStringLiteral("zrSecsrv_AddUpdateUser");
// User ids compare without regard to case, as the store's own relations compare them.
const QString kUserCommand =
    QStringLiteral("select UserID, Surname, FirstName, EncryptedPassword from SysSecUsers "
                   "where lower(UserID) = lower(:UserID)");

} // namespace

void TzrSecurityUtils::CreateNewUser(const QString& UserID, const QString& Surname,
                                     const QString& FirstName, const QString& InitialPassword) {
    // Each value is checked in order before any request, so a blank UserID is the one reported
    // even when the other fields are blank too.
    ArgumentChecks("CreateNewUser")
        .require(!blank(UserID), QStringLiteral("UserID must be specified."))
        .require(!blank(Surname), QStringLiteral("Surname must be specified."))
        .require(!blank(FirstName), QStringLiteral("First Name must be specified."))
        .require(!blank(InitialPassword), QStringLiteral("Initial Password must be specified."));
    TemporaryDataSet user(module(), kUserRelation);
    open(user, kUserRelation, kUserCommand, {{QStringLiteral("UserID"), UserID}});
    // The lookup ignores case, so creating "abc" when "ABC" exists raises.
    if (!user->IsEmpty())
        throw EInvalidOperation(
            QStringLiteral("CreateNewUser: UserID: \"%1\" already registered.").arg(UserID));
    // The row is appended to the empty lookup result, so apply sends exactly one insert.
    user->Append();
    user->FieldByName(QStringLiteral("UserID"))->setAsString(UserID);
    user->FieldByName(QStringLiteral("Surname"))->setAsString(Surname);
    user->FieldByName(QStringLiteral("FirstName"))->setAsString(FirstName);
    // The store keeps only its hash of it.
    user->FieldByName(QStringLiteral("EncryptedPassword"))->setAsString(InitialPassword);
    user->Post();
    apply(*user.get());
}

void TzrSecurityUtils::UpdateUserDetails(const QString& UserID, const QString& Surname,
                                         const QString& FirstName, const QString& OldPassword,
                                         const QString& NewPassword) {
    // Passwords are not checked here, because blank passwords mean keeping the current one.
    ArgumentChecks("UpdateUserDetails")
        .require(!blank(UserID), QStringLiteral("UserID must be specified."))
        .require(!blank(Surname), QStringLiteral("Surname must be specified."))
        .require(!blank(FirstName), QStringLiteral("First Name must be specified."));
    TemporaryDataSet user(module(), kUserRelation);
    open(user, kUserRelation, kUserCommand, {{QStringLiteral("UserID"), UserID}});
    if (user->IsEmpty())
        throw EInvalidOperation(
            QStringLiteral("UpdateUserDetails: UserID: \"%1\" not yet registered").arg(UserID));
    // Both passwords must be non-blank. Giving only one of them updates the names and leaves the
    // password unchanged, without an error; otherwise the verification must find exactly one
    // matching row.
    const bool changePassword = !blank(OldPassword) && !blank(NewPassword);
    // The store compares the old password; the client never sees the stored one.
    if (changePassword && count(QStringLiteral("SYS_Security_VerifyPassword"), QString(),
                                {{QStringLiteral("UserID"), UserID},
                                 {QStringLiteral("EncryptedPassword"), OldPassword}}) != 1)
        throw EInvalidOperation(QStringLiteral(
            "UpdateUserDetails: Incorrect password. Unable to update user details."));
    // The names are written only after the password check, so a wrong old password changes nothing
    // at all.
    user->Edit();
    user->FieldByName(QStringLiteral("Surname"))->setAsString(Surname);
    user->FieldByName(QStringLiteral("FirstName"))->setAsString(FirstName);
    if (changePassword)
        user->FieldByName(QStringLiteral("EncryptedPassword"))->setAsString(NewPassword);
    user->Post();
    apply(*user.get());
}

void TzrSecurityUtils::ResetUserPassword(const QString& UserID, const QString& NewPassword) {
    // No old password is involved, unlike in UpdateUserDetails.
    ArgumentChecks("ResetUserPassword")
        .require(!blank(UserID), QStringLiteral("UserID must be specified."))
        .require(!blank(NewPassword), QStringLiteral("The new password must be specified."));
    TemporaryDataSet user(module(), kUserRelation);
    // Uses the same case-insensitive lookup as CreateNewUser; only the password column is edited.
    open(user, kUserRelation, kUserCommand, {{QStringLiteral("UserID"), UserID}});
    if (user->IsEmpty())
        throw EInvalidOperation(
            QStringLiteral("ResetUserPassword: UserID: \"%1\" not yet registered").arg(UserID));
    user->Edit();
    user->FieldByName(QStringLiteral("EncryptedPassword"))->setAsString(NewPassword);
    user->Post();
    apply(*user.get());
}

void TzrSecurityUtils::DeleteUser(const QString& UserID) {
    // A blank id returns without a request or an error, while the other user operations raise on a
    // blank id.
    if (blank(UserID))
        return;
    // The server deletes the user's rows of every table in one transaction.
    runDelete(QStringLiteral("SYS_Security_DeleteUser"), QString(),
              {{QStringLiteral("UserID"), UserID}});
}

void TzrSecurityUtils::RenameUser(const QString& UserID, const QString& NewUserID) {
    // A named checker is reused across the chain. The blank checks come first, so no registration
    // query runs with a blank id.
    ArgumentChecks checks("RenameUser");
    checks.require(!blank(UserID), QStringLiteral("UserID must be specified."))
        .require(!blank(NewUserID), QStringLiteral("The new UserID must be specified."))
        .require(UserRegistered(UserID), notRegistered(QStringLiteral("UserID"), UserID))
        .require(!UserRegistered(NewUserID),
                 QStringLiteral("UserID: \"%1\" already registered.").arg(NewUserID));
    // The server moves every row of the user in one transaction; the password's hash stays.
    TemporaryDataSet rename(module(), QStringLiteral("SYS_Security_RenameUser"));
    // Runs directly rather than through runDelete, so a server failure here reaches the caller.
    prepare(rename, QStringLiteral("SYS_Security_RenameUser"), QString(),
            {{QStringLiteral("UserID"), UserID}, {QStringLiteral("NewUserID"), NewUserID}});
    rename->Execute();
}

bool TzrSecurityUtils::GroupCodeRegistered(int GroupCode, const QString& Application) {
    // A negative code is treated as absent without a query; 0 and above are looked up.
    if (GroupCode < 0)
        return false;
    return count(QStringLiteral("zrSecsrv_GroupCodeRegistered"),
                 QStringLiteral("select count(*) from SysSecGroups where GroupCode = :GroupCode "
                                "and Application = :Application"),
                 {{QStringLiteral("GroupCode"), GroupCode},
                  {QStringLiteral("Application"), Application}}) > 0;
}

int TzrSecurityUtils::CreateNewGroup(const QString& Application, const QString& GroupName,
                                     const QString& GroupDescription) {
    ArgumentChecks checks("CreateNewGroup");
    // The application's existence is queried only after both names pass the blank checks.
    checks.require(!blank(Application), QStringLiteral("Application must be specified."))
        .require(!blank(GroupName), QStringLiteral("GroupName must be specified."));
    checks.require(count(QStringLiteral("zrSecsrv_ApplicationExists"),
                         QStringLiteral("select Count(*) from SysApplication where Application = "
                                        ":Application"),
                         {{QStringLiteral("Application"), Application}}) > 0,
                   notRegistered(QStringLiteral("Application"), Application));
    TemporaryDataSet group(module(), QStringLiteral("zrSecsrv_CreateNewGroup"));
    open(group, QStringLiteral("zrSecsrv_CreateNewGroup"),
         QStringLiteral("select GroupCode, GroupName, GroupDescription, Application from "
                        "SysSecGroups where Application = :Application and GroupName = "
                        ":GroupName"),
         {{QStringLiteral("Application"), Application}, {QStringLiteral("GroupName"), GroupName}});
    // Group names are unique within an application; the same name in another application is
    // accepted.
    if (!group->IsEmpty())
        throw EInvalidOperation(QStringLiteral("The requested Group (\"%1\") already exists in "
                                               "the specified application (\"%2\").")
                                    .arg(GroupName, Application));
    Variant code;
    // A code is drawn only after the duplicate check, from the server generator with an increment
    // of 1, and is returned only once apply succeeds.
    module().GenerateUniqueID(QStringLiteral("SYS_Next_SysSecGroups"), 1, code);
    const int groupCode = code.toInt();
    group->Append();
    group->FieldByName(QStringLiteral("GroupCode"))->setAsInteger(groupCode);
    group->FieldByName(QStringLiteral("GroupName"))->setAsString(GroupName);
    group->FieldByName(QStringLiteral("GroupDescription"))->setAsString(GroupDescription);
    group->FieldByName(QStringLiteral("Application"))->setAsString(Application);
    group->Post();
    apply(*group.get());
    return groupCode;
}

void TzrSecurityUtils::UpdateGroupDetails(int GroupCode, const QString& GroupName,
                                          const QString& GroupDescription) {
    // GroupCode 0 passes; only negative codes count as unspecified.
    ArgumentChecks("UpdateGroupDetails")
        .require(GroupCode >= 0, QStringLiteral("GroupCode must be specified."))
        .require(!blank(GroupName), QStringLiteral("GroupName must be specified."));
    TemporaryDataSet group(module(), QStringLiteral("zrSecsrv_UpdateGroupDetails"));
    // Application is not selected, so this call cannot move a group to another application.
    open(group, QStringLiteral("zrSecsrv_UpdateGroupDetails"),
         QStringLiteral("select GroupCode, GroupName, GroupDescription from SysSecGroups where "
                        "GroupCode = :GroupCode"),
         {{QStringLiteral("GroupCode"), GroupCode}});
    if (group->IsEmpty())
        throw EInvalidOperation(
            QStringLiteral("UpdateGroupDetails: GroupCode: \"%1\" not found").arg(GroupCode));
    group->Edit();
    group->FieldByName(QStringLiteral("GroupName"))->setAsString(GroupName);
    group->FieldByName(QStringLiteral("GroupDescription"))->setAsString(GroupDescription);
    group->Post();
    apply(*group.get());
}

void TzrSecurityUtils::DeleteGroup(int GroupCode) {
    // The code goes to the server relation without a local check, and a refusal is shown by
    // runDelete rather than raised.
    runDelete(QStringLiteral("SYS_Security_DeleteGroup"), QString(),
              {{QStringLiteral("GroupCode"), GroupCode}});
}

void TzrSecurityUtils::AddGroupPermission(int GroupCode, const QString& PermissionCode) {
    ArgumentChecks checks("AddGroupPermission");
    checks.require(GroupCode >= 0, QStringLiteral("GroupCode must be specified."))
        .require(!blank(PermissionCode), QStringLiteral("PermissionCode must be specified."));
    // The application comes from the group itself, not from the caller; an unknown group gives
    // empty text and fails the next check.
    const QString application = groupApplication(GroupCode);
    // Each check runs only when the previous one held, so the permission query is made only for a
    // group with a known application.
    checks.require(!application.isEmpty(), applicationNotFound(GroupCode))
        .require(GroupCodeRegistered(GroupCode, application),
                 groupNotInApplication(GroupCode, application))
        .require(count(QStringLiteral("zrSecsrv_ApplicationPermissionExists"),
                       QStringLiteral("select Count(*) from SysSecPermissions where Application "
                                      "= :Application and PermissionCode = :PermissionCode"),
                       {{QStringLiteral("Application"), application},
                        {QStringLiteral("PermissionCode"), PermissionCode}}) > 0,
                 notRegistered(QStringLiteral("PermissionCode"), PermissionCode));
    TemporaryDataSet grant(module(), QStringLiteral("zrSecsrv_AddGroupPermission"));
    open(grant, QStringLiteral("zrSecsrv_AddGroupPermission"),
         QStringLiteral("select * from SysSecGroupAccess where GroupCode = :GroupCode and "
                        "Application = :Application and PermissionCode = :PermissionCode"),
         {{QStringLiteral("GroupCode"), GroupCode},
          {QStringLiteral("Application"), application},
          {QStringLiteral("PermissionCode"), PermissionCode}});
    // An existing grant makes the call return without a change.
    if (!grant->IsEmpty())
        return;
    grant->Append();
    grant->FieldByName(QStringLiteral("GroupCode"))->setAsInteger(GroupCode);
    grant->FieldByName(QStringLiteral("Application"))->setAsString(application);
    grant->FieldByName(QStringLiteral("PermissionCode"))->setAsString(PermissionCode);
    grant->Post();
    apply(*grant.get());
}

void TzrSecurityUtils::RemoveGroupPermission(int GroupCode, const QString& Application,
                                             const QString& PermissionCode) {
    // Invalid arguments return silently. Unlike in AddGroupPermission, the Application here is
    // taken from the caller.
    if (GroupCode < 0 || blank(Application) || blank(PermissionCode))
        return;
    runDelete(kDeleteRelation,
              QStringLiteral("delete from SysSecGroupAccess where GroupCode = :GroupCode and "
                             "Application = :Application and PermissionCode = :PermissionCode"),
              {{QStringLiteral("GroupCode"), GroupCode},
               {QStringLiteral("Application"), Application},
               {QStringLiteral("PermissionCode"), PermissionCode}});
}

void TzrSecurityUtils::AddUserGroup(const QString& UserID, int GroupCode) {
    ArgumentChecks checks("AddUserGroup");
    checks.require(!blank(UserID), QStringLiteral("UserID must be specified."))
        .require(GroupCode >= 0, QStringLiteral("GroupCode must be specified."));
    // An unknown group raises EInvalidOperation directly rather than through the checker, so it is
    // reported as a conflict, not as a bad argument.
    const QString application = groupApplication(GroupCode);
    if (application.isEmpty())
        throw EInvalidOperation(applicationNotFound(GroupCode));
    // The user is checked only after the group's application is found.
    checks.require(UserRegistered(UserID), notRegistered(QStringLiteral("UserID"), UserID))
        .require(GroupCodeRegistered(GroupCode, application),
                 groupNotInApplication(GroupCode, application));
    TemporaryDataSet member(module(), QStringLiteral("zrSecsrv"));
    // UserID compares regardless of case, and an existing membership makes the call return without
    // a change.
    open(member, QStringLiteral("zrSecsrv"),
         QStringLiteral("select * from SysSecUserGroups where Application = :Application and "
                        "lower(UserID) = lower(:UserID) and GroupCode = :GroupCode"),
         {{QStringLiteral("Application"), application},
          {QStringLiteral("UserID"), UserID},
          {QStringLiteral("GroupCode"), GroupCode}});
    if (!member->IsEmpty())
        return;
    member->Append();
    member->FieldByName(QStringLiteral("GroupCode"))->setAsInteger(GroupCode);
    member->FieldByName(QStringLiteral("Application"))->setAsString(application);
    member->FieldByName(QStringLiteral("UserID"))->setAsString(UserID);
    member->Post();
    apply(*member.get());
}

void TzrSecurityUtils::RemoveUserGroup(const QString& UserID, int GroupCode) {
    // Invalid arguments and an unknown group return silently, without any delete request.
    if (blank(UserID) || GroupCode < 0)
        return;
    const QString application = groupApplication(GroupCode);
    if (application.isEmpty())
        return;
    // The application used is the group's own, so the row removed is the one AddUserGroup wrote.
    runDelete(kDeleteRelation,
              QStringLiteral("delete from SysSecUserGroups where Application = :Application and "
                             "lower(UserID) = lower(:UserID) and GroupCode = :GroupCode"),
              {{QStringLiteral("Application"), application},
               {QStringLiteral("UserID"), UserID},
               {QStringLiteral("GroupCode"), GroupCode}});
}
