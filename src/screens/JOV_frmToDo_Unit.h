#pragma once

#include "screens/TToDoRules.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QString>

class DataSetModel;
class Grid;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QSplitter;
class TClientDataSet;

// The to-do list: for one leave year, the logged-in employee's weeks whose time sheet or expense
// sheet is still to be submitted and, below, the staff's sheets waiting for the employee's
// approval, or, for one who approves nobody, the employee's own sheets still waiting. A
// double-click or Enter on a row opens the screen where that work is done.
class TJOV_frmToDo : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmToDo(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmToDo() override;

    bool CanLeave() override;

    void FormShow() override;
    void Refresh_AllExecute();
    void Refresh_ListExecute();
    void act_timesheetsExecute();
    void act_expensesExecute();
    void act_AllExecute();

    int Mode() const { return m_mode; }
    bool Approver() const { return m_approver; }
    TClientDataSet* SubmitList() const { return m_submitList; }
    // The approver's list or the own pending one, whichever the bottom grid shows.
    TClientDataSet* BottomList() const { return m_approver ? m_approveList : m_pendingList; }

    QWidget* panBase;
    QAction* act_timesheets;
    QAction* act_expenses;
    QAction* act_All;
    QAction* Refresh_All;
    QComboBox* cxActive_Year;
    QGroupBox* cxGB_Top;
    QGroupBox* cxGB_Bottom;
    QSplitter* cxSplitter1;
    Grid* cxGrid_Submit;
    Grid* cxGrid_Approve;

protected:
private:
    void BuildLayout();
    void BuildGrids();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void ReleaseLists();
    void ChooseMode(TToDoRules::Mode mode);
    // The two lists of a list refresh, at the server's time now.
    void refresh_SubmitTodo_FormExecute(TDateTime now);
    void refresh_ApproveTodo_FormExecute(TDateTime now);
    int YearCode() const;
    void cxActive_YearPropertiesCloseUp(int index);
    TToDoRules::Rights Rights() const;
    // Runs the action of the grid's active view on its focused row.
    void Navigate(Grid& grid, TClientDataSet* list);

    DataSetModel* m_submitModel;
    DataSetModel* m_bottomModel;
    QActionGroup* m_modes;
    TClientDataSet* m_submitList = nullptr;
    TClientDataSet* m_approveList = nullptr;
    TClientDataSet* m_pendingList = nullptr;
    int m_mode = TToDoRules::NoMode;
    bool m_approver = false;
    bool GoToDefaultYear = true;
};
