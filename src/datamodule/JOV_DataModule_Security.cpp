/*
 * Loads approver and security-group lists, checks edits to a group's members for duplicate
 * approvers, loads user-access data, and withdraws user and group security. Check_Group_Members
 * and Check_Approvers_Of_All_Groups each collect the stored approvers' EMP_HID values into a set.
 * Both then pass that set, with the members dataset's unsaved changes, to addsNoApproverTwice. The
 * delete methods log any exception, return false and, when asked, pass its message back through
 * Refusal.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/TOwnedDataSet.h"
#include "datamodule/TUserRegistration.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "schema/JOV_SECGRP.h"
#include "schema/JOV_USERS.h"

#include <QSet>
#include <utility>

namespace {

const QString kGroupApprovers =
    QStringLiteral("select * from JOV_SECEMP where GROUP_ID = :GROUP_ID");
const QString kEmployeeKey = QStringLiteral("EMP_HID");

using OwnedDataSet = TOwnedDataSet<TDM>;

// False when the members' changes add an employee who approves already or add one twice. A stored
// approver stays one for the whole save, even when it deletes or moves the row.
bool addsNoApproverTwice(const TClientDataSet& members, QSet<int> approvers) {
    // Delta holds only the members dataset's unsaved changes, one row per change, each with its
    // update status.
    const TDataPacket changes = members.Delta();
    const int column = changes.fieldIndex(kEmployeeKey);
    // A delta without the employee column is an error, not a set of changes with nothing to check.
    if (column < 0)
        throw Exception(QStringLiteral("Check_Group_Members: the members have no ") + kEmployeeKey);
    for (int row = 0; row < changes.rowCount(); ++row) {
        const Variant employee = changes.value(row, column);
        // An inserted row always counts as added. A modified row counts only when its employee
        // value is assigned in the change. Deletions are skipped.
        const bool added = changes.status(row) == usInserted ||
                           (changes.status(row) == usModified && employee.isAssigned());
        if (!added)
            continue;
        // As the field reads it: a row without an employee is employee 0.
        const int approver = employee.hasValue() ? employee.toInt() : 0;
        if (approvers.contains(approver))
            return false;
        // Recording each added employee also catches one added twice: with stored approvers {5},
        // inserting employee 8 twice fails on the second 8.
        approvers.insert(approver);
    }
    return true;
}

} // namespace

bool TDM::Get_SecUsers_List(int GroupID) {
    return Get_SecUsers_List(cDS_SecUsers_List, GroupID);
}

bool TDM::Get_SecUsers_List(TClientDataSet& Into, int GroupID) {
    // Keyed on EMP_HID, the same column that the duplicate check reads.
    Load(Into,
         {.keyFields = kEmployeeKey,
          .requestName = Suffixed(QStringLiteral("userEmpPerson")),
          .sql = kGroupApprovers,
          .params = {{QStringLiteral("GROUP_ID"), GroupID}}},
         QStringLiteral(" Get_SecUsers_List "));
    return !Into.IsEmpty();
}

// With NewDataSet false, this fills cDS_SecUsers_List and returns null. With true, it fills a new
// dataset, and release hands that dataset to the caller.
TClientDataSet* TDM::Get_SecUsers_List(int GroupID, bool NewDataSet) {
    if (!NewDataSet) {
        Get_SecUsers_List(GroupID);
        return nullptr;
    }
    OwnedDataSet result(*this, this->NewDataSet(QStringLiteral("result")));
    Get_SecUsers_List(*result, GroupID);
    return result.release();
}

bool TDM::Get_Sec_Group_List() {
    return Get_Sec_Group_List(cDS_SecGroup);
}

bool TDM::Get_Sec_Group_List(TClientDataSet& Into) {
    Load(Into,
         {.keyFields = JOV_SECGRP::GROUP_ID,
          .requestName = Suffixed(QStringLiteral("cDS_SecGroup")),
          .sql = QStringLiteral("select * from JOV_SECGRP")},
         QStringLiteral(" Get_Sec_Group_List "));
    return !Into.IsEmpty();
}

bool TDM::Check_Group_Members(TClientDataSet* Members, int GroupID) {
    TzrStopWatch watch;
    watch.Start();
    QSet<int> approvers;
    {
        // A separate dataset is used so that cDS_SecUsers_List is not reloaded. The inner block
        // ends its scope before the check runs.
        OwnedDataSet stored(*this, Get_SecUsers_List(GroupID, true));
        for (stored->First(); !stored->Eof(); stored->Next())
            approvers.insert(stored->FieldByName(kEmployeeKey)->AsInteger());
    }
    const bool unique = addsNoApproverTwice(*Members, std::move(approvers));
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" DebugMessage "), watch.ElapsedText());
    return unique;
}

bool TDM::Check_Approvers_Of_All_Groups(TClientDataSet* Members) {
    // Every group's approvers are collected, so an employee who approves any group cannot be added
    // again.
    TemporaryDataSet stored(m_zrmb, QStringLiteral("cDS_All_Approvers"));
    Load(*stored.get(),
         {.requestName = Suffixed(QStringLiteral("cDS_All_Approvers")),
          .sql = QStringLiteral("select EMP_HID from JOV_SECEMP")},
         QStringLiteral(" Check_Approvers_Of_All_Groups "));
    QSet<int> approvers;
    for (stored->First(); !stored->Eof(); stored->Next())
        approvers.insert(stored->FieldByName(kEmployeeKey)->AsInteger());
    return addsNoApproverTwice(*Members, std::move(approvers));
}

bool TDM::Get_zrGroups_List() {
    // Read over the connection named by DuriruziziConnectionName, and only for this application's
    // groups.
    Load(cDS_zrGroups,
         {.requestName = Suffixed(QStringLiteral("cDS_zrGroups")),
          .sql = QStringLiteral("select * from SysSecGroups where application = :application"),
          .channel = Globals->DuriruziziConnectionName,
          .params = {{QStringLiteral("application"), Globals->ApplicationName}}},
         QStringLiteral(" Get_zrGroups_List "));
    return !cDS_zrGroups.IsEmpty();
}

bool TDM::GetUsers_Access_List() {
    // The outer join keeps users without a linked employee, with empty name and number columns.
    Load(cDS_uSERS_ACCESS_List,
         {.keyFields = JOV_USERS::USER_CODE,
          .requestName = Suffixed(QStringLiteral("cDS_uSERS_ACCESS_List")),
          .sql = QStringLiteral(
              "select JOV_USERS.USER_CODE, JOV_USERS.USER_NAME, JOV_EMPLOYEE.SURNAME, "
              "JOV_EMPLOYEE.FIRSTNAME, JOV_EMPLOYEE.EMP_NUM from JOV_USERS left outer join "
              "JOV_EMPLOYEE on (JOV_USERS.PERSON_ID = JOV_EMPLOYEE.EMP_HID)")},
         QStringLiteral(" GetUsers_Access_List "));
    return !cDS_uSERS_ACCESS_List.IsEmpty();
}

bool TDM::GetUsers_Access_Detail(int UserCode) {
    Load(cDS_USERS_ACCESS_Detail,
         {.keyFields = JOV_USERS::USER_CODE,
          .requestName = Suffixed(QStringLiteral("cDS_USERS_ACCESS_Detail")),
          .sql = QStringLiteral("select * from JOV_USERS where USER_CODE = :USER_CODE"),
          .params = {{QStringLiteral("USER_CODE"), UserCode}}},
         QStringLiteral(" GetUsers_Access_Detail "));
    // For UserCode -1 a new record is added through NewRecord, and a non-negative result counts as
    // success.
    if (UserCode == -1)
        return NewRecord(&cDS_USERS_ACCESS_Detail, QStringLiteral("USER_CODE"),
                         QStringLiteral("JOV_USERS_G_NEW_REC")) >= 0;
    return !cDS_USERS_ACCESS_Detail.IsEmpty();
}

int TDM::Get_User_Code(const QString& UserName) {
    TemporaryDataSet user(m_zrmb, QStringLiteral("cDS_User_Code"));
    // Names are held in upper case and are one user however they are typed.
    Load(*user.get(),
         {.requestName = Suffixed(QStringLiteral("cDS_User_Code")),
          .sql = QStringLiteral(
              "select USER_CODE from JOV_USERS where upper(USER_NAME) = upper(:USER_NAME)"),
          .params = {{QStringLiteral("USER_NAME"), UserName}}},
         QStringLiteral(" Get_User_Code "));
    // Returns -1 when no user name matches.
    return user->IsEmpty() ? -1 : user->FieldByName(JOV_USERS::USER_CODE)->AsInteger();
}

bool TDM::DeleteUserzrSecurity(const QString& UserID, QString* Refusal) {
    try {
        // Only this application's registration is ours to take away.
        return TUserRegistration::Withdraw(m_zrmb, UserID, Globals->ApplicationName);
    } catch (const std::exception& e) {
        Globals->HandleException(LogSender(this), e);
        if (Refusal)
            *Refusal = messageOf(e);
        return false;
    }
}

bool TDM::DeleteGroupSecurity(int GroupCode, QString* Refusal) {
    try {
        // Success is judged by the group no longer being registered for this application after the
        // delete, not by the delete call itself.
        m_zrmb.DeleteGroup(GroupCode);
        return !m_zrmb.GroupCodeRegistered(GroupCode, Globals->ApplicationName);
    } catch (const std::exception& e) {
        Globals->HandleException(LogSender(this), e);
        if (Refusal)
            *Refusal = messageOf(e);
        return false;
    }
}
