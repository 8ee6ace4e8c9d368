#pragma once

#include "platform/data/TDateTime.h"
#include "zrShell/zrShell_BaseNode.h"

#include <memory>

class DataSetModel;
class Grid;
class QTimer;
class QToolBar;
class TClientDataSet;
class TEmployeeDetailSplit;

// The closed years screen: an administrator's repair tool for the balance cache. The employees
// the user may see above; below, every cache row of the focused one, whose dates, carry-forward
// and flags are edited as typed and saved through the audited apply.
class TJOV_frmParams_Closed_Years : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmParams_Closed_Years(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmParams_Closed_Years() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Show_Detail();
    void Add_TRANSExecute();
    void Del_TRANSExecute();
    // False when the server refused a row.
    bool SaveExecute();
    // The screen's own employees, which the list shows.
    TClientDataSet& EmployeeList() const;

    Grid* cxEmp_List;
    QWidget* pan_Detail;
    QToolBar* tbDetail;
    Grid* cxGRID_CLOSED_LIST;
    QAction* Add_TRANS;
    QAction* Del_TRANS;
    QAction* Save;
    QAction* Refresh_ALL;
    QAction* Print;
    QTimer* Timer;

private:
    void BuildEmployeeGrid();
    void BuildClosedList();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void cxEmloyee_List_TVFocusedRecordChanged();
    void EnableDelete();
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;

    std::unique_ptr<TEmployeeDetailSplit> m_split;
    DataSetModel* m_empModel;
    DataSetModel* m_closedModel;
    TDateTime TodayDate;
    int LastEmployeeRecNo = -1;
    bool m_bound = false;
};
