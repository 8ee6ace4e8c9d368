#pragma once

#include "platform/data/TDataSource.h"
#include "screens/TEmployeeDetailPage.h"

class DataSetModel;
class Grid;
class QAction;
class QGroupBox;

// The "E&mployment Details" page of the employees screen: working hours and pay data of the
// employee's row (saved with the employee) and the employee's work groups, saved on their own.
class TEmployeeEmploymentPage : public TEmployeeDetailPage {
    Q_OBJECT
public:
    // Employee: the screen's source of the employee's row.
    TEmployeeEmploymentPage(TDM& DataModule, TDataSource& Employee, QWidget* parent);

    void ShowDetail_Employment();
    void ADD_EMPWGExecute();
    void DEL_EMPWGExecute();
    void Save_Employment();
    void SB_EMPWG_REFRESHClick();
    void Unbind() override;

    QGroupBox* gbWorkGroups;
    Grid* cxEMPWG_List;
    QAction* ADD_EMPWG;
    QAction* DEL_EMPWG;
    QAction* SB_EMPWG_REFRESH;
    QAction* Save_EmploymentAction;

protected:
    void Load() override;

private:
    QWidget* BuildEmployment(TDataSource& Employee);
    QGroupBox* BuildWorkGroups();

    DataSetModel* m_workGroups;
    DataSetModel* m_groupNames;
};
