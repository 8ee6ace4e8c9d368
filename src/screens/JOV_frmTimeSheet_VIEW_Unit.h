#pragma once

#include "TDateTime.h"

#include <QDialog>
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
class TJOV_frmTimeSheet_View : public QDialog {
    Q_OBJECT
public:
    TJOV_frmTimeSheet_View(QWidget* Owner, int EMP_HID, TDateTime FirstDay, TDateTime LastDay);
    ~TJOV_frmTimeSheet_View() override;

    void FormShow();
    void Refresh_AllExecute();
    void DBSqlGridChangeNode();
    void BtnSubmitWeekClick();

    int EMP_HID() const { return m_EMP_HID; }
    // The week's own rows while the view holds them.
    const TClientDataSet* WeekData() const { return m_week; }
    // The footers of "Total Hours", "O/T Calc" and "Absence".
    const QString& TotalTimeText() const { return m_totalTime; }
    const QString& OverTimeText() const { return m_overTime; }
    const QString& AbsenceText() const { return m_absence; }

    QWidget* panEmpBriefDetails;
    QLabel* lbSTART_DATE;
    QLabel* lbEND_DATE;
    QLabel* lbWeek_num;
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
    QPushButton* BtnSubmitWeek;
    QAction* Refresh_All;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void BuildGrid();
    QGroupBox* BuildDayPanel();
    QGroupBox* BuildSubmitPanel();
    void CalcFooters();
    // Gives back what the view borrowed and lets its week go.
    void FormClose();
    void ReleaseWeek();

    int m_EMP_HID;
    TDateTime m_firstDay;
    TDateTime m_lastDay;
    TClientDataSet* m_week = nullptr;
    DataSetModel* m_model;
    QString m_totalTime;
    QString m_overTime;
    QString m_absence;
    bool m_closed = false;
};
