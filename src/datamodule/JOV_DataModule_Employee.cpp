/*
 * Deletes an employee and checks whether an employee number is already taken. Delete_EMPLOYEE
 * first reads the full name for its messages. It then removes any scheduler resource the employee
 * owns, and only then has the server relation delete the employee's rows. Every outcome is written
 * to the audit log under the same source and action. A failure at any step is logged and audited
 * as a general failure, and the method returns false.
 */
#include "datamodule/JOV_DataModule_Unit.h"

#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/settings/LogSender.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

namespace {

// These two strings are passed as the source and action of both the success and the failure audit
// entries.
const QString kSource = QStringLiteral("Delete_EMPLOYEE");
const QString kAction = QStringLiteral("Delete employee");

} // namespace

bool TDM::Delete_EMPLOYEE(int EMP_HID) {
    QString FullName;
    try {
        Get_EmpFullName(EMP_HID, FullName);
        // An employee without a resource has none to lose; a resource that stays would outlive
        // him.
        const auto refused = [&] {
            return Exception(QStringLiteral("1000895|(DeleteResource-scheduler) has failed. The "
                                            "system can not delete this employee(") +
                             FullName + QStringLiteral(")."));
        };
        // Without scheduler data the resource can't be looked up, so the deletion is refused
        // before any row is touched.
        if (!Schedule_ConfData)
            throw refused();
        const int resource = Schedule_ConfData->GetResourceIDByOwner(QString::number(EMP_HID),
                                                                     Globals->ApplicationName);
        // A result of zero or less means the employee owns no resource, so the deletion goes
        // straight to the rows.
        if (resource > 0) {
            bool deleted = false;
            // An exception from DeleteResource is logged here and then counted as a failed delete,
            // so it ends in the same refusal message as a false result.
            try {
                deleted = Schedule_ConfData->DeleteResource(resource);
            } catch (const std::exception& e) {
                Globals->HandleException(LogSender(this), e);
            }
            if (!deleted)
                throw refused();
        }
        // The server's relation deletes every row of the employee in one transaction.
        TemporaryDataSet command(m_zrmb, cDS_Query.Name());
        Load(*command.get(),
             {.requestName = QStringLiteral("rel_Delete_EMPLOYEE"),
              .params = {{QStringLiteral("EMP_HID"), Variant(EMP_HID)}},
              .execute = true},
             QStringLiteral(" Delete_EMPLOYEE "));
        Audit_Message(QStringLiteral("I"), Current_FullName,
                      QStringLiteral("All Emloyee's details has been deleted - ") + FullName,
                      kSource, kAction);
        return true;
    } catch (const std::exception& e) {
        Globals->HandleException(LogSender(this), e);
        Audit_Message(QStringLiteral("E"), Current_FullName,
                      QStringLiteral("General failure (") + FullName + QStringLiteral(") - ") +
                          QString::fromUtf8(e.what()),
                      kSource, kAction);
        return false;
    }
}

bool TDM::Employee_Number_Held(const QString& EMP_NUM, int EMP_HID) {
    TemporaryDataSet held(m_zrmb, QStringLiteral("cDS_EmpNumHeld"));
    Load(
        *held.get(),
        {.requestName = Suffixed(QStringLiteral("cDS_EmpNumHeld")),
         .sql = QStringLiteral("select count(*) as HELD from JOV_EMPLOYEE where EMP_NUM = :EMP_NUM "
                               "and EMP_HID <> :EMP_HID"),
         .params = {{QStringLiteral("EMP_NUM"), EMP_NUM}, {QStringLiteral("EMP_HID"), EMP_HID}},
         .packetRecords = 1},
        QStringLiteral(" Employee_Number_Held "));
    // The query skips the row with the given EMP_HID, so an employee who keeps his own number
    // isn't reported as holding it; any count above zero means another employee has that number.
    return held->FieldByName(QStringLiteral("HELD"))->AsInteger() > 0;
}
