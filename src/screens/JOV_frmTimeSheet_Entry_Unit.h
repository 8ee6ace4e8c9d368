#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTime.h"
#include "screens/TSheetWeek.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QString>
#include <optional>

class DBLabel;
class DBMemo;
class DBTimeEdit;
class DataSetModel;
class Grid;
class LookupCombo;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class TBriefAndWeekPanel;
class TSheetSubmitBox;

// The time-sheet entry screen: the logged-in employee's week, each planned day beside the times
// actually worked, saved day by day with the day's absence or overtime against its plan, and the
// submission of the week for approval, which locks it until an approver rejects it. The week comes
// from the week navigator; the day being edited is a copy of the focused week row, so the week
// shows only what was saved.
class TJOV_frmTimeSheet_Entry : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmTimeSheet_Entry(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmTimeSheet_Entry() override;

    // A time refused last is dropped with its day: the screen is left at once, without a question.
    bool CanLeave() override;

    void FormShow() override;
    void Refresh_AllExecute();
    // Shows the focused week row in the day panel.
    void act_ShowDetailExecute();
    void act_Save_DetailExecute();
    void BtnSubmitWeekClick();
    void goto_EXPExecute();
    void SetSubmitState(bool MaySubmit);
    void CalcWeekTotals();

    TDateTime PeriodStartDate() const { return m_week.PeriodStart; }
    TDateTime PeriodEndDate() const { return m_week.PeriodEnd; }
    int WeekNumber() const { return m_week.WeekNo; }
    TDateTime Total() const { return WeekTotal; }
    TDateTime Overtime() const { return WeekOvertime; }
    TDateTime AbsenceTotal() const { return WeekAbsence; }
    TDateTime Planned() const { return WeekPlanned; }
    TClientDataSet* Week() const { return WeekData; }
    // The day the day panel shows, a copy of its week row.
    TClientDataSet& ShownDay() { return DayShown; }
    bool IsDetailValid() const { return DetailValid; }
    bool MaySubmitWeek() const { return m_maySubmit; }

    TBriefAndWeekPanel* panDetail;
    QWidget* panEmpBriefDetails;
    QWidget* panWeek;
    QWidget* panTMSPAGECONTROL;
    Grid* DBSqlGrid;
    QWidget* panTS_modify;
    DBLabel* DBDay;
    DBLabel* DBPlanDate;
    QStackedWidget* panPairs;
    QWidget* panPlanned;
    DBTimeEdit* DBStartTime;
    DBTimeEdit* DBEndTime;
    QWidget* panActual;
    DBTimeEdit* DBA_StartTime;
    DBTimeEdit* DBA_EndTime;
    LookupCombo* cxSPEC_LOC_lookup;
    DBMemo* cxDailyDesc;
    QPushButton* BtnOK_ChangeDayTime;
    QGroupBox* GB_Submit;
    DBMemo* subNotes;
    DBLabel* submitted_date;
    DBLabel* submitted_by;
    QLabel* lbA_R;
    DBLabel* approved_date;
    DBLabel* approved_by;
    QPushButton* btnExpenses;
    QPushButton* BtnSubmitWeek;
    QAction* Refresh_All;
    QAction* act_Save_Detail;
    QAction* goto_EXP;
    QTimer* timet_TMS;

    TDataSource dsTimeSlots_COM{this, QStringLiteral("dsTimeSlots_COM")};
    TDataSource dsLOC_SPEC{this, QStringLiteral("dsLOC_SPEC")};
    TDataSource dsSubmitWeek_Details{this, QStringLiteral("dsSubmitWeek_Details")};
    TDataSource dsDayShown{this, QStringLiteral("dsDayShown")};

protected:
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;

private:
    // Reads the week again, whatever the day panel holds.
    void ReadWeek();
    void BuildLayout();
    QWidget* BuildDayPanel();
    QGroupBox* BuildSubmitBox();
    void BuildGrid();
    void BuildActions();
    void BindSources() override;
    void UnbindSources() override;
    // Before the week's cursor leaves a day: offers to save it, then shows the next one later.
    void act_List_changedExecute();
    void timet_TMSTimer();
    std::optional<QString> CheckPair(DBTimeEdit* editor, TDateTime value);
    // Saves the shown day; false when a time typed or the server refused it.
    bool SaveDay();
    void BookAbsence(TDateTime PlanDate);
    // The week's submission row again after a day's reload, which reads it for that day alone,
    // with the notes typed meanwhile kept.
    void ReloadSubmission(const QString& typedNotes);
    void EnableDayPanel();
    void ReleaseDataSets();
    TDateTime ShownTime(const char* field) const;
    void ShowFooters();

    DataSetModel* m_weekModel;
    TClientDataSet DayShown{this, QStringLiteral("DayShown")};
    // The absences of the day booked: the screen's own, as the absence list of the data module
    // is what Record Absence shows.
    TClientDataSet cDS_Absence_Booking{this, QStringLiteral("cDS_Absence_Booking")};
    TSheetWeek m_week{m_dm};
    TDateTime WeekTotal;
    TDateTime WeekOvertime;
    TDateTime WeekAbsence;
    TDateTime WeekPlanned;
    TClientDataSet* WeekData = nullptr;
    TClientDataSet* DayData = nullptr;
    TDateTime DayPlannedStart;
    TDateTime DayPlannedEnd;
    bool Loading = false;
    bool DetailValid = true;
    int LastRecNo = -1;
    // The week row the day panel shows; -1 while none or while the next is still to be shown.
    int m_shownRecNo = -1;
    bool m_maySubmit = false;
    TSheetSubmitBox* m_submitBox = nullptr;
};
