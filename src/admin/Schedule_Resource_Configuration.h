#pragma once

#include "platform/data/TDataSource.h"
#include "platform/ui/GridStyleSheet.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QString>
#include <array>

class DataSetModel;
class Grid;
class LookupCombo;
class QAction;
class DateTimeEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class TdmSchedule_Resource_Configuration_Data;
class TdmScheduleCOM_ConfData;

// The node screen of the scheduler's resources: their list, the wizard that makes or changes
// one, the slots of one period of the focused resource as a week of seven grids in which each
// slot's kind is changed, disabling, enabling and deleting resources, and the days off.
class TfrmSchedule_Resource_Configuration : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    // The week view's grids from left to right: Monday to Saturday, then Sunday (1 = Sunday).
    static constexpr std::array<int, 7> WeekOrder = {2, 3, 4, 5, 6, 7, 1};

    TfrmSchedule_Resource_Configuration(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TfrmSchedule_Resource_Configuration() override;

    bool CanLeave() override;

    void FormShow() override;
    void ResourceChange();
    void PeriodChange();
    void Action_RefreshExecute();
    void Action_NewResourceWizardExecute();
    void Action_EditResourceWizardExecute();
    void Action_SetTimeSlotsExecute();
    void Action_SaveTimeSlotChangesExecute();
    void Action_DisableResourceExecute();
    void Action_EnableResourceExecute();
    void Action_DeleteResourceExecute();
    void Action_DaysOffModalExecute();
    void Action_AddResDayOffExecute();
    void Action_EditResDayOffExecute();
    void Action_DelResDayOffExecute();

    // The focused resource's id; 0 when the list is empty.
    int FocusedResourceID() const;
    // The weekday's grid (1 = Sunday).
    Grid* WeekGrid(int DayOfWeek) const;
    // How a week-view row's kind cell is painted: the kind's colours.
    GridElementStyle KindStyle(int DayOfWeek, int Row) const;

    Grid* dxResources;
    QSplitter* Splitter;
    QTabWidget* PageControl;
    QWidget* tsTimeSlots;
    QWidget* tsDaysOff;
    LookupCombo* dxLookup_ResUseTime;
    QPushButton* btnSaveTimeSlotChanges;
    QScrollArea* ScrollBox;
    QWidget* panWeekView;
    std::array<Grid*, 7> dxWeekDays{}; // in WeekOrder
    Grid* dxDaysOff;
    DateTimeEdit* dtDayOffSince;
    DateTimeEdit* dtDayOffTill;
    LookupCombo* dxLookup_DayOffType;
    QPushButton* btnAddDayOff;

    QAction* Action_NewResourceWizard;
    QAction* Action_EditResourceWizard;
    QAction* Action_Refresh;
    QAction* Action_SetTimeSlots;
    QAction* Action_SaveTimeSlotChanges;
    QAction* Action_DisableResource;
    QAction* Action_EnableResource;
    QAction* Action_DeleteResource;
    QAction* Action_DaysOffModal;
    QAction* Action_AddResDayOff;
    QAction* Action_EditResDayOff;
    QAction* Action_DelResDayOff;

    TDataSource dsResUseTime;
    TDataSource dsDaysOffTypes;

protected:
private:
    void BuildLayout();
    QWidget* BuildTimeSlotsPage();
    QWidget* BuildDaysOffPage();
    Grid* BuildWeekDayGrid(int DayOfWeek);
    void BuildActions();
    void BindSources() override;
    void UnbindSources() override;
    void WatchWeekView();
    bool SetVoid(bool Void);
    void ReloadResources();

    TdmSchedule_Resource_Configuration_Data* m_data = nullptr;
    DataSetModel* m_resources;
    DataSetModel* m_daysOff;
    DataSetModel* m_kinds;
    std::array<DataSetModel*, 7> m_weekDays{}; // by DayOfWeek - 1
    int m_shownResource = 0;
    int m_shownPeriod = 0;
    bool m_changing = false;
};
