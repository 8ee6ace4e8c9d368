/*
 * Tests the resource configuration data module against each scheduler server and checks its
 * effects by querying the tables directly through db. The fixture builds the shared configuration
 * module first and hands it to the resource module, then drops them in reverse order. Most tests
 * start from twoPeriodResource, which fills the in-memory period records as the wizard would and
 * saves them. Slot generation, the week view, days off and the date checks then run on that stored
 * resource. Dialog answers are queued on dialogs before a call, and the questions asked are read
 * back afterwards.
 */
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"
#include "SchedulerServerFixture.h"
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "datamodule/scheduler/ScheduleTime.h"
#include "platform/data/TField.h"

namespace {

TDateTime date(int year, int month, int day) {
    return TDateTime::encodeDate(year, month, day);
}

TDateTime timeOf(const char* text) {
    return ScheduleTime::StrToTime(QString::fromLatin1(text));
}

// Returns a reference, so one expression can both find a field and read or set it.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

// Sets a weekday's row of a period's day table as the wizard leaves it.
void setDay(TResTimeConfig_WorkRec& period, int dayOfWeek, bool inUse, const char* start = "09:00",
            const char* end = "17:00", int minutes = 30) {
    // Day rows are keyed by DayOfWeek, with 1 for Sunday and 2 for Monday as the tests below use
    // them. A failed ASSERT here returns from this helper only, not from the calling test.
    TClientDataSet& days = *period.DayTable;
    ASSERT_TRUE(days.Locate(QStringLiteral("DayOfWeek"), dayOfWeek));
    // Edit and Post wrap the changes so that the row is stored before the next Locate moves away
    // from it.
    days.Edit();
    field(days, "InUse").setAsBoolean(inUse);
    field(days, "StartTime").setAsDateTime(timeOf(start));
    field(days, "EndTime").setAsDateTime(timeOf(end));
    field(days, "TimePerSlot").setAsInteger(minutes);
    days.Post();
}

void setDates(TResTimeConfig_WorkRec& period, TDateTime start, TDateTime end) {
    period.StartDate = start;
    period.EndDate = end;
    // The caption is built with two spaces around the dash, the same form LoadPeriods gives back
    // for a stored period.
    period.Caption = PeriodCaption(start, end, QStringLiteral("  -  "));
}

} // namespace

// The configuration data module over the real server on a fresh demo database.
class ResourceConfigurationData : public SchedulerServerTest {
protected:
    // A skipped server returns before the modules are built, which leaves both pointers empty;
    // resetting empty unique_ptrs in TearDown does nothing.
    void SetUp() override {
        SchedulerServerTest::SetUp();
        if (IsSkipped())
            return;
        // The shared module comes first because the resource module is given a pointer to it.
        shared = std::make_unique<TdmScheduleCOM_ConfData>(nullptr, *module);
        data = std::make_unique<TdmSchedule_Resource_Configuration_Data>(nullptr, *module,
                                                                         shared.get());
    }
    void TearDown() override {
        // The resource module goes before the shared module it points to, and both go before the
        // server fixture tears down.
        data.reset();
        shared.reset();
        SchedulerServerTest::TearDown();
    }

    // A new resource with two periods of 2026: the first uses Monday to Friday 09:00-12:00 at 60
    // minutes, the second only Saturday.
    int twoPeriodResource() {
        // LoadPeriods(-1) starts a new resource with one blank period; AddNewPeriod below adds the
        // second at index 1.
        data->LoadPeriods(-1);
        setDates(data->FResTimeConfig_WorkRec[0], date(2026, 1, 1), date(2026, 6, 30));
        // Days 2 to 6 are Monday to Friday: five days in use, each running 09:00 to 12:00 in three
        // one-hour slots.
        for (int day = 1; day <= 7; ++day)
            setDay(data->FResTimeConfig_WorkRec[0], day, day >= 2 && day <= 6, "09:00", "12:00",
                   60);
        data->AddNewPeriod();
        setDates(data->FResTimeConfig_WorkRec[1], date(2026, 7, 1), date(2026, 12, 31));
        for (int day = 1; day <= 7; ++day)
            setDay(data->FResTimeConfig_WorkRec[1], day, day == 7, "10:00", "11:00", 30);
        // An id of -1 asks for a new resource. The result is the stored id, or -1 when nothing was
        // stored.
        return data->SaveResource("Room 1", "First floor", -1, "LINK1", "ROOM", "Schedule");
    }
    // Every value of a one-column query, in its order.
    QVariantList column(const QString& sql, QVariantList values) const {
        // Reads one row at a time by binding the row count so far as the offset. A null value ends
        // the list, which is why the callers' queries coalesce their nullable parts.
        QVariantList result;
        values.append(0);
        for (;;) {
            values.last() = result.size();
            const QVariant v = db->value(sql + QStringLiteral(" limit 1 offset ?"), values);
            if (v.isNull())
                return result;
            result.append(v);
        }
    }
    // The resource's slots made, and the week view of its first period; that period's id.
    int weekViewOfFirstPeriod(int id) {
        // Regenerating with -1 makes slots for every period of the resource before the first
        // period's week view is built.
        data->OpenResource(id);
        data->RegenerateSlots(id, -1);
        const int period = data->FResTimeConfig_WorkRec[0].UseTimeID;
        data->OpenUseTime(period);
        data->BuildWeekView();
        return period;
    }
    int rows(const char* table, int resourceID) const {
        return count(QStringLiteral("select count(*) from %1 where ResourceID = ?")
                         .arg(QLatin1String(table)),
                     {resourceID});
    }
    QStringList slotRows(int resourceID) const {
        QStringList result;
        // Each slot becomes one text of day, time and kind, with '-' for no kind. The fixed order
        // lets two snapshots compare row by row.
        const QVariantList values = column(
            "select DayOfWeek || ' ' || TimeSlot || ' ' || coalesce(TimeMaskTypeID, '-') from "
            "ResourceLevel_TimeSlots where ResourceID = ? order by UseTimeID, DayOfWeek, TimeSlot",
            {resourceID});
        for (const QVariant& v : values)
            result << v.toString();
        return result;
    }

    std::unique_ptr<TdmScheduleCOM_ConfData> shared;
    std::unique_ptr<TdmSchedule_Resource_Configuration_Data> data;
};

TEST_P(ResourceConfigurationData, ANewResourceIsStoredWithItsPeriodsAndOnlyTheDaysInUse) {
    const int id = twoPeriodResource();
    ASSERT_GT(id, 0);
    EXPECT_EQ(db->value("select ResourceName || '|' || ResourceDescription || '|' || ResourceType "
                        "|| '|' || ResourceOwner || '|' || OwnerLinkID || '|' || Void from "
                        "Resources where ResourceID = ?",
                        {id}),
              "Room 1|First floor|ROOM|Schedule|LINK1|F");
    EXPECT_EQ(rows("ResourceLevel_UseTime", id), 2);
    const int first = data->FResTimeConfig_WorkRec[0].UseTimeID;
    const int second = data->FResTimeConfig_WorkRec[1].UseTimeID;
    ASSERT_GT(first, 0);
    EXPECT_GT(second, first) << "the periods carry their stored ids";
    // Only the five days in use of the first period get a configuration row; days not in use write
    // none.
    EXPECT_EQ(count("select count(*) from ResourceLevelTimeConfig where UseTimeID = ?", {first}),
              5);
    // 10:00 to 11:00 at 30 minutes gives 60 available minutes and two slots.
    EXPECT_EQ(db->value("select StartTime || '-' || EndTime || ' ' || TimePerSlot || ' ' || "
                        "TimeAvailable || ' ' || NumberOfSlots from ResourceLevelTimeConfig "
                        "where UseTimeID = ? and DayOfWeek = 7",
                        {second}),
              "10:00-11:00 30 60 2");
    // Five weekday rows from the first period plus Saturday's row from the second.
    EXPECT_EQ(rows("ResourceLevelTimeConfig", id), 6);
    EXPECT_EQ(rows("ResourceLevel_TimeSlots", id), 0) << "slots are made on their own";
}

TEST_P(ResourceConfigurationData, AnExistingResourceDropsTheConfigurationOfADayTurnedOff) {
    const int id = twoPeriodResource();
    ASSERT_GT(id, 0);
    data->LoadPeriods(id);
    ASSERT_EQ(data->FResTimeConfig_WorkRec.size(), 2u);
    TResTimeConfig_WorkRec& first = data->FResTimeConfig_WorkRec[0];
    EXPECT_EQ(first.Caption, "01/01/2026  -  30/06/2026");
    setDay(first, 2, false);                      // Monday off
    setDay(first, 3, true, "08:00", "12:00", 60); // Tuesday longer
    setDay(first, 1, true, "10:00", "11:00", 15); // Sunday on
    // Saving an existing id returns that id and writes the new name and type, but OwnerLinkID
    // keeps its stored value, as the check below shows.
    EXPECT_EQ(data->SaveResource("Room 1b", "", id, "ignored", "EMP", "Schedule"), id);

    const int period = first.UseTimeID;
    EXPECT_EQ(count("select count(*) from ResourceLevelTimeConfig where UseTimeID = ? and "
                    "DayOfWeek = 2",
                    {period}),
              0);
    // 08:00 to 12:00 at 60 minutes gives four slots.
    EXPECT_EQ(db->value("select StartTime || ' ' || NumberOfSlots from ResourceLevelTimeConfig "
                        "where UseTimeID = ? and DayOfWeek = 3",
                        {period}),
              "08:00 4");
    // Sunday, from 10:00 to 11:00 at 15 minutes, also gives four slots.
    EXPECT_EQ(db->value("select NumberOfSlots from ResourceLevelTimeConfig where UseTimeID = ? "
                        "and DayOfWeek = 1",
                        {period}),
              4);
    // Monday's row removed and Sunday's row added leave the count at six.
    EXPECT_EQ(rows("ResourceLevelTimeConfig", id), 6);
    EXPECT_EQ(db->value("select ResourceName || '|' || ResourceType || '|' || OwnerLinkID from "
                        "Resources where ResourceID = ?",
                        {id}),
              "Room 1b|EMP|LINK1");
    EXPECT_EQ(rows("ResourceLevel_UseTime", id), 2) << "no period is added twice";
}

TEST_P(ResourceConfigurationData, WithoutAPeriodThatHasDatesAndADayInUseNothingIsStored) {
    const int resources = count("select count(*) from Resources");
    const int periods = count("select count(*) from ResourceLevel_UseTime");
    data->LoadPeriods(-1);
    // The blank period never had dates set, so the save is refused.
    EXPECT_EQ(data->SaveResource("Nothing", "", -1, "", "ROOM", "Schedule"), -1)
        << "the dates were never applied";

    data->LoadPeriods(-1);
    setDates(data->FResTimeConfig_WorkRec[0], date(2026, 1, 1), date(2026, 1, 31));
    for (int day = 1; day <= 7; ++day)
        setDay(data->FResTimeConfig_WorkRec[0], day, false);
    // Dates with no day in use are refused as well, and neither refusal leaves a resource or
    // period row behind.
    EXPECT_EQ(data->SaveResource("Nothing", "", -1, "", "ROOM", "Schedule"), -1);
    EXPECT_EQ(count("select count(*) from Resources"), resources);
    EXPECT_EQ(count("select count(*) from ResourceLevel_UseTime"), periods);
}

TEST_P(ResourceConfigurationData, RegeneratingKeepsTheKindsOfTimesThatStay) {
    const int id = twoPeriodResource();
    data->OpenResource(id);
    data->RegenerateSlots(id, -1);
    // Five weekdays of three hourly slots, plus Saturday's two half-hour slots.
    EXPECT_EQ(rows("ResourceLevel_TimeSlots", id), 5 * 3 + 2);
    const int period = data->FResTimeConfig_WorkRec[0].UseTimeID;
    // Each 10:00 slot of the first period is marked as a break, so the test can see whether
    // regeneration keeps it.
    db->exec("update ResourceLevel_TimeSlots set TimeMaskTypeID = 'BR' where UseTimeID = ? and "
             "TimeSlot = '10:00'",
             {period});
    const QVariant keptID = db->value("select ID from ResourceLevel_TimeSlots where UseTimeID = ? "
                                      "and DayOfWeek = 2 and TimeSlot = '10:00'",
                                      {period});

    data->LoadPeriods(id);
    // Monday now runs 08:00 to 11:00: its 08:00 slot is new, its 11:00 slot goes, and 09:00 and
    // 10:00 stay.
    setDay(data->FResTimeConfig_WorkRec[0], 2, true, "08:00", "11:00", 60);
    data->SaveResource("Room 1", "", id, "", "ROOM", "Schedule");
    // Only this period is regenerated, and the 10:00 row must keep both its id and its kind.
    data->RegenerateSlots(id, period);

    EXPECT_EQ(column("select TimeSlot || ' ' || coalesce(TimeMaskTypeID, '-') from "
                     "ResourceLevel_TimeSlots where UseTimeID = ? and DayOfWeek = 2 order by "
                     "TimeSlot",
                     {period}),
              QVariantList({"08:00 -", "09:00 -", "10:00 BR"}));
    EXPECT_EQ(db->value("select ID from ResourceLevel_TimeSlots where UseTimeID = ? and "
                        "DayOfWeek = 2 and TimeSlot = '10:00'",
                        {period}),
              keptID);
    // All five weekdays still carry the break at 10:00.
    EXPECT_EQ(count("select count(*) from ResourceLevel_TimeSlots where UseTimeID = ? and "
                    "TimeMaskTypeID = 'BR'",
                    {period}),
              5)
        << "other days keep theirs";
}

// Regenerated as they were, the slots keep their rows; a slot's row that would not be written
// again as it stands (a mask given since, a length changed behind the screen) is written anew.
TEST_P(ResourceConfigurationData, RegeneratingWritesOnlyTheSlotsThatChange) {
    const int id = twoPeriodResource();
    data->OpenResource(id);
    data->RegenerateSlots(id, -1);
    const QString rows = "select ID || ' ' || DayOfWeek || ' ' || TimeSlot || ' ' ||"
                         " coalesce(cast(TimeMaskID as varchar(10)), '-') || ' ' ||"
                         " coalesce(TimeMaskTypeID, '-') from"
                         " ResourceLevel_TimeSlots where ResourceID = ? order by ID";
    const QVariantList before = column(rows, {id});
    // Each 10:00 slot gets a mask and a kind, and each 09:00 slot loses its Duration; regeneration
    // is expected to undo both changes but keep the kind.
    db->exec("update ResourceLevel_TimeSlots set TimeMaskID = 7, TimeMaskTypeID = 'BR' where"
             " ResourceID = ? and TimeSlot = '10:00'",
             {id});
    db->exec("update ResourceLevel_TimeSlots set Duration = null where ResourceID = ? and"
             " TimeSlot = '09:00'",
             {id});
    data->RegenerateSlots(id, -1);
    // The ids stay the same. Each 10:00 row drops its mask id but keeps BR, so its text " - -"
    // becomes " - BR". The Duration fix does not show in this text and is checked separately
    // below.
    QVariantList expected = before;
    for (QVariant& row : expected)
        if (row.toString().contains(" 10:00 "))
            row = row.toString().replace(" - -", " - BR");
    EXPECT_EQ(column(rows, {id}), expected) << "the masks go, the kinds stay";
    EXPECT_EQ(count("select count(*) from ResourceLevel_TimeSlots where ResourceID = ? and"
                    " Duration is null",
                    {id}),
              0);
}

TEST_P(ResourceConfigurationData, ARefusalPartWayThroughRegeneratingLeavesTheOldSlots) {
    const int id = twoPeriodResource();
    data->OpenResource(id);
    data->RegenerateSlots(id, -1);
    const int period = data->FResTimeConfig_WorkRec[0].UseTimeID;
    // With every slot given a kind, any row that is lost or written anew shows up in the snapshot.
    db->exec("update ResourceLevel_TimeSlots set TimeMaskTypeID = 'AV' where ResourceID = ?", {id});
    const QStringList before = slotRows(id);
    data->LoadPeriods(id);
    for (int day = 2; day <= 6; ++day)
        setDay(data->FResTimeConfig_WorkRec[0], day, true, "07:00", "12:00", 60);
    data->SaveResource("Room 1", "", id, "", "ROOM", "Schedule");
    // The third new slot's id is taken already: its insert fails after others went through.
    const int next = count("select GeneratorValue from SysGenerators where GeneratorName = "
                           "'SCH_IB_NEXT_TIMESLOTS_ID'");
    // ResourceID -5 keeps the blocking row out of this resource's snapshot.
    db->exec("insert into ResourceLevel_TimeSlots (ID, ResourceID) values (?, -5)", {next + 3});

    data->RegenerateSlots(id, period);
    // The failure is shown once through the reconcile error dialog, and the snapshot must match
    // the one taken before the save.
    EXPECT_EQ(dialogs->reconcileErrorsShown().size(), 1);
    EXPECT_EQ(slotRows(id), before);
    EXPECT_EQ(data->cdsRes_TimeSlots.ChangeCount(), 0) << "nothing is left to apply later";
}

TEST_P(ResourceConfigurationData, TheWeekViewHoldsEachDaysSlotsAndSavesTheDaysAnsweredYes) {
    const int id = twoPeriodResource();
    const int period = weekViewOfFirstPeriod(id);
    // Sunday is not in use in the first period, so its day dataset holds no slots.
    EXPECT_EQ(data->WeekDay(1).RecordCount(), 0);
    ASSERT_EQ(data->WeekDay(2).RecordCount(), 3);
    EXPECT_EQ(field(data->WeekDay(2), "TimeSlot").AsString(), "09:00");
    // TimeSlot holds the time as text, and TimeSlot_Time holds the same time as a value.
    EXPECT_EQ(field(data->WeekDay(2), "TimeSlot_Time").AsDateTime(), timeOf("09:00"));

    // Edits the first slot of a day and raises that day's NumberOfChanges in the same post.
    const auto changeKind = [&](int day, const char* kind) {
        TClientDataSet& d = data->WeekDay(day);
        d.First();
        d.Edit();
        field(d, "TimeMaskTypeID").setAsString(QLatin1String(kind));
        field(d, "NumberOfChanges").setAsInteger(field(d, "NumberOfChanges").AsInteger() + 1);
        d.Post();
    };
    changeKind(2, "BR");
    EXPECT_EQ(field(data->WeekDay(2), "lkTimeMaskType").AsString(), "Break");
    EXPECT_EQ(field(data->WeekDay(2), "lkTimeMaskType_Color").AsInteger(), 12632256);
    for (int day : {3, 4, 5, 6})
        changeKind(day, "AV");

    // Monday yes, Tuesday no, Wednesday yes to all: Thursday and Friday are not asked.
    dialogs->answerNext(DialogButton::Yes);
    dialogs->answerNext(DialogButton::No);
    dialogs->answerNext(DialogButton::YesToAll);
    // Yes to all on Wednesday saves Thursday and Friday without asking, so five changed days
    // produce three questions.
    EXPECT_TRUE(data->SaveWeekViewChanges());
    ASSERT_EQ(dialogs->asked().size(), 3);
    EXPECT_EQ(dialogs->asked()[0].text,
              "You have changed the data for Monday, Whould you like to save your changes?");
    EXPECT_EQ(dialogs->asked()[0].buttons, DialogButton::Yes | DialogButton::No |
                                               DialogButton::NoToAll | DialogButton::YesToAll);
    // The day's name starts at character 30, right after "for ".
    EXPECT_EQ(dialogs->asked()[1].text.mid(30, 7), "Tuesday");
    const auto kindAt = [&](int day) {
        return db
            ->value("select coalesce(TimeMaskTypeID, '-') from ResourceLevel_TimeSlots "
                    "where UseTimeID = ? and DayOfWeek = ? and TimeSlot = '09:00'",
                    {period, day})
            .toString();
    };
    // Monday was saved, Tuesday was declined, and the rest were saved through Yes to all.
    EXPECT_EQ(kindAt(2), "BR");
    EXPECT_EQ(kindAt(3), "-");
    for (int day : {4, 5, 6})
        EXPECT_EQ(kindAt(day), "AV") << day;
}

TEST_P(ResourceConfigurationData, NoToAllWritesNothingFurther) {
    const int id = twoPeriodResource();
    weekViewOfFirstPeriod(id);
    for (int day : {2, 3}) {
        TClientDataSet& d = data->WeekDay(day);
        d.Edit();
        field(d, "TimeMaskTypeID").setAsString(QStringLiteral("BR"));
        field(d, "NumberOfChanges").setAsInteger(1);
        d.Post();
    }
    dialogs->answerNext(DialogButton::NoToAll);
    // Opening another period while week view edits are unsaved asks first; No to all throws away
    // both days' edits.
    data->OpenUseTime(data->FResTimeConfig_WorkRec[1].UseTimeID);
    EXPECT_EQ(dialogs->asked().size(), 1) << "the period change asks first";
    EXPECT_EQ(count("select count(*) from ResourceLevel_TimeSlots where TimeMaskTypeID = 'BR' "
                    "and ResourceID = ?",
                    {id}),
              0);
    EXPECT_EQ(data->WeekDay(2).RecordCount(), 0) << "the old period's view is gone";
    dialogs->clear();
    // After the switch no edit is left, so the save returns false and asks nothing.
    EXPECT_FALSE(data->SaveWeekViewChanges());
    EXPECT_TRUE(dialogs->asked().isEmpty());
}

TEST_P(ResourceConfigurationData, DaysOffAreAddedChangedAndDeletedOneByOne) {
    const int id = twoPeriodResource();
    data->OpenResource(id);
    // A zero resource id and a default-constructed date are both refused.
    EXPECT_FALSE(data->AddDayOff(0, "BH", date(2026, 3, 17)));
    EXPECT_FALSE(data->AddDayOff(id, "BH", TDateTime()));
    ASSERT_TRUE(data->AddDayOff(id, "BH", date(2026, 3, 17)));
    ASSERT_TRUE(data->AddDayOff(id, "DO", date(2026, 3, 18)));
    EXPECT_EQ(data->cdsResDaysOff.RecordCount(), 2);
    data->cdsResDaysOff.First();
    EXPECT_EQ(field(data->cdsResDaysOff, "lkTimeMaskType").AsString(), "Bank Holiday");
    EXPECT_EQ(field(data->cdsResDaysOff, "calcTimeMaskType_Color").AsInteger(), 14745599);
    EXPECT_EQ(field(data->cdsResDaysOff, "calcTimeMaskType_FontColor").AsInteger(), 255);

    // A type can only be changed where a day off exists on that date; there is none on the 19th.
    EXPECT_TRUE(data->ChangeDayOffType(id, "AL", date(2026, 3, 18)));
    EXPECT_FALSE(data->ChangeDayOffType(id, "AL", date(2026, 3, 19)));
    auto list = data->GetDaysOffForPeriod(id, date(2026, 3, 1), date(2026, 3, 31));
    ASSERT_EQ(list->RecordCount(), 2);
    list->Last();
    EXPECT_EQ(field(*list, "DayOff").AsDateTime(), date(2026, 3, 18));
    EXPECT_EQ(field(*list, "TimeMaskTypeName").AsString(), "Annual Leave");
    // A one-day range still finds the day, so both ends of the range count.
    EXPECT_EQ(data->GetDaysOffForPeriod(id, date(2026, 3, 18), date(2026, 3, 18))->RecordCount(),
              1);

    EXPECT_TRUE(data->DeleteDayOff(id, date(2026, 3, 17)));
    // A second delete of the same date fails, which leaves one stored day off.
    EXPECT_FALSE(data->DeleteDayOff(id, date(2026, 3, 17)));
    EXPECT_EQ(rows("ResourceLevel_DaysOff", id), 1);
}

TEST_P(ResourceConfigurationData, PeriodsShowTheirDatesAndTheImportListComesFromTheSettings) {
    const int id = twoPeriodResource();
    data->OpenResource(id);
    data->ResUseTime.First();
    // calcUseTime joins the dates with single spaces around the dash, unlike the two-space caption
    // of the period records.
    EXPECT_EQ(field(data->ResUseTime, "calcUseTime").AsString(), "01/01/2026 - 30/06/2026");
    const int resources = count("select count(*) from Resources");
    // The list is read through the connection and SQL named in the scheduler settings; with the
    // demo query, the count it returns equals the number of resources.
    EXPECT_EQ(data->LoadExternalResourceList(scheduler->ImportConnectionName,
                                             scheduler->SQL_Import_Resources),
              resources);
    data->cdsExternalResourceList.First();
    EXPECT_EQ(field(data->cdsExternalResourceList, "Description").AsString(), "Byrne");
    EXPECT_EQ(data->cdsIfAny_Temp.RecordCount(), 2);
    // Destroying both modules is expected to remove every relation they registered on the module.
    data.reset();
    shared.reset();
    EXPECT_EQ(module->RelationInfo().Count(), 0) << "the modules give their providers back";
}

TEST_P(ResourceConfigurationData, APeriodsDatesAreCheckedAgainstTheOtherPeriodsOnly) {
    data->LoadPeriods(-1);
    ASSERT_EQ(data->FResTimeConfig_WorkRec.size(), 1u);
    // A new period starts with no caption, and its day rows start in use.
    EXPECT_TRUE(data->FResTimeConfig_WorkRec[0].Caption.isEmpty());
    EXPECT_TRUE(field(*data->FResTimeConfig_WorkRec[0].DayTable, "InUse").AsBoolean());
    setDates(data->FResTimeConfig_WorkRec[0], date(2026, 1, 1), date(2026, 1, 31));
    data->AddNewPeriod();
    // A period is checked against the others only, so moving its own dates within its old range is
    // free.
    EXPECT_TRUE(data->PeriodIsFree(0, date(2026, 1, 5), date(2026, 1, 31))) << "itself";
    // Starting on the first period's last day touches that period, so it is not free.
    EXPECT_FALSE(data->PeriodIsFree(1, date(2026, 1, 31), date(2026, 2, 28)));
    EXPECT_TRUE(data->PeriodIsFree(1, date(2026, 2, 1), date(2026, 2, 28)));
}

// Each test runs once per server listed by schedulerServers, and the test names come from
// schedulerServerName.
INSTANTIATE_TEST_SUITE_P(Servers, ResourceConfigurationData, schedulerServers(),
                         schedulerServerName);
