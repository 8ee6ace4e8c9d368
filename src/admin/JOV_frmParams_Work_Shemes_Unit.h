#pragma once

#include "admin/TSetupScreen.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"

class DataSetModel;
class Grid;
class QAction;
class QPushButton;
class QSplitter;
class QTimer;

// The work schemes: the current schemes with the day they start on, and below them the focused
// scheme's runs of days with their hours. A scheme is deleted with its runs in one save.
class TJOV_frmParams_Work_Shemes : public TSetupScreen {
    Q_OBJECT
public:
    TJOV_frmParams_Work_Shemes(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmParams_Work_Shemes() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Show_DetailExecute();
    void ADD_SCHEMEExecute();
    void DEL_SCHEMEExecute();
    void Save_ALLExecute();
    void ADD_SCHEMEDTExecute();
    void DEL_SCHEMEDTExecute();
    void SAVE_SCHEMEDTExecute();
    void CalculateFullClick();

    QSplitter* cxSplitter1;
    Grid* cxGrid_Schemes;
    QWidget* panDetail;
    QPushButton* btnAddDetail;
    QPushButton* btnDeleteDetail;
    QPushButton* btnSaveDetail;
    Grid* cxGrid_SchemeDT;
    QTimer* Timer;
    QAction* Refresh_ALL;
    QAction* ADD_SCHEME;
    QAction* DEL_SCHEME;
    QAction* Save_ALL;
    QAction* ADD_SCHEMEDT;
    QAction* DEL_SCHEMEDT;
    QAction* SAVE_SCHEMEDT;
    QAction* Print;
    QAction* CalculateFull;

private:
    void BuildLayout();
    void BuildGrids();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void cxGrid_SchemesFocusedRecordChanged();
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;
    void DeleteSchemeWithDays();

    TDataSource dsDAY_List;
    DataSetModel* m_schemeModel;
    DataSetModel* m_dayRowModel;
    DataSetModel* m_dayModel;
    int LastRecNo = -1;
    bool m_focusHooked = false;
};
