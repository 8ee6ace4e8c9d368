#pragma once

#include "platform/data/TClientDataSet.h" // before TDataSource.h, whose inline DataSet() needs it
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTime.h"
#include "platform/ui/GridColumn.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class DataSetModel;
class DBLabel;
class Grid;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class TClientDataSet;
class TDM;

// What tells the approval of one kind of sheet from the other's: its key and node argument, its
// totals, its captions and messages, and the data-module operations it calls.
struct TSheetApprovalKind {
    QString Key;
    QString ArgumentName; // [Params] name of the sheet to show first
    int TDM::*SelectedSheet;
    QString WindowTitle;
    QString FilterName;
    QString FilterCaption;
    QList<GridColumn> Totals;
    QString ApproveCaption;
    QString RejectCaption;
    QString AlreadyDecided;
    QString ApproveAllName;
    QString RejectAllName;
    QString GoToName;
    QString GoToCaption;
    QString GoToNode;
    bool TDM::*MayGoTo;
    bool (TDM::*LoadList)(const QString& Scope, TDateTime StartDate, TDateTime EndDate);
    TClientDataSet& (TDM::*SheetOf)(int SheetID);
    void (TDM::*DecideAll)(int ApproverID, const QString& Scope, TDateTime StartDate,
                           TDateTime EndDate, const QString& ApproverName, const QString& Status,
                           const QMap<int, QString>& Notes, TDateTime DecisionDate);
    // Shows the sheet of the list's current row, modally.
    std::function<void(QWidget* Owner, TDM& DataModule, int EMP_HID, TDateTime FirstDay,
                       TDateTime LastDay)>
        ShowSheet;
};

// The approver's sheets of one kind: every sheet of the chosen week of the employees in the
// approver's security groups, submitted ones alone while the filter button is pressed; a
// submitted sheet is approved or rejected alone or with all the others of the week, and a
// double-click shows the sheet.
class TSheetApproval : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TSheetApproval(QWidget* Owner, const QString& Arguments, TDM& DataModule,
                   TSheetApprovalKind Kind);
    ~TSheetApproval() override;

    bool CanLeave() override;

    void FormShow() override;
    void Refresh_AllExecute();
    void Refresh_ListExecute();
    void Show_SubmittedExecute();
    void btnApproveClick();
    void btnRejectClick();
    void btnApproveAllClick();
    void btnRejectAllClick();
    void dbGridApproveListDblClick();
    void goto_OtherExecute();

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
    QPushButton* btnGoTo;
    QAction* Refresh_All;
    QAction* Show_Submitted;
    QAction* goto_Other;
    TDataSource dsApprove_list{this, QStringLiteral("dsApprove_list")};

protected:
private:
    void FormCreate();
    void BuildLayout();
    void BuildGrid();
    void BuildButtons(QWidget* parent);
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    // The week's submitted sheets only, while the button is pressed.
    void FilterList();
    // A decision on the focused sheet, which must still be submitted.
    void Decide(const QString& Status, const QString& Caption);
    void DecideAll(const QString& Status);
    // The notes the approver typed, by sheet: those that differ from the list's.
    QMap<int, QString> TypedNotes() const;
    void PostNotes();
    void ShowNotes();
    void NotesChanged();

    TSheetApprovalKind m_kind;
    DataSetModel* m_model;
    bool m_bound = false;
    bool m_showingNotes = false;
};
