#pragma once

#include "platform/data/TClientDataSet.h" // before TDataSource.h, whose inline DataSet() needs it
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTime.h"
#include "screens/TExpenseCount.h"
#include "screens/TSheetWeek.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QAbstractItemView>
#include <QString>

class DataSetModel;
class Grid;
class QLabel;
class QPushButton;
class QToolBar;
class TBriefAndWeekPanel;
class TSheetSubmitBox;

// The expense entry screen: the logged-in employee's expense lines of the week from the week
// navigator, each of a type the employee may use, with its count checked against the type's
// range; the recurring types' lines come by themselves. Lines are added, deleted and saved from
// the toolbar, and the week is submitted for approval, which locks it until an approver rejects
// it.
class TJOV_frmExpense_Entry : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    // A typed date outside the week: the date, the week's first and last day.
    static const QString OutsideWeekMessage;
    // A line outside the week on Save: its number, type, date, the week's first and last day.
    static const QString OutsideWeekLineMessage;

    TJOV_frmExpense_Entry(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmExpense_Entry() override;

    // Not before the first show has completed.
    bool CanLeave() override;

    void FormShow() override;
    void Refresh_AllExecute();
    void Refresh_ListExecute();
    void SaveExecute();
    void Add_ExpenseExecute();
    void Delete_ExpenseExecute();
    void TYPE_CODE_LOOKUPChange();
    // The count typed for the current line: the reason it is refused, or nullopt when it went in.
    std::optional<QString> EXP_COUNTValidate(const QString& Typed);
    void BtnSubmitWeekClick();
    void goto_TMSExecute();
    void SetSubmitState(bool MaySubmit);

    TDateTime PeriodStartDate() const { return m_week.PeriodStart; }
    int WeekNumber() const { return m_week.WeekNo; }
    bool MaySubmitWeek() const { return m_maySubmit; }
    const TExpenseCount::Limits& CountLimits() const { return m_limits; }
    // The footer's sum of "Expense Total".
    double ExpenseTotal() const;

    TBriefAndWeekPanel* panDetail;
    QWidget* panEmpBriefDetails;
    QWidget* panWeek;
    QToolBar* panExpToolbar;
    Grid* dbGrid_EXPENSE;
    TSheetSubmitBox* GB_Submit;
    QLabel* lbA_R;
    QPushButton* btnTimesheets;
    QPushButton* BtnSubmitWeek;
    QAction* Refresh_All;
    QAction* Refresh_List;
    QAction* Save;
    QAction* Add_Expense;
    QAction* Delete_Expense;
    QAction* goto_TMS;
    TDataSource dsSubmitWeek_Details{this, QStringLiteral("dsSubmitWeek_Details")};

protected:
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;

private:
    void BuildActions();
    void ReadLines();
    void BuildLayout();
    void BuildGrid();
    void BindSources() override;
    void UnbindSources() override;
    // Saves the pending lines; false when the server refused any or a line lies outside the week.
    bool SaveLines();
    bool WithinWeek(TDateTime Day) const;
    // Says which line lies outside the week and focuses its date; false then.
    bool LinesWithinWeek();
    // Moves the type list to the current line's type and takes its count limits; false when the
    // line has no type of the list.
    bool FindLineType();
    void ApplyType(bool Inserting);
    void EnableDelete();

    DataSetModel* m_model;
    DataSetModel* m_typesModel;
    TSheetWeek m_week{m_dm};
    TExpenseCount::Limits m_limits;
    bool m_shown = false;
    bool m_maySubmit = false;
    bool m_bound = false;
    QAbstractItemView::EditTriggers m_editTriggers;
};
