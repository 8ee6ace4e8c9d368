#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTime.h"
#include "platform/report/TppDBPipeline.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class DataSetModel;
class Grid;
class ListLookupCombo;
class QCheckBox;
class QComboBox;
class DateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolBox;
class TAbsenceSummary;
class TClientDataSet;
class TppBand;
class TppComponent;
class TppReport;
class TppVariable;
struct TppDesignBindings;

// The report catalogue: a navigation bar of reports by group, a page per report with its
// parameters, and Print and Preview, which run the shown page's report on the printer or screen.
class TJOV_frmReports : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmReports(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmReports() override;

    // What a page asks for; each report reads the subset its page has.
    enum Parameter {
        pDepartment = 1 << 0,
        pGrade = 1 << 1,
        pSequence = 1 << 2,
        pDaysHours = 1 << 3,
        pYear = 1 << 4,
        pFromTo = 1 << 5,
        pMonth = 1 << 6,
        pEmployees = 1 << 7,
        pTypes = 1 << 8,
        pWeekStart = 1 << 9,
    };
    struct TReportPage {
        QString item;
        QString caption;
        QString page;
        QString action;
        QString design;
        QString description;
        QString note; // what the page says of its data, below the description
        int group = 0;
        int parameters = 0;
        QWidget* widget = nullptr;
        QLabel* groupLabel = nullptr;
        QLabel* dashLabel = nullptr;
        QLabel* linkLabel = nullptr;
        ListLookupCombo* department = nullptr;
        QCheckBox* departmentAll = nullptr;
        ListLookupCombo* grade = nullptr;
        QCheckBox* gradeAll = nullptr;
        QComboBox* sequence = nullptr;
        QRadioButton* days = nullptr;
        QRadioButton* hours = nullptr;
        QComboBox* year = nullptr;
        DateTimeEdit* from = nullptr;
        DateTimeEdit* to = nullptr;
        QLineEdit* month = nullptr;
        Grid* employees = nullptr;
        Grid* types = nullptr;
        // The overtime and unsigned pages' employee and consultant drop-downs.
        ListLookupCombo* individual = nullptr;
        QCheckBox* allIndividuals = nullptr;
        ListLookupCombo* consultant = nullptr;
        // The attendance report's "Extract By Dept/Grade" and "Extract By Employee".
        QTabWidget* extract = nullptr;
        QRadioButton* byConsultant = nullptr;
        QRadioButton* byIndividual = nullptr;
        QCheckBox* allConsultants = nullptr;
        QCheckBox* includeWeekends = nullptr;
        QCheckBox* showPrintDate = nullptr;
        QCheckBox* showAbbreviations = nullptr;
    };
    // The common parameters of a page, as the actions hand them to the feeders.
    struct TReportParameters {
        int Department = -1;
        int Grade = -1;
        QString OrderBy;
        QString SequenceText;
        bool DaysMode = true;
        TDateTime YearStart;
        TDateTime YearEnd;
        TDateTime From;
        TDateTime To;
        QStringList Employees;
        QStringList Types;
    };

    QToolBox* NavBar;
    QStackedWidget* PageControl;
    QPushButton* btnPrint;
    QPushButton* btnPreview;
    QAction* Refresh_All;
    QList<QAction*> ReportActions; // by page
    QList<TReportPage> Pages;

    // The employees the pages list and choose from: the screen's own, so that a choice here moves
    // no other screen's employee and the year wizards read the data module's list whole.
    TClientDataSet cDS_Emp_list{this, QStringLiteral("cDS_Emp_list")};
    // The years, departments and grades the pages choose from, likewise the screen's own: what is
    // chosen or read again here is not what another screen shows.
    TClientDataSet cDS_Years{this, QStringLiteral("cDS_Years")};
    TClientDataSet cDS_Department_List{this, QStringLiteral("cDS_Department_List")};
    TClientDataSet cDS_Grades_List{this, QStringLiteral("cDS_Grades_List")};
    TDataSource dsDepartments_List{this, QStringLiteral("dsDepartments_List")};
    TDataSource dsGrades_List{this, QStringLiteral("dsGrades_List")};
    TDataSource dsEmp_List{this, QStringLiteral("dsEmp_List")};
    TDataSource dsTRANSCOD{this, QStringLiteral("dsTRANSCOD")};
    TDataSource dsConsultant_Users_List{this, QStringLiteral("dsConsultant_Users_List")};
    TDataSource dsYears{this, QStringLiteral("dsYears")};
    TDataSource dsMR_Summary{this, QStringLiteral("dsMR_Summary")};
    TDataSource dsMR_Child_Transaction{this, QStringLiteral("dsMR_Child_Transaction")};
    TppDBPipeline ppPipeLine{QStringLiteral("MasterData")};
    TppDBPipeline ppChildData{QStringLiteral("Transactions"), &dsMR_Child_Transaction};
    TppDBPipeline ppDBsummary{QStringLiteral("DBsummary"), &dsMR_Summary};

    TDateTime TodayDate;
    bool DaysMode = true;
    bool SourcesConnected = false;
    bool GoToDefaultYear = true;
    int CurrentLink = -1;
    int PreviousLink = -1;
    QWidget* CurrentReportPage = nullptr;

    // A design of the catalogue by name; null for none.
    TppReport* Design(const QString& name) const;
    QAction* ActionForPage(int pageIndex) const;
    static QString GroupCaption(int group);

    void FormShow() override;
    void Refresh_AllExecute();
    void ConnectDataSources();
    void DisconnectDataSources();
    void NavBarLinkPress(int itemIndex);
    // False when the change is refused.
    bool PageControlPageChanging(int newIndex);
    void btnPrintClick();
    void btnPreviewClick();
    void RunReport(TDataSource* DataSource, TppReport& Report, bool ToPrinter);
    bool CanLeave() override;
    void Refresh_YearsExecute(QComboBox* sender);
    void cxYear_MRPropertiesCloseUp(QComboBox* sender);
    void ShowMonthAndYear(QLineEdit* field);
    void FilterLeavers();
    void OnShow(int pageIndex);
    TReportParameters CollectParameters(int pageIndex);
    void OnHoursGetText_BLANK_ZERO(TppComponent& Sender, QString& Text);
    void OnHoursGetText_BLANK_NULL(TppComponent& Sender, QString& Text);

    // The period of the run, as the designs' headings print it; the week start is From.
    TDateTime ReportFrom;
    TDateTime ReportTo;

    // ---- Overtime reports ----
    // The group's sums of the overtime lines, in fractions of a day.
    struct TTimeTotals {
        double TotalTime = 0;
        double TotalOT = 0;
        double ScheduleTime = 0;
        double TotalAL = 0;
    } TimeTotals;
    void ppCalc_SUMCalc(TppVariable& Sender, Variant& Value);
    void ppCalc_SUMGroupBreak(TppVariable& Sender, Variant& Value);

    // The consultant the overtime report by consultant is about; empty for all.
    QString ConsultantName;

    // ---- Unsigned time sheets ----
    // The individual the report by individual is about.
    QString UnsignedName;
    void Action_TMS_UnsignedExecute(const TReportPage& Page, TDateTime ToDate, bool ToPrinter);

    // ---- Layouts built at run time ----
    std::unique_ptr<TppReport> PlanningReport;
    std::unique_ptr<TppReport> TimeTakenReport;
    TppVariable* PlanningNameVariable = nullptr;
    TppVariable* PlanningGroupVariable = nullptr;
    QString PlanningSequenceText;
    QString LastTimeTakenName;
    TppReport* BuildPlanningReport(TppDBPipeline* Pipeline, int Weeks, TDateTime YearStart,
                                   TDateTime YearEnd, const QString& OrderBy);
    void PlanningHeaderBeforePrint(TppBand& Sender);
    void PlanningDetailBeforePrint(TppBand& Sender);
    // The days form, or the hours form with wider columns and hours texts.
    TppReport* BuildTimeTakenReport(TppDBPipeline* Pipeline, TClientDataSet& DataSet, bool Hours);
    void TimeTakenNameCalc(TppVariable& Sender, Variant& Value);
    std::unique_ptr<TppReport> MonthlyReport;
    // The calendar of a month's absences; it prints once, without a pipeline.
    TppReport* BuildMonthlyAbsenceReport(TClientDataSet& DataSet, int Month, int Year,
                                         bool IncludeWeekends, bool PrintDate,
                                         bool ShowAbbreviations, const QString& FilterText);
    void TimeTakenSecondPass();

    // ---- Master report ----
    // One balance per master row, by record number: calculated once in the first pass and read
    // again by the second pass and by pages the preview lays out anew.
    std::map<int, std::unique_ptr<TAbsenceSummary>> MasterSummaries;
    // The period of the master report's run.
    TDateTime MasterFrom;
    TDateTime MasterTo;
    // The balance calculation the master report calls; the data module's unless replaced.
    std::function<std::unique_ptr<TAbsenceSummary>(
        int EMP_HID, int GRADE_CODE, TDateTime EmpStart, TDateTime EmpEnd, TDateTime PeriodStart,
        TDateTime PeriodEnd, TDateTime AsOf, bool Anniversary)>
        CalculateMasterSummary;
    void Action_ABS_MasterReportExecute(TReportParameters& a, bool ToPrinter);
    void MasterReportDetailBeforePrint(TppBand& Sender);
    void FillMasterSummaryLabels(const TppBand& Detail, const TAbsenceSummary& Summary);
    void MR_TR_HOURSGetText(TppComponent& Sender, QString& Text);
    void MR_SUM_HOURSGetText(TppComponent& Sender, QString& Text);
    // Binds the two child pipelines to the current master row's transactions and summary.
    void BindMasterChildren();
    void ReleaseMasterChildren();

    // The list whose current employee a run without a grid selection prints: the data module's
    // list with grade and department, or the calling screen's own list in a hidden run.
    TClientDataSet* MasterEmployees = nullptr;
    // Prints the master report of the caller's current employee on the screen from a screen that
    // is never shown, as of the caller's date.
    static void RunHiddenMasterReport(TDM& DataModule, TDateTime CallerDate,
                                      TClientDataSet& Employees);

protected:
private:
    void BuildNavBar();
    void BuildPages();
    void BuildPage(TReportPage& page);
    void BuildActions();
    void BuildDesigns();
    TppDesignBindings DesignBindings();
    void ActivatePage(int index);
    void ExecuteReport(int pageIndex, int tag);
    void DaysHoursDefault(TReportPage& page);
    void YearsInto(TReportPage& page);
    void FillYears(QComboBox* box);
    void LoadLookups(TReportPage& page);
    QStringList SelectedEmployees(const TReportPage& page) const;
    QStringList SelectedTypes(const TReportPage& page) const;

    QList<QListWidget*> m_groupLinks;
    std::map<QString, std::unique_ptr<TppReport>> m_designs;
    QList<DataSetModel*> m_models;
    TClientDataSet* m_masterTransactions = nullptr;
    TClientDataSet* m_masterSummary = nullptr;
    bool m_changingPage = false;
};
