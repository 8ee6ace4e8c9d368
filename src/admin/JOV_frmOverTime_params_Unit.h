#pragma once

#include "admin/TSetupScreen.h"

class DataSetModel;
class Grid;
class QAction;
class QSplitter;
class QTreeWidget;

// The overtime rate bands of each kind of day: time bands with the rate that overtime worked in
// them is multiplied by. Switching the kind reloads the bands; a delete is saved at once.
class TJOV_frmOverTime_params : public TSetupScreen {
    Q_OBJECT
public:
    enum TKind { Week, Saturday, Sunday, BankHoliday };

    TJOV_frmOverTime_params(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmOverTime_params() override;

    bool CanLeave() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void New_OTExecute();
    void Delete_OTExecute();
    void Save_OTExecute();
    void SelectKind(int Kind);
    int Kind() const { return m_kind; }

    QSplitter* splitter;
    QTreeWidget* TView;
    Grid* cxGrid_OverTime;
    QAction* Refresh_ALL;
    QAction* New_OT;
    QAction* Delete_OT;
    QAction* Save_OT;

private:
    void BuildLayout();
    void BuildBars();
    void EnableRowActions();
    // The focused band goes, and the delete is saved at once.
    void DeleteBand();
    void SaveBands();

    DataSetModel* m_model;
    int m_kind = Week;
};
