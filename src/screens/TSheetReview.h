#pragma once

#include "platform/data/TDateTime.h"
#include "platform/ui/GridColumn.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QList>
#include <QString>

class DataSetModel;
class Grid;
class QComboBox;
class TDM;

// What tells the review of one kind of sheet from the other's.
struct TSheetReviewKind {
    QString GridName;
    QList<GridColumn> Totals;
    qint32 EvenRows; // Windows colours
    qint32 OddRows;
    bool (TDM::*LoadList)(int EMP_HID, TDateTime FirstDay, TDateTime LastDay);
    QString EntryNode; // where a double-click opens the sheet's week
};

// The review of one's own sheets of one kind: the logged-in employee's sheets of a leave year (the
// years table or the employee's anniversary years) with their status and totals; a double-click
// opens that week in the kind's entry screen.
class TSheetReview : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    ~TSheetReview() override;

    bool CanLeave() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Refresh_ListExecute();
    void Enable_FilteringClick();
    void dxReviewDblClick();

    QWidget* panEmpBriefDetails;
    QWidget* panYear;
    QComboBox* cxActive_Year;
    Grid* dxReview;
    QAction* Refresh_ALL;
    QAction* Enable_Filtering;

protected:
    TSheetReview(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    // Builds the screen; a derived screen calls it once from its constructor.
    void Build(TSheetReviewKind Kind);
    // After each load of the list.
    virtual void ListLoaded() {}

private:
    void BuildLayout();
    void BuildGrid();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void cxActive_YearPropertiesCloseUp(int index);

    TSheetReviewKind m_kind;
    DataSetModel* m_model;
    bool GoToDefaultYear = true;
    bool Filtering = false;
};
