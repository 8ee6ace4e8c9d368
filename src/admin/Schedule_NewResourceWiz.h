#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"

#include <QDialog>
#include <vector>

class DataSetModel;
class FlatTabBar;
class Grid;
class LookupCombo;
class QCheckBox;
class DateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class RowDragList;
class TClientDataSet;
class TDM;
class TdmSchedule_Resource_Configuration_Data;
class WizardFrame;
struct TResTimeConfig_WorkRec;

// The wizard that makes or changes a scheduler resource: its name, description and outside link
// on the first page, its periods with the working hours of every weekday on the second. Nothing
// is stored before OK passes its checks.
class TfrmSchedule_NewResourceWiz : public QDialog {
    Q_OBJECT
public:
    TfrmSchedule_NewResourceWiz(QWidget* Owner, TdmSchedule_Resource_Configuration_Data& Data);
    ~TfrmSchedule_NewResourceWiz() override;

    // Fills the pages for a resource (-1: a new one) and shows the name page.
    void Load(int ResourceID);
    // Runs the checks of OK; the dialog closes when they pass, or when the last question's
    // answer is to leave without saving.
    void OKClick();
    void ShowExternalResourceList();
    void TakeExternalResource(int Row);
    void ApplyPeriodDates();
    void CreateNewTimeSlot();

    // What OK would ask about, in order.
    static QStringList CheckMessages(const QString& Name,
                                     const std::vector<TResTimeConfig_WorkRec>& Periods);
    // Cuts a day row being edited to whole slots and counts the edit.
    static void RecalculateDayRow(TClientDataSet& Days);

    int ResourceID() const { return m_resourceID; }

    WizardFrame* Frame;
    QWidget* NamePage;
    QWidget* SlotsPage;
    QLineEdit* edtResName;
    QLineEdit* edtResDesc;
    QLineEdit* edtOwnerLinkID;
    QLabel* lblShowExternal;
    QLabel* lblExternalExplanation;
    RowDragList* dxExternalResourceList;
    LookupCombo* dxLookupResourceType;
    QCheckBox* chkPermanent;
    QCheckBox* chkForPeriod;
    QLabel* Label_ResourceName;
    FlatTabBar* TabControl_PeriodTables;
    DateTimeEdit* dtStartDate;
    DateTimeEdit* dtEndDate;
    QPushButton* btnApplyDates;
    Grid* dxDays;
    QPushButton* btnCreateNewTimeSlot;

private:
    void BuildNamePage();
    void BuildSlotsPage();
    void ShowPeriod(int Index);
    void FitDaysGrid();
    void WatchDayTable(TClientDataSet& Days);

    TdmSchedule_Resource_Configuration_Data& m_data;
    DataSetModel* m_dayModel;
    DataSetModel* m_externalModel;
    TDataSource dsResourceType;
    int m_resourceID = -1;
};

// Makes the wizard for the resource (-1: a new one) and shows it modally: 0 when it was not
// confirmed, otherwise what storing the resource gave (its id, -1 for a new one without a
// period to store). Its data comes through the configuration module of DataModule.
int ShowResourceWizard(TDM& DataModule, int ResourceID);
