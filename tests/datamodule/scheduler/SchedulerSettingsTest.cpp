/*
 * Checks how TzrScheduler gathers its settings. The channel and context come from an optional
 * zrSchedule.ini in the program folder at construction. The working day, slot length, colours and
 * resource import come from SystemSettings rows of the current context when LoadSystemSettings
 * runs with a connected module. The server cases use the shared fixture once per deployment and
 * write their own rows into the fresh database before loading. A row that cannot be converted must
 * raise EConvertError from both the loader and the schedule configuration data module.
 */
#include "SchedulerServerFixture.h"
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "datamodule/scheduler/ScheduleTime.h"
#include "platform/data/Exception.h"

namespace {

// The resource import query expected when no row overrides it, both before and after loading the
// seed.
const QString kImportResources = QStringLiteral(
    "select resources.*, resources.resourcename as Description, resources.resourceID as ID from "
    "Resources order by resources.resourcename");

} // namespace

TEST(SchedulerSettings, WithoutAnIniFileTheChannelIsDbScheduleAndTheContextSchedule) {
    TempFolder folder;
    {
        TzrScheduler settings(folder.path());
        // Constructing a TzrScheduler makes it the global Scheduler; destroying it sets that back
        // to nullptr.
        EXPECT_EQ(Scheduler, &settings);
        EXPECT_EQ(settings.ConnectionName, "dbSchedule");
        EXPECT_EQ(settings.ImportConnectionName, "dbSchedule");
        EXPECT_EQ(settings.Context, "Schedule");
        EXPECT_EQ(settings.SQL_Import_Resources, kImportResources);
        EXPECT_EQ(settings.DefaultEmptyGridColor, 14155519);
        EXPECT_EQ(settings.DefaultGridColor, 0xFF0000);
        EXPECT_EQ(settings.DefaultGridFontColor, 0xFFFF);
        // Before LoadSystemSettings nothing derives the working day, so both counts start at zero.
        EXPECT_EQ(settings.TotalMinutes, 0);
        EXPECT_EQ(settings.NumberOfSlots, 0);
    }
    EXPECT_EQ(Scheduler, nullptr);
}

TEST(SchedulerSettings, ReadsTheChannelAndContextFromZrScheduleIniInTheProgramFolder) {
    TempFolder folder;
    // Only keys under [ZRSCHEDULE_DATA] count, and the lower-case connectionname is still found;
    // the Context under [Other] is ignored.
    folder.write("zrSchedule.ini", "[ZRSCHEDULE_DATA]\r\nconnectionname=dbClinic\r\n"
                                   "Context=Clinic\r\n[Other]\r\nContext=Elsewhere\r\n");
    const TzrScheduler settings(folder.path());
    EXPECT_EQ(settings.ConnectionName, "dbClinic");
    EXPECT_EQ(settings.ImportConnectionName, "dbClinic") << "the import channel starts as it";
    EXPECT_EQ(settings.Context, "Clinic");
}

using SchedulerSettingsOnServer = SchedulerServerTest;

TEST_P(SchedulerSettingsOnServer, TheSeedsWorkingDayAndColoursAreRead) {
    scheduler->LoadSystemSettings(*module);
    EXPECT_EQ(scheduler->DefaultStartTime, ScheduleTime::StrToTime("09:00"));
    EXPECT_EQ(scheduler->DefaultEndTime, ScheduleTime::StrToTime("17:00"));
    EXPECT_EQ(scheduler->DefaultTimePerSlot, 30);
    // 09:00 to 17:00 is 480 minutes, and 480 / 30 gives 16 slots.
    EXPECT_EQ(scheduler->TotalMinutes, 480);
    EXPECT_EQ(scheduler->NumberOfSlots, 16);
    EXPECT_EQ(scheduler->DefaultEmptyGridColor, 14155519);
    EXPECT_EQ(scheduler->DefaultGridColor, 16711680);
    EXPECT_EQ(scheduler->DefaultGridFontColor, 65535);
    EXPECT_EQ(scheduler->SQL_Import_Resources, kImportResources);
    EXPECT_EQ(scheduler->ImportConnectionName, "dbSchedule");
}

TEST_P(SchedulerSettingsOnServer, TheContextsRowsGiveTheWorkingDayAndItsSlots) {
    struct Row {
        const char* name;
        const char* value;
    };
    struct Case {
        const char* what;
        QList<Row> rows;
        const char* start;
        const char* end;
        int slot, totalMinutes, numberOfSlots;
    };
    // Worked numbers: 08:00 to 17:30 is 570 minutes, and 570 / 15 = 38 slots. Without a positive
    // slot length, the slot count equals the minutes. With duplicate rows the later ones give
    // 09:00 to 12:00, and 180 / 60 = 3. Only names in the exact case count, so 09:00 to 10:00 with
    // 20-minute slots gives 3. An end before the start yields -480 minutes and -8 slots, not an
    // error.
    const QList<Case> cases = {
        {"quarter hours",
         {{"DefaultStartTime", "08:00"}, {"DefaultEndTime", "17:30"}, {"DefaultTimePerSlot", "15"}},
         "08:00",
         "17:30",
         15,
         570,
         38},
        {"no slot length",
         {{"DefaultStartTime", "08:00"}, {"DefaultEndTime", "17:30"}},
         "08:00",
         "17:30",
         0,
         570,
         570},
        {"a slot length of 0",
         {{"DefaultStartTime", "08:00"}, {"DefaultEndTime", "17:30"}, {"DefaultTimePerSlot", "0"}},
         "08:00",
         "17:30",
         0,
         570,
         570},
        {"a later row of the same name wins",
         {{"DefaultStartTime", "07:00"},
          {"DefaultEndTime", "12:00"},
          {"DefaultTimePerSlot", "10"},
          {"DefaultTimePerSlot", "60"},
          {"DefaultStartTime", "09:00"}},
         "09:00",
         "12:00",
         60,
         180,
         3},
        {"names in another case are not settings",
         {{"DefaultStartTime", "09:00"},
          {"DefaultEndTime", "10:00"},
          {"defaulttimeperslot", "5"},
          {"DEFAULTENDTIME", "18:00"},
          {"DefaultTimePerSlot", "20"}},
         "09:00",
         "10:00",
         20,
         60,
         3},
        {"an end before the start",
         {{"DefaultStartTime", "17:00"}, {"DefaultEndTime", "09:00"}, {"DefaultTimePerSlot", "60"}},
         "17:00",
         "09:00",
         60,
         -480,
         -8},
    };
    // Each case gets a new context name and fresh IDs, so rows of earlier cases never reach a
    // later load.
    int context = 0;
    int id = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scheduler->Context = QStringLiteral("Case%1").arg(++context);
        for (const Row& row : c.rows)
            db->exec("insert into SystemSettings (ID, SystemName, Settingname, SettingValue) "
                     "values (?, ?, ?, ?)",
                     {++id, scheduler->Context, row.name, row.value});
        // Only Context changes between loads on the same scheduler, so each case shows the working
        // day recomputed from that context's rows alone.
        scheduler->LoadSystemSettings(*module);
        EXPECT_EQ(scheduler->DefaultStartTime, ScheduleTime::StrToTime(c.start));
        EXPECT_EQ(scheduler->DefaultEndTime, ScheduleTime::StrToTime(c.end));
        EXPECT_EQ(scheduler->DefaultTimePerSlot, c.slot);
        EXPECT_EQ(scheduler->TotalMinutes, c.totalMinutes);
        EXPECT_EQ(scheduler->NumberOfSlots, c.numberOfSlots);
    }
}

TEST_P(SchedulerSettingsOnServer, ColoursAndTheImportAreReadAndKeptWhenTheContextHasNoRows) {
    // Clinic has no working-day rows, so TotalMinutes stays 0, while the other five settings come
    // from its rows and the Unknown name is skipped.
    scheduler->Context = "Clinic";
    db->exec("insert into SystemSettings (ID, SystemName, Settingname, SettingValue) values "
             "(101, 'Clinic', 'DefaultEmptyGridColor', '1'), "
             "(102, 'Clinic', 'DefaultGridColor', '2'), "
             "(103, 'Clinic', 'DefaultGridFontColor', '3'), "
             "(104, 'Clinic', 'SQL_Import_Resources', 'select * from Rooms'), "
             "(105, 'Clinic', 'ImportConnectionName', 'dbRooms'), "
             "(106, 'Clinic', 'Unknown', 'ignored')");
    scheduler->LoadSystemSettings(*module);
    EXPECT_EQ(scheduler->DefaultEmptyGridColor, 1);
    EXPECT_EQ(scheduler->DefaultGridColor, 2);
    EXPECT_EQ(scheduler->DefaultGridFontColor, 3);
    EXPECT_EQ(scheduler->SQL_Import_Resources, "select * from Rooms");
    EXPECT_EQ(scheduler->ImportConnectionName, "dbRooms");
    EXPECT_EQ(scheduler->TotalMinutes, 0);

    // A context without rows resets the working day only.
    scheduler->DefaultStartTime = ScheduleTime::StrToTime("08:00");
    scheduler->DefaultEndTime = ScheduleTime::StrToTime("09:00");
    scheduler->DefaultTimePerSlot = 15;
    scheduler->TotalMinutes = 60;
    scheduler->NumberOfSlots = 4;
    scheduler->Context = "Nobody";
    scheduler->LoadSystemSettings(*module);
    // The working-day fields fall back to a default-constructed TDateTime and zero counts.
    EXPECT_EQ(scheduler->DefaultStartTime, TDateTime());
    EXPECT_EQ(scheduler->DefaultEndTime, TDateTime());
    EXPECT_EQ(scheduler->DefaultTimePerSlot, 0);
    EXPECT_EQ(scheduler->TotalMinutes, 0);
    EXPECT_EQ(scheduler->NumberOfSlots, 0);
    // Colours and import settings keep what the previous context set.
    EXPECT_EQ(scheduler->DefaultEmptyGridColor, 1);
    EXPECT_EQ(scheduler->DefaultGridColor, 2);
    EXPECT_EQ(scheduler->DefaultGridFontColor, 3);
    EXPECT_EQ(scheduler->SQL_Import_Resources, "select * from Rooms");
    EXPECT_EQ(scheduler->ImportConnectionName, "dbRooms");
}

TEST_P(SchedulerSettingsOnServer, ASettingThatCannotBeReadStopsTheDataModulesCreation) {
    struct Case {
        const char* name;
        const char* value;
    };
    const QList<Case> cases = {{"DefaultStartTime", "8 o'clock"},
                               {"DefaultEndTime", ""},
                               {"DefaultTimePerSlot", "half an hour"}};
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the row added by the previous case, whose IDs start at 201, so only the current
        // case's unreadable value is in the Schedule context.
        db->exec("delete from SystemSettings where ID > 200");
        db->exec("insert into SystemSettings (ID, SystemName, Settingname, SettingValue) "
                 "values (?, 'Schedule', ?, ?)",
                 {++id, c.name, c.value});
        // The same row must also stop the configuration data module's constructor, and that failed
        // construction must leave no relation registered on the module.
        EXPECT_THROW(scheduler->LoadSystemSettings(*module), EConvertError);
        EXPECT_THROW(TdmScheduleCOM_ConfData(nullptr, *module), EConvertError);
        EXPECT_EQ(module->RelationInfo().Count(), 0) << "no provider entry is left behind";
    }
}

// Names each instantiation after its deployment through schedulerServerName.
INSTANTIATE_TEST_SUITE_P(Servers, SchedulerSettingsOnServer, schedulerServers(),
                         schedulerServerName);
