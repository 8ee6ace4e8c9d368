#pragma once

#include "platform/data/TClientDataSet.h" // before TDataSource.h, whose inline DataSet() needs it
#include "platform/data/TDataSource.h"
#include "zrShell/zrShell_BaseNode.h"

class DBDateEdit;
class DBEdit;
class DataSetModel;
class Grid;
class QSplitter;
class QTabWidget;
class QTimer;

// The expense types: each with its default rate and count, the dates it is valid between and the
// range of its count. A type is saved together with whatever its four grant sets hold (who may
// use it, whom it recurs for), the grants first.
class TJOV_frmExpenses : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmExpenses(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmExpenses() override;

    void FormShow() override;
    void refresh_AllExecute();
    void Add_ExpenseExecute();
    void Delete_ExpenseExecute();
    void SaveExecute();
    void ShowDetailExecute();
    void TimerTimer();

    QWidget* panBase;
    QSplitter* cxSplitter;
    Grid* cxExpenseGrid;
    QTabWidget* pcDetail;
    QWidget* tabGeneral;
    DBEdit* dbTYPE_DESC;
    DBEdit* dbTYPE_RATE;
    DBEdit* dbTYPE_COUNT;
    DBDateEdit* dbTYPE_START;
    DBDateEdit* dbTYPE_END;
    DBEdit* dbTYPE_MIN;
    DBEdit* dbTYPE_MAX;
    QAction* Add_Expense;
    QAction* Delete_Expense;
    QAction* refresh_All;
    QAction* Save;
    QTimer* Timer;
    TDataSource dsEXP_TYPE_DETAILS{this, QStringLiteral("dsEXP_TYPE_DETAILS")};

protected:
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;

private:
    void BuildLayout();
    QWidget* BuildGeneral();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void PostEdits();
    void SaveAll();
    void cxExpenseGridDBTVFocusedRecordChanged();
    void EnableDelete();

    DataSetModel* m_model;
    int m_lastRecNo = -1;
    bool m_bound = false;
};
