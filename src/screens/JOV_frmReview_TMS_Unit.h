#pragma once

#include "TDateTime.h"
#include "zrShell_BaseNode.h"

#include <QString>

class DataSetModel;
class Grid;
class QComboBox;

// The review of one's own time sheets: the logged-in employee's sheets of a leave year (the
// years table or the employee's anniversary years) with their status and totals; a double-click
// opens that week in the time-sheet entry screen.
class TJOV_frmReview_TMS : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmReview_TMS(QWidget* Owner, const QString& Arguments);
    ~TJOV_frmReview_TMS() override;

    bool CanLeave() override;

    void FormShow();
    void Refresh_ALLExecute();
    void Refresh_ListExecute();
    void Enable_FilteringClick();
    void dxReviewTMSDblClick();

    // The footers' texts, worked out over the year's sheets when the list is loaded.
    const QString& TotalTimeText() const { return m_totalTime; }
    const QString& OverTimeText() const { return m_overTime; }
    const QString& AnnualLeaveText() const { return m_annualLeave; }

    QWidget* panEmpBriefDetails;
    QWidget* panYear;
    QComboBox* cxActive_Year;
    Grid* dxReviewTMS;
    QAction* Refresh_ALL;
    QAction* Enable_Filtering;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void BuildGrid();
    void BuildBars();
    void BindSources();
    void UnbindSources();
    void KeepTotals();
    void cxActive_YearPropertiesCloseUp(int index);

    DataSetModel* m_model;
    bool GoToDefaultYear = true;
    bool Filtering = false;
    QString m_totalTime;
    QString m_overTime;
    QString m_annualLeave;
};
