/*
 * Backs the resource configuration screens: server datasets on the scheduler's channel for a
 * resource, its use-time periods, each weekday's working hours, the time slots, days off and their
 * kinds, plus work records built in memory. LoadPeriods turns the resource's periods into
 * TResTimeConfig_WorkRec entries, each holding a seven-row day table; the screens edit those, and
 * SaveResource writes the resource, periods and working hours back. RegenerateSlots rebuilds a
 * period's slot rows from its working hours, and seven week-view datasets show those slots and
 * write changed kinds back through SaveWeekViewChanges. m_resourceID, m_useTimeID and
 * m_daysOffResourceID record which resource and period the datasets are open on, and most methods
 * reopen only when those differ.
 */
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"

#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "datamodule/scheduler/ScheduleDataSets.h"
#include "datamodule/scheduler/ScheduleTime.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "schema/ResourceLevelTimeConfig.h"
#include "schema/ResourceLevel_DaysOff.h"
#include "schema/ResourceLevel_TimeSlots.h"
#include "schema/ResourceLevel_UseTime.h"
#include "schema/Resources.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <optional>

// Registered at the end of a successful construction and cleared by that instance's destructor.
TdmSchedule_Resource_Configuration_Data* dmSchedule_Resource_Configuration_Data = nullptr;

namespace {

const QString kResources = QStringLiteral(
    "select * from Resources where ResourceOwner = :ResourceOwner order by ResourceName");
const QString kResource = QStringLiteral("select * from Resources where ResourceID = :ResourceID");
const QString kResourceType = QStringLiteral("select * from ResourceType order by Code");
const QString kTimeConfig = QStringLiteral(
    "select * from ResourceLevelTimeConfig where ResourceID = :ResourceID and UseTimeID = "
    ":UseTimeID order by DayOfWeek");
// Two lists from one table: the TimeType kinds resolve slot kinds in the week view, the DaysOff
// kinds give days off their description and colours.
const QString kTimeMaskType_InTime = QStringLiteral(
    "select * from ResourceLevelTimeMaskTypes where MaskType = 'TimeType' order by Description");
const QString kTimeMaskType_DaysOff = QStringLiteral(
    "select * from ResourceLevelTimeMaskTypes where MaskType = 'DaysOff' order by Description");
const QString kTimeSlots = QStringLiteral(
    "select * from ResourceLevel_TimeSlots where ResourceID = :ResourceID and UseTimeID = "
    ":UseTimeID order by DayOfWeek, TimeSlot");
const QString kUseTime = QStringLiteral(
    "select * from ResourceLevel_UseTime where ResourceID = :ResourceID order by StartDate");
const QString kResDaysOff = QStringLiteral(
    "select * from ResourceLevel_DaysOff where ResourceID = :ResourceID order by DayOff");
// Joined with the kinds so that each day off carries its kind's Description, which
// GetDaysOffForPeriod copies; both date bounds are inclusive.
const QString kDaysOffForOne = QStringLiteral(
    "select D.*, T.* from ResourceLevel_DaysOff D left outer join ResourceLevelTimeMaskTypes T on "
    "(D.TimeMaskTypeID = T.Code) where D.ResourceID = :ResourceID and D.DayOff >= :StartDay and "
    "D.DayOff <= :EndDay order by D.DayOff");
const QString kTreatPlanTypes =
    QStringLiteral("select * from ResourceLevel_PlanType order by Description");
const QString kTreatProfileByType = QStringLiteral(
    "select * from ResourceLevel_Profile where PlanTypeID = :PlanTypeID order by ID");

// Generator names handed to NewID; working-hours rows and slot rows both draw from the TIMESLOTS
// generator.
const QString kResourceGenerator = QStringLiteral("SCH_IB_NEXT_RESOURCE_ID");
const QString kUseTimeGenerator = QStringLiteral("SCH_IB_NEXT_USETIME_ID");
const QString kTimeSlotsGenerator = QStringLiteral("SCH_IB_NEXT_TIMESLOTS_ID");
const QString kDaysOffGenerator = QStringLiteral("ResourceLevel_DaysOff_G_NEW_REC");

// Indexed by DayOfWeek - 1, so 1 is Sunday; the names appear in the week-view dataset names and in
// the save prompt.
const char* const kWeekDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

using ScheduleDataSets::cancelEditing;
using ScheduleDataSets::field;
using ScheduleDataSets::setParam;

// Posts an edit or insert in progress, then sends the change log only when there is one; a closed
// dataset has nothing to send and is skipped. The error count ApplyUpdates returns is not looked
// at here.
void applyPending(TClientDataSet& dataSet) {
    if (!dataSet.Active())
        return;
    dataSet.CheckBrowseMode();
    if (dataSet.ChangeCount() > 0)
        dataSet.ApplyUpdates(0);
}

// Screens bound to the dataset see one change, not every step of it.
class ControlsDisabled {
public:
    // Each dataset is disabled here and enabled again by the destructor, so every way out of the
    // scope, an exception included, gives the screens back their updates.
    explicit ControlsDisabled(std::initializer_list<TClientDataSet*> dataSets)
        : m_dataSets(dataSets) {
        for (TClientDataSet* d : m_dataSets)
            d->DisableControls();
    }
    ~ControlsDisabled() {
        for (TClientDataSet* d : m_dataSets)
            d->EnableControls();
    }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    QList<TClientDataSet*> m_dataSets;
};

// Only the time of day counts, so a stored date part cannot change a minute count.
TDateTime timeOf(const TField& f) {
    return f.AsDateTime().timePart();
}

// 08:00 to 12:30 gives 270; an end before the start gives a negative count.
int dayMinutes(const TClientDataSet& day) {
    return ScheduleTime::MinutesBetween(timeOf(field(day, "StartTime")),
                                        timeOf(field(day, "EndTime")));
}

// A period's seven weekdays in memory, with the columns of a working-hours row plus InUse, which
// marks a configured day, and NumberOfChanges. The caller owns the table.
std::unique_ptr<TClientDataSet> newDayTable() {
    auto table = std::make_unique<TClientDataSet>(nullptr, QStringLiteral("cdsDayTable"));
    table->AddField(QStringLiteral("ID"), ftInteger);
    table->AddField(QStringLiteral("ResourceID"), ftInteger);
    table->AddField(QStringLiteral("DayOfWeek"), ftInteger);
    table->AddField(QStringLiteral("StartTime"), ftTime);
    table->AddField(QStringLiteral("EndTime"), ftTime);
    table->AddField(QStringLiteral("TimePerSlot"), ftInteger);
    table->AddField(QStringLiteral("TimeAvailable"), ftInteger);
    table->AddField(QStringLiteral("NumberOfSlots"), ftInteger);
    table->AddField(QStringLiteral("InUse"), ftBoolean);
    table->AddField(QStringLiteral("NumberOfChanges"), ftInteger);
    table->CreateDataSet();
    return table;
}

// One in-memory dataset per weekday for the week view; dayOfWeek must be 1 to 7 as it indexes
// kWeekDayNames. The lookup fields read kinds by Code, so kinds must outlive the day.
std::unique_ptr<TClientDataSet> newWeekDay(int dayOfWeek, TClientDataSet& kinds) {
    auto day = std::make_unique<TClientDataSet>(
        nullptr, QStringLiteral("cdsWeekDay_") + QLatin1String(kWeekDayNames[dayOfWeek - 1]));
    day->AddField(QStringLiteral("ID"), ftInteger);
    day->AddField(QStringLiteral("TimeSlot"), ftString, 5);
    day->AddField(QStringLiteral("TimeSlot_Time"), ftTime);
    day->AddField(QStringLiteral("InUse"), ftBoolean);
    day->AddField(QStringLiteral("TimeMaskID"), ftInteger);
    day->AddField(QStringLiteral("TimeMaskTypeID"), ftString, 50);
    // Adds a lookup from TimeMaskTypeID to a column of kinds; text results get width 50, integer
    // results none.
    const auto lookup = [&](const char* name, TFieldType type, const char* result) {
        TField* f = day->AddField(QLatin1String(name), type, type == ftString ? 50 : 0, fkLookup);
        f->KeyFields = QStringLiteral("TimeMaskTypeID");
        f->LookupDataSet = &kinds;
        f->LookupKeyFields = QStringLiteral("Code");
        f->LookupResultField = QLatin1String(result);
    };
    lookup("lkTimeMaskType", ftString, "Description");
    lookup("lkTimeMaskType_Color", ftInteger, "DisplayColor");
    lookup("lkTimeMaskType_FontColor", ftInteger, "DisplayFontColor");
    day->AddField(QStringLiteral("NumberOfChanges"), ftInteger);
    day->CreateDataSet();
    return day;
}

} // namespace

// Both dates as day/month/four-digit year around the separator, for the period lists and captions.
QString PeriodCaption(TDateTime start, TDateTime end, const QString& separator) {
    const QString format = QStringLiteral("dd/mm/yyyy");
    return DelphiFormat::FormatDateTime(format, start) + separator +
           DelphiFormat::FormatDateTime(format, end);
}

// False when either end falls inside another period, its ends included, or when the new range
// encloses one. With another period on days 10 to 20: 5 to 25 has neither end inside, but the
// nearest later start, 10, is before the end 25, so false; 21 to 30 has no later start and the
// nearest earlier end, 20, is before 21, so true; 20 to 25 fails at once because day 20 is inside.
bool PeriodDatesAreFree(const QList<TPeriodDates>& others, TDateTime start, TDateTime end) {
    std::optional<TDateTime> earliestStartAfter;
    std::optional<TDateTime> latestEndBefore;
    for (const TPeriodDates& o : others) {
        if ((start >= o.Start && start <= o.End) || (end >= o.Start && end <= o.End))
            return false;
        if (o.Start > start && (!earliestStartAfter || o.Start < *earliestStartAfter))
            earliestStartAfter = o.Start;
        if (o.End < end && (!latestEndBefore || o.End > *latestEndBefore))
            latestEndBefore = o.End;
    }
    return !(earliestStartAfter && end > *earliestStartAfter) &&
           !(latestEndBefore && start < *latestEndBefore);
}

TdmSchedule_Resource_Configuration_Data::TdmSchedule_Resource_Configuration_Data(
    QObject* Owner, TdmZRMB& ConnectionModule, TdmScheduleCOM_ConfData* Shared)
    : QObject(Owner), Resources(this, QStringLiteral("Resources")),
      Resource(this, QStringLiteral("Resource")),
      cdsResourceType(this, QStringLiteral("cdsResourceType")),
      ResTimeConfig(this, QStringLiteral("ResTimeConfig")),
      cdsTimeMaskType_InTime(this, QStringLiteral("cdsTimeMaskType_InTime")),
      cdsTimeMaskType_DaysOff(this, QStringLiteral("cdsTimeMaskType_DaysOff")),
      cdsRes_TimeSlots(this, QStringLiteral("cdsRes_TimeSlots")),
      ResUseTime(this, QStringLiteral("ResUseTime")),
      cdsResDaysOff(this, QStringLiteral("cdsResDaysOff")),
      cdsDaysOffForOne(this, QStringLiteral("cdsDaysOffForOne")),
      cdsTreatPlanTypes(this, QStringLiteral("cdsTreatPlanTypes")),
      cdsTreatProfileByType(this, QStringLiteral("cdsTreatProfileByType")),
      cdsExternalResourceList(this, QStringLiteral("cdsExternalResourceList")),
      cdsIfAny_Temp(this, QStringLiteral("cdsIfAny_Temp")), m_module(&ConnectionModule),
      m_shared(Shared) {
    setObjectName(QStringLiteral("dmSchedule_Resource_Configuration_Data"));
    // Checked first, as the channel, context and defaults all come from Scheduler; nothing is
    // built without it.
    if (!Scheduler)
        throw Exception(QStringLiteral(
            "TdmSchedule_Resource_Configuration_Data: the scheduler settings do not exist"));
    ConnectionName = Scheduler->ConnectionName;
    Context = Scheduler->Context;
    // Without a shared module this one makes and owns its own, whose construction also loads the
    // settings and may throw.
    if (!m_shared) {
        m_ownShared = std::make_unique<TdmScheduleCOM_ConfData>(nullptr, ConnectionModule);
        m_shared = m_ownShared.get();
    }
    // Read before any day table is built, so BuildDayTable's defaults are current for this module.
    Scheduler->LoadSystemSettings(ConnectionModule);

    // Until dismissed at the end, a throw from any Prepare or Open below releases every server
    // dataset from the module again.
    auto release = qScopeGuard([this] {
        for (TClientDataSet* dataSet : ServerDataSets())
            m_module->ReleaseDataSet(dataSet);
    });
    const QString channel = ConnectionName;
    Prepare(Resources, QStringLiteral("ResourceID"), QStringLiteral("Config_Resources"), kResources,
            channel);
    Prepare(Resource, QStringLiteral("ResourceID"), QStringLiteral("Config_Resource"), kResource,
            channel);
    Prepare(cdsResourceType, QStringLiteral("Code"), QStringLiteral("Config_ResourceType"),
            kResourceType, channel);
    Prepare(ResTimeConfig, QStringLiteral("ID"), QStringLiteral("Config_Resource_TimeConfig"),
            kTimeConfig, channel);
    Prepare(cdsTimeMaskType_InTime, QStringLiteral("Code"),
            QStringLiteral("Config_TimeMaskType_InTime"), kTimeMaskType_InTime, channel);
    Prepare(cdsTimeMaskType_DaysOff, QStringLiteral("Code"),
            QStringLiteral("Config_TimeMaskType_DaysOff"), kTimeMaskType_DaysOff, channel);
    Prepare(cdsRes_TimeSlots, QStringLiteral("ID"), QStringLiteral("Config_Resource_TimeSlots"),
            kTimeSlots, channel);
    Prepare(ResUseTime, QStringLiteral("ID"), QStringLiteral("Config_ResourceLevel_UseTime"),
            kUseTime, channel);
    Prepare(cdsResDaysOff, QStringLiteral("ID"), QStringLiteral("Config_ResDaysOff"), kResDaysOff,
            channel);
    Prepare(cdsDaysOffForOne, QStringLiteral("ID"), QStringLiteral("Config_DaysOffForOne"),
            kDaysOffForOne, channel);
    Prepare(cdsTreatPlanTypes, QStringLiteral("ID"), QStringLiteral("Config_TreatPlanTypes"),
            kTreatPlanTypes, channel);
    Prepare(cdsTreatProfileByType, QStringLiteral("ID"),
            QStringLiteral("Config_TreatProfileByType"), kTreatProfileByType, channel);
    // The kind lists stay open because the week-view lookups and the days-off colours read them.
    cdsTimeMaskType_InTime.Open();
    cdsTimeMaskType_DaysOff.Open();
    PrepareCalculatedFields();

    // New resource rows start not void, with -1 for an id still to be drawn, and the context as
    // owner unless an owner is already set.
    const auto newResource = [this](TClientDataSet& d) {
        field(d, Resources::Void).setAsString(QStringLiteral("F"));
        field(d, Resources::ResourceID).setAsInteger(-1);
        if (field(d, Resources::ResourceOwner).AsString().isEmpty())
            field(d, Resources::ResourceOwner).setAsString(Context);
    };
    Resources.OnNewRecord = newResource;
    Resource.OnNewRecord = newResource;
    // With AutoApply set each post is sent at once; otherwise changes wait for applyPending or
    // another apply.
    Resources.AfterPost = [this](TClientDataSet& d) {
        if (AutoApply)
            d.ApplyUpdates(0);
    };
    // Posting the resource also sends any working-hours changes waiting in ResTimeConfig.
    Resource.AfterPost = [this](TClientDataSet& d) {
        if (!AutoApply)
            return;
        d.ApplyUpdates(0);
        applyPending(ResTimeConfig);
    };
    cdsTreatPlanTypes.OnNewRecord = [](TClientDataSet& d) {
        field(d, "ID").setAsInteger(-1);
        field(d, Resources::Void).setAsString(QStringLiteral("F"));
        field(d, "Profile").setAsString(QStringLiteral("F"));
    };

    // A fixed two-row choice list kept only in memory, and so left out of ServerDataSets.
    cdsIfAny_Temp.AddField(QStringLiteral("ID"), ftString, 3);
    cdsIfAny_Temp.AddField(QStringLiteral("Description"), ftString, 50);
    cdsIfAny_Temp.CreateDataSet();
    for (const auto& [id, description] :
         {std::pair{"ANY", "Any Resource From The List"}, {"ALL", "All Resources From The List"}}) {
        cdsIfAny_Temp.Append();
        field(cdsIfAny_Temp, "ID").setAsString(QLatin1String(id));
        field(cdsIfAny_Temp, "Description").setAsString(QLatin1String(description));
        cdsIfAny_Temp.Post();
    }
    // FWeekView[0] holds Sunday; every day resolves its kinds through the TimeType list.
    for (int day = 1; day <= 7; ++day)
        FWeekView[day - 1] = newWeekDay(day, cdsTimeMaskType_InTime);
    // From here on the datasets stay with the module and the global points at this instance.
    release.dismiss();
    dmSchedule_Resource_Configuration_Data = this;
}

TdmSchedule_Resource_Configuration_Data::~TdmSchedule_Resource_Configuration_Data() {
    if (dmSchedule_Resource_Configuration_Data == this)
        dmSchedule_Resource_Configuration_Data = nullptr;
    // Releases only while the module still exists, as the guarded pointer tells.
    if (m_module)
        for (TClientDataSet* dataSet : ServerDataSets())
            m_module->ReleaseDataSet(dataSet);
}

// Every dataset that takes a provider from the module, for releasing it again; the in-memory lists
// are not among them.
QList<TClientDataSet*> TdmSchedule_Resource_Configuration_Data::ServerDataSets() {
    return {&Resources,
            &Resource,
            &cdsResourceType,
            &ResTimeConfig,
            &cdsTimeMaskType_InTime,
            &cdsTimeMaskType_DaysOff,
            &cdsRes_TimeSlots,
            &ResUseTime,
            &cdsResDaysOff,
            &cdsDaysOffForOne,
            &cdsTreatPlanTypes,
            &cdsTreatProfileByType,
            &cdsExternalResourceList};
}

void TdmSchedule_Resource_Configuration_Data::Prepare(TClientDataSet& DataSet,
                                                      const QString& KeyFields,
                                                      const QString& RelationName,
                                                      const QString& CommandText,
                                                      const QString& Channel) {
    ScheduleDataSets::prepare(*m_module, DataSet, KeyFields, RelationName, CommandText, Channel);
}

void TdmSchedule_Resource_Configuration_Data::PrepareCalculatedFields() {
    // Opened with no records fetched and a resource of -1 so their fields exist when the
    // calculated and lookup fields are added; the packet size goes back to all rows at the end.
    for (TClientDataSet* dataSet : {&ResUseTime, &cdsResDaysOff}) {
        dataSet->setPacketRecords(0);
        setParam(*dataSet, "ResourceID", -1);
        dataSet->Open();
    }
    m_module->AddCalculatedField(QStringLiteral("calcUseTime"), ftString, false, &ResUseTime, 50);
    // Each row's caption is its two dates joined by " - ", recomputed whenever the row's fields
    // are calculated.
    ResUseTime.OnCalcFields = [](TClientDataSet& d) {
        field(d, "calcUseTime")
            .setAsString(PeriodCaption(field(d, "StartDate").AsDateTime(),
                                       field(d, "EndDate").AsDateTime(), QStringLiteral(" - ")));
    };
    m_module->AddCalculatedField(QStringLiteral("calcTimeMaskType_Color"), ftInteger, false,
                                 &cdsResDaysOff, 0);
    m_module->AddCalculatedField(QStringLiteral("calcTimeMaskType_FontColor"), ftInteger, false,
                                 &cdsResDaysOff, 0);
    TdmZRMB::CreateLookupField(QStringLiteral("lkTimeMaskType"), QStringLiteral("TimeMaskTypeID"),
                               ftString, &cdsTimeMaskType_DaysOff, &cdsResDaysOff,
                               QStringLiteral("Description"), QStringLiteral("Code"));
    // Each day off takes its kind's display and font colour from the DaysOff list, matched by
    // Code.
    cdsResDaysOff.OnCalcFields = [this](TClientDataSet& d) {
        const Variant kind = field(d, "TimeMaskTypeID").Value();
        for (const auto& [calculated, column] :
             {std::pair{"calcTimeMaskType_Color", "DisplayColor"},
              {"calcTimeMaskType_FontColor", "DisplayFontColor"}})
            field(d, calculated)
                .setValue(cdsTimeMaskType_DaysOff.Lookup(QStringLiteral("Code"), kind,
                                                         QLatin1String(column)));
    };
    ResUseTime.setPacketRecords(-1);
    cdsResDaysOff.setPacketRecords(-1);
}

// Closed first so the new parameter values take effect; an empty list just reopens, which
// BuildWeekView uses to refresh the kinds.
void TdmSchedule_Resource_Configuration_Data::OpenWith(
    TClientDataSet& DataSet, std::initializer_list<std::pair<const char*, Variant>> params) {
    DataSet.Close();
    for (const auto& [name, value] : params)
        setParam(DataSet, name, value);
    DataSet.Open();
}

int TdmSchedule_Resource_Configuration_Data::NewID(const QString& GeneratorName, int Count) {
    return ScheduleDataSets::newID(*m_module, GeneratorName, Count);
}

void TdmSchedule_Resource_Configuration_Data::OpenResource(int ResourceID) {
    ControlsDisabled disabled{&Resource, &ResUseTime, &cdsResDaysOff};
    // Pending edits of the resource now open are sent only when a real resource follows; with an
    // id of 0 or less the datasets just close and stay closed.
    if (ResourceID > 0)
        for (TClientDataSet* d : {&Resource, &ResUseTime, &cdsResDaysOff})
            applyPending(*d);
    for (TClientDataSet* d : {&Resource, &ResUseTime, &cdsResDaysOff})
        d->Close();
    m_resourceID = ResourceID;
    // Zero makes ReopenResDaysOffFor open again, until the days off are opened for the new
    // resource below.
    m_daysOffResourceID = 0;
    if (ResourceID <= 0)
        return;
    OpenWith(Resource, {{"ResourceID", ResourceID}});
    OpenWith(ResUseTime, {{"ResourceID", ResourceID}});
    OpenWith(cdsResDaysOff, {{"ResourceID", ResourceID}});
    m_daysOffResourceID = ResourceID;
}

void TdmSchedule_Resource_Configuration_Data::OpenUseTime(int UseTimeID) {
    // The week view still shows the period being left, so its changes are saved, perhaps after
    // asking, before it is emptied.
    SaveWeekViewChanges();
    // The week view shows the period being left.
    for (auto& day : FWeekView)
        day->EmptyDataSet();
    ControlsDisabled disabled{&ResTimeConfig, &cdsRes_TimeSlots};
    // Waiting changes of the old period are sent before the datasets reopen on the new one.
    applyPending(ResTimeConfig);
    applyPending(cdsRes_TimeSlots);
    OpenTimeConfig(m_resourceID, UseTimeID);
    OpenWith(cdsRes_TimeSlots, {{"ResourceID", m_resourceID}, {"UseTimeID", UseTimeID}});
}

void TdmSchedule_Resource_Configuration_Data::OpenTimeConfig(int ResourceID, int UseTimeID) {
    // m_useTimeID is what RegeneratePeriod writes into new slot rows and what RegenerateSlots
    // compares against.
    m_useTimeID = UseTimeID;
    OpenWith(ResTimeConfig, {{"ResourceID", ResourceID}, {"UseTimeID", UseTimeID}});
}

// Seven rows, Sunday to Saturday, first filled with the Scheduler defaults. A new resource (-1)
// gets every day in use; for any other id all days start unused and CopyTimeConfig marks and fills
// the configured ones, so ResTimeConfig must already be open on the wanted period.
std::unique_ptr<TClientDataSet>
TdmSchedule_Resource_Configuration_Data::BuildDayTable(int ResourceID) {
    auto table = newDayTable();
    for (int day = 1; day <= 7; ++day) {
        table->Append();
        field(*table, "ID").setAsInteger(-1);
        field(*table, "ResourceID").setAsInteger(ResourceID);
        field(*table, "DayOfWeek").setAsInteger(day);
        field(*table, "InUse").setAsBoolean(ResourceID == -1);
        field(*table, "StartTime").setAsDateTime(Scheduler->DefaultStartTime);
        field(*table, "EndTime").setAsDateTime(Scheduler->DefaultEndTime);
        field(*table, "TimePerSlot").setAsInteger(Scheduler->DefaultTimePerSlot);
        // With defaults 08:00 to 17:00 and 25 minutes, NumberOfSlots is 540 / 25 = 21 and
        // TimeAvailable below becomes 21 * 25 = 525, not 540.
        field(*table, "NumberOfSlots").setAsInteger(Scheduler->NumberOfSlots);
        // The slots' length, so that a day offered as it is passes the wizard's checks.
        field(*table, "TimeAvailable")
            .setAsInteger(Scheduler->NumberOfSlots * Scheduler->DefaultTimePerSlot);
        field(*table, "NumberOfChanges").setAsInteger(0);
        table->Post();
    }
    if (ResourceID != -1)
        CopyTimeConfig(*table);
    table->First();
    return table;
}

// Only weekdays with a working-hours row change, and a DayOfWeek the table lacks is skipped. Start
// and end are stored as "hh:nn" texts and converted, so a bad text throws EConvertError.
void TdmSchedule_Resource_Configuration_Data::CopyTimeConfig(TClientDataSet& table) {
    for (ResTimeConfig.First(); !ResTimeConfig.Eof(); ResTimeConfig.Next()) {
        if (!table.Locate(QStringLiteral("DayOfWeek"),
                          field(ResTimeConfig, ResourceLevelTimeConfig::DayOfWeek).Value()))
            continue;
        table.Edit();
        field(table, "InUse").setAsBoolean(true);
        for (const char* name :
             {"ID", "ResourceID", "TimePerSlot", "TimeAvailable", "NumberOfSlots"})
            field(table, name).setValue(field(ResTimeConfig, name).Value());
        for (const char* name : {"StartTime", "EndTime"})
            field(table, name)
                .setAsDateTime(ScheduleTime::StrToTime(field(ResTimeConfig, name).AsString()));
        table.Post();
    }
}

// Rebuilt from scratch each time: an id of 0 or less yields one new period, a resource without
// periods an empty list. Periods are read first and their day tables built after, each with
// ResTimeConfig opened on that period, which leaves ResTimeConfig and m_useTimeID on the last one.
void TdmSchedule_Resource_Configuration_Data::LoadPeriods(int ResourceID) {
    FResTimeConfig_WorkRec.clear();
    if (ResourceID <= 0) {
        AddNewPeriod();
        return;
    }
    // The datasets are reopened only when they are not already on this resource.
    if (ResourceID != m_resourceID || !ResUseTime.Active())
        OpenResource(ResourceID);
    QList<TResTimeConfig_WorkRec> periods;
    for (ResUseTime.First(); !ResUseTime.Eof(); ResUseTime.Next()) {
        TResTimeConfig_WorkRec period;
        period.UseTimeID = field(ResUseTime, ResourceLevel_UseTime::ID).AsInteger();
        period.StartDate =
            field(ResUseTime, ResourceLevel_UseTime::StartDate).AsDateTime().datePart();
        period.EndDate = field(ResUseTime, ResourceLevel_UseTime::EndDate).AsDateTime().datePart();
        period.Caption = PeriodCaption(period.StartDate, period.EndDate, QStringLiteral("  -  "));
        FResTimeConfig_WorkRec.push_back(std::move(period));
    }
    for (TResTimeConfig_WorkRec& period : FResTimeConfig_WorkRec) {
        OpenTimeConfig(ResourceID, period.UseTimeID);
        period.DayTable = BuildDayTable(ResourceID);
    }
}

// Dated today by Clock with every day in use, but its Caption stays empty, and SaveResource drops
// any period without a Caption, so the caller must give it one.
void TdmSchedule_Resource_Configuration_Data::AddNewPeriod() {
    TResTimeConfig_WorkRec period;
    period.DayTable = BuildDayTable(-1);
    period.StartDate = period.EndDate = Clock::instance().now().datePart();
    FResTimeConfig_WorkRec.push_back(std::move(period));
}

// The period at Index is left out so that it does not clash with itself; an Index outside the list
// checks against all. Dates compare as whole days.
bool TdmSchedule_Resource_Configuration_Data::PeriodIsFree(int Index, TDateTime Start,
                                                           TDateTime End) const {
    QList<TPeriodDates> others;
    for (size_t i = 0; i < FResTimeConfig_WorkRec.size(); ++i)
        if (int(i) != Index)
            others.append({FResTimeConfig_WorkRec[i].StartDate, FResTimeConfig_WorkRec[i].EndDate});
    return PeriodDatesAreFree(others, Start.datePart(), End.datePart());
}

// A known period is edited in place; anything else becomes a new row with a new id, and a resource
// id of -1 is drawn here and handed back through ResourceID. Each period is applied at once, and
// its id is written back so its working hours can refer to it.
void TdmSchedule_Resource_Configuration_Data::StorePeriod(TResTimeConfig_WorkRec& Period,
                                                          int& ResourceID) {
    if (Period.UseTimeID > 0 && ResUseTime.Locate(ResourceLevel_UseTime::ID, Period.UseTimeID)) {
        ResUseTime.Edit();
    } else {
        ResUseTime.Append();
        field(ResUseTime, ResourceLevel_UseTime::ID).setAsInteger(NewID(kUseTimeGenerator));
        if (ResourceID == -1)
            ResourceID = NewID(kResourceGenerator);
        field(ResUseTime, ResourceLevel_UseTime::ResourceID).setAsInteger(ResourceID);
    }
    field(ResUseTime, ResourceLevel_UseTime::StartDate).setAsDateTime(Period.StartDate.datePart());
    field(ResUseTime, ResourceLevel_UseTime::EndDate).setAsDateTime(Period.EndDate.datePart());
    ResUseTime.Post();
    Period.UseTimeID = field(ResUseTime, ResourceLevel_UseTime::ID).AsInteger();
    ResUseTime.ApplyUpdates(0);
}

// Fills the working-hours row being edited from one day-table row. A null TimePerSlot makes the
// whole day one slot: 08:00 to 12:00 gives 240 per slot and 1 slot. TimeAvailable is the full
// span, so 540 minutes at 25 gives 21 slots with TimeAvailable 540.
void TdmSchedule_Resource_Configuration_Data::WriteConfigRow(const TClientDataSet& Day) {
    const int minutes = dayMinutes(Day);
    const TField& perSlot = field(Day, "TimePerSlot");
    const int timePerSlot = perSlot.IsNull() ? minutes : perSlot.AsInteger();
    field(ResTimeConfig, ResourceLevelTimeConfig::StartTime)
        .setAsString(ScheduleTime::SlotText(timeOf(field(Day, "StartTime"))));
    field(ResTimeConfig, ResourceLevelTimeConfig::EndTime)
        .setAsString(ScheduleTime::SlotText(timeOf(field(Day, "EndTime"))));
    field(ResTimeConfig, ResourceLevelTimeConfig::TimePerSlot).setAsInteger(timePerSlot);
    field(ResTimeConfig, ResourceLevelTimeConfig::TimeAvailable).setAsInteger(minutes);
    field(ResTimeConfig, ResourceLevelTimeConfig::NumberOfSlots)
        .setAsInteger(minutes / std::max(timePerSlot, 1));
}

// Periods without a Caption or without a day in use are dropped from the work records first; if
// none remain nothing is written and ResourceID comes back unchanged. Otherwise the resource row
// is edited, or added under a freshly drawn id, then each period and its weekdays are written, and
// the resource's id is returned.
int TdmSchedule_Resource_Configuration_Data::SaveResource(
    const QString& Name, const QString& Description, int ResourceID, const QString& OwnerLinkID,
    const QString& ResourceType, const QString& Owner) {
    std::erase_if(FResTimeConfig_WorkRec, [](const TResTimeConfig_WorkRec& period) {
        return period.Caption.isEmpty() || !period.DayTable->Locate(QStringLiteral("InUse"), true);
    });
    if (FResTimeConfig_WorkRec.empty())
        return ResourceID;
    ControlsDisabled disabled{&Resource, &ResUseTime, &ResTimeConfig};
    int result = ResourceID;
    if (ResourceID > 0) {
        if (ResourceID != m_resourceID || !Resource.Active())
            OpenResource(ResourceID);
        Resource.Edit();
    } else {
        // The id is drawn before the row exists, so StorePeriod receives a real id for this save.
        result = NewID(kResourceGenerator);
        // Closes the resource datasets so that Resource can open on the new id, which has no row
        // yet.
        OpenResource(-1);
        OpenWith(Resource, {{"ResourceID", result}});
        Resource.Append();
        field(Resource, Resources::ResourceID).setAsInteger(result);
        field(Resource, Resources::ResourceOwner).setAsString(Owner);
        field(Resource, Resources::OwnerLinkID).setAsString(OwnerLinkID);
    }
    field(Resource, Resources::ResourceName).setAsString(Name);
    field(Resource, Resources::ResourceDescription).setAsString(Description);
    field(Resource, Resources::ResourceType).setAsString(ResourceType);
    Resource.Post();
    // Reopening on the new id sends the added row, as OpenResource applies for ids above 0, and
    // opens its periods and days off for StorePeriod.
    if (ResourceID <= 0)
        OpenResource(result);

    for (TResTimeConfig_WorkRec& period : FResTimeConfig_WorkRec) {
        StorePeriod(period, result);
        OpenTimeConfig(result, period.UseTimeID);
        TClientDataSet& days = *period.DayTable;
        for (days.First(); !days.Eof(); days.Next()) {
            const bool inUse = field(days, "InUse").AsBoolean();
            // Each weekday is matched to its stored row: in use and stored is rewritten, in use
            // and absent is added with a new id, stored but not in use is deleted, and neither is
            // skipped.
            if (ResTimeConfig.Locate(ResourceLevelTimeConfig::DayOfWeek,
                                     field(days, "DayOfWeek").Value())) {
                if (!inUse) {
                    ResTimeConfig.Delete();
                    continue;
                }
                ResTimeConfig.Edit();
            } else if (inUse) {
                ResTimeConfig.Append();
                field(ResTimeConfig, ResourceLevelTimeConfig::ID)
                    .setAsInteger(NewID(kTimeSlotsGenerator));
                field(ResTimeConfig, ResourceLevelTimeConfig::ResourceID).setAsInteger(result);
                field(ResTimeConfig, ResourceLevelTimeConfig::UseTimeID)
                    .setAsInteger(period.UseTimeID);
                field(ResTimeConfig, ResourceLevelTimeConfig::DayOfWeek)
                    .setValue(field(days, "DayOfWeek").Value());
            } else {
                continue;
            }
            WriteConfigRow(days);
            ResTimeConfig.Post();
        }
        // Each period's working hours are sent before the next period reopens ResTimeConfig.
        applyPending(ResTimeConfig);
    }
    return result;
}

// A UseTimeID of -1 regenerates every period of the resource, any other id only that one,
// reopening it when it is not the one open. OpenUseTime may ask to save week-view changes on each
// switch.
void TdmSchedule_Resource_Configuration_Data::RegenerateSlots(int ResourceID, int UseTimeID) {
    if (ResourceID != m_resourceID || !ResUseTime.Active())
        OpenResource(ResourceID);
    if (UseTimeID != -1) {
        if (UseTimeID != m_useTimeID || !cdsRes_TimeSlots.Active())
            OpenUseTime(UseTimeID);
        RegeneratePeriod();
        return;
    }
    QList<int> periods;
    for (ResUseTime.First(); !ResUseTime.Eof(); ResUseTime.Next())
        periods << field(ResUseTime, ResourceLevel_UseTime::ID).AsInteger();
    for (const int period : periods) {
        OpenUseTime(period);
        RegeneratePeriod();
    }
}

// Rebuilds the open period's slot rows from its working hours in one apply. It lists every wanted
// slot keyed by day and time, so "2" + "08:25" gives "208:25"; matches the stored rows against
// that list, keeping rows already right and taking the id and kind of the others; then deletes
// every row not kept and appends the rest. A period with no working hours is left as it is.
void TdmSchedule_Resource_Configuration_Data::RegeneratePeriod() {
    if (ResTimeConfig.IsEmpty())
        return;
    // One wanted slot: its day, "hh:nn" time and length, with the id and kind of a matching stored
    // row, or -1 and null when there is none.
    struct Slot {
        int day;
        QString time;
        int minutes;
        int id = -1;
        Variant kind = Variant::null();
        bool kept = false; // its row stands as it would be written again
    };
    std::vector<Slot> timeSlots;
    QHash<QString, size_t> byDayAndTime;
    for (ResTimeConfig.First(); !ResTimeConfig.Eof(); ResTimeConfig.Next()) {
        const int day = field(ResTimeConfig, ResourceLevelTimeConfig::DayOfWeek).AsInteger();
        const int minutes = field(ResTimeConfig, ResourceLevelTimeConfig::TimePerSlot).AsInteger();
        for (const QString& time : ScheduleTime::SlotTimes(
                 ScheduleTime::StrToTime(
                     field(ResTimeConfig, ResourceLevelTimeConfig::StartTime).AsString()),
                 ScheduleTime::StrToTime(
                     field(ResTimeConfig, ResourceLevelTimeConfig::EndTime).AsString()),
                 minutes)) {
            byDayAndTime.insert(QString::number(day) + time, timeSlots.size());
            timeSlots.push_back({day, time, minutes});
        }
    }

    TClientDataSet& existing = cdsRes_TimeSlots;
    ControlsDisabled disabled{&existing};
    // Found once: a period has thousands of slots.
    TField& id = field(existing, ResourceLevel_TimeSlots::ID);
    TField& dayOfWeek = field(existing, ResourceLevel_TimeSlots::DayOfWeek);
    TField& timeSlot = field(existing, ResourceLevel_TimeSlots::TimeSlot);
    TField& kind = field(existing, ResourceLevel_TimeSlots::TimeMaskTypeID);
    TField& duration = field(existing, ResourceLevel_TimeSlots::Duration);
    TField& mask = field(existing, ResourceLevel_TimeSlots::TimeMaskID);
    // A slot whose row stands as it would be written again keeps its row: only what changes is
    // written, and a period regenerated as it was writes nothing.
    QSet<int> keptRows;
    for (existing.First(); !existing.Eof(); existing.Next()) {
        // A stored row whose day and time are no longer wanted finds nothing here and is deleted
        // below.
        const auto found = byDayAndTime.constFind(dayOfWeek.AsString() + timeSlot.AsString());
        if (found == byDayAndTime.constEnd())
            continue;
        Slot& slot = timeSlots[*found];
        if (slot.kept)
            continue; // a second row of the same time goes
        // A slot whose start stays keeps its stored id and kind even when its row is written
        // again.
        slot.id = id.AsInteger();
        slot.kind = kind.Value();
        // Durations are day fractions: 25 minutes is 25/1440, rounded back to 25 to compare. A row
        // with a TimeMaskID is never kept, and it is written again without one.
        slot.kept = !duration.IsNull() &&
                    qRound(duration.AsDateTime().days() * 1440.0) == slot.minutes && mask.IsNull();
        if (slot.kept)
            keptRows.insert(slot.id);
    }
    // Only slots with no stored row need fresh ids, drawn as one block: for 3 of them a generator
    // reply of 12 gives 10, 11 and 12.
    const int newCount = int(
        std::count_if(timeSlots.begin(), timeSlots.end(), [](const Slot& s) { return s.id <= 0; }));
    int nextID = newCount > 0 ? NewID(kTimeSlotsGenerator, newCount) : 0;

    // The old timeSlots go and the new come in one apply: a refusal leaves the period as it was.
    auto restore = qScopeGuard([&existing] {
        cancelEditing(existing);
        existing.CancelUpdates();
    });
    // Delete moves on to the following row, so only a kept row calls Next; rows of slots being
    // rewritten go too and come back under the same id.
    for (existing.First(); !existing.Eof();) {
        if (keptRows.contains(id.AsInteger()))
            existing.Next();
        else
            existing.Delete();
    }
    TField& resourceID = field(existing, ResourceLevel_TimeSlots::ResourceID);
    TField& useTimeID = field(existing, ResourceLevel_TimeSlots::UseTimeID);
    // Kept slots are already right, so a period regenerated unchanged appends nothing and the
    // change count stays 0.
    for (const Slot& slot : timeSlots) {
        if (slot.kept)
            continue;
        existing.Append();
        id.setAsInteger(slot.id > 0 ? slot.id : nextID++);
        resourceID.setAsInteger(m_resourceID);
        useTimeID.setAsInteger(m_useTimeID);
        dayOfWeek.setAsInteger(slot.day);
        timeSlot.setAsString(slot.time);
        duration.setAsDateTime(TDateTime(slot.minutes / 1440.0));
        kind.setValue(slot.kind);
        existing.Post();
    }
    // Dismissed only when nothing changed or the apply had no errors; otherwise the guard cancels
    // the change log on the way out.
    if (existing.ChangeCount() == 0 || existing.ApplyUpdates(0) == 0)
        restore.dismiss();
}

// Fills the seven week-view datasets from the slot rows of the open period; nothing is added while
// cdsRes_TimeSlots is closed. The kinds are reopened first so the lookups show current
// descriptions and colours, and each row's NumberOfChanges starts at 0 so SaveWeekViewChanges sees
// no edit.
void TdmSchedule_Resource_Configuration_Data::BuildWeekView() {
    OpenWith(cdsTimeMaskType_InTime, {});
    for (auto& day : FWeekView) {
        day->DisableControls();
        day->EmptyDataSet();
    }
    TClientDataSet& timeSlots = cdsRes_TimeSlots;
    if (timeSlots.Active())
        for (timeSlots.First(); !timeSlots.Eof(); timeSlots.Next()) {
            const int dayOfWeek = field(timeSlots, ResourceLevel_TimeSlots::DayOfWeek).AsInteger();
            // A row with a weekday outside 1 to 7 has no week-view day and is skipped.
            if (dayOfWeek < 1 || dayOfWeek > 7)
                continue;
            TClientDataSet& day = WeekDay(dayOfWeek);
            day.Append();
            field(day, "ID").setValue(field(timeSlots, ResourceLevel_TimeSlots::ID).Value());
            const QString time = field(timeSlots, ResourceLevel_TimeSlots::TimeSlot).AsString();
            field(day, "TimeSlot").setAsString(time);
            field(day, "TimeSlot_Time").setAsDateTime(ScheduleTime::StrToTime(time));
            field(day, "TimeMaskID")
                .setValue(field(timeSlots, ResourceLevel_TimeSlots::TimeMaskID).Value());
            field(day, "InUse").setAsBoolean(true);
            field(day, "TimeMaskTypeID")
                .setValue(field(timeSlots, ResourceLevel_TimeSlots::TimeMaskTypeID).Value());
            field(day, "NumberOfChanges").setAsInteger(0);
            day.Post();
        }
    for (auto& day : FWeekView) {
        day->First();
        day->EnableControls();
    }
}

// Copies only each row's kind back to the slot with the same weekday and "hh:nn" time, skipping
// rows with no such slot, and then applies the slots. False only when the slots are closed.
bool TdmSchedule_Resource_Configuration_Data::WriteWeekDay(int DayOfWeek) {
    TClientDataSet& day = WeekDay(DayOfWeek);
    TClientDataSet& timeSlots = cdsRes_TimeSlots;
    if (!timeSlots.Active())
        return false;
    ControlsDisabled disabled{&timeSlots};
    for (day.First(); !day.Eof(); day.Next()) {
        if (!timeSlots.Locate(QStringLiteral("DayOfWeek;TimeSlot"),
                              Variant(VariantList{DayOfWeek, field(day, "TimeSlot").AsString()})))
            continue;
        timeSlots.Edit();
        field(timeSlots, ResourceLevel_TimeSlots::TimeMaskTypeID)
            .setValue(field(day, "TimeMaskTypeID").Value());
        timeSlots.Post();
    }
    timeSlots.ApplyUpdates(0);
    return true;
}

// Walks Sunday to Saturday over days whose NumberOfChanges add up above 0. Yes writes that day,
// YesToAll writes it and every later changed day without asking, NoToAll stops at once, and any
// other answer skips the day. Returns whether any day was written.
bool TdmSchedule_Resource_Configuration_Data::SaveWeekViewChanges() {
    bool written = false;
    bool yesToAll = false;
    for (int dayOfWeek = 1; dayOfWeek <= 7; ++dayOfWeek) {
        TClientDataSet& day = WeekDay(dayOfWeek);
        // Posts an edit in progress so that its change counts in the sum.
        day.CheckBrowseMode();
        if (day.sumOf(field(day, "NumberOfChanges")) <= 0)
            continue;
        if (!yesToAll) {
            const DialogButton answer =
                Dialogs::messageDlg(QStringLiteral("You have changed the data for ") +
                                        QLatin1String(kWeekDayNames[dayOfWeek - 1]) +
                                        QStringLiteral(", Whould you like to save your changes?"),
                                    DialogKind::Confirmation,
                                    DialogButton::Yes | DialogButton::No | DialogButton::NoToAll |
                                        DialogButton::YesToAll);
            if (answer == DialogButton::NoToAll)
                return written;
            if (answer != DialogButton::Yes && answer != DialogButton::YesToAll)
                continue;
            yesToAll = answer == DialogButton::YesToAll;
        }
        // WriteWeekDay comes first in the expression, so it still runs once written is true.
        written = WriteWeekDay(dayOfWeek) || written;
    }
    return written;
}

void TdmSchedule_Resource_Configuration_Data::ReopenResDaysOffFor(int ResourceID) {
    // Already open on this resource: nothing to reopen, and the current row keeps its place.
    if (cdsResDaysOff.Active() && m_daysOffResourceID == ResourceID)
        return;
    OpenWith(cdsResDaysOff, {{"ResourceID", ResourceID}});
    m_daysOffResourceID = ResourceID;
}

bool TdmSchedule_Resource_Configuration_Data::AddDayOff(int ResourceID,
                                                        const QString& TimeMaskTypeID,
                                                        TDateTime Date) {
    // No resource, or the zero date: refused before anything is touched.
    if (ResourceID <= 0 || Date.dayNumber() == 0)
        return false;
    try {
        ReopenResDaysOffFor(ResourceID);
        ControlsDisabled disabled{&cdsResDaysOff};
        cdsResDaysOff.Append();
        field(cdsResDaysOff, ResourceLevel_DaysOff::ID).setAsInteger(NewID(kDaysOffGenerator));
        field(cdsResDaysOff, ResourceLevel_DaysOff::ResourceID).setAsInteger(ResourceID);
        field(cdsResDaysOff, ResourceLevel_DaysOff::DayOff).setAsDateTime(Date.datePart());
        field(cdsResDaysOff, ResourceLevel_DaysOff::TimeMaskTypeID).setAsString(TimeMaskTypeID);
        cdsResDaysOff.Post();
        // True only when the apply reports no errors; reopening afterwards shows the rows as the
        // server now has them.
        const bool applied = cdsResDaysOff.ApplyUpdates(0) == 0;
        OpenWith(cdsResDaysOff, {{"ResourceID", ResourceID}});
        return applied;
    } catch (const std::exception&) {
        cancelEditing(cdsResDaysOff);
        return false;
    }
}

bool TdmSchedule_Resource_Configuration_Data::ChangeDayOffType(int ResourceID,
                                                               const QString& TimeMaskTypeID,
                                                               TDateTime Date) {
    // Unlike AddDayOff, exceptions here reach the caller.
    ReopenResDaysOffFor(ResourceID);
    ControlsDisabled disabled{&cdsResDaysOff};
    // Matched by resource and date part only; false when that day has no entry.
    if (!cdsResDaysOff.Locate(QStringLiteral("ResourceID;DayOff"),
                              Variant(VariantList{ResourceID, Date.datePart()})))
        return false;
    cdsResDaysOff.Edit();
    field(cdsResDaysOff, ResourceLevel_DaysOff::TimeMaskTypeID).setAsString(TimeMaskTypeID);
    cdsResDaysOff.Post();
    const bool applied = cdsResDaysOff.ApplyUpdates(0) == 0;
    OpenWith(cdsResDaysOff, {{"ResourceID", ResourceID}});
    return applied;
}

bool TdmSchedule_Resource_Configuration_Data::DeleteDayOff(int ResourceID, TDateTime Date) {
    ReopenResDaysOffFor(ResourceID);
    ControlsDisabled disabled{&cdsResDaysOff};
    if (!cdsResDaysOff.Locate(QStringLiteral("ResourceID;DayOff"),
                              Variant(VariantList{ResourceID, Date.datePart()})))
        return false;
    cdsResDaysOff.Delete();
    const bool applied = cdsResDaysOff.ApplyUpdates(0) == 0;
    OpenWith(cdsResDaysOff, {{"ResourceID", ResourceID}});
    return applied;
}

// Days off from From to To as whole days, both included, in a new dataset the caller owns, with
// each kind's description as TimeMaskTypeName; a day off whose kind has no match gets the outer
// join's null there.
std::unique_ptr<TClientDataSet>
TdmSchedule_Resource_Configuration_Data::GetDaysOffForPeriod(int ResourceID, TDateTime From,
                                                             TDateTime To) {
    OpenWith(
        cdsDaysOffForOne,
        {{"ResourceID", ResourceID}, {"StartDay", From.datePart()}, {"EndDay", To.datePart()}});
    auto list = std::make_unique<TClientDataSet>(nullptr, QStringLiteral("cdsDaysOffForPeriod"));
    list->FieldDefs() = {{QStringLiteral("ID"), ftInteger},
                         {QStringLiteral("ResourceID"), ftInteger},
                         {QStringLiteral("DayOff"), ftDate},
                         {QStringLiteral("TimeMaskTypeID"), ftString, 50},
                         {QStringLiteral("TimeMaskTypeName"), ftString, 50}};
    list->CreateDataSet();
    TClientDataSet& rows = cdsDaysOffForOne;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        list->Append();
        for (const char* name : {"ID", "ResourceID", "DayOff", "TimeMaskTypeID"})
            field(*list, name).setValue(field(rows, name).Value());
        field(*list, "TimeMaskTypeName").setValue(field(rows, "Description").Value());
        list->Post();
    }
    list->First();
    return list;
}

// Each call releases the old provider and prepares the dataset again on the given channel with the
// caller's query, keyed on ID, so its columns follow that query. Returns the row count, every row
// being fetched in one packet.
int TdmSchedule_Resource_Configuration_Data::LoadExternalResourceList(const QString& ConnectionName,
                                                                      const QString& Query) {
    cdsExternalResourceList.Close();
    m_module->ReleaseDataSet(&cdsExternalResourceList);
    Prepare(cdsExternalResourceList, QStringLiteral("ID"),
            QStringLiteral("Config_ExternalResourceList"), Query, ConnectionName);
    cdsExternalResourceList.Open();
    return cdsExternalResourceList.RecordCount();
}
