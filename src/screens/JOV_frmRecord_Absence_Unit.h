#pragma once

#include "platform/data/TDateTime.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ColumnPopupMenu;
class DataSetModel;
class Grid;
class MonthCalendar;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QToolBar;
class TAbsenceSummary;
class TAbsenceSummaryPage;
class TClientDataSet;
class TEmployeeDetailSplit;

// The absence recording screen: an administrator books absences straight as taken for the
// employees he may see, by date range on a month calendar or in the absence grid, and sees the
// employee's leave summary of the chosen year. Saving goes through the audited apply and drops the
// employee's cached balances, so the summary is worked out again.
class TJOV_frmRecord_Absence : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmRecord_Absence(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmRecord_Absence() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    // The employee of the focused list row: years, absences and summary.
    void Show_Detail();
    void Add_TRANSExecute();
    void Del_TRANSExecute();
    void SetTaken(const QString& Status);
    void SaveExecute();
    void PrintExecute();
    void Close_YearExecute();
    void ReCalculateExecute();
    void act_HRS_MINExecute();
    // The calendar menu's items.
    void Book_Transaction(int TRANS_CODE);
    void Cancel_Transaction();
    void Calculate_Days();
    void Calculate_Hours();

    const TAbsenceSummary* Summary() const { return m_summary.get(); }
    // The employee whose absences and summary are shown; 0 before the first detail load.
    int ShownEmployee() const { return m_shown.EMP_HID; }
    // The screen's own employees, which the list shows.
    TClientDataSet& EmployeeList() const;

    Grid* cxEmp_List;
    QWidget* pan_Detail;
    QToolBar* tbDetail;
    QAction* Add_TRANS;
    QAction* Del_TRANS;
    QAction* TAKEN;
    QAction* NOT_TAKEN;
    QAction* Save;
    QAction* act_HRS_MIN;
    QWidget* panYear;
    QComboBox* cxActive_Year;
    Grid* cxTrans_List;
    QPlainTextEdit* cxComments;
    QLabel* lb_FullName;
    QTabWidget* PC_PERSON;
    QWidget* tsCalendar;
    QWidget* tsSummary;
    QWidget* tsSummaryHrs;
    MonthCalendar* Calendar;
    ColumnPopupMenu* popupCal;
    TAbsenceSummaryPage* SummaryDays;
    TAbsenceSummaryPage* SummaryHours;
    QAction* Refresh_ALL;
    QAction* Print;
    QAction* Close_Year;
    QAction* ReCalculate;
    QTimer* Timer;

protected:
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;

private:
    // What Show_Detail read from the employee row; every booking and calculation is for this one.
    struct TShownEmployee {
        int EMP_HID = 0;
        int GRADE_CODE = 0;
        int LOC_CODE = 0;
        TDateTime StartDate;
        TDateTime EndDate;
        bool DaysMode = true;
        bool Anniversary = false;
        QString FullName;
    };

    void BuildLayout();
    void BuildEmployeeGrid();
    void BuildTransactionGrid();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void BuildCalendarMenu();
    // A new taken absence of the shown employee, filled in by `fill` and posted.
    void AppendAbsence(const std::function<void(TClientDataSet&)>& fill);
    void FillYearList(const QString& Description);
    void ShowSummary();
    void MarkBookedDays();
    void WatchHourFields();
    void ShowComments();
    void EnableRowActions();

    // Another employee's or year's absences would drop the unsaved ones: the save question;
    // false while they could not be saved.
    bool MayReadAnotherList();
    void cxEmployee_List_TVFocusedRecordChanged();
    void cxTRAN_LIST_TVFocusedRecordChanged();
    void cxTRAN_LIST_TVCellClick(const QModelIndex& index);
    void FocusedColumnChanged();
    void TimerTimer();
    void cxActive_YearPropertiesCloseUp(int index);
    bool HoursKey(QKeyEvent* event);
    bool DaysKey(QKeyEvent* event);
    // Why a new start or end date may not stand; nullopt when it may.
    std::optional<QString> CheckEndDate(const QVariant& value, int row);
    std::optional<QString> CheckStartDate(const QVariant& value, int row);
    std::optional<QString> CheckHours(const QVariant& value);
    // The caption of the first mandatory column of the focused row without a value.
    std::optional<std::pair<QString, QString>> MissingMandatory() const;
    bool ColumnShown(const QString& field) const;
    void PostTransactions();

    TClientDataSet& Transactions() const;
    TDateTime RowDate(int row, const QString& field) const;

    std::unique_ptr<TEmployeeDetailSplit> m_split;
    DataSetModel* m_empModel;
    DataSetModel* m_transModel;
    std::unique_ptr<TAbsenceSummary> m_summary;
    TShownEmployee m_shown;
    bool GoToDefaultYear = true;
    bool Adding = false;
    bool Deleting = false;
    bool m_bound = false;
    bool m_showingComments = false;
    TDateTime TodayDate;
    int LastEmployeeRecNo = -1;
    int LastTransRecNo = -1;
};
