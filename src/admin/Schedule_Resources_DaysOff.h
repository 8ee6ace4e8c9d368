#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"

#include <QDialog>

class DataSetModel;
class Grid;
class LookupCombo;
class DateTimeEdit;
class QMenu;
class QPushButton;
class TDM;
class TdmSchedule_Resource_Configuration_Data;

// Gives one kind of day off to every day of a range for the resources ticked. A day that has one
// already is rewritten only when the user says so.
class TfrmSchedule_Resources_DaysOff : public QDialog {
    Q_OBJECT
public:
    TfrmSchedule_Resources_DaysOff(QWidget* Owner, TdmSchedule_Resource_Configuration_Data& Data);
    ~TfrmSchedule_Resources_DaysOff() override;

    // One unticked row per resource of the context that is not void.
    void LoadResources(const QString& Context);
    void SelectAll();
    void ClearAll();
    void AddForSelectedResources();

    LookupCombo* dxLookupDayOffType;
    DateTimeEdit* dtSince;
    DateTimeEdit* dtTill;
    Grid* dxResources;
    QPushButton* btnSelectAll;
    QPushButton* btnClearAll;
    QPushButton* btnAdd;
    QPushButton* btnClose;
    QMenu* pmResources;
    TClientDataSet cdsResourceList;

private:
    void SetAllChecked(bool Checked);
    bool AddDaysOff(int ResourceID, const QString& ResourceName, const QString& Kind);

    TdmSchedule_Resource_Configuration_Data& m_data;
    TDataSource dsDayOffTypes;
    DataSetModel* m_model;
};

// Shows the form for the resources of the context, through the configuration module of
// DataModule; whether it closed with OK.
bool ShowDaysOffForm(TDM& DataModule, const QString& Context);
