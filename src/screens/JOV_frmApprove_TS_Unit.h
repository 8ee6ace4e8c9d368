#pragma once

#include "TClientDataSet.h" // before TDataSource.h, whose inline DataSet() needs it
#include "TDataSource.h"
#include "zrShell_BaseNode.h"

#include <QString>

class DataSetModel;
class DBLabel;
class Grid;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

// The approver's time sheets ("View Timesheets"): every sheet of the chosen week of the employees
// in the approver's security groups, submitted ones alone while "Show Only Submitted Timesheets"
// is pressed; a submitted sheet is approved or rejected alone or with all the others of the week,
// and a double-click shows its week day by day.
class TJOV_frmApprove_TS : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmApprove_TS(QWidget* Owner, const QString& Arguments);
    ~TJOV_frmApprove_TS() override;

    bool CanLeave() override;

    void FormShow();
    void Refresh_AllExecute();
    void Refresh_ListExecute();
    void Show_Submitted_TMSExecute();
    void btnApproveClick();
    void btnRejectClick();
    void btnApproveAllClick();
    void btnRejectAllClick();
    void dbGridApproveListDblClick();
    void goto_EXPExecute();

    QWidget* panBase;
    QWidget* panEmpBriefDetails;
    QWidget* panWeek;
    QSplitter* splitRoster;
    QWidget* panApproveRoster;
    Grid* dbGridApproveList;
    QPlainTextEdit* appNotes;
    DBLabel* lbSTART_DATE;
    DBLabel* lbEND_DATE;
    DBLabel* lbWEEK_NUM;
    QPushButton* btnApprove;
    QPushButton* btnReject;
    QPushButton* btnApproveAll;
    QPushButton* btnRejectAll;
    QLabel* lbGoTo;
    QPushButton* btnExpenses;
    QAction* Refresh_All;
    QAction* Show_Submitted_TMS;
    QAction* goto_EXP;
    TDataSource dsApprove_list{this, QStringLiteral("dsApprove_list")};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void BuildLayout();
    void BuildGrid();
    void BuildButtons(QWidget* parent);
    void BuildBars();
    void BindSources();
    void UnbindSources();
    // The week's submitted sheets only, while the button is pressed.
    void FilterList();
    // A decision on the focused sheet, which must still be submitted.
    void Decide(const QString& Status, const QString& Caption);
    void DecideAll(const QString& Status);
    void PostNotes();
    void ShowNotes();
    void NotesChanged();

    DataSetModel* m_model;
    bool m_bound = false;
    bool m_showingNotes = false;
};
