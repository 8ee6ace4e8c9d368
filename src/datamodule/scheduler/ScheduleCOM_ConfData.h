#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDateTime.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class TdmZRMB;

// The program's access to the resource scheduler's tables on the scheduler's channel: resources
// (one per employee, found by owner and link id), their use-time periods, the working hours of
// each weekday with the time slots made from them, days off, bookings and reservations. Every
// query has its dataset, given its provider once when the module is created. Datasets the
// operations build in memory belong to the caller.
class TdmScheduleCOM_ConfData : public QObject {
    Q_OBJECT
public:
    // Takes the channel and context from Scheduler, which must exist, and loads its server
    // settings first: a setting that cannot be read raises what TzrScheduler raises.
    TdmScheduleCOM_ConfData(QObject* Owner, TdmZRMB& ConnectionModule);
    ~TdmScheduleCOM_ConfData() override;

    // Close, set the parameters, open.
    void OpenPeriodsForResource(int ResourceID);
    void OpenTimeSlotsForPeriod(int ResourceID, int UseTimeID, int DayOfWeek);
    void OpenTimeConfigSlotForPeriod(int ResourceID, int PeriodID);
    void OpenResDaysOffForPeriodForOne(int ResourceID, TDateTime StartDayOff, TDateTime EndDayOff);

    // The id of the one resource of that owner and link; -1 when there is none, more than one,
    // or the read fails.
    int GetResourceIDByOwner(const QString& OwnerLinkID, const QString& ResourceOwner);
    // 0 or 1; -1 when the read fails.
    int ResourceCount(int ResourceID);
    // Renames the owner's one resource, or adds one; returns its id.
    int AddResource(const QString& OwnerLinkID, const QString& ResourceOwner,
                    const QString& ResourceName);
    bool VoidResource(int ResourceID);
    bool UnvoidResource(int ResourceID);
    // Deletes the resource with its bookings, summaries, periods, working hours, slots and days
    // off, all or nothing; false when no single resource has that id.
    bool DeleteResource(int ResourceID);
    bool DeleteResourceByOwner(const QString& OwnerLinkID, const QString& ResourceOwner);

    // The owner's resources that are not void; null when the read fails.
    std::unique_ptr<TClientDataSet> GetResources(const QString& ResourceOwner);
    // The days off of the resource and of every resource on the date's day.
    std::unique_ptr<TClientDataSet> GetResourceDaysOff(int ResourceID, TDateTime Date);

    // Adds a period after every period the resource has; its id, or -1 when it is refused or
    // anything fails.
    int AddUseTimePeriod(const QString& OwnerLinkID, const QString& ResourceOwner,
                         TDateTime StartDate, TDateTime EndDate);
    // True only for a period from Start to End (whole days) that starts after the end of every
    // period of the resource.
    bool CanAddPeriod(int ResourceID, TDateTime Start, TDateTime End);
    // Sets a weekday's working hours in a period (1 = Sunday) and makes its time slots again:
    // slots whose start stays keep their id and kind. Returns the configuration's id, or -1 when
    // it could not be saved. A slot length below one minute is refused with Exception before
    // anything changes.
    int AddTimeConfig(const QString& OwnerLinkID, const QString& ResourceOwner, int PeriodID,
                      const QString& DayOfWeekText, const QString& StartTimeText,
                      const QString& EndTimeText, int TimePerSlot);
    // One row per configured working day from FromDate to ToDate (whole days), following the
    // resource's periods, with the kind of a day off on that day.
    std::unique_ptr<TClientDataSet> GetResourcePlan(int ResourceID, const QString& Unused,
                                                    TDateTime FromDate, TDateTime ToDate);

    QString ConnectionName;
    QString Context;

    TClientDataSet cdsResourceByOwnerID;
    TClientDataSet cdsResourceByID;
    TClientDataSet cdsResources;
    TClientDataSet cdsPeriodsForResource;
    TClientDataSet cdsTimeSlotsForPeriod;
    TClientDataSet cdsTimeConfigSlotForPeriod;
    TClientDataSet cdsTotTimeByTimeSlots;
    TClientDataSet cdsDaySummaryForRes;
    TClientDataSet cdsResConfigForOne;
    TClientDataSet cdsScheduleForResource;
    TClientDataSet cdsScheduleForID;
    TClientDataSet cdsScheduleOnDaysOff;
    TClientDataSet cdsScheduleForTheDays;
    TClientDataSet cdsReserveTimeByID;
    TClientDataSet cdsResOneDayOff_Com;
    TClientDataSet cdsResDaysOffForPeriodForOne;
    TClientDataSet cdsResDaysOffForPeriod;
    TClientDataSet cdsExecSQL;

private:
    void Prepare(TClientDataSet& DataSet, const QString& KeyFields, const QString& RelationName,
                 const QString& CommandText);
    void OpenResourceByID(int ResourceID);
    bool SetVoid(int ResourceID, const QString& Void);
    int NewID(const QString& GeneratorName);
    void RebuildTimeSlots(int ResourceID, int PeriodID, int Day, TDateTime StartTime,
                          TDateTime EndTime, int TimePerSlot);
    QList<TClientDataSet*> DataSets();

    QPointer<TdmZRMB> m_module;
};
