/*
 * Logs a user on by account name or by card number, and sets the data module's current user,
 * employee fields, rights and security groups from what is found. Both public entries go through
 * SetGlobalUserSetting. It closes the employee list, reads one row with the matching query, then
 * keeps or clears the employee context, reloads the rights and writes an audit message. An account
 * with no employee, or an unknown user name, leaves no employee context.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "framework/server/TemporaryDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/TField.h"
#include "schema/JOV_EMPLOYEE.h"
#include "schema/JOV_USERS.h"

#include <QScopeGuard>

namespace {

// An account without an employee is found too: it is known, and logs on as itself.
const QString kByUserSql = QStringLiteral(
    "select JOV_EMPLOYEE.EMP_HID, JOV_USERS.USER_NAME, JOV_EMPLOYEE.GROUP_ID, "
    "JOV_EMPLOYEE.FIRSTNAME, JOV_EMPLOYEE.SURNAME, JOV_EMPLOYEE.GRADE_CODE, "
    "JOV_EMPLOYEE.LOC_CODE from JOV_USERS left join JOV_EMPLOYEE on (JOV_USERS.PERSON_ID = "
    "JOV_EMPLOYEE.EMP_HID) where upper(JOV_USERS.USER_NAME) = :USER_NAME");
// The card query has no USER_NAME column, which is how a card log-on keeps the current user name.
const QString kByCardSql =
    QStringLiteral("select EMP_HID, GROUP_ID, FIRSTNAME, SURNAME, GRADE_CODE, LOC_CODE from "
                   "JOV_EMPLOYEE where CARD_NUMBER = :CARD_NUMBER");

} // namespace

// Closing cDS_Emp_list is the whole log-off; a failure is logged and reported as false, and
// SetGlobalUserSetting ignores the result.
bool TDM::logOff() {
    try {
        cDS_Emp_list.Close();
        return true;
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(this), e);
        return false;
    }
}

void TDM::SetGlobalUserSettingByUser(const QString& UserName) {
    SetGlobalUserSetting(false, UserName);
}

void TDM::SetGlobalUserSettingByCard(const QString& CardNumber) {
    SetGlobalUserSetting(true, CardNumber);
}

void TDM::SetGlobalUserSetting(bool ByCard, const QString& Value) {
    TzrStopWatch ownWatch;
    // A card log-on is timed on the shared global watch, which this restarts; a user log-on uses a
    // watch of its own.
    TzrStopWatch& watch = ByCard ? Globals->StopWatch : ownWatch;
    watch.Start();
    const QString operation = ByCard ? QStringLiteral("SetGlobalUserSettingByCard")
                                     : QStringLiteral("SetGlobalUserSettingByUser");
    const auto logAtEnd = qScopeGuard([&] {
        watch.Stop();
        Globals->DebugLog({this}, QLatin1Char(' ') + operation + QLatin1Char(' '),
                          watch.ElapsedText());
    });
    logOff();

    TemporaryDataSet user(m_zrmb, QStringLiteral("pomcDS"));
    // The user name is upper-cased to match upper(USER_NAME), so names compare without regard to
    // case; only the first matching row is read.
    Load(*user.get(),
         {.requestName = QStringLiteral("pomcDS"),
          .sql = ByCard ? kByCardSql : kByUserSql,
          .params = {ByCard ? qMakePair(QStringLiteral("CARD_NUMBER"), Variant(Value))
                            : qMakePair(QStringLiteral("USER_NAME"), Variant(Value.toUpper()))},
          .packetRecords = 1},
         QString());

    // A log-on by user replaces the whole context: a user without an employee keeps nothing of
    // the one before. An unknown card leaves the context of the log-in as it was.
    const bool known = !user->IsEmpty();
    // A user matched through the left join who has no employee comes back with a null EMP_HID.
    const bool hasEmployee = known && !user->FieldByName(JOV_EMPLOYEE::EMP_HID)->IsNull();
    if (!ByCard && !hasEmployee)
        ClearEmployeeContext();
    if (!known) {
        // Whoever logged on stays the user, so that their saves are audited in their name.
        if (!ByCard)
            Current_USER_NAME = Value.toUpper();
        Audit_Message(QStringLiteral("S"), Value,
                      QStringLiteral("Login Unsuccessful - Not found user in JOV!"), operation,
                      QStringLiteral("Login"));
        // Rights are reloaded even for an unknown user, and the security scope is emptied.
        LoadRights();
        Security_Groups = TSecurityScope::None();
        return;
    }

    if (hasEmployee) {
        const auto integer = [&user](const char* column) {
            return user->FieldByName(QLatin1String(column))->AsInteger();
        };
        Current_EMP_HID = integer(JOV_EMPLOYEE::EMP_HID);
        Current_FullName = user->FieldByName(JOV_EMPLOYEE::SURNAME)->AsString() + QLatin1Char(' ') +
                           user->FieldByName(JOV_EMPLOYEE::FIRSTNAME)->AsString();
        Current_GROUP_ID = integer(JOV_EMPLOYEE::GROUP_ID);
        Current_GRADE_CODE = integer(JOV_EMPLOYEE::GRADE_CODE);
        Current_LOC_CODE = integer(JOV_EMPLOYEE::LOC_CODE);
    }
    // The card's query knows no account: the one that logged on stays.
    if (const TField* userName = user->FindField(JOV_USERS::USER_NAME))
        Current_USER_NAME = userName->AsString();
    LoadRights();
    if (hasEmployee)
        GetSecurityGroups(Current_EMP_HID, Security_Groups);
    else
        Security_Groups = TSecurityScope::None();
    // The audit names the employee, or the user name when the full name is blank, as it is after a
    // log-on without an employee.
    Audit_Message(QStringLiteral("S"),
                  Current_FullName.trimmed().isEmpty() ? Current_USER_NAME : Current_FullName,
                  QStringLiteral("Login Successful"),
                  ByCard ? QStringLiteral("Login(Card)") : QStringLiteral("Login(User)"),
                  QStringLiteral("Login"));
}

void TDM::ClearEmployeeContext() {
    Current_EMP_HID = 0;
    Current_FullName.clear();
    Current_GROUP_ID = 0;
    Current_GRADE_CODE = 0;
    Current_LOC_CODE = 0;
}

// Each flag mirrors one permission held by the connection module and is read afresh at every
// log-on.
void TDM::LoadRights() {
    Right_Modify_Parameters = m_zrmb.HasPermission(QStringLiteral("JOV_MODIFY_PARAMETERS"));
    Right_Enter_Timesheets = m_zrmb.HasPermission(QStringLiteral("JOV_ENTER_TIMESHEETS"));
    Right_Enter_Expenses = m_zrmb.HasPermission(QStringLiteral("JOV_ENTER_EXPENSES"));
    Right_Approve_Timesheets = m_zrmb.HasPermission(QStringLiteral("JOV_APPROVE_TIMESHEETS"));
    Right_Approve_Expenses = m_zrmb.HasPermission(QStringLiteral("JOV_APPROVE_EXPENSES"));
}
