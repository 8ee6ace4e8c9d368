#pragma once

#include "screens/TSheetView.h"

#include <QString>

class DBLabel;
class DataSetModel;
class Grid;
class QGroupBox;
class QLabel;
class QPushButton;
class TClientDataSet;

// One employee's week day by day, read-only: the planned and the actual times of each day with
// its totals, the day's description and job type, and who submitted and decided the sheet. The
// approval list opens it modally.
class TJOV_frmTimeSheet_View : public TSheetView {
    Q_OBJECT
public:
    TJOV_frmTimeSheet_View(QWidget* Owner, TDM& DataModule, int EMP_HID, TDateTime FirstDay,
                           TDateTime LastDay);
    ~TJOV_frmTimeSheet_View() override;

    void Refresh_AllExecute() override;
    void DBSqlGridChangeNode();

    // The week's own rows while the view holds them.
    const TClientDataSet* WeekData() const { return m_week; }
    // The footers of "Total Hours", "O/T Calc" and "Absence".
    const QString& TotalTimeText() const { return m_totalTime; }
    const QString& OverTimeText() const { return m_overTime; }
    const QString& AbsenceText() const { return m_absence; }

    Grid* DBSqlGrid;
    QGroupBox* panTS_modify;
    DBLabel* DBDay;
    DBLabel* DBPlanDate;
    DBLabel* cxDailyDesc;
    DBLabel* cxSPEC_LOC;
    QGroupBox* GB_Submit;
    DBLabel* subNotes;
    DBLabel* submitted_date;
    DBLabel* submitted_by;
    QLabel* lbA_R;
    DBLabel* approved_date;
    DBLabel* approved_by;

protected:
    void FormClose() override;

private:
    void BuildLayout();
    void BuildGrid();
    QGroupBox* BuildDayPanel();
    QGroupBox* BuildSubmitPanel();
    void CalcFooters();
    void ReleaseWeek();

    TClientDataSet* m_week = nullptr;
    DataSetModel* m_model;
    QString m_totalTime;
    QString m_overTime;
    QString m_absence;
};
