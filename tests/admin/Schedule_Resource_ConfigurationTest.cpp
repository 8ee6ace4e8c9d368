/*
 * Exercises the resource configuration screen on one resource that SetUp saves and slices into
 * time slots. It covers the week grids, the colours of slot kinds, the questions asked before
 * changed kinds are lost, the wizard and slot-regeneration actions, disabling and deleting, and
 * ranges of days off. kindAt reads stored kinds back from ResourceLevel_TimeSlots, while times
 * reads the screen's own per-day data sets. Answers are queued before the action that asks.
 */
#include "admin/Schedule_Resource_Configuration.h"

#include "SchedulerScreensFixture.h"
#include "Screenshot.h"
#include "admin/Schedule_NewResourceWiz.h"
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/WindowsColor.h"
#include "platform/ui/WizardFrame.h"

#include "platform/ui/DateTimeEdit.h"

namespace {

TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

} // namespace

// The screen on a resource of the scheduler's context with two periods of 2026: Sunday and
// Monday 09:00-11:00 at 30 minutes in the first, Monday 10:00-11:00 at 60 in the second. Its
// slots are made; the Sunday ones are breaks, Monday 09:00 is available.
class ResourceConfiguration : public SchedulerScreens {
protected:
    void SetUp() override {
        SchedulerScreens::SetUp();
        // Nothing is built when the base fixture has skipped the test.
        if (IsSkipped())
            return;
        config->LoadPeriods(-1);
        // Days 1 and 2 (Sunday and Monday) are in use from 09:00 to 11:00 at 30 minutes, which
        // makes four slots each.
        setPeriod(0, date(2026, 1, 1), date(2026, 6, 30), {1, 2}, "11:00", 30);
        config->AddNewPeriod();
        // Monday alone is in use in the second period, and 60-minute slots make two.
        setPeriod(1, date(2026, 7, 1), date(2026, 12, 31), {2}, "11:00", 60);
        resource =
            config->SaveResource("Consulting Room", "Ground floor", -1, "", "ROOM", "Schedule");
        // kindAt queries by these UseTimeIDs, which are read only after SaveResource has run.
        first = config->FResTimeConfig_WorkRec[0].UseTimeID;
        second = config->FResTimeConfig_WorkRec[1].UseTimeID;
        config->RegenerateSlots(resource, -1);
        db->exec("update ResourceLevel_TimeSlots set TimeMaskTypeID = 'BR' where ResourceID = ? "
                 "and DayOfWeek = 1",
                 {resource});
        // The update has no UseTimeID, so Monday 09:00 becomes available in both periods; a later
        // test expects this in the second period.
        db->exec("update ResourceLevel_TimeSlots set TimeMaskTypeID = 'AV' where ResourceID = ? "
                 "and DayOfWeek = 2 and TimeSlot = '09:00'",
                 {resource});
        // A kind drawn in red: 255 is red as a Windows colour value, blue as RGB.
        db->exec("update ResourceLevelTimeMaskTypes set DisplayColor = 255, DisplayFontColor = "
                 "16777215 where Code = 'AV'");
    }
    void TearDown() override {
        screen.reset();
        SchedulerScreens::TearDown();
    }
    // Every day row receives the times, but only days listed in inUse are marked in use.
    void setPeriod(size_t index, TDateTime start, TDateTime end, QList<int> inUse,
                   const char* endTime, int minutes) {
        TResTimeConfig_WorkRec& period = config->FResTimeConfig_WorkRec[index];
        period.StartDate = start;
        period.EndDate = end;
        period.Caption = PeriodCaption(start, end, QStringLiteral("  -  "));
        TClientDataSet& days = *period.DayTable;
        for (days.First(); !days.Eof(); days.Next()) {
            days.Edit();
            field(days, "InUse").setAsBoolean(inUse.contains(field(days, "DayOfWeek").AsInteger()));
            field(days, "StartTime").setAsDateTime(TDateTime::encodeTime(9, 0, 0));
            // Only the hour of endTime is used: "11:00" gives 11, and its minutes are ignored.
            field(days, "EndTime")
                .setAsDateTime(TDateTime::encodeTime(QString(endTime).left(2).toInt(), 0, 0));
            field(days, "TimePerSlot").setAsInteger(minutes);
            // The derived slot fields are computed as the wizard does, before Post.
            TfrmSchedule_NewResourceWiz::RecalculateDayRow(days);
            days.Post();
        }
    }
    void show() {
        screen = std::make_unique<TfrmSchedule_Resource_Configuration>(nullptr, QString(), *dm);
        screen->resize(1100, 700);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        // The resource is made the current row of config->Resources, and the screen's focused
        // resource must follow it.
        ASSERT_TRUE(config->Resources.Locate("ResourceID", resource));
        ASSERT_EQ(screen->FocusedResourceID(), resource);
    }
    // Reads the rows by index with valueAt, so the data set's current row does not move.
    QStringList times(int dayOfWeek) const {
        QStringList result;
        TClientDataSet& d = config->WeekDay(dayOfWeek);
        for (int row = 0; row < d.rowCount(); ++row)
            result << d.valueAt(row, field(d, "TimeSlot")).toString();
        return result;
    }
    // The kind goes in through the grid's model and is submitted, like an edit in the grid.
    // setData fails on an unknown column.
    void chooseKind(int dayOfWeek, int row, const char* kind) {
        Grid* grid = screen->WeekGrid(dayOfWeek);
        ASSERT_TRUE(grid->model()->setData(
            grid->model()->index(row, grid->model()->columnOf("TimeMaskTypeID")),
            QString::fromLatin1(kind)));
        grid->model()->submit();
    }
    // A slot without a kind reads as '-'.
    QString kindAt(int period, int day, const char* time) const {
        return db
            ->value("select coalesce(TimeMaskTypeID, '-') from ResourceLevel_TimeSlots "
                    "where UseTimeID = ? and DayOfWeek = ? and TimeSlot = ?",
                    {period, day, QString::fromLatin1(time)})
            .toString();
    }

    int resource = 0;
    int first = 0;
    int second = 0;
    std::unique_ptr<TfrmSchedule_Resource_Configuration> screen;
};

TEST_F(ResourceConfiguration, TheWeekRunsMondayToSundayInTheKindsColours) {
    show();
    EXPECT_EQ(screen->dxLookup_ResUseTime->currentText(), "01/01/2026 - 30/06/2026");
    // The grids run Monday first and Sunday last, although Sunday is DayOfWeek 1.
    EXPECT_EQ(screen->WeekGrid(2), screen->dxWeekDays.front());
    EXPECT_EQ(screen->WeekGrid(1), screen->dxWeekDays.back()) << "Sunday last";
    EXPECT_EQ(screen->WeekGrid(1)->model()->dataSet(), &config->WeekDay(1));
    EXPECT_EQ(times(1), QStringList({"09:00", "09:30", "10:00", "10:30"}));
    EXPECT_EQ(times(2), times(1));
    EXPECT_TRUE(times(3).isEmpty());
    EXPECT_EQ(
        screen->WeekGrid(1)->delegate()->textOf(screen->WeekGrid(1)->cell(0, "TimeMaskTypeID")),
        "Break");

    // KindStyle takes a day and a row. Row 0 on Monday is 09:00, made AV in SetUp; row 1 has no
    // kind.
    const GridElementStyle available = screen->KindStyle(2, 0);
    EXPECT_EQ(available.color, QColor(255, 0, 0)) << "a Windows colour value, not RGB";
    EXPECT_EQ(available.textColor, QColor(255, 255, 255));
    const GridElementStyle none = screen->KindStyle(2, 1);
    EXPECT_EQ(none.color, QColor(Qt::white)) << "no kind: white";
    EXPECT_EQ(none.textColor, QColor(Qt::black));
    // The break kind's stored colour is also read as a Windows colour value.
    EXPECT_EQ(screen->KindStyle(1, 0).color, windowsColor(12632256));
    for (int day : {1, 2})
        config->WeekDay(day).Last(); // the focused rows keep the grid's own colours
    saveScreenshot(*screen);
}

TEST_F(ResourceConfiguration, ChangedKindsAreAskedForDayByDayWhenThePeriodChanges) {
    show();
    // Monday 09:30 is set to break and Sunday 09:00 to available, each day counting its own
    // change.
    chooseKind(2, 1, "BR");
    chooseKind(1, 0, "AV");
    EXPECT_EQ(field(config->WeekDay(2), "NumberOfChanges").AsInteger(), 1);

    // Sunday is asked first: No; Monday: Yes.
    dialogs().answerNext(DialogButton::No);
    dialogs().answerNext(DialogButton::Yes);
    // The user picks the second period.
    screen->dxLookup_ResUseTime->setCurrentIndex(1);
    // setCurrentIndex does not emit activated in Qt, so the signal the user's choice would send is
    // emitted here.
    emit screen->dxLookup_ResUseTime->activated(1);
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_TRUE(dialogs().asked()[0].text.contains("Sunday"));
    EXPECT_TRUE(dialogs().asked()[1].text.contains("Monday"));
    // Sunday's No discards its change, so 09:00 stays BR; Monday's Yes stores 09:30 as BR.
    EXPECT_EQ(kindAt(first, 1, "09:00"), "BR");
    EXPECT_EQ(kindAt(first, 2, "09:30"), "BR");
    EXPECT_EQ(times(2), QStringList({"09:00", "10:00"})) << "the second period shows";

    chooseKind(2, 0, "BR");
    chooseKind(2, 1, "BR");
    dialogs().clear();
    // NoToAll answers every day with one question, so nothing from the second period is stored.
    dialogs().answerNext(DialogButton::NoToAll);
    screen->btnSaveTimeSlotChanges->click();
    EXPECT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(kindAt(second, 2, "09:00"), "AV");
    EXPECT_EQ(kindAt(second, 2, "10:00"), "-");
    EXPECT_EQ(times(2), QStringList({"09:00", "10:00"}));
    // After the refusal, the day is reloaded with what is stored: 09:00 is AV again.
    EXPECT_EQ(config->WeekDay(2).FieldByName("TimeMaskTypeID")->AsString(), "AV")
        << "the view shows what is stored";
}

TEST_F(ResourceConfiguration, NoToRecalculatingAfterTheWizardKeepsTheOldSlots) {
    show();
    dialogs().answerModalNext([](QObject& form) {
        auto& wizard = static_cast<TfrmSchedule_NewResourceWiz&>(form);
        // The callback edits the wizard's table through the global data module, extending Monday
        // in the first period to end at 12:00.
        TClientDataSet& days =
            *dmSchedule_Resource_Configuration_Data->FResTimeConfig_WorkRec[0].DayTable;
        days.Locate("DayOfWeek", 2);
        days.Edit();
        days.FieldByName("EndTime")->setAsDateTime(TDateTime::encodeTime(12, 0, 0));
        days.Post();
        wizard.OKClick();
        return wizard.result();
    });
    // No to recalculating still saves the new end time, but the four old Monday slots stay.
    dialogs().answerNext(DialogButton::No);
    screen->Action_EditResourceWizard->trigger();
    EXPECT_EQ(dialogs().asked().size(), 1);
    EXPECT_TRUE(dialogs().asked()[0].text.startsWith("You have Time Slots set up already"));
    EXPECT_EQ(db->value("select EndTime from ResourceLevelTimeConfig where UseTimeID = ? and "
                        "DayOfWeek = 2",
                        {first}),
              "12:00");
    EXPECT_EQ(count("select count(*) from ResourceLevel_TimeSlots where UseTimeID = ? and "
                    "DayOfWeek = 2",
                    {first}),
              4);

    dialogs().answerNext(DialogButton::Yes);
    // Regenerating from 09:00 to 12:00 at 30 minutes gives six slots, and 09:00 keeps its AV kind.
    screen->Action_SetTimeSlots->trigger();
    EXPECT_EQ(count("select count(*) from ResourceLevel_TimeSlots where UseTimeID = ? and "
                    "DayOfWeek = 2",
                    {first}),
              6);
    EXPECT_EQ(kindAt(first, 2, "09:00"), "AV") << "kept";
    EXPECT_EQ(times(2).size(), 6);
}

TEST_F(ResourceConfiguration, DisablingEnablingAndDeletingAskNothing) {
    show();
    screen->Action_DisableResource->trigger();
    // Disabling stores Void 'T' and enabling stores 'F'. Neither removes the resource from the
    // list.
    EXPECT_EQ(db->value("select Void from Resources where ResourceID = ?", {resource}), "T");
    EXPECT_EQ(screen->FocusedResourceID(), resource) << "the list keeps it, marked";
    screen->Action_EnableResource->trigger();
    EXPECT_EQ(db->value("select Void from Resources where ResourceID = ?", {resource}), "F");
    screen->Action_DeleteResource->trigger();
    EXPECT_TRUE(dialogs().asked().isEmpty());
    // Deleting clears the resource from all four tables without asking.
    for (const char* table : {"Resources", "ResourceLevel_UseTime", "ResourceLevelTimeConfig",
                              "ResourceLevel_TimeSlots"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where ResourceID = ?")
                            .arg(QLatin1String(table)),
                        {resource}),
                  0)
            << table;
}

TEST_F(ResourceConfiguration, ADayOffRangeAsksOncePerDaySetAlready) {
    show();
    // 3 March already has a day off, inside the range of 2 to 4 March added below.
    ASSERT_TRUE(config->AddDayOff(resource, "DO", date(2026, 3, 3)));
    screen->dtDayOffSince->setDate(QDate(2026, 3, 2));
    screen->dtDayOffTill->setDate(QDate(2026, 3, 4));
    screen->dxLookup_DayOffType->setCurrentIndex(
        screen->dxLookup_DayOffType->findText("Bank Holiday"));
    // Only the day set already is asked about. No keeps its DO, and the two free days get BH.
    dialogs().answerNext(DialogButton::No);
    screen->Action_AddResDayOff->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1);
    // The question names the day's existing kind, here "Day Off".
    EXPECT_EQ(dialogs().asked()[0].text,
              "03/03/2026 has already been set up (Day Off).\r\nWould You Like To Rewrite It?");
    EXPECT_EQ(count("select count(*) from ResourceLevel_DaysOff where ResourceID = ? and "
                    "TimeMaskTypeID = 'BH'",
                    {resource}),
              2);
    EXPECT_EQ(count("select count(*) from ResourceLevel_DaysOff where ResourceID = ? and "
                    "TimeMaskTypeID = 'DO'",
                    {resource}),
              1);

    dialogs().clear();
    // An end before the start is refused with a message and adds nothing.
    screen->dtDayOffTill->setDate(QDate(2026, 3, 1));
    screen->Action_AddResDayOff->trigger();
    EXPECT_EQ(askedTexts(), QStringList({"Data is Incorrect. Can Not Add Days Off."}));

    dialogs().clear();
    // Deleting the first listed day off leaves two of the three, with no confirmation.
    config->cdsResDaysOff.First();
    screen->Action_DelResDayOff->trigger();
    EXPECT_EQ(count("select count(*) from ResourceLevel_DaysOff where ResourceID = ?", {resource}),
              2);
    EXPECT_TRUE(dialogs().asked().isEmpty());
}
