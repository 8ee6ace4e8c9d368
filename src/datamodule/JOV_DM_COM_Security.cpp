/*
 * Writes application security groups and users through the store that ConnectionModule() returns,
 * and builds a grid of which group holds which permission. The two save methods run a series of
 * store calls inside one try block. Any std::exception is logged through Globals->HandleException,
 * its message is copied to Refusal when one is given, and the method returns false.
 * Get_App_Group_Permissions loads permissions, groups and grants over DuriruziziConnectionName. It
 * returns a new data set with a hidden GroupCode column, a GroupName column and one boolean column
 * per permission code.
 */
#include "datamodule/JOV_DM_COM_Unit.h"

#include "datamodule/TUserRegistration.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/os/Clock.h"
#include "schema/SysSecGroupAccess.h"
#include "schema/SysSecGroups.h"
#include "schema/SysSecPermissions.h"
#include "schema/SysSecUserGroups.h"

#include <QMultiHash>

namespace {

// Splits on commas, trims each code and drops blank ones, so " A, ,B," gives A and B.
QStringList commaList(const QString& text) {
    QStringList codes;
    for (const QString& code : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!code.trimmed().isEmpty())
            codes << code.trimmed();
    return codes;
}

// Builds a group description from the name, the given words and the current time as day/month/year
// hours:minutes:seconds.
QString stamped(const QString& name, const char* what) {
    return name + QLatin1String(what) +
           DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                        Clock::instance().now());
}

} // namespace

// Creates the group when GroupCode is not registered for the application, and grants and revokes
// then go to the new code. Otherwise the group is renamed only when its name changed. Grants run
// before revokes, so a code in both lists is added and then removed.
bool TDM_COM::Save_Security_Group(int GroupCode, const QString& Application, const QString& NewName,
                                  const QString& OldName, const QString& Grants,
                                  const QString& Revokes, QString* Refusal) {
    try {
        TdmZRMB& store = ConnectionModule();
        int code = GroupCode;
        if (!store.GroupCodeRegistered(code, Application))
            code = store.CreateNewGroup(Application, NewName,
                                        stamped(NewName, " - created by JOV : "));
        else if (NewName != OldName)
            store.UpdateGroupDetails(code, NewName, stamped(NewName, " - modified by JOV : "));
        for (const QString& permission : commaList(Grants))
            store.AddGroupPermission(code, permission);
        for (const QString& permission : commaList(Revokes))
            store.RemoveGroupPermission(code, Application, permission);
        return true;
    } catch (const std::exception& e) {
        Globals->HandleException(LogSender(this), e);
        if (Refusal)
            *Refusal = messageOf(e);
        return false;
    }
}

bool TDM_COM::Save_Security_User(const QString& OldUserID, const QString& UserID,
                                 const QString& OldPassword, const QString& NewPassword,
                                 int OldProfile, int NewProfile, QString* Refusal) {
    try {
        TdmZRMB& store = ConnectionModule();
        const QString& application = Globals->ApplicationName;
        const QString surname = UserID + QStringLiteral(" surname");
        const QString firstName = UserID + QStringLiteral(" firstname");
        // The profile to take off UserID further down; -1 means there is none, as for a newly
        // created id or after a rename.
        int oldProfile = OldProfile;
        // User ids ignore case: a new spelling is the same user, not a rename.
        bool renamed =
            !OldUserID.trimmed().isEmpty() && OldUserID.compare(UserID, Qt::CaseInsensitive) != 0;
        // An unknown UserID is either moved over from the old id or created; a known UserID is
        // used as it is.
        if (!store.UserRegistered(UserID)) {
            // A user of this application alone goes over to the new id whole, password and all.
            if (renamed && store.UserRegistered(OldUserID) &&
                store.UserApplicationRegistered(OldUserID, application) &&
                store.UserApplicationCount(OldUserID) == 1) {
                store.RenameUser(OldUserID, UserID);
                // The old id no longer exists, so the withdrawal of the old id below must not run.
                renamed = false;
            } else {
                store.CreateNewUser(UserID, surname, firstName, NewPassword);
                // A new id holds no group yet, so there is nothing to remove before NewProfile is
                // added.
                oldProfile = -1;
            }
        }
        // An id new to this application only gets the registration, and its password is left
        // alone. For a registered id, an empty old password resets the password, and a non-empty
        // old password goes to UpdateUserDetails together with the new one.
        if (!store.UserApplicationRegistered(UserID, application))
            store.AddUserApplication(UserID, application);
        else if (NewPassword != OldPassword && OldPassword.isEmpty())
            store.ResetUserPassword(UserID, NewPassword);
        else if (NewPassword != OldPassword)
            store.UpdateUserDetails(UserID, surname, firstName, OldPassword, NewPassword);
        // The old id keeps its other applications; only this one's registration and profile move.
        if (renamed) {
            // The old profile is taken off the old id only while that id still exists.
            if (OldProfile >= 0 && store.UserRegistered(OldUserID))
                store.RemoveUserGroup(OldUserID, OldProfile);
            // A failed withdrawal becomes an exception, so the catch below logs it and returns
            // false with its message.
            if (!TUserRegistration::Withdraw(store, OldUserID, application))
                throw Exception(QStringLiteral("The user \"%1\" could not be taken off %2")
                                    .arg(OldUserID, application));
            oldProfile = -1;
        }
        // Moves the id between groups. With oldProfile 3 and NewProfile 5, group 3 is removed and
        // group 5 added. With NewProfile -1, group 3 is removed and none is added.
        if (NewProfile != oldProfile) {
            store.RemoveUserGroup(UserID, oldProfile);
            if (NewProfile >= 0)
                store.AddUserGroup(UserID, NewProfile);
        }
        return true;
    } catch (const std::exception& e) {
        Globals->HandleException(LogSender(this), e);
        if (Refusal)
            *Refusal = messageOf(e);
        return false;
    }
}

// Loads the application's permissions in code order, its groups (all of them, or just GroupCode)
// in GroupCode order, and every permission with the groups granted it. The returned matrix has one
// row per group and one boolean per permission telling whether the group holds it. Its columns are
// named by the permission codes and labelled with their user names.
TClientDataSet* TDM_COM::Get_App_Group_Permissions(const QString& Application, int GroupCode) {
    TzrStopWatch watch;
    watch.Start();
    const QString& channel = Globals->DuriruziziConnectionName;
    const TParamValues application = {{QStringLiteral("APPLICATION"), Application}};
    TemporaryDataSet permissions(ConnectionModule(), QStringLiteral("cDS_per"));
    Load(*permissions.get(),
         {.requestName = Loader().Suffixed(QStringLiteral("cDS_per")),
          .sql = QStringLiteral("select PERMISSIONCODE, permissionusername from "
                                "syssecpermissions where permissiondisplaygroup = :APPLICATION "
                                "order by PERMISSIONCODE"),
          .channel = channel,
          .params = application},
         QString());

    TParamValues profileParams = application;
    QString profileSql =
        QStringLiteral("select * from SysSecGroups where application = :APPLICATION");
    // GroupCode -1 loads every group of the application.
    if (GroupCode != -1) {
        profileSql += QStringLiteral(" and GroupCode = :GROUPCODE");
        profileParams.append({QStringLiteral("GROUPCODE"), GroupCode});
    }
    Load(cDS_zrGroups,
         {.requestName = Loader().Suffixed(QStringLiteral("cDS_zrAppGroups")),
          .sql = profileSql + QStringLiteral(" order by GroupCode"),
          .channel = channel,
          .params = profileParams},
         QString());

    // The left join gives a permission that no group holds one row with a null groupcode, which
    // the loop below skips.
    TemporaryDataSet grants(ConnectionModule(), QStringLiteral("cDS_ZR_SecGroup_per"));
    Load(*grants.get(),
         {.requestName = Loader().Suffixed(QStringLiteral("cDS_ZR_SecGroup_per")),
          .sql = QStringLiteral(
              "select p.PERMISSIONCODE, p.permissionusername, a.groupcode from syssecpermissions "
              "p left join syssecgroupaccess a on (a.PermissionCode = p.PermissionCode and "
              "a.Application = p.Application) where p.application = :APPLICATION"),
          .channel = channel,
          .params = application},
         QString());
    // Maps each group to its granted codes: rows (P1, 1), (P2, 1) and (P3, null) give group 1 the
    // codes P1 and P2.
    QMultiHash<int, QString> granted;
    for (grants->First(); !grants->Eof(); grants->Next())
        if (const TField* group = grants->FieldByName(SysSecGroupAccess::GroupCode);
            !group->IsNull())
            granted.insert(group->AsInteger(),
                           grants->FieldByName(SysSecGroupAccess::PermissionCode)->AsString());

    // If building fails, the set is freed and the exception passed on, so the caller only ever
    // receives a complete matrix.
    auto* matrix = NewDataSet(QStringLiteral("cDS_App_Group_Permissions"));
    try {
        matrix->AddField(QStringLiteral("GroupCode"), ftInteger)->setVisible(false);
        matrix->AddField(QStringLiteral("GroupName"), ftString, 20);
        // Keeps the permission columns in load order so that each group row is filled column by
        // column.
        QStringList codes;
        for (permissions->First(); !permissions->Eof(); permissions->Next()) {
            const QString code =
                permissions->FieldByName(SysSecPermissions::PermissionCode)->AsString();
            codes << code;
            matrix->AddField(code, ftBoolean)
                ->setDisplayLabel(
                    permissions->FieldByName(SysSecPermissions::PermissionUserName)->AsString());
        }
        matrix->CreateDataSet();
        for (cDS_zrGroups.First(); !cDS_zrGroups.Eof(); cDS_zrGroups.Next()) {
            const int group = cDS_zrGroups.FieldByName(SysSecUserGroups::GroupCode)->AsInteger();
            matrix->Append();
            matrix->FieldByName(SysSecGroups::GroupCode)->setAsInteger(group);
            matrix->FieldByName(SysSecGroups::GroupName)
                ->setAsString(cDS_zrGroups.FieldByName(SysSecGroups::GroupName)->AsString());
            const QList<QString> groupGrants = granted.values(group);
            for (const QString& code : codes)
                matrix->FieldByName(code)->setAsBoolean(groupGrants.contains(code));
            matrix->Post();
        }
        // Without a change log: the rows are the matrix, not edits of it.
        matrix->MergeChangeLog();
        // Left on the first group for the caller.
        matrix->First();
    } catch (...) {
        Destroy_Dataset(matrix);
        throw;
    }
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" Get_App_Group_Permissions "), watch.ElapsedText());
    return matrix;
}
