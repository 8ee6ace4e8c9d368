#pragma once

#include "datamodule/TProviderLoader.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTime.h"

#include <QObject>
#include <QString>

class TdmZRMB;

// The common-query module: the queries several screens share that are no dataset of the central
// data module (names, e-mail addresses, the week locks, overtime rates, the to-do lists, the
// rights-profile matrix) and the saves of users and profiles into the security store. Start-up
// creates it before the log-in; it reads through the connection module of the current log-in
// attempt. A dataset it returns belongs to the caller, who releases it with Destroy_Dataset.
class TDM_COM : public QObject {
    Q_OBJECT
public:
    explicit TDM_COM(QObject* Owner);
    ~TDM_COM() override;

    // The sheet kinds of the to-do lists.
    enum SheetKind { TimeSheets = 0, ExpenseSheets = 1, BothSheets = 2 };

    // Raises when no connection module exists.
    TdmZRMB& ConnectionModule() const;

    // ---- Small queries -----------------------------------------------------------------------
    void Get_EmpFullName(int EMP_HID, QString& FullName);
    TClientDataSet* GET_Superiors_Emails(int GroupID);
    void GET_Employee_Email(int EMP_HID, QString& Email);
    bool Destroy_Dataset(TClientDataSet*& DataSet);
    bool Is_Superior(int EMP_HID);
    // -1 when the server gives no value.
    int Get_Next_ID(const QString& Generator);

    // ---- Week locks ------------------------------------------------------------------------
    // Load cDS_SubmitWeek_Details with the employee's sheets of the period; true when the first
    // of them (by start date, then key) is locked.
    bool Get_SubmitWeek_Details_TMS(int EMP_HID, TDateTime StartDate, TDateTime EndDate);
    bool Get_SubmitWeek_Details_EXP(int EMP_HID, TDateTime StartDate, TDateTime EndDate);

    // ---- Expense lines -----------------------------------------------------------------------
    // The week's lines of the employee into cDS_Expense_detail, with the types the employee may
    // use in cds_Exp_lookup. Unless the week is locked, each recurring type due in the week that
    // has no line of its type yet gets one, stored at once under a key of its own.
    TClientDataSet& Get_Expense_Entry_Data(int EMP_HID, int GROUP_ID, TDateTime WeekStart,
                                           TDateTime WeekEnd);
    TClientDataSet& Get_Expense_Detail_View(int EMP_HID, int Unused, TDateTime StartDate,
                                            TDateTime EndDate);

    // ---- Overtime ----------------------------------------------------------------------------
    // DayCode 1 = Sunday .. 7 = Saturday; OverTime a duration in days.
    double Get_Overtime_Rate(int DayCode, bool BankHoliday, TDateTime OverTime);
    // Written at once, without audit rows.
    void Set_Actual_Overtime(int ActualID, TDateTime OverTime, double Rate);

    // ---- To-do lists -----------------------------------------------------------------------
    TClientDataSet* Get_ToDo_Submit_List(int EMP_HID, int Kind, int YearCode,
                                         TDateTime ReferenceDate);
    TClientDataSet* Get_Approval_Pending_List(int EMP_HID, int Kind, int YearCode,
                                              TDateTime ReferenceDate);
    // Scope: the approver's groups in the text form of TSecurityScope; any other text raises.
    TClientDataSet* Get_ToDo_Approve_List(int EMP_HID, int Kind, int YearCode, const QString& Scope,
                                          TDateTime ReferenceDate);

    // ---- Security store ----------------------------------------------------------------------
    // Grants and revokes are comma texts of permission codes. A refusal of the store puts its
    // reason into Refusal when given.
    bool Save_Security_Group(int GroupCode, const QString& Application, const QString& NewName,
                             const QString& OldName, const QString& Grants, const QString& Revokes,
                             QString* Refusal = nullptr);
    // Without an old password a new one is an administrator's reset of the user's password, and
    // no new one keeps the password, also under a new user id.
    bool Save_Security_User(const QString& OldUserID, const QString& UserID,
                            const QString& OldPassword, const QString& NewPassword, int OldProfile,
                            int NewProfile, QString* Refusal = nullptr);
    // GroupCode -1: every profile of the application.
    TClientDataSet* Get_App_Group_Permissions(const QString& Application, int GroupCode);

    // ---- Dataset helpers -------------------------------------------------------------------
    QString Get_Unique_Suffix() { return TProviderLoader::UniqueSuffix(); }
    TDateTime Get_Employee_Start(int EMP_HID);
    // 0 when the employee has no row or no end date.
    TDateTime Get_Employee_End(int EMP_HID);
    // Every field of Source's current row into the same-named field of Target's, which is put
    // in edit mode.
    static void Copy_Record(const TClientDataSet& Source, TClientDataSet& Target);
    static void Copy_Structure(const TClientDataSet& Source, TClientDataSet& Target, bool Create);
    TReconcileAction ClientDataSetReconcileError(TClientDataSet& DataSet, TReconcileError& E,
                                                 TUpdateKind UpdateKind);

    // ---- Datasets of the module ------------------------------------------------------------
    TClientDataSet cDS_Query{this, QStringLiteral("cDS_Query")};
    TClientDataSet cds_Exp_lookup{this, QStringLiteral("cds_Exp_lookup")};
    TClientDataSet cDS_Expense_detail{this, QStringLiteral("cDS_Expense_detail")};
    TClientDataSet cDS_EXP_TYPE{this, QStringLiteral("cDS_EXP_TYPE")};
    TClientDataSet cDS_Expense_detail_view{this, QStringLiteral("cDS_Expense_detail_view")};
    TClientDataSet cDS_SubmitWeek_Details{this, QStringLiteral("cDS_SubmitWeek_Details")};
    TClientDataSet cDS_zrGroups{this, QStringLiteral("cDS_zrGroups")};
    TClientDataSet cDS_Closed_Year_Detail{this, QStringLiteral("cDS_Closed_Year_Detail")};
    TClientDataSet cDS_ServiceYears{this, QStringLiteral("cDS_ServiceYears")};
    TDataSource dsExpense_detail{this, QStringLiteral("dsExpense_detail"), &cDS_Expense_detail};
    TDataSource dsSubmitWeek_Details{this, QStringLiteral("dsSubmitWeek_Details"),
                                     &cDS_SubmitWeek_Details};

private:
    struct Period {
        TDateTime firstDay;
        TDateTime lastDay;
    };
    TProviderLoader Loader() const { return TProviderLoader(ConnectionModule(), this); }
    void Load(TClientDataSet& DataSet, const TProviderLoader::TRequest& request,
              const QString& label) const {
        Loader().Load(DataSet, request, label);
    }
    // A dataset of the module for the caller.
    TClientDataSet* NewDataSet(const QString& name);
    bool SubmitWeekLocked(const char* table, const char* key, const char* provider, int EMP_HID,
                          TDateTime StartDate, TDateTime EndDate);
    // The year's days from the employee's start on; a year that does not exist ends on day 0.
    Period YearPeriod(int EMP_HID, int YearCode);
    struct SheetQuery {
        QString sql;
        QString keyField;
        Period period; // given as FIRSTDAY and LASTDAY, as dates
        TParamValues params;
    };
    // The recurring types due in the week stay in cDS_Query, each with its day in TYPE_NEXT_TRG.
    void LoadDueRecurringTypes(int EMP_HID, int GROUP_ID, TDateTime WeekStart, TDateTime WeekEnd);
    void AddRecurringLines(int EMP_HID);
    TClientDataSet* LoadSheets(const QString& name, const SheetQuery& query);
    Variant EmployeeValue(int EMP_HID, const QString& column);
};

// The module while it exists.
extern TDM_COM* DM_COM;
