#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDateTime.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class TdmZRMB;
class TdmScheduleCOM_ConfData;

// One use-time period of the resource being edited: its dates, its caption ("" until dates are
// applied) and its day table of seven rows (DayOfWeek 1 = Sunday .. 7).
struct TResTimeConfig_WorkRec {
    std::unique_ptr<TClientDataSet> DayTable;
    QString Caption;
    TDateTime StartDate;
    TDateTime EndDate;
    int UseTimeID = -1;
};

// The dates of a period as "dd/mm/yyyy" joined by `separator`.
QString PeriodCaption(TDateTime start, TDateTime end, const QString& separator);

// Whether a period from start to end (inclusive) may lie beside the others: it may neither touch
// nor overlap nor enclose any of them.
struct TPeriodDates {
    TDateTime Start;
    TDateTime End;
};
bool PeriodDatesAreFree(const QList<TPeriodDates>& others, TDateTime start, TDateTime end);

// The data behind the configuration of the scheduler's resources: the resources, their use-time
// periods, each weekday's working hours in a period, the slots cut from them and their kinds, and
// the days off. Every dataset is on the scheduler's channel; every post of a resource is applied
// at once. The wizard edits a period list, the configuration screen a week view of seven days.
class TdmSchedule_Resource_Configuration_Data : public QObject {
    Q_OBJECT
public:
    // Uses Shared, or makes a module of its own when none is given. Scheduler must exist.
    TdmSchedule_Resource_Configuration_Data(QObject* Owner, TdmZRMB& ConnectionModule,
                                            TdmScheduleCOM_ConfData* Shared = nullptr);
    ~TdmSchedule_Resource_Configuration_Data() override;

    // Applies what the resource's datasets hold, then opens them on the resource (closed for 0
    // and below).
    void OpenResource(int ResourceID);
    // Offers the week view's changes, applies, then opens the period's working hours and slots.
    void OpenUseTime(int UseTimeID);
    void LoadPeriods(int ResourceID);
    void AddNewPeriod();
    bool PeriodIsFree(int Index, TDateTime Start, TDateTime End) const;
    // Stores the wizard's resource with its periods and days in use; the resource's id, or the
    // id given when no period has dates and a day in use (then nothing is stored).
    int SaveResource(const QString& Name, const QString& Description, int ResourceID,
                     const QString& OwnerLinkID, const QString& ResourceType, const QString& Owner);
    // The slots of one period, or of every period of the opened resource for -1, made again from
    // the working hours in one server transaction: a slot whose time stays keeps its id and kind.
    void RegenerateSlots(int ResourceID, int UseTimeID);
    void BuildWeekView();
    // Asks per changed weekday (Yes, No, No to All, Yes to All); whether anything was written.
    bool SaveWeekViewChanges();
    bool AddDayOff(int ResourceID, const QString& TimeMaskTypeID, TDateTime Date);
    bool ChangeDayOffType(int ResourceID, const QString& TimeMaskTypeID, TDateTime Date);
    bool DeleteDayOff(int ResourceID, TDateTime Date);
    // The resource's days off from one day to the other; the caller owns the list.
    std::unique_ptr<TClientDataSet> GetDaysOffForPeriod(int ResourceID, TDateTime From,
                                                        TDateTime To);
    // Opens the import list with a query held in the scheduler's settings; its row count.
    int LoadExternalResourceList(const QString& ConnectionName, const QString& Query);

    // The weekday's week-view dataset (1 = Sunday).
    TClientDataSet& WeekDay(int DayOfWeek) { return *FWeekView.at(DayOfWeek - 1); }
    TdmScheduleCOM_ConfData& SharedModule() const { return *m_shared; }
    int CurrentResourceID() const { return m_resourceID; }
    int CurrentUseTimeID() const { return m_useTimeID; }

    QString ConnectionName;
    QString Context;
    bool AutoApply = true;

    TClientDataSet Resources;
    TClientDataSet Resource;
    TClientDataSet cdsResourceType;
    TClientDataSet ResTimeConfig;
    TClientDataSet cdsTimeMaskType_InTime;
    TClientDataSet cdsTimeMaskType_DaysOff;
    TClientDataSet cdsRes_TimeSlots;
    TClientDataSet ResUseTime;
    TClientDataSet cdsResDaysOff;
    TClientDataSet cdsDaysOffForOne;
    TClientDataSet cdsTreatPlanTypes;
    TClientDataSet cdsTreatProfileByType;
    TClientDataSet cdsExternalResourceList;
    TClientDataSet cdsIfAny_Temp;

    std::vector<TResTimeConfig_WorkRec> FResTimeConfig_WorkRec;

private:
    void Prepare(TClientDataSet& DataSet, const QString& KeyFields, const QString& RelationName,
                 const QString& CommandText, const QString& Channel);
    void PrepareCalculatedFields();
    void OpenWith(TClientDataSet& DataSet, std::initializer_list<std::pair<const char*, Variant>>);
    std::unique_ptr<TClientDataSet> BuildDayTable(int ResourceID);
    void CopyTimeConfig(TClientDataSet& DayTable);
    void OpenTimeConfig(int ResourceID, int UseTimeID);
    void StorePeriod(TResTimeConfig_WorkRec& Period, int& ResourceID);
    void WriteConfigRow(const TClientDataSet& Day);
    void RegeneratePeriod();
    void ReopenResDaysOffFor(int ResourceID);
    bool WriteWeekDay(int DayOfWeek);
    int NewID(const QString& GeneratorName, int Count = 1);
    QList<TClientDataSet*> ServerDataSets();

    QPointer<TdmZRMB> m_module;
    std::unique_ptr<TdmScheduleCOM_ConfData> m_ownShared;
    TdmScheduleCOM_ConfData* m_shared = nullptr;
    std::array<std::unique_ptr<TClientDataSet>, 7> FWeekView;
    int m_resourceID = 0;
    int m_useTimeID = 0;
    int m_daysOffResourceID = 0;
};

// The one instance; null until the first screen that needs it makes it.
extern TdmSchedule_Resource_Configuration_Data* dmSchedule_Resource_Configuration_Data;
