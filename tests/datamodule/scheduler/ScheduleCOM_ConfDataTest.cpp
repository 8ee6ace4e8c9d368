/*
 * Tests TdmScheduleCOM_ConfData, the scheduler's data module, on each server that
 * schedulerServers() gives. It covers creation and providers; adding, voiding and deleting
 * resources; their use-time periods; the daily hours split into time slots; days off; and a
 * resource's plan over a date range. Each test calls the module, then checks the tables with SQL
 * through db and count or reads the module's datasets. The demo database supplies 20 resources of
 * owner JOV, generator values and a bank holiday on 2 February 2026 for every resource.
 */
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "SchedulerServerFixture.h"
#include "datamodule/scheduler/ScheduleTime.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TField.h"

namespace {

TDateTime date(int year, int month, int day) {
    return TDateTime::encodeDate(year, month, day);
}

// Parses "HH:MM" with ScheduleTime::StrToTime, giving the time-of-day value that the plan's time
// fields are compared against.
TDateTime timeOf(const char* text) {
    return ScheduleTime::StrToTime(QString::fromLatin1(text));
}

// One row of cdsTimeSlotsForPeriod. The id is kept so tests can tell a slot that survived an edit
// from a new one.
struct Slot {
    int id;
    QString time;
    QString kind;
};

QStringList timesOf(const QList<Slot>& daySlots) {
    QStringList times;
    for (const Slot& s : daySlots)
        times << s.time;
    return times;
}

// Reads a field of the dataset's current record; these helpers never move the cursor.
QString text(const TClientDataSet& dataSet, const char* name) {
    return dataSet.FieldByName(QLatin1String(name))->AsString();
}

int integer(const TClientDataSet& dataSet, const char* name) {
    return dataSet.FieldByName(QLatin1String(name))->AsInteger();
}

TDateTime dateTime(const TClientDataSet& dataSet, const char* name) {
    return dataSet.FieldByName(QLatin1String(name))->AsDateTime();
}

// Field names in dataset order, to check which columns a result set exposes and their sequence.
QStringList fieldNames(const TClientDataSet& dataSet) {
    QStringList names;
    for (const auto& f : dataSet.Fields())
        names << f->FieldName();
    return names;
}

} // namespace

// The scheduler's data module on a fresh demo database; its own resources belong to "Test".
class ScheduleData : public SchedulerServerTest {
protected:
    // The module is built only after the base fixture has set up the server and its settings; when
    // the base skips the test, no module is made.
    void SetUp() override {
        SchedulerServerTest::SetUp();
        if (IsSkipped())
            return;
        data = std::make_unique<TdmScheduleCOM_ConfData>(nullptr, *module);
    }
    // The data module goes first, while the module it registered its providers with still exists.
    void TearDown() override {
        data.reset();
        SchedulerServerTest::TearDown();
    }

    // A resource of "Test" with one period.
    struct Resource {
        QString link;
        int id = -1;
        int period = -1;
    };
    // Adds the resource, then one period for it. A failed step shows as a non-positive id rather
    // than stopping the test.
    Resource resourceWithPeriod(const QString& link, TDateTime start, TDateTime end) {
        Resource r{link, data->AddResource(link, "Test", "Resource " + link)};
        r.period = data->AddUseTimePeriod(link, "Test", start, end);
        EXPECT_GT(r.id, 0);
        EXPECT_GT(r.period, 0);
        return r;
    }
    // Opens the slots of one period for one day of the week, as numbered in the day list, and
    // reads them in the dataset's order.
    QList<Slot> slotsOf(const Resource& r, int period, int day) {
        data->OpenTimeSlotsForPeriod(r.id, period, day);
        QList<Slot> result;
        TClientDataSet& ds = data->cdsTimeSlotsForPeriod;
        for (ds.First(); !ds.Eof(); ds.Next())
            result.append({integer(ds, "ID"), text(ds, "TimeSlot"), text(ds, "TimeMaskTypeID")});
        return result;
    }
    // Counts a table's rows for one resource. -1 selects rows that belong to every resource, such
    // as the demo's bank holiday.
    int rowsOf(const char* table, int resourceID) const {
        return count(QStringLiteral("select count(*) from %1 where ResourceID = ?")
                         .arg(QLatin1String(table)),
                     {resourceID});
    }

    std::unique_ptr<TdmScheduleCOM_ConfData> data;
};

// Creation names the dbSchedule connection and the Schedule context, loads the scheduler settings
// (TotalMinutes is 480 on the demo), and gives every dataset a provider. Each provider is
// registered in the module's relation info on the dbSchedule channel. cdsResOneDayOff_Com is
// opened straight away, and cdsScheduleForID gets its two parameters from the server. Destroying
// the data module removes every relation entry.
TEST_P(ScheduleData, CreationGivesEveryQueryAProviderOnTheSchedulersChannel) {
    EXPECT_EQ(data->ConnectionName, "dbSchedule");
    EXPECT_EQ(data->Context, "Schedule");
    EXPECT_EQ(scheduler->TotalMinutes, 480) << "the settings are loaded on creation";
    const QList<TClientDataSet*> dataSets = {
        &data->cdsResourceByOwnerID,   &data->cdsResourceByID,
        &data->cdsResources,           &data->cdsPeriodsForResource,
        &data->cdsTimeSlotsForPeriod,  &data->cdsTimeConfigSlotForPeriod,
        &data->cdsTotTimeByTimeSlots,  &data->cdsDaySummaryForRes,
        &data->cdsResConfigForOne,     &data->cdsScheduleForResource,
        &data->cdsScheduleForID,       &data->cdsScheduleOnDaysOff,
        &data->cdsScheduleForTheDays,  &data->cdsReserveTimeByID,
        &data->cdsResOneDayOff_Com,    &data->cdsResDaysOffForPeriodForOne,
        &data->cdsResDaysOffForPeriod, &data->cdsExecSQL};
    for (TClientDataSet* ds : dataSets) {
        SCOPED_TRACE(ds->Name().toStdString());
        EXPECT_FALSE(ds->ProviderName().isEmpty());
        const TRelationInfoItem* entry = module->RelationInfo().FindByDataSet(ds);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->OwnerData.at(RequestContext::ChannelName).toString(), "dbSchedule");
    }
    EXPECT_TRUE(data->cdsResOneDayOff_Com.Active());
    EXPECT_EQ(data->cdsScheduleForID.Params().Count(), 2) << "parameters come from the server";

    data.reset();
    EXPECT_EQ(module->RelationInfo().Count(), 0) << "the module gives its providers back";
}

// Once the scheduler settings are gone the constructor throws, so the temporary module never
// exists.
TEST_P(ScheduleData, WithoutTheSchedulerSettingsTheModuleIsNotCreated) {
    data.reset();
    scheduler.reset();
    try {
        TdmScheduleCOM_ConfData(nullptr, *module);
        ADD_FAILURE() << "created";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "TdmScheduleCOM_ConfData: the scheduler settings do not exist");
    }
}

// AddResource draws a new id from SCH_IB_NEXT_RESOURCE_ID only for a new owner and link. The
// demo's last id is 20, so E1 of Test gets 21 and starts with Void 'F'. Adding E1 of Test again
// returns 21 and renames it, while E1 of Clinic is a separate resource.
TEST_P(ScheduleData, AResourceIsAddedOnceForItsOwnerAndLinkAndRenamedAfterwards) {
    EXPECT_EQ(data->GetResourceIDByOwner("E1", "Test"), -1);
    const int id = data->AddResource("E1", "Test", "Smith");
    EXPECT_EQ(id, 21) << "the next value of SCH_IB_NEXT_RESOURCE_ID after the demo's 20";
    EXPECT_EQ(data->GetResourceIDByOwner("E1", "Test"), id);
    EXPECT_EQ(db->value("select ResourceName from Resources where ResourceID = ?", {id}), "Smith");
    EXPECT_EQ(db->value("select Void from Resources where ResourceID = ?", {id}), "F");

    EXPECT_EQ(data->AddResource("E1", "Test", "Smyth"), id);
    EXPECT_EQ(db->value("select ResourceName from Resources where ResourceID = ?", {id}), "Smyth");
    EXPECT_EQ(count("select count(*) from Resources where OwnerLinkID = 'E1'"), 1);

    const int other = data->AddResource("E1", "Clinic", "Smith");
    EXPECT_NE(other, id) << "the same link of another owner is another resource";
    EXPECT_EQ(data->GetResourceIDByOwner("E1", "Clinic"), other);
    EXPECT_EQ(data->GetResourceIDByOwner("1", "JOV"), 1) << "the demo's first employee";
}

// Two rows sharing owner and link make the lookup give -1. AddResource then adds a third resource
// with a fresh id instead of renaming either, and leaves both rows as they were.
TEST_P(ScheduleData, TwoResourcesOfOneOwnerAndLinkAreNoneAndAThirdIsAdded) {
    db->exec("insert into Resources (ResourceID, ResourceOwner, OwnerLinkID, ResourceName) "
             "values (500, 'Test', 'E9', 'First'), (501, 'Test', 'E9', 'Second')");
    EXPECT_EQ(data->GetResourceIDByOwner("E9", "Test"), -1);
    const int id = data->AddResource("E9", "Test", "Third");
    EXPECT_GT(id, 0);
    EXPECT_NE(id, 500);
    EXPECT_NE(id, 501);
    EXPECT_EQ(count("select count(*) from Resources where ResourceOwner = 'Test' and "
                    "OwnerLinkID = 'E9'"),
              3);
    EXPECT_EQ(db->value("select ResourceName from Resources where ResourceID = 500"), "First");
}

// VoidResource sets Void to 'T' and drops the resource from GetResources until UnvoidResource
// restores it; both return false for an id with no row.
TEST_P(ScheduleData, VoidResourcesLeaveTheOwnersListUntilTheyAreRestored) {
    const int carr = data->AddResource("C", "Test", "Carr");
    const int adams = data->AddResource("A", "Test", "Adams");
    const int baker = data->AddResource("B", "Test", "Baker");
    db->exec("update Resources set ResourceType = 'EMP' where ResourceID = ?", {adams});
    EXPECT_EQ(data->ResourceCount(baker), 1);
    EXPECT_EQ(data->ResourceCount(9999), 0);

    EXPECT_TRUE(data->VoidResource(baker));
    EXPECT_EQ(db->value("select Void from Resources where ResourceID = ?", {baker}), "T");
    // The list is in name order, Adams before Carr though Carr's id is lower. The type name comes
    // from the resource type: Employee for EMP, empty for a resource without a type.
    std::unique_ptr<TClientDataSet> list = data->GetResources("Test");
    ASSERT_TRUE(list);
    EXPECT_EQ(fieldNames(*list), QStringList({"ResourceID", "OwnerLinkID", "ResourceOwner",
                                              "ResourceName", "ResourceTypeName", "Void"}));
    ASSERT_EQ(list->RecordCount(), 2);
    EXPECT_EQ(integer(*list, "ResourceID"), adams);
    EXPECT_EQ(text(*list, "ResourceName"), "Adams");
    EXPECT_EQ(text(*list, "ResourceTypeName"), "Employee");
    EXPECT_EQ(text(*list, "OwnerLinkID"), "A");
    EXPECT_EQ(text(*list, "ResourceOwner"), "Test");
    EXPECT_EQ(text(*list, "Void"), "F");
    list->Next();
    EXPECT_EQ(integer(*list, "ResourceID"), carr);
    EXPECT_EQ(text(*list, "ResourceTypeName"), "");

    EXPECT_TRUE(data->UnvoidResource(baker));
    EXPECT_EQ(data->GetResources("Test")->RecordCount(), 3);
    EXPECT_EQ(data->GetResources("JOV")->RecordCount(), 20) << "the demo's employees";
    EXPECT_FALSE(data->VoidResource(9999));
    EXPECT_FALSE(data->UnvoidResource(9999));
}

// Each resource gets one row in each of six tables, keys 901 to 912, so the checks after deleting
// can tell its rows from the kept resource's.
TEST_P(ScheduleData, DeletingAResourceRemovesAllItsRowsAndNothingElse) {
    const char* const tables[] = {"Schedule",
                                  "ScheduleSummary",
                                  "ResourceLevel_UseTime",
                                  "ResourceLevelTimeConfig",
                                  "ResourceLevel_TimeSlots",
                                  "ResourceLevel_DaysOff",
                                  "Resources"};
    const int kept = data->AddResource("K", "Test", "Kept");
    const int gone = data->AddResource("G", "Test", "Gone");
    int key = 900;
    for (int resource : {kept, gone}) {
        db->exec("insert into Schedule (ScheduleID, BatchID, ResourceID, ScheduleDate) "
                 "values (?, 0, ?, '2026-02-03 00:00:00.000')",
                 {++key, resource});
        db->exec("insert into ScheduleSummary (ID, ResourceID) values (?, ?)", {++key, resource});
        db->exec("insert into ResourceLevel_UseTime (ID, ResourceID) values (?, ?)",
                 {++key, resource});
        db->exec("insert into ResourceLevelTimeConfig (ID, ResourceID) values (?, ?)",
                 {++key, resource});
        db->exec("insert into ResourceLevel_TimeSlots (ID, ResourceID) values (?, ?)",
                 {++key, resource});
        db->exec("insert into ResourceLevel_DaysOff (ID, ResourceID) values (?, ?)",
                 {++key, resource});
    }
    // Days off of every resource carry ResourceID -1, and deleting one resource must leave them
    // alone.
    const int globalDaysOff = rowsOf("ResourceLevel_DaysOff", -1);

    EXPECT_TRUE(data->DeleteResource(gone));
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rowsOf(table, gone), 0);
        EXPECT_EQ(rowsOf(table, kept), 1);
    }
    EXPECT_EQ(rowsOf("ResourceLevel_DaysOff", -1), globalDaysOff);
    // The second delete finds no resource and returns false. DeleteResourceByOwner clears the same
    // tables by link and owner, and also fails once the resource is gone.
    EXPECT_FALSE(data->DeleteResource(gone)) << "no such resource any more";

    EXPECT_TRUE(data->DeleteResourceByOwner("K", "Test"));
    for (const char* table : tables)
        EXPECT_EQ(rowsOf(table, kept), 0) << table;
    EXPECT_FALSE(data->DeleteResourceByOwner("K", "Test"));
    EXPECT_EQ(rowsOf("Resources", 1), 1) << "other owners' resources stay";
}

// A new period must start after the end date of every period the resource has, and must not end
// before it starts. A period that touches, overlaps or encloses the 1 February to 31 March one is
// refused with a non-positive id.
TEST_P(ScheduleData, APeriodIsAddedOnlyAfterTheEndOfEveryPeriodOfTheResource) {
    // Each case meets a resource whose one period runs from 1 February to 31 March 2026.
    struct Case {
        const char* what;
        TDateTime start, end;
        bool added;
    };
    // Dates compare by day. 1 June 18:00 to 1 June 06:00 ends before it starts by the clock, yet
    // it is one day by date, so it is added and stored as 1 June to 1 June.
    const QList<Case> cases = {
        {"wholly before", date(2026, 1, 1), date(2026, 1, 31), false},
        {"ending on its first day", date(2026, 1, 1), date(2026, 2, 1), false},
        {"overlapping its end", date(2026, 3, 15), date(2026, 4, 15), false},
        {"inside it", date(2026, 2, 1), date(2026, 2, 28), false},
        {"enclosing it", date(2026, 1, 1), date(2026, 4, 30), false},
        {"starting on its last day", date(2026, 3, 31), date(2026, 4, 30), false},
        {"ending before it starts", date(2026, 4, 10), date(2026, 4, 5), false},
        {"the day after its end", date(2026, 4, 1), date(2026, 4, 30), true},
        {"one day long, later on", date(2026, 6, 1) + 0.75, date(2026, 6, 1) + 0.25, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own resource, with links 1, 2 and so on, so no refused or added
        // period leaks into the next case.
        const Resource r =
            resourceWithPeriod(QString::number(++n), date(2026, 2, 1), date(2026, 3, 31));
        const int period = data->AddUseTimePeriod(r.link, "Test", c.start, c.end);
        EXPECT_EQ(period > 0, c.added);
        EXPECT_EQ(rowsOf("ResourceLevel_UseTime", r.id), c.added ? 2 : 1);
        if (c.added) {
            // A successful add reopens cdsPeriodsForResource for the resource. Its last row is the
            // new period, stored with the time of day cut off.
            EXPECT_EQ(data->cdsPeriodsForResource.RecordCount(), 2) << "reopened";
            EXPECT_EQ(
                db->value("select ResourceID from ResourceLevel_UseTime where ID = ?", {period}),
                r.id);
            data->cdsPeriodsForResource.Last();
            EXPECT_EQ(dateTime(data->cdsPeriodsForResource, "StartDate"), c.start.datePart());
            EXPECT_EQ(dateTime(data->cdsPeriodsForResource, "EndDate"), c.end.datePart());
        }
    }
    // A link that no resource of Test has gives -1 and writes no period with ResourceID -1.
    EXPECT_EQ(data->AddUseTimePeriod("nobody", "Test", date(2026, 1, 1), date(2026, 1, 2)), -1);
    EXPECT_EQ(rowsOf("ResourceLevel_UseTime", -1), 0) << "no period of no resource";
}

// A day's hours of 09:00 to 17:00 in 60-minute slots give TimeAvailable 480 minutes and
// NumberOfSlots 480 / 60 = 8. Configurations and slots draw ids from one generator. Config c's
// slots take c+1 to c+8, the next config is c+9, and its four 30-minute slots take c+10 to c+13.
TEST_P(ScheduleData, ADaysHoursAreStoredWithTheirSlotsAndNewHoursKeepTheSlotsThatStay) {
    const Resource r = resourceWithPeriod("W", date(2026, 1, 1), date(2026, 12, 31));
    const int config = data->AddTimeConfig("W", "Test", r.period, "2", "09:00", "17:00", 60);
    ASSERT_GT(config, 0);
    EXPECT_EQ(data->AddTimeConfig("W", "Test", r.period, "3", "10:00", "12:00", 30), config + 1 + 8)
        << "configurations and slots share one generator";
    const auto column = [&](const char* name) {
        return db->value(QStringLiteral("select %1 from ResourceLevelTimeConfig where ID = ?")
                             .arg(QLatin1String(name)),
                         {config});
    };
    EXPECT_EQ(column("ResourceID").toInt(), r.id);
    EXPECT_EQ(column("UseTimeID").toInt(), r.period);
    EXPECT_EQ(column("DayOfWeek").toInt(), 2);
    EXPECT_EQ(column("TimePerSlot").toInt(), 60);
    EXPECT_EQ(column("StartTime").toString(), "09:00");
    EXPECT_EQ(column("EndTime").toString(), "17:00");
    EXPECT_EQ(column("TimeAvailable").toInt(), 480);
    EXPECT_EQ(column("NumberOfSlots").toInt(), 8);

    const QList<Slot> before = slotsOf(r, r.period, 2);
    EXPECT_EQ(timesOf(before), QStringList({"09:00", "10:00", "11:00", "12:00", "13:00", "14:00",
                                            "15:00", "16:00"}));
    TClientDataSet& stored = data->cdsTimeSlotsForPeriod;
    for (stored.First(); !stored.Eof(); stored.Next())
        EXPECT_EQ(dateTime(stored, "Duration").msecsOfDay(), 3600000);
    // Marking 12:00 as BR and the rest as AV lets the check after the edit see that each slot kept
    // its row, not just its time.
    db->exec("update ResourceLevel_TimeSlots set TimeMaskTypeID = 'BR' where ResourceID = ? and "
             "DayOfWeek = 2 and TimeSlot = '12:00'",
             {r.id});
    db->exec("update ResourceLevel_TimeSlots set TimeMaskTypeID = 'AV' where ResourceID = ? and "
             "DayOfWeek = 2 and TimeSlot <> '12:00'",
             {r.id});
    const QList<Slot> tuesday = slotsOf(r, r.period, 3);

    // Saving Monday again with 08:00 to 17:00 updates config c in place (540 minutes, 9 slots)
    // instead of adding a second row for the day. The eight old slots move one place down under
    // the new 08:00 slot and keep their ids and kinds. 08:00 gets an id past c+13 and an empty
    // kind, and Tuesday's slots are untouched.
    EXPECT_EQ(data->AddTimeConfig("W", "Test", r.period, "2", "08:00", "17:00", 60), config);
    EXPECT_EQ(column("StartTime").toString(), "08:00");
    EXPECT_EQ(column("TimeAvailable").toInt(), 540);
    EXPECT_EQ(column("NumberOfSlots").toInt(), 9);
    EXPECT_EQ(count("select count(*) from ResourceLevelTimeConfig where ResourceID = ? and "
                    "DayOfWeek = 2",
                    {r.id}),
              1);
    const QList<Slot> after = slotsOf(r, r.period, 2);
    ASSERT_EQ(timesOf(after), QStringList({"08:00", "09:00", "10:00", "11:00", "12:00", "13:00",
                                           "14:00", "15:00", "16:00"}));
    for (int i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].time.toStdString());
        EXPECT_EQ(after[i + 1].id, before[i].id);
        EXPECT_EQ(after[i + 1].kind, before[i].time == "12:00" ? "BR" : "AV");
    }
    EXPECT_GT(after[0].id, config + 1 + 8 + 4) << "08:00 is a new slot";
    EXPECT_EQ(after[0].kind, "");
    EXPECT_EQ(timesOf(slotsOf(r, r.period, 3)), timesOf(tuesday)) << "other days stay";
    EXPECT_EQ(slotsOf(r, r.period, 3)[0].id, tuesday[0].id);
}

TEST_P(ScheduleData, ARefusedNewSlotLeavesTheDaysSlotsAsTheyWere) {
    const Resource r = resourceWithPeriod("R", date(2026, 1, 1), date(2026, 12, 31));
    ASSERT_GT(data->AddTimeConfig("R", "Test", r.period, "2", "09:00", "11:00", 60), 0);
    db->exec("update ResourceLevel_TimeSlots set TimeMaskTypeID = 'BR' where ResourceID = ?",
             {r.id});
    const QList<Slot> before = slotsOf(r, r.period, 2);
    // The id the new 08:00 slot is given is taken already: its insert is refused.
    const int next = count("select GeneratorValue from SysGenerators where GeneratorName = "
                           "'SCH_IB_NEXT_TIMESLOTS_ID'") +
                     1;
    db->exec("insert into ResourceLevel_TimeSlots (ID, ResourceID) values (?, 1)", {next});

    // The refused insert is shown once as a reconcile error through dialogs. The day's slots come
    // back with the same times, ids and BR kind.
    data->AddTimeConfig("R", "Test", r.period, "2", "08:00", "11:00", 60);
    EXPECT_EQ(dialogs->reconcileErrorsShown().size(), 1);
    const QList<Slot> after = slotsOf(r, r.period, 2);
    ASSERT_EQ(timesOf(after), timesOf(before));
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].kind, "BR");
    }
}

// TimeAvailable is end minus start in minutes, and NumberOfSlots is that divided by the slot
// length, truncated. 08:00 to 08:50 by 20 gives 50 and 2, 23:00 to 23:59 by 30 gives 59 and 1, and
// 17:00 to 09:00 gives -480 and -16. Slot rows begin at every step before the end, so 08:40 is
// listed and 23:30 runs to midnight; the reversed hours get no slots.
TEST_P(ScheduleData, SlotsOfADayEndBeforeItsEndOrAtMidnight) {
    const Resource r = resourceWithPeriod("S", date(2026, 1, 1), date(2026, 12, 31));
    struct Case {
        const char* day;
        const char* start;
        const char* end;
        int minutes;
        int available, numberOfSlots;
        QStringList times;
    };
    const QList<Case> cases = {
        {"2", "08:00", "08:50", 20, 50, 2, {"08:00", "08:20", "08:40"}},
        {"3", "23:00", "23:59", 30, 59, 1, {"23:00", "23:30"}},
        {"4", "17:00", "09:00", 30, -480, -16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const int config =
            data->AddTimeConfig("S", "Test", r.period, c.day, c.start, c.end, c.minutes);
        ASSERT_GT(config, 0);
        EXPECT_EQ(
            db->value("select TimeAvailable from ResourceLevelTimeConfig where ID = ?", {config}),
            c.available);
        EXPECT_EQ(
            db->value("select NumberOfSlots from ResourceLevelTimeConfig where ID = ?", {config}),
            c.numberOfSlots);
        // c.day[0] - '0' turns the one-digit weekday text into its number.
        EXPECT_EQ(timesOf(slotsOf(r, r.period, c.day[0] - '0')), c.times);
    }
}

// A slot length below one minute throws, with the length in the message. Monday's 09:00 to 12:00
// config and its three slots stay as they were.
TEST_P(ScheduleData, ASlotShorterThanAMinuteIsRefusedBeforeAnythingChanges) {
    const Resource r = resourceWithPeriod("Z", date(2026, 1, 1), date(2026, 12, 31));
    const int config = data->AddTimeConfig("Z", "Test", r.period, "2", "09:00", "12:00", 60);
    for (int minutes : {0, -30}) {
        SCOPED_TRACE(minutes);
        try {
            data->AddTimeConfig("Z", "Test", r.period, "2", "08:00", "17:00", minutes);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("The time per slot must be at least one minute, not %1.")
                          .arg(minutes));
        }
        EXPECT_EQ(db->value("select StartTime from ResourceLevelTimeConfig where ID = ?", {config}),
                  "09:00");
        EXPECT_EQ(timesOf(slotsOf(r, r.period, 2)), QStringList({"09:00", "10:00", "11:00"}));
    }
}

// Each bad call returns -1 and leaves neither a config nor a slot for the resource. The bad inputs
// are an unreadable start or end time, a weekday that is not a number, a link no resource of Test
// has, and period 0.
TEST_P(ScheduleData, HoursThatCannotBeReadOrPlacedAreNotStored) {
    const Resource r = resourceWithPeriod("X", date(2026, 1, 1), date(2026, 12, 31));
    struct Case {
        const char* what;
        const char* link;
        int period;
        const char* day;
        const char* start;
        const char* end;
    };
    const QList<Case> cases = {
        {"a start that is no time", "X", r.period, "2", "9h", "17:00"},
        {"an end that is no time", "X", r.period, "2", "09:00", "25:00"},
        {"a weekday that is no number", "X", r.period, "Monday", "09:00", "17:00"},
        {"a resource nobody has", "Y", r.period, "2", "09:00", "17:00"},
        {"no period", "X", 0, "2", "09:00", "17:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(data->AddTimeConfig(c.link, "Test", c.period, c.day, c.start, c.end, 30), -1);
        EXPECT_EQ(rowsOf("ResourceLevelTimeConfig", r.id), 0);
        EXPECT_EQ(rowsOf("ResourceLevel_TimeSlots", r.id), 0);
    }
    // A good call afterwards still adds a config and exactly its two 30-minute slots.
    EXPECT_GT(data->AddTimeConfig("X", "Test", r.period, "2", "09:00", "10:00", 30), 0)
        << "nothing was left half edited";
    EXPECT_EQ(timesOf(slotsOf(r, r.period, 2)), QStringList({"09:00", "09:30"}));
}

// GetResourceDaysOff lists the resource's own day off on that date together with the days off of
// every resource (ResourceID -1), ignoring the time of day. At 2 February 14:24, resource D sees
// only the bank holiday, and the other resource sees its AL row as well.
TEST_P(ScheduleData, TheDaysOffOfADayAreTheResourcesAndEveryResources) {
    const int r = data->AddResource("D", "Test", "Days");
    const int other = data->AddResource("O", "Test", "Other");
    db->exec("insert into ResourceLevel_DaysOff (ID, ResourceID, DayOff, TimeMaskTypeID) values "
             "(801, ?, '2026-02-04 00:00:00.000', 'DO'), (802, ?, '2026-02-02 00:00:00.000', "
             "'AL')",
             {r, other});
    // The demo's bank holiday on 2 February is every resource's.
    std::unique_ptr<TClientDataSet> monday = data->GetResourceDaysOff(r, date(2026, 2, 2) + 0.6);
    EXPECT_EQ(fieldNames(*monday),
              QStringList({"ID", "ResourceID", "DayOff", "TimeMaskTypeID", "TimeMaskTypeName"}));
    ASSERT_EQ(monday->RecordCount(), 1);
    EXPECT_EQ(integer(*monday, "ResourceID"), -1);
    EXPECT_EQ(dateTime(*monday, "DayOff"), date(2026, 2, 2));
    EXPECT_EQ(text(*monday, "TimeMaskTypeID"), "BH");
    EXPECT_EQ(text(*monday, "TimeMaskTypeName"), "Bank Holiday");
    EXPECT_EQ(data->GetResourceDaysOff(other, date(2026, 2, 2))->RecordCount(), 2);

    // On 4 February, D has its own DO row named Day Off and the other resource has none; 3
    // February holds nothing for D.
    std::unique_ptr<TClientDataSet> wednesday = data->GetResourceDaysOff(r, date(2026, 2, 4));
    ASSERT_EQ(wednesday->RecordCount(), 1);
    EXPECT_EQ(integer(*wednesday, "ID"), 801);
    EXPECT_EQ(text(*wednesday, "TimeMaskTypeName"), "Day Off");
    EXPECT_EQ(data->GetResourceDaysOff(other, date(2026, 2, 4))->RecordCount(), 0);
    EXPECT_EQ(data->GetResourceDaysOff(r, date(2026, 2, 3))->RecordCount(), 0);
}

// Hours are set on days 2 to 6 (Monday to Friday) and not on the weekend, so the week of 2 to 8
// February gives five rows numbered from 1, even though both bounds carry a noon time of day. Each
// row carries the config's hours, TotalTime of 480 minutes, Actual_ID -1 and null actuals. Monday
// is marked with the demo's bank holiday and Wednesday with the resource's own day off.
TEST_P(ScheduleData, APlanHasARowPerWorkingDayWithTheKindOfItsDayOff) {
    const Resource r = resourceWithPeriod("P", date(2026, 1, 1), date(2026, 12, 31));
    for (const char* day : {"2", "3", "4", "5", "6"})
        ASSERT_GT(data->AddTimeConfig("P", "Test", r.period, day, "09:00", "17:00", 30), 0);
    db->exec("insert into ResourceLevel_DaysOff (ID, ResourceID, DayOff, TimeMaskTypeID) values "
             "(801, ?, '2026-02-04 00:00:00.000', 'DO')",
             {r.id});

    // Monday 2 February is the demo's bank holiday of every resource.
    std::unique_ptr<TClientDataSet> plan =
        data->GetResourcePlan(r.id, "ignored", date(2026, 2, 2) + 0.5, date(2026, 2, 8) + 0.5);
    EXPECT_EQ(fieldNames(*plan),
              QStringList({"ID", "ResourceID", "DayOfWeek_Name", "DayOfWeek_Code", "TimeMaskType",
                           "TimeMaskType_Code", "PlanDate", "StartTime", "EndTime", "TotalTime",
                           "A_StartTime", "A_EndTime", "OverTime", "Absence", "JobType",
                           "Actual_ID", "JobType_ID", "DESCRIPTION"}));
    const QStringList names = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
    ASSERT_EQ(plan->RecordCount(), 5);
    int i = 0;
    for (plan->First(); !plan->Eof(); plan->Next(), ++i) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(integer(*plan, "ID"), i + 1);
        EXPECT_EQ(integer(*plan, "ResourceID"), r.id);
        EXPECT_EQ(text(*plan, "DayOfWeek_Name"), names[i]);
        EXPECT_EQ(integer(*plan, "DayOfWeek_Code"), i + 2);
        EXPECT_EQ(dateTime(*plan, "PlanDate"), date(2026, 2, 2 + i));
        EXPECT_EQ(dateTime(*plan, "StartTime"), timeOf("09:00"));
        EXPECT_EQ(dateTime(*plan, "EndTime"), timeOf("17:00"));
        EXPECT_EQ(ScheduleTime::MinutesBetween(TDateTime(), dateTime(*plan, "TotalTime")), 480);
        EXPECT_EQ(integer(*plan, "Actual_ID"), -1);
        const QString kind = i == 0 ? "Bank Holiday" : i == 2 ? "Day Off" : "";
        const QString code = i == 0 ? "BH" : i == 2 ? "DO" : "";
        EXPECT_EQ(text(*plan, "TimeMaskType"), kind);
        EXPECT_EQ(text(*plan, "TimeMaskType_Code"), code);
        EXPECT_TRUE(plan->FieldByName("A_StartTime")->IsNull());
        EXPECT_TRUE(plan->FieldByName("JobType")->IsNull());
    }
}

// Time fields display as HH:MM. This holds both for those from the config (TotalTime for 09:00 to
// 17:30 is 08:30) and for the actual times and overtime edited into the row.
TEST_P(ScheduleData, ThePlansTimesShowAsHoursAndMinutes) {
    const Resource r = resourceWithPeriod("P", date(2026, 1, 1), date(2026, 12, 31));
    ASSERT_GT(data->AddTimeConfig("P", "Test", r.period, "3", "09:00", "17:30", 30), 0);
    std::unique_ptr<TClientDataSet> plan =
        data->GetResourcePlan(r.id, QString(), date(2026, 2, 3), date(2026, 2, 3));
    ASSERT_EQ(plan->RecordCount(), 1);
    plan->Edit();
    plan->FieldByName("A_StartTime")->setAsDateTime(timeOf("08:05"));
    plan->FieldByName("A_EndTime")->setAsDateTime(timeOf("18:15"));
    plan->FieldByName("OverTime")->setAsDateTime(timeOf("00:45"));
    plan->FieldByName("Absence")->setAsDateTime(timeOf("01:30"));
    plan->Post();
    const QList<QPair<const char*, const char*>> shown = {
        {"StartTime", "09:00"},   {"EndTime", "17:30"},   {"TotalTime", "08:30"},
        {"A_StartTime", "08:05"}, {"A_EndTime", "18:15"}, {"OverTime", "00:45"},
        {"Absence", "01:30"}};
    for (const auto& [column, text] : shown)
        EXPECT_EQ(plan->FieldByName(column)->DisplayText(), text) << column;
}

// Each day takes its hours from the period covering it: 5 to 7 January from the first period's
// 09:00 to 17:00, and 9 January on from the later one's 08:00 to 12:00. 8 January lies in no
// period and 1 to 4 January come before the first, so they get no rows; weekends get none either.
TEST_P(ScheduleData, APlanFollowsTheResourcesPeriodsAndTheirHours) {
    // Monday 5 to Wednesday 7 January 9 to 5, from Friday 9 January 8 to 12, Thursday between.
    const Resource r = resourceWithPeriod("T", date(2026, 1, 5), date(2026, 1, 7));
    const int later = data->AddUseTimePeriod("T", "Test", date(2026, 1, 9), date(2026, 1, 31));
    ASSERT_GT(later, 0);
    for (const char* day : {"2", "3", "4", "5", "6"}) {
        ASSERT_GT(data->AddTimeConfig("T", "Test", r.period, day, "09:00", "17:00", 60), 0);
        ASSERT_GT(data->AddTimeConfig("T", "Test", later, day, "08:00", "12:00", 60), 0);
    }
    struct Day {
        TDateTime date;
        const char* start;
        const char* end;
    };
    std::unique_ptr<TClientDataSet> plan =
        data->GetResourcePlan(r.id, QString(), date(2026, 1, 1), date(2026, 1, 13));
    const QList<Day> expected = {
        {date(2026, 1, 5), "09:00", "17:00"},  {date(2026, 1, 6), "09:00", "17:00"},
        {date(2026, 1, 7), "09:00", "17:00"},  {date(2026, 1, 9), "08:00", "12:00"},
        {date(2026, 1, 12), "08:00", "12:00"}, {date(2026, 1, 13), "08:00", "12:00"}};
    ASSERT_EQ(plan->RecordCount(), expected.size());
    int i = 0;
    for (plan->First(); !plan->Eof(); plan->Next(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dateTime(*plan, "PlanDate"), expected[i].date);
        EXPECT_EQ(dateTime(*plan, "StartTime"), timeOf(expected[i].start));
        EXPECT_EQ(dateTime(*plan, "EndTime"), timeOf(expected[i].end));
        EXPECT_EQ(integer(*plan, "ID"), i + 1);
    }

    struct Range {
        const char* what;
        int resource;
        TDateTime from, to;
    };
    // A range outside every period, a reversed range and a resource with no periods all give an
    // empty plan.
    const QList<Range> empty = {
        {"before the first period", r.id, date(2026, 1, 1), date(2026, 1, 4)},
        {"after the last period", r.id, date(2026, 2, 1), date(2026, 2, 28)},
        {"between the periods", r.id, date(2026, 1, 8), date(2026, 1, 8)},
        {"from after to", r.id, date(2026, 1, 13), date(2026, 1, 12)},
        {"a resource without periods", data->AddResource("N", "Test", "None"), date(2026, 1, 1),
         date(2026, 12, 31)},
    };
    for (const Range& range : empty) {
        SCOPED_TRACE(range.what);
        EXPECT_EQ(
            data->GetResourcePlan(range.resource, QString(), range.from, range.to)->RecordCount(),
            0);
    }
}

// Runs every test above once for each server that schedulerServers() yields, named by
// schedulerServerName.
INSTANTIATE_TEST_SUITE_P(Servers, ScheduleData, schedulerServers(), schedulerServerName);
