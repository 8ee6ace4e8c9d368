#pragma once

#include "platform/data/TDataSource.h"
#include "screens/TEmployeeDetailPage.h"

class DataSetModel;
class Grid;
class QAction;
class QGroupBox;

// The "E&xtra Information" page of the employees screen: the employee's location periods, each
// with its notes and references. After a delete that leaves periods the list turns read-only
// until a period is added.
class TEmployeeExtraPage : public TEmployeeDetailPage {
    Q_OBJECT
public:
    TEmployeeExtraPage(TDM& DataModule, QWidget* parent);

    void ShowDetail_Extra_Information();
    void ADD_EMPLOCExecute();
    void DEL_EMPLOCExecute();
    void SAVE_EMPLOC();
    void SP_REFRESH_EMPLOCClick();
    void Unbind() override;

    Grid* cxEMPLOC_List;
    QGroupBox* gbReferences;
    QWidget* panNotes;
    QAction* ADD_EMPLOC;
    QAction* DEL_EMPLOC;
    QAction* SP_REFRESH_EMPLOC;
    QAction* SAVE_EMPLOCAction;

    TDataSource dsEMPLOC_List{this, QStringLiteral("dsEMPLOC_List")};

protected:
    void Load() override;

private:
    QWidget* BuildHistory();
    QGroupBox* BuildReferences();
    void Bind();
    // The notes and references belong to a period: none without one.
    void EnableEditors();
    void WatchLocation();

    DataSetModel* m_periods;
    DataSetModel* m_locations;
};
