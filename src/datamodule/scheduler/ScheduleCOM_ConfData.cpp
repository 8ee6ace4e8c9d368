/*
 * Keeps the scheduler's resource configuration. At construction it binds eighteen client datasets
 * to server queries on the connection module and releases them again on destruction; its methods
 * look up, add, void and delete resources, add usage periods and per-weekday time configurations,
 * rebuild the time slots of a day, and copy query results into in-memory datasets. The datasets
 * are shared state: each Open method closes one, sets its parameters and reopens it, and later
 * steps read or edit that dataset's current rows, so AddResource, SetVoid and AddUseTimePeriod
 * rely on the lookup they call having just left its dataset positioned.
 */
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"

#include "datamodule/scheduler/ScheduleDataSets.h"
#include "datamodule/scheduler/ScheduleTime.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/Convert.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/os/Component.h"
#include "schema/ResourceLevelTimeConfig.h"
#include "schema/ResourceLevel_DaysOff.h"
#include "schema/ResourceLevel_TimeSlots.h"
#include "schema/ResourceLevel_UseTime.h"
#include "schema/Resources.h"

#include <QHash>
#include <QScopeGuard>

namespace {

// Each text is given to one dataset in the constructor; its parameter names are the ones the Open
// methods and lookups set.
const QString kResourceByOwnerID = QStringLiteral(
    "select * from Resources where ResourceOwner = :ResourceOwner and OwnerLinkID = :OwnerLinkID");
const QString kResourceByID =
    QStringLiteral("select * from Resources where ResourceID = :ResourceID");
// Voided resources ('T') are left out; the joined type description comes back as ResourceTypeName,
// which GetResources copies.
const QString kResources = QStringLiteral(
    " select Resources .*, ResourceType.Description as ResourceTypeName from Resources  left outer "
    "join ResourceType on (Resources.ResourceType = ResourceType.Code)  where "
    "Resources.ResourceOwner = :ResourceOwner and Resources.Void <> 'T' order by ResourceName ");
const QString kPeriodsForResource = QStringLiteral(
    "select * from ResourceLevel_UseTime where ResourceID = :ResourceID order by StartDate");
const QString kTimeSlotsForPeriod = QStringLiteral(
    "select * from ResourceLevel_TimeSlots where ResourceID = :ResourceID and UseTimeID = "
    ":UseTimeID and DayOfWeek = :DayOfWeek order by TimeSlot");
// The UseTimeID column is matched through a parameter named PeriodID, the name
// OpenTimeConfigSlotForPeriod sets.
const QString kTimeConfigSlotForPeriod = QStringLiteral(
    "select * from ResourceLevelTimeConfig where ResourceID = :ResourceID and UseTimeID = "
    ":PeriodID order by DayofWeek");
const QString kTotTimeByTimeSlots = QStringLiteral(
    "select R.ID, R.TimeSlot, R.Duration, T.Quantity from ResourceLevel_TimeSlots R left outer "
    "join ResourceLevelTimeMaskTypes T on (R.TimeMaskTypeID = T.Code) where R.ResourceID = "
    ":ResourceID and R.UseTimeID = :UseTimeID and R.DayOfWeek = :DayOfWeek");
const QString kDaySummaryForRes = QStringLiteral(
    "select * from ScheduleSummary where ScheduleDate = :ScheduleDate and ResourceID = "
    ":ResourceID");
const QString kResConfigForOne = QStringLiteral(
    "select * from ResourceLevelTimeConfig where ResourceID = :ResourceID and UseTimeID = "
    ":UseTimeID and DayOfWeek = :DayOfWeek");
const QString kScheduleForResource = QStringLiteral(
    "select * from Schedule where ResourceID = :ResourceID and ScheduleDate >= :StartDate and "
    "ScheduleDate <= :EndDate");
// One schedule row by its ID together with every row that carries the given batch ID.
const QString kScheduleForID =
    QStringLiteral("select * from Schedule where ScheduleID = :ScheduleID or BatchID = :BatchID");
// A schedule row matches a day off booked for its own resource, or a day off whose ResourceID is
// -1, which matches rows of every resource.
const QString kScheduleOnDaysOff = QStringLiteral(
    "select R.ResourceName, T.Description as DayOffType, S.* from Schedule S inner join "
    "ResourceLevel_DaysOff F on ((S.ScheduleDate = F.DayOff and S.ResourceID = F.ResourceID) or "
    "(S.ScheduleDate = F.DayOff and F.ResourceID = -1)) inner join Resources R on (S.ResourceID "
    "= R.ResourceID) inner join ResourceLevelTimeMaskTypes T on (F.TimeMaskTypeID = T.Code) "
    "where S.ScheduleDate >= :StartDate order by ResourceID, ScheduleDateTime");
const QString kScheduleForTheDays = QStringLiteral(
    "select S.*, R.ResourceName from Schedule S inner join Resources R on (S.ResourceID = "
    "R.ResourceID) where S.ScheduleDate >= :StartDate and S.ScheduleDate <= :EndDate order by "
    "ScheduleDateTime");
const QString kReserveTimeByID = QStringLiteral("Select * from Schedule_Reserve where ID = :ID");
const QString kResOneDayOff_Com = QStringLiteral(
    "select D.*, T.*  from resourcelevel_Daysoff D  left outer join resourcelevelTimeMaskTypes T "
    "on (D.TimeMaskTypeID = T.Code) where ((D.ResourceID = :ResourceID) or (D.ResourceID = -1)) "
    "and D.DayOff = :DayOff ");
// Ordered by day then resource, so for one day a -1 row comes before rows of positive resource
// IDs; GetResourcePlan keeps the first row of each day.
const QString kResDaysOffForPeriodForOne = QStringLiteral(
    "select D.*, T.*  from resourcelevel_Daysoff D  left outer join resourcelevelTimeMaskTypes T "
    "on (D.TimeMaskTypeID = T.Code) where ((D.ResourceID = :ResourceID) or (D.ResourceID = -1))  "
    "and D.DayOff >= :StartDayOff and D.DayOff <= :EndDayOff order by DayOff, ResourceID");
const QString kResDaysOffForPeriod = QStringLiteral(
    "select D.*, T.*, R.ResourceName  from resourcelevel_Daysoff D  left outer join Resources R "
    "on (D.ResourceID = R.ResourceID) left outer join resourcelevelTimeMaskTypes T on "
    "(D.TimeMaskTypeID = T.Code) where D.DayOff >= :StartDayOff and D.DayOff <= :EndDayOff "
    "order by DayOff, ResourceID");
// Held by the server: every row of a resource, in one transaction.
const QString kDeleteResourceRelation = QStringLiteral("SCH_DeleteResource");

// Sequence names passed to NewID; slot configurations and time slots both draw from the time-slots
// one.
const QString kResourceGenerator = QStringLiteral("SCH_IB_NEXT_RESOURCE_ID");
const QString kUseTimeGenerator = QStringLiteral("SCH_IB_NEXT_USETIME_ID");
const QString kTimeSlotsGenerator = QStringLiteral("SCH_IB_NEXT_TIMESLOTS_ID");

using ScheduleDataSets::cancelEditing;
using ScheduleDataSets::field;
using ScheduleDataSets::setParam;

// Creates an unowned, empty dataset with the given columns; the caller holds it through the
// returned pointer.
std::unique_ptr<TClientDataSet> inMemory(const QString& name, const TFieldDefs& defs) {
    auto dataSet = std::make_unique<TClientDataSet>(nullptr, name);
    dataSet->FieldDefs() = defs;
    dataSet->CreateDataSet();
    return dataSet;
}

// A usage period of a resource with both dates cut to the day.
struct Period {
    int id = 0;
    TDateTime start;
    TDateTime end;
};

// A weekday's configured start and end time, parsed from the stored text.
struct DayConfig {
    int dayOfWeek = 0;
    TDateTime start;
    TDateTime end;
};

// Description and code of a day's off type; a default one, both empty, stands for a day that is
// not off.
struct DayOff {
    QString kind;
    QString kindCode;
};

} // namespace

TdmScheduleCOM_ConfData::TdmScheduleCOM_ConfData(QObject* Owner, TdmZRMB& ConnectionModule)
    : QObject(Owner), cdsResourceByOwnerID(this, QStringLiteral("cdsResourceByOwnerID")),
      cdsResourceByID(this, QStringLiteral("cdsResourceByID")),
      cdsResources(this, QStringLiteral("cdsResources")),
      cdsPeriodsForResource(this, QStringLiteral("cdsPeriodsForResource")),
      cdsTimeSlotsForPeriod(this, QStringLiteral("cdsTimeSlotsForPeriod")),
      cdsTimeConfigSlotForPeriod(this, QStringLiteral("cdsTimeConfigSlotForPeriod")),
      cdsTotTimeByTimeSlots(this, QStringLiteral("cdsTotTimeByTimeSlots")),
      cdsDaySummaryForRes(this, QStringLiteral("cdsDaySummaryForRes")),
      cdsResConfigForOne(this, QStringLiteral("cdsResConfigForOne")),
      cdsScheduleForResource(this, QStringLiteral("cdsScheduleForResource")),
      cdsScheduleForID(this, QStringLiteral("cdsScheduleForID")),
      cdsScheduleOnDaysOff(this, QStringLiteral("cdsScheduleOnDaysOff")),
      cdsScheduleForTheDays(this, QStringLiteral("cdsScheduleForTheDays")),
      cdsReserveTimeByID(this, QStringLiteral("cdsReserveTimeByID")),
      cdsResOneDayOff_Com(this, QStringLiteral("cdsResOneDayOff_Com")),
      cdsResDaysOffForPeriodForOne(this, QStringLiteral("cdsResDaysOffForPeriodForOne")),
      cdsResDaysOffForPeriod(this, QStringLiteral("cdsResDaysOffForPeriod")),
      cdsExecSQL(this, QStringLiteral("cdsExecSQL")), m_module(&ConnectionModule) {
    setObjectName(QStringLiteral("dmScheduleCOM_ConfData"));
    Component::setOwnsComponents(this);
    // Checked before anything is prepared, so a missing scheduler raises with no dataset bound to
    // the connection module.
    if (!Scheduler)
        throw Exception(
            QStringLiteral("TdmScheduleCOM_ConfData: the scheduler settings do not exist"));
    // ConnectionName is used by every Prepare below, so it must be set before them.
    ConnectionName = Scheduler->ConnectionName;
    Context = Scheduler->Context;
    Scheduler->LoadSystemSettings(ConnectionModule);

    // A failed creation leaves no provider entry behind on the connection module.
    auto release = qScopeGuard([this] {
        for (TClientDataSet* dataSet : DataSets())
            m_module->ReleaseDataSet(dataSet);
    });
    // Each call passes the key fields, the provider's relation name and the query text.
    Prepare(cdsResourceByOwnerID, QStringLiteral("ResourceID"), QStringLiteral("ResourceByOwnerID"),
            kResourceByOwnerID);
    Prepare(cdsResourceByID, QStringLiteral("ResourceID"), QStringLiteral("ResourceByID"),
            kResourceByID);
    Prepare(cdsResources, QStringLiteral("ResourceID"), QStringLiteral("Resources"), kResources);
    Prepare(cdsPeriodsForResource, QStringLiteral("ID"), QStringLiteral("PeriodsForResource"),
            kPeriodsForResource);
    Prepare(cdsTimeSlotsForPeriod, QStringLiteral("ID"), QStringLiteral("TimeSlotsForPeriod"),
            kTimeSlotsForPeriod);
    Prepare(cdsTimeConfigSlotForPeriod, QStringLiteral("ID"),
            QStringLiteral("TimeConfigSlotForPeriod"), kTimeConfigSlotForPeriod);
    Prepare(cdsTotTimeByTimeSlots, QStringLiteral("ID"), QStringLiteral("TotTimeByTimeSlots"),
            kTotTimeByTimeSlots);
    Prepare(cdsDaySummaryForRes, QStringLiteral("ID"), QStringLiteral("DaySummaryForRes"),
            kDaySummaryForRes);
    Prepare(cdsResConfigForOne, QStringLiteral("ID"), QStringLiteral("ResConfigForOne"),
            kResConfigForOne);
    Prepare(cdsScheduleForResource, QStringLiteral("ScheduleID"),
            QStringLiteral("ScheduleForResource"), kScheduleForResource);
    Prepare(cdsScheduleForID, QStringLiteral("ScheduleID"), QStringLiteral("ScheduleForID"),
            kScheduleForID);
    Prepare(cdsScheduleOnDaysOff, QStringLiteral("ScheduleID"), QStringLiteral("ScheduleOnDaysOff"),
            kScheduleOnDaysOff);
    Prepare(cdsScheduleForTheDays, QStringLiteral("ScheduleID"),
            QStringLiteral("ScheduleForTheDay"), kScheduleForTheDays);
    Prepare(cdsReserveTimeByID, QStringLiteral("ID"), QStringLiteral("ReserveTimeByID"),
            kReserveTimeByID);
    Prepare(cdsResOneDayOff_Com, QStringLiteral("ID"), QStringLiteral("Com_ResOneDayOff"),
            kResOneDayOff_Com);
    Prepare(cdsResDaysOffForPeriodForOne, QStringLiteral("ID"),
            QStringLiteral("Com_ResDaysOffForPeriodForOne"), kResDaysOffForPeriodForOne);
    Prepare(cdsResDaysOffForPeriod, QStringLiteral("ID"), QStringLiteral("Com_ResDaysOffForPeriod"),
            kResDaysOffForPeriod);
    // No query text: the relation names the server-side delete, run with Execute in DeleteResource
    // rather than opened.
    Prepare(cdsExecSQL, QStringLiteral("ResourceID"), kDeleteResourceRelation, QString());
    // The only dataset opened during construction; the others are opened by the methods once their
    // parameters are set.
    cdsResOneDayOff_Com.Open();
    // From here on the destructor does the release.
    release.dismiss();
}

TdmScheduleCOM_ConfData::~TdmScheduleCOM_ConfData() {
    if (m_module)
        for (TClientDataSet* dataSet : DataSets())
            m_module->ReleaseDataSet(dataSet);
}

// The list that both a failed constructor and the destructor release; a dataset left out of it is
// never released from the connection module.
QList<TClientDataSet*> TdmScheduleCOM_ConfData::DataSets() {
    return {&cdsResourceByOwnerID,         &cdsResourceByID,        &cdsResources,
            &cdsPeriodsForResource,        &cdsTimeSlotsForPeriod,  &cdsTimeConfigSlotForPeriod,
            &cdsTotTimeByTimeSlots,        &cdsDaySummaryForRes,    &cdsResConfigForOne,
            &cdsScheduleForResource,       &cdsScheduleForID,       &cdsScheduleOnDaysOff,
            &cdsScheduleForTheDays,        &cdsReserveTimeByID,     &cdsResOneDayOff_Com,
            &cdsResDaysOffForPeriodForOne, &cdsResDaysOffForPeriod, &cdsExecSQL};
}

// Binds with the connection name copied from the scheduler settings at construction.
void TdmScheduleCOM_ConfData::Prepare(TClientDataSet& DataSet, const QString& KeyFields,
                                      const QString& RelationName, const QString& CommandText) {
    ScheduleDataSets::prepare(*m_module, DataSet, KeyFields, RelationName, CommandText,
                              ConnectionName);
}

// Next value of the named generator, fetched through the connection module.
int TdmScheduleCOM_ConfData::NewID(const QString& GeneratorName) {
    return ScheduleDataSets::newID(*m_module, GeneratorName);
}

void TdmScheduleCOM_ConfData::OpenPeriodsForResource(int ResourceID) {
    // Closing before the parameters change makes the next Open run the query with the new values.
    cdsPeriodsForResource.Close();
    setParam(cdsPeriodsForResource, "ResourceID", ResourceID);
    cdsPeriodsForResource.Open();
}

void TdmScheduleCOM_ConfData::OpenTimeSlotsForPeriod(int ResourceID, int UseTimeID, int DayOfWeek) {
    cdsTimeSlotsForPeriod.Close();
    setParam(cdsTimeSlotsForPeriod, "ResourceID", ResourceID);
    setParam(cdsTimeSlotsForPeriod, "UseTimeID", UseTimeID);
    setParam(cdsTimeSlotsForPeriod, "DayOfWeek", DayOfWeek);
    cdsTimeSlotsForPeriod.Open();
}

void TdmScheduleCOM_ConfData::OpenTimeConfigSlotForPeriod(int ResourceID, int PeriodID) {
    cdsTimeConfigSlotForPeriod.Close();
    setParam(cdsTimeConfigSlotForPeriod, "ResourceID", ResourceID);
    setParam(cdsTimeConfigSlotForPeriod, "PeriodID", PeriodID);
    cdsTimeConfigSlotForPeriod.Open();
}

void TdmScheduleCOM_ConfData::OpenResDaysOffForPeriodForOne(int ResourceID, TDateTime StartDayOff,
                                                            TDateTime EndDayOff) {
    cdsResDaysOffForPeriodForOne.Close();
    setParam(cdsResDaysOffForPeriodForOne, "ResourceID", ResourceID);
    setParam(cdsResDaysOffForPeriodForOne, "StartDayOff", StartDayOff);
    setParam(cdsResDaysOffForPeriodForOne, "EndDayOff", EndDayOff);
    cdsResDaysOffForPeriodForOne.Open();
}

void TdmScheduleCOM_ConfData::OpenResourceByID(int ResourceID) {
    cdsResourceByID.Close();
    setParam(cdsResourceByID, "ResourceID", ResourceID);
    cdsResourceByID.Open();
}

// Returns the ID only when exactly one resource matches the owner and link; no match, several
// matches or any exception give -1. The dataset stays open on the matched rows, which AddResource
// edits next.
int TdmScheduleCOM_ConfData::GetResourceIDByOwner(const QString& OwnerLinkID,
                                                  const QString& ResourceOwner) {
    try {
        cdsResourceByOwnerID.Close();
        setParam(cdsResourceByOwnerID, "ResourceOwner", ResourceOwner);
        setParam(cdsResourceByOwnerID, "OwnerLinkID", OwnerLinkID);
        cdsResourceByOwnerID.Open();
        if (cdsResourceByOwnerID.RecordCount() != 1)
            return -1;
        return field(cdsResourceByOwnerID, Resources::ResourceID).AsInteger();
    } catch (const std::exception&) {
        return -1;
    }
}

// Row count for the ID, or -1 when the query raises; it leaves cdsResourceByID open on those rows,
// which SetVoid then edits.
int TdmScheduleCOM_ConfData::ResourceCount(int ResourceID) {
    try {
        OpenResourceByID(ResourceID);
        return cdsResourceByID.RecordCount();
    } catch (const std::exception&) {
        return -1;
    }
}

int TdmScheduleCOM_ConfData::AddResource(const QString& OwnerLinkID, const QString& ResourceOwner,
                                         const QString& ResourceName) {
    // A found resource is updated in place instead of being added twice, since the lookup left its
    // row current.
    int resourceID = GetResourceIDByOwner(OwnerLinkID, ResourceOwner);
    TClientDataSet& resource = cdsResourceByOwnerID;
    // If setting a field or Post raises, the guard cancels the pending append or edit on the
    // shared dataset before the exception leaves.
    auto cancel = qScopeGuard([&resource] { cancelEditing(resource); });
    if (resourceID <= 0) {
        resource.Append();
        // New resources take their ID from the resource generator, filled in after Append.
        resourceID = NewID(kResourceGenerator);
        field(resource, Resources::ResourceID).setAsInteger(resourceID);
    } else {
        resource.Edit();
    }
    field(resource, Resources::ResourceName).setAsString(ResourceName);
    field(resource, Resources::ResourceOwner).setAsString(ResourceOwner);
    field(resource, Resources::OwnerLinkID).setAsString(OwnerLinkID);
    resource.Post();
    // After Post there is nothing left to cancel; an ApplyUpdates failure reaches the caller.
    cancel.dismiss();
    resource.ApplyUpdates(0);
    return resourceID;
}

bool TdmScheduleCOM_ConfData::SetVoid(int ResourceID, const QString& Void) {
    // Only a single row with this ID is changed; zero rows or a failed query (-1) return false.
    if (ResourceCount(ResourceID) != 1)
        return false;
    cdsResourceByID.Edit();
    field(cdsResourceByID, Resources::Void).setAsString(Void);
    cdsResourceByID.Post();
    cdsResourceByID.ApplyUpdates(0);
    return true;
}

bool TdmScheduleCOM_ConfData::VoidResource(int ResourceID) {
    return SetVoid(ResourceID, QStringLiteral("T"));
}

bool TdmScheduleCOM_ConfData::UnvoidResource(int ResourceID) {
    return SetVoid(ResourceID, QStringLiteral("F"));
}

bool TdmScheduleCOM_ConfData::DeleteResource(int ResourceID) {
    // Same check as SetVoid; the delete itself is the server-held relation bound to cdsExecSQL.
    if (ResourceCount(ResourceID) != 1)
        return false;
    setParam(cdsExecSQL, "ResourceID", ResourceID);
    cdsExecSQL.Execute();
    return true;
}

bool TdmScheduleCOM_ConfData::DeleteResourceByOwner(const QString& OwnerLinkID,
                                                    const QString& ResourceOwner) {
    // A failed lookup passes -1, which DeleteResource then tests like any other ID.
    return DeleteResource(GetResourceIDByOwner(OwnerLinkID, ResourceOwner));
}

std::unique_ptr<TClientDataSet>
TdmScheduleCOM_ConfData::GetResources(const QString& ResourceOwner) {
    // Any exception, from the query or the copy, returns null rather than raising.
    try {
        cdsResources.Close();
        setParam(cdsResources, "ResourceOwner", ResourceOwner);
        cdsResources.Open();
        auto list = inMemory(QStringLiteral("cdsResourceList"),
                             {{QStringLiteral("ResourceID"), ftInteger},
                              {QStringLiteral("OwnerLinkID"), ftString, 50},
                              {QStringLiteral("ResourceOwner"), ftString, 50},
                              {QStringLiteral("ResourceName"), ftString, 50},
                              {QStringLiteral("ResourceTypeName"), ftString, 50},
                              {QStringLiteral("Void"), ftString, 1}});
        // Copies every column of the list from the same-named field of the query row, so the query
        // must supply each of the six names.
        for (cdsResources.First(); !cdsResources.Eof(); cdsResources.Next()) {
            list->Append();
            for (const auto& column : list->Fields())
                column->setValue(cdsResources.FieldByName(column->FieldName())->Value());
            list->Post();
        }
        list->First();
        return list;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<TClientDataSet> TdmScheduleCOM_ConfData::GetResourceDaysOff(int ResourceID,
                                                                            TDateTime Date) {
    // Unlike GetResources this has no catch, so query errors reach the caller. The day is compared
    // without its time part, and rows with ResourceID -1 are included.
    cdsResOneDayOff_Com.Close();
    setParam(cdsResOneDayOff_Com, "ResourceID", ResourceID);
    setParam(cdsResOneDayOff_Com, "DayOff", Date.datePart());
    cdsResOneDayOff_Com.Open();
    auto list = inMemory(QStringLiteral("cdsResourceDaysOff"),
                         {{QStringLiteral("ID"), ftInteger},
                          {QStringLiteral("ResourceID"), ftInteger},
                          {QStringLiteral("DayOff"), ftDate},
                          {QStringLiteral("TimeMaskTypeID"), ftString, 50},
                          {QStringLiteral("TimeMaskTypeName"), ftString, 50}});
    TClientDataSet& daysOff = cdsResOneDayOff_Com;
    for (daysOff.First(); !daysOff.Eof(); daysOff.Next()) {
        list->Append();
        for (const char* name : {"ID", "ResourceID", "DayOff", "TimeMaskTypeID"})
            field(*list, name).setValue(field(daysOff, name).Value());
        // The off type's name arrives as the joined Description column.
        field(*list, "TimeMaskTypeName").setValue(field(daysOff, "Description").Value());
        list->Post();
    }
    list->First();
    return list;
}

bool TdmScheduleCOM_ConfData::CanAddPeriod(int ResourceID, TDateTime Start, TDateTime End) {
    // Only the days count: times are cut off before any comparison.
    const TDateTime start = Start.datePart();
    const TDateTime end = End.datePart();
    // A period whose start and end fall on the same day passes this test.
    if (start > end)
        return false;
    OpenPeriodsForResource(ResourceID);
    bool startsWithin = false;
    bool endsBefore = false;
    TDateTime latestEndBefore;
    TClientDataSet& periods = cdsPeriodsForResource;
    for (periods.First(); !periods.Eof(); periods.Next()) {
        const TDateTime ps =
            field(periods, ResourceLevel_UseTime::StartDate).AsDateTime().datePart();
        const TDateTime pe = field(periods, ResourceLevel_UseTime::EndDate).AsDateTime().datePart();
        // Taken case by case, these tests accept a new period only when every existing period of
        // the resource ends before its first day; with no periods it is accepted. e.g. existing
        // 1–10 Jan: 11–20 Jan passes, 10–20 Jan fails on the second test, and 1–5 Dec fails on the
        // first because the existing period starts after its end.
        if (ps >= end || (ps <= start && pe >= start && pe <= end) || (ps >= start && pe <= end) ||
            (ps <= start && pe >= end))
            return false;
        // An existing period starting inside the new one and ending after it gets past the tests
        // above and is refused at the end through this flag.
        if (ps > start && ps < end)
            startsWithin = true;
        if (pe < end && (!endsBefore || pe > latestEndBefore)) {
            latestEndBefore = pe;
            endsBefore = true;
        }
    }
    return !startsWithin && !(endsBefore && latestEndBefore > start);
}

int TdmScheduleCOM_ConfData::AddUseTimePeriod(const QString& OwnerLinkID,
                                              const QString& ResourceOwner, TDateTime StartDate,
                                              TDateTime EndDate) {
    TClientDataSet& periods = cdsPeriodsForResource;
    try {
        const int resourceID = GetResourceIDByOwner(OwnerLinkID, ResourceOwner);
        // A period of no resource would be found by nothing.
        if (resourceID <= 0 || !CanAddPeriod(resourceID, StartDate, EndDate))
            return -1;
        // CanAddPeriod left cdsPeriodsForResource open on this resource's periods, so the new row
        // is appended there.
        periods.Append();
        const int id = NewID(kUseTimeGenerator);
        field(periods, ResourceLevel_UseTime::ID).setAsInteger(id);
        field(periods, ResourceLevel_UseTime::ResourceID).setAsInteger(resourceID);
        field(periods, ResourceLevel_UseTime::StartDate).setAsDateTime(StartDate.datePart());
        field(periods, ResourceLevel_UseTime::EndDate).setAsDateTime(EndDate.datePart());
        periods.Post();
        periods.ApplyUpdates(0);
        // Reopened so the dataset reflects the stored rows after the apply.
        OpenPeriodsForResource(resourceID);
        return id;
    } catch (const std::exception&) {
        // Any failure, including in ApplyUpdates, cancels the shared dataset's pending edit and
        // returns -1.
        cancelEditing(periods);
        return -1;
    }
}

int TdmScheduleCOM_ConfData::AddTimeConfig(const QString& OwnerLinkID, const QString& ResourceOwner,
                                           int PeriodID, const QString& DayOfWeekText,
                                           const QString& StartTimeText, const QString& EndTimeText,
                                           int TimePerSlot) {
    // Outside the try, so a rejected slot length reaches the caller instead of returning -1.
    ScheduleTime::RequireSlotLength(TimePerSlot);
    TClientDataSet& configs = cdsTimeConfigSlotForPeriod;
    int result = -1;
    try {
        const int resourceID = GetResourceIDByOwner(OwnerLinkID, ResourceOwner);
        const int day = Convert::StrToInt(DayOfWeekText);
        // The day is converted before the ID checks; anything that conversion raises ends in the
        // catch with -1.
        if (resourceID <= 0 || PeriodID <= 0)
            return result;
        const TDateTime startTime = ScheduleTime::StrToTime(StartTimeText);
        const TDateTime endTime = ScheduleTime::StrToTime(EndTimeText);
        OpenTimeConfigSlotForPeriod(resourceID, PeriodID);
        // One configuration row per weekday of a period: an existing row for the day is edited,
        // otherwise a new one is added with its keys.
        if (configs.Locate(ResourceLevelTimeConfig::DayOfWeek, day)) {
            configs.Edit();
        } else {
            configs.Append();
            // The ID comes from the time-slots generator, shared with the slot rows.
            field(configs, ResourceLevelTimeConfig::ID).setAsInteger(NewID(kTimeSlotsGenerator));
            field(configs, ResourceLevelTimeConfig::ResourceID).setAsInteger(resourceID);
            field(configs, ResourceLevelTimeConfig::UseTimeID).setAsInteger(PeriodID);
            field(configs, ResourceLevelTimeConfig::DayOfWeek).setAsInteger(day);
        }
        const int minutes = ScheduleTime::MinutesBetween(startTime, endTime);
        field(configs, ResourceLevelTimeConfig::TimePerSlot).setAsInteger(TimePerSlot);
        field(configs, ResourceLevelTimeConfig::StartTime).setAsString(StartTimeText);
        field(configs, ResourceLevelTimeConfig::EndTime).setAsString(EndTimeText);
        field(configs, ResourceLevelTimeConfig::TimeAvailable).setAsInteger(minutes);
        // Integer division keeps whole slots: 180 minutes with 40-minute slots gives 4, leaving
        // the last 20 minutes uncounted.
        field(configs, ResourceLevelTimeConfig::NumberOfSlots).setAsInteger(minutes / TimePerSlot);
        configs.Post();
        configs.ApplyUpdates(0);
        // Set only once the configuration is stored, so -1 means nothing was stored, while a slot
        // rebuild that raises below still returns this ID.
        result = field(configs, ResourceLevelTimeConfig::ID).AsInteger();
        RebuildTimeSlots(resourceID, PeriodID, day, startTime, endTime, TimePerSlot);
    } catch (const std::exception&) {
        // The result tells how far it got.
        cancelEditing(configs);
        cancelEditing(cdsTimeSlotsForPeriod);
    }
    return result;
}

void TdmScheduleCOM_ConfData::RebuildTimeSlots(int ResourceID, int PeriodID, int Day,
                                               TDateTime StartTime, TDateTime EndTime,
                                               int TimePerSlot) {
    // One wanted slot: its start as text, the ID to reuse (-1 for none) and the off type to keep.
    struct Slot {
        QString time;
        int id = -1;
        Variant timeMaskTypeID;
    };
    QList<Slot> timeSlots;
    // The wanted slots come from SlotStarts in the order it yields them.
    for (const TDateTime start : ScheduleTime::SlotStarts(StartTime, EndTime, TimePerSlot))
        timeSlots.append({ScheduleTime::SlotText(start), -1, Variant::null()});

    // Slots that keep their start keep their id and kind. The old slots go and the new come in
    // one apply, so a refusal leaves the day as it was.
    TClientDataSet& existing = cdsTimeSlotsForPeriod;
    OpenTimeSlotsForPeriod(ResourceID, PeriodID, Day);
    // Deletes rows from the front until none remain, first copying a row's ID and off type into
    // the wanted slot with the same start text; if two old rows share a start, the later one wins.
    while (!existing.IsEmpty()) {
        existing.First();
        const QString time = field(existing, ResourceLevel_TimeSlots::TimeSlot).AsString();
        for (Slot& slot : timeSlots)
            if (slot.time == time) {
                slot.id = field(existing, ResourceLevel_TimeSlots::ID).AsInteger();
                slot.timeMaskTypeID =
                    field(existing, ResourceLevel_TimeSlots::TimeMaskTypeID).Value();
            }
        existing.Delete();
    }
    // Slot length as a fraction of a day: 30 minutes is 30 / 1440, about 0.0208.
    const TDateTime duration(TimePerSlot / 1440.0);
    for (const Slot& slot : timeSlots) {
        existing.Append();
        field(existing, ResourceLevel_TimeSlots::ID)
            .setAsInteger(slot.id > 0 ? slot.id : NewID(kTimeSlotsGenerator));
        field(existing, ResourceLevel_TimeSlots::ResourceID).setAsInteger(ResourceID);
        field(existing, ResourceLevel_TimeSlots::UseTimeID).setAsInteger(PeriodID);
        field(existing, ResourceLevel_TimeSlots::DayOfWeek).setAsInteger(Day);
        field(existing, ResourceLevel_TimeSlots::TimeSlot).setAsString(slot.time);
        field(existing, ResourceLevel_TimeSlots::Duration).setAsDateTime(duration);
        field(existing, ResourceLevel_TimeSlots::TimeMaskTypeID).setValue(slot.timeMaskTypeID);
        existing.Post();
    }
    existing.ApplyUpdates(0);
}

std::unique_ptr<TClientDataSet> TdmScheduleCOM_ConfData::GetResourcePlan(int ResourceID,
                                                                         const QString& Unused,
                                                                         TDateTime FromDate,
                                                                         TDateTime ToDate) {
    Q_UNUSED(Unused)
    const TDateTime from = FromDate.datePart();
    const TDateTime to = ToDate.datePart();
    // Rows are added only for days inside a period whose weekday has a configuration; A_StartTime,
    // A_EndTime, OverTime, Absence, JobType, JobType_ID and DESCRIPTION are never set here.
    auto plan = inMemory(QStringLiteral("cdsResourcePlan"),
                         {{QStringLiteral("ID"), ftInteger},
                          {QStringLiteral("ResourceID"), ftInteger},
                          {QStringLiteral("DayOfWeek_Name"), ftString, 10},
                          {QStringLiteral("DayOfWeek_Code"), ftInteger},
                          {QStringLiteral("TimeMaskType"), ftString, 50},
                          {QStringLiteral("TimeMaskType_Code"), ftString, 50},
                          {QStringLiteral("PlanDate"), ftDate},
                          {QStringLiteral("StartTime"), ftTime},
                          {QStringLiteral("EndTime"), ftTime},
                          {QStringLiteral("TotalTime"), ftTime},
                          {QStringLiteral("A_StartTime"), ftTime},
                          {QStringLiteral("A_EndTime"), ftTime},
                          {QStringLiteral("OverTime"), ftDateTime},
                          {QStringLiteral("Absence"), ftTime},
                          {QStringLiteral("JobType"), ftString, 15},
                          {QStringLiteral("Actual_ID"), ftInteger},
                          {QStringLiteral("JobType_ID"), ftInteger},
                          {QStringLiteral("DESCRIPTION"), ftString, 255}});
    for (const char* time :
         {"StartTime", "EndTime", "TotalTime", "A_StartTime", "A_EndTime", "OverTime", "Absence"})
        field(*plan, time).setDisplayFormat(QStringLiteral("hh:nn"));

    OpenPeriodsForResource(ResourceID);
    QList<Period> periods;
    TClientDataSet& periodRows = cdsPeriodsForResource;
    // The query orders periods by start date, which the range tests and the walk below rely on.
    for (periodRows.First(); !periodRows.Eof(); periodRows.Next())
        periods.append({field(periodRows, ResourceLevel_UseTime::ID).AsInteger(),
                        field(periodRows, ResourceLevel_UseTime::StartDate).AsDateTime().datePart(),
                        field(periodRows, ResourceLevel_UseTime::EndDate).AsDateTime().datePart()});
    // No period, or a range wholly after the last period's end or before the first one's start,
    // returns the plan with no rows.
    if (periods.isEmpty() || from > periods.last().end || to < periods.first().start)
        return plan;

    TDateTime day = from;
    qsizetype current = -1;
    // Finds the first period not yet over on day, moving day up to a period's start when it falls
    // in a gap. e.g. from 25 Jan with periods 10–20 Jan and 1–28 Feb: the first period is over, so
    // day becomes 1 Feb and current is 1.
    for (qsizetype i = 0; i < periods.size() && current < 0; ++i) {
        if (day < periods[i].start)
            day = periods[i].start;
        if (day <= periods[i].end)
            current = i;
    }
    if (current < 0)
        return plan;

    OpenResDaysOffForPeriodForOne(ResourceID, from, to);
    // Keyed by day number; the first row of each day wins, which with the query's ordering is a
    // row of ResourceID -1 when the day has one and the resource's ID is positive.
    QHash<qint64, DayOff> daysOff;
    TClientDataSet& dayOffRows = cdsResDaysOffForPeriodForOne;
    for (dayOffRows.First(); !dayOffRows.Eof(); dayOffRows.Next()) {
        const qint64 date =
            field(dayOffRows, ResourceLevel_DaysOff::DayOff).AsDateTime().dayNumber();
        if (!daysOff.contains(date))
            daysOff.insert(date,
                           {field(dayOffRows, "Description").AsString(),
                            field(dayOffRows, ResourceLevel_DaysOff::TimeMaskTypeID).AsString()});
    }

    // Reopens cdsTimeConfigSlotForPeriod for the given period and reads its weekday rows.
    const auto configsOf = [this, ResourceID](const Period& period) {
        OpenTimeConfigSlotForPeriod(ResourceID, period.id);
        QList<DayConfig> configs;
        TClientDataSet& rows = cdsTimeConfigSlotForPeriod;
        for (rows.First(); !rows.Eof(); rows.Next())
            configs.append({field(rows, "DayOfWeek").AsInteger(),
                            ScheduleTime::StrToTime(field(rows, "StartTime").AsString()),
                            ScheduleTime::StrToTime(field(rows, "EndTime").AsString())});
        return configs;
    };
    QList<DayConfig> configs = configsOf(periods[current]);
    int id = 0;
    // Walks calendar days from the first covered day to the end of the range; if the search above
    // moved day past it, no row is added.
    while (day <= to) {
        // Past the current period's end, jumps to the next period's start, skipping the gap, and
        // loads that period's configurations.
        if (day > periods[current].end) {
            if (++current >= periods.size())
                break;
            day = periods[current].start;
            if (day > to)
                break;
            configs = configsOf(periods[current]);
        }
        const DayOff dayOff = daysOff.value(day.dayNumber());
        for (const DayConfig& config : configs) {
            // Only configurations of this day's weekday make rows; AddTimeConfig keeps one per
            // weekday, giving at most one row a day for data it wrote.
            if (config.dayOfWeek != day.dayOfWeek())
                continue;
            plan->Append();
            // IDs count this plan's rows from 1.
            field(*plan, "ID").setAsInteger(++id);
            field(*plan, "ResourceID").setAsInteger(ResourceID);
            field(*plan, "DayOfWeek_Name")
                .setAsString(DelphiFormat::FormatDateTime(QStringLiteral("dddd"), day));
            field(*plan, "DayOfWeek_Code").setAsInteger(config.dayOfWeek);
            field(*plan, "PlanDate").setAsDateTime(day);
            field(*plan, "StartTime").setAsDateTime(config.start);
            field(*plan, "EndTime").setAsDateTime(config.end);
            // e.g. 08:00 to 12:30 gives 4:30, shown as 04:30 through hh:nn.
            field(*plan, "TotalTime").setAsDateTime(TDateTime(config.end - config.start));
            field(*plan, "Actual_ID").setAsInteger(-1);
            field(*plan, "TimeMaskType").setAsString(dayOff.kind);
            field(*plan, "TimeMaskType_Code").setAsString(dayOff.kindCode);
            plan->Post();
        }
        day = day + 1;
    }
    // Leaves the result on its first row for the caller.
    plan->First();
    return plan;
}
