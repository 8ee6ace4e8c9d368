/*
 * Drives clock-in and clock-out events for employee 2 through the data module and checks what each
 * event leaves in the database, on SQLite and on PostgreSQL. SetUp must run first: it fixes the
 * current employee, name and active year, then calls Prepare_ClockIn_History. Each test calls
 * clock(), which rereads the last event, optionally stamps a transaction and job code on the
 * detail row, and submits. The read() helpers then query the clock row, the history, the absences
 * and the day rows and render each as a short string, so expectations compare plain text.
 */
#include "DataModuleFixture.h"

#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

#include <gtest/gtest.h>

namespace {

// Kelly Sean (2) works 09:00 to 16:30 on weekdays; Tuesday 15 December 2026 is in week 51, which
// has no sheet and no day rows yet. He has not clocked before.
constexpr int kKelly = 2;
// Both are passed to clock() as TRANS_CODE and show up in the code column of the expected absence
// rows.
constexpr int kAnnualLeave = 1;
constexpr int kLateArrival = 8;

TDateTime tuesday() {
    return TDateTime::encodeDate(2026, 12, 15);
}

// Adds a time of day to a date as a fraction of a day: 09:05:40 is (32400 + 300 + 40) / 86400,
// about 0.3789.
TDateTime at(TDateTime day, int h, int m, int s = 0) {
    return day + (h * 3600 + m * 60 + s) / 86400.0;
}

} // namespace

// Parameterised by engine, so every TEST_P here runs once for each database kind listed in
// INSTANTIATE_TEST_SUITE_P.
class ClockIn : public DataModuleTest,
                public ::testing::WithParamInterface<ServerTestDatabase::Engine> {
protected:
    // The base fixture asks for the engine through this override, so each instantiation opens its
    // own kind of database.
    ServerTestDatabase::Engine engine() const override { return GetParam(); }

    void SetUp() override {
        DataModuleTest::SetUp();
        // When the base set-up skipped the test there is no module to prepare, so the rest is left
        // out.
        if (IsSkipped())
            return;
        // These are set before Prepare_ClockIn_History is called; the active year covers 15
        // December 2026, the day most tests clock on.
        dm->Current_EMP_HID = kKelly;
        dm->Current_FullName = QStringLiteral("Kelly Sean");
        dm->Year_Active_Start = TDateTime::encodeDate(2026, 1, 1);
        dm->Year_Active_End = TDateTime::encodeDate(2026, 12, 31);
        dm->Prepare_ClockIn_History();
    }

    // As the clock screen does it: the last event read again, the choices made on its row.
    bool clock(const char* event, TDateTime when, bool toTimeSheet, bool toAbsence,
               const QVariant& transCode = QVariant()) {
        // False until the employee's first event is saved; the value is handed on unchanged to
        // Submit_ClockIn.
        const bool hasRecord = dm->GetLast_ClockIn_detail(kKelly);
        TClientDataSet& row = dm->cDS_ClockIn_Detail;
        // The row is only touched when a transaction code is given: an empty dataset gets a new
        // record, otherwise the last event's row is edited, and job code 2 is always set beside
        // the code.
        if (transCode.isValid()) {
            if (row.IsEmpty())
                row.Append();
            else
                row.Edit();
            row.FieldByName("TRANS_CODE")->setAsInteger(transCode.toInt());
            row.FieldByName("JOB_CODE")->setAsInteger(2);
            row.Post();
        }
        // Returns the submit's own success flag; the refused-history test expects false when
        // saving fails.
        return dm->Submit_ClockIn(hasRecord, QString::fromLatin1(event), when, toTimeSheet,
                                  toAbsence);
    }

    // The rows of a query, each "a b c": a date as "yyyy-mm-dd", a time of day or a duration as
    // "hh:mm", null as "~".
    QStringList read(const QString& sql, const TParamValues& params = {}) const {
        // A fresh dataset on each call, loaded through the module's own Load under a request name
        // made by Suffixed.
        TClientDataSet rows;
        dm->Load(rows, {.requestName = dm->Suffixed("probe"), .sql = sql, .params = params},
                 QString());
        QStringList result;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList row;
            for (int i = 0; i < rows.FieldCount(); ++i) {
                const TField& f = *rows.Fields()[i];
                // Nulls print as "~". Date-time values under two days are a time of day or a
                // duration held on the 1899-12-30 base day and print as hh:mm; real dates print as
                // yyyy-MM-dd.
                if (f.IsNull())
                    row << QStringLiteral("~");
                else if (f.DataType() == ftDateTime || f.DataType() == ftTimeStamp)
                    row << (f.AsDateTime().days() < 2
                                ? f.AsDateTime().toTime().toString(QStringLiteral("hh:mm"))
                                : f.AsDateTime().toDateTime().toString(
                                      QStringLiteral("yyyy-MM-dd")));
                else
                    row << f.AsString();
            }
            // Fields are joined by spaces, so "09:15 16:30 07:30 07:15 00:15 00:00" is one day
            // row.
            result << row.join(QLatin1Char(' '));
        }
        return result;
    }
    // "code status work-date time" of Kelly's clock row.
    QString clockRow() const {
        const QStringList rows = read("select CLOCKIN_CODE, STATUS, WORK_DATE, WORKTIME from "
                                      "JOV_CLOCKIN where EMP_HID = :EMP_HID",
                                      {{"EMP_HID", kKelly}});
        // Several rows would be joined by "|"; no row gives "none", as the refused-save test
        // expects.
        return rows.isEmpty() ? QStringLiteral("none") : rows.join(QLatin1Char('|'));
    }
    // "status job trans submitter" of Kelly's history rows, in order.
    QStringList history() const {
        return read("select STATUS, JOB_CODE, TRANS_CODE, SUBMITTED_BY from JOV_CLOCKIN_HISTORY "
                    "where EMP_HID = :EMP_HID order by HISTORY_CODE",
                    {{"EMP_HID", kKelly}});
    }
    // "minutes text code taken" of Kelly's absences on the day.
    QStringList absences(TDateTime day) const {
        return read("select HOURS, HRS_VIEW, TRANS_CODE, TAKEN from JOV_TRANSACT where EMP_HID = "
                    ":EMP_HID and START_DATE = :DAY order by TRANS_HID",
                    {{"EMP_HID", kKelly}, {"DAY", day}});
    }
    // "start end planned worked absence overtime" of Kelly's day rows on the day.
    QStringList dayRows(TDateTime day) const {
        return read("select STARTTIME, ENDTIME, SCHEDULE_TIME, TOTALTIME, ABSENCE, OVERTIME from "
                    "JOV_SCHEDULE_ACTUAL where EMP_HID = :EMP_HID and PLANDATE = :DAY order by "
                    "STARTTIME",
                    {{"EMP_HID", kKelly}, {"DAY", day}});
    }
    // Formats a date as the text the raw inserts bind for PLANDATE, with the time down to the
    // millisecond.
    static QString sqlDate(TDateTime day) {
        return day.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }
};

TEST_P(ClockIn, InThenOutKeepsTheClockRowAndAddsOneHistoryRowPerEvent) {
    // No event has been saved for the employee yet.
    EXPECT_FALSE(dm->GetLast_ClockIn_detail(kKelly));
    // Without either flag the planned day is never read: no scheduler is needed.
    dm->Schedule_ConfData.reset();
    // Arrives at 09:05:40 with the late-arrival code; the stored time shows only hours and
    // minutes, and CLOCKIN_CODE is 2.
    ASSERT_TRUE(clock("IN", at(tuesday(), 9, 5, 40), false, false, kLateArrival));
    EXPECT_EQ(clockRow(), "2 IN 2026-12-15 09:05");
    EXPECT_EQ(history(), QStringList({"IN 2 ~ Kelly Sean"}));
    EXPECT_TRUE(dm->GetLast_ClockIn_detail(kKelly));

    // Clocking out updates that same clock row and appends a second history row.
    ASSERT_TRUE(clock("OUT", at(tuesday(), 16, 45), false, false));
    EXPECT_EQ(clockRow(), "2 OUT 2026-12-15 16:45") << "the code stays";
    // The IN history row carries job 2 and no transaction; the OUT row carries transaction 8 and
    // no job.
    EXPECT_EQ(history(), QStringList({"IN 2 ~ Kelly Sean", "OUT ~ 8 Kelly Sean"}));
    // With both flags off, nothing is written to the absence table or the day rows.
    EXPECT_TRUE(absences(tuesday()).isEmpty());
    EXPECT_TRUE(dayRows(tuesday()).isEmpty());
    // Another employee's row is left as it was.
    EXPECT_EQ(count("select count(*) from JOV_CLOCKIN where EMP_HID = 6 and STATUS = 'OUT'"), 1);
}

TEST_P(ClockIn, WithBothFlagsALateArrivalAndAnEarlyDepartureBecomeAbsenceAndTheDayRow) {
    // Clock times round to the quarter hour: 09:22 becomes 09:15, and 16:08 later becomes 16:15,
    // each to the nearest 15 minutes.
    ASSERT_TRUE(dm->Set_Round_TC(15));
    // Rounded 09:15 against a 09:00 start is 15 minutes of absence, and the day row runs 09:15 to
    // the planned 16:30: 07:15 worked of 07:30 planned.
    ASSERT_TRUE(clock("IN", at(tuesday(), 9, 22), true, true, kLateArrival));
    EXPECT_EQ(absences(tuesday()), QStringList({"15 00:15 8 Y"}));
    EXPECT_EQ(dayRows(tuesday()), QStringList({"09:15 16:30 07:30 07:15 00:15 00:00"}));

    // 16:08, rounded to 16:15, is 15 minutes before 16:30. That gives a second 15-minute absence,
    // and the day row now ends at 16:15 with 07:00 worked and 00:30 of absence in all.
    ASSERT_TRUE(clock("OUT", at(tuesday(), 16, 8), true, true));
    EXPECT_EQ(absences(tuesday()), QStringList({"15 00:15 8 Y", "15 00:15 8 Y"}));
    EXPECT_EQ(dayRows(tuesday()), QStringList({"09:15 16:15 07:30 07:00 00:30 00:00"}))
        << "the same day row, ended at the rounded clock time";
    EXPECT_EQ(history().size(), 2);

    // On time, the absence is written with no minutes.
    const TDateTime wednesday = tuesday() + 1;
    // With the time-sheet flag off, no day row is made for Wednesday.
    ASSERT_TRUE(clock("IN", at(wednesday, 9, 0), false, true, kAnnualLeave));
    EXPECT_EQ(absences(wednesday), QStringList({"0 00:00 1 Y"}));
    EXPECT_TRUE(dayRows(wednesday).isEmpty());
}

TEST_P(ClockIn, AnEarlyArrivalIsOvertimeAndWithoutAnAbsenceTypeNoAbsenceIsWritten) {
    // No transaction code is given, so clock() leaves the detail row as it was read.
    ASSERT_TRUE(clock("IN", at(tuesday(), 8, 40), true, true));
    EXPECT_TRUE(absences(tuesday()).isEmpty()) << "no absence type was chosen";
    // No rounding is set, so 08:40 stands. The 20 minutes before 09:00 are overtime, and 07:50 is
    // worked against 07:30 planned.
    EXPECT_EQ(dayRows(tuesday()), QStringList({"08:40 16:30 07:30 07:50 00:00 00:20"}));
}

TEST_P(ClockIn, ASplitDayMeasuresInAgainstItsFirstBlockAndOutAgainstItsLast) {
    // Turns Tuesday's plan for resource 2 (day of week 3) into two blocks. The existing row moves
    // to 14:00-17:00, and a copy with ID 500 is added for 09:00-13:00, with 240 minutes in 8 slots
    // of 30.
    db->exec("update ResourceLevelTimeConfig set StartTime = '14:00', EndTime = '17:00' where "
             "ResourceID = 2 and DayOfWeek = 3");
    db->exec("insert into ResourceLevelTimeConfig (ID, ResourceID, UseTimeID, DayOfWeek, "
             "TimePerSlot, StartTime, EndTime, TimeAvailable, NumberOfSlots) select 500, "
             "ResourceID, UseTimeID, 3, 30, '09:00', '13:00', 240, 8 from ResourceLevelTimeConfig "
             "where ResourceID = 2 and DayOfWeek = 3");
    // 09:10 is 10 minutes late against the first block, so a single day row is written for
    // 09:10-13:00.
    ASSERT_TRUE(clock("IN", at(tuesday(), 9, 10), true, true, kLateArrival));
    EXPECT_EQ(absences(tuesday()), QStringList({"10 00:10 8 Y"}));
    EXPECT_EQ(dayRows(tuesday()), QStringList({"09:10 13:00 04:00 03:50 00:10 00:00"}));
    // 16:30 is measured against the 17:00 end of the last block. This adds a second day row,
    // 14:00-16:30, with 30 minutes of absence, and leaves the first row unchanged.
    ASSERT_TRUE(clock("OUT", at(tuesday(), 16, 30), true, true));
    EXPECT_EQ(dayRows(tuesday()), QStringList({"09:10 13:00 04:00 03:50 00:10 00:00",
                                               "14:00 16:30 03:00 02:30 00:30 00:00"}));
}

TEST_P(ClockIn, ADayOfALockedWeekKeepsItsRowAndItsOvertime) {
    // A day row already exists for Tuesday, 09:00-17:30 with 7 minutes of overtime; its times sit
    // on the 1899-12-30 base day, and its date is bound with sqlDate.
    db->exec("insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID, RESOURCEID, DAYOFWEEK_NAME, "
             "PLANDATE, STARTTIME, ENDTIME, TOTALTIME, SCHEDULE_TIME, ABSENCE, OVERTIME, OT_RATE, "
             "ITEM_TYPE) values (900, 2, 2, 'Tuesday', ?, '1899-12-30 09:00:00.000', "
             "'1899-12-30 17:30:00.000', '1899-12-30 08:30:00.000', '1899-12-30 07:30:00.000', "
             "'1899-12-30 00:00:00.000', '1899-12-30 00:07:00.000', 1, 1)",
             {sqlDate(tuesday())});
    // Week 51's sheet is submitted (status S) with SUBMIT_UPDATE 'disabled', the state this test
    // treats as a locked week.
    db->exec("insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, WEEK_NUM, START_DATE, END_DATE, "
             "STATUS, SUBMIT_UPDATE) values (900, 2, 51, '2026-12-14 00:00:00.000', "
             "'2026-12-20 00:00:00.000', 'S', 'disabled')");
    const QStringList locked = {"09:00 17:30 07:30 08:30 00:00 00:07"};
    ASSERT_EQ(dayRows(tuesday()), locked);
    // The late arrival still writes its 30-minute absence, but the existing day row keeps every
    // value.
    ASSERT_TRUE(clock("IN", at(tuesday(), 9, 30), true, true, kLateArrival));
    EXPECT_EQ(dayRows(tuesday()), locked);
    EXPECT_EQ(absences(tuesday()), QStringList({"30 00:30 8 Y"}));

    // Rejected, the week is the employee's again.
    db->exec("update JOV_TIMESHEETS set STATUS = 'R', SUBMIT_UPDATE = NULL");
    // Time-sheet flag only. Leaving at 17:00 ends the existing row there with 08:00 worked,
    // overtime becomes the 30 minutes past 16:30 instead of the stored 7, and absence stays 00:00.
    ASSERT_TRUE(clock("OUT", at(tuesday(), 17, 0), true, false));
    EXPECT_EQ(dayRows(tuesday()), QStringList({"09:00 17:00 07:30 08:00 00:00 00:30"}));
}

TEST_P(ClockIn, ADayWithoutAPlanWritesOnlyTheClockRows) {
    const TDateTime saturday = tuesday() + 4;
    // Saturday has no planned times, so even with both flags and a transaction code only the clock
    // rows are written.
    ASSERT_TRUE(clock("IN", at(saturday, 10, 0), true, true, kLateArrival));
    EXPECT_TRUE(absences(saturday).isEmpty());
    EXPECT_TRUE(dayRows(saturday).isEmpty());
    EXPECT_EQ(clockRow(), "2 IN 2026-12-19 10:00");
}

TEST_P(ClockIn, ARefusedHistoryRowLeavesTheClockRowPending) {
    // Another session took the history key the generator gives next.
    db->exec("insert into JOV_CLOCKIN_HISTORY (HISTORY_CODE, EMP_HID, STATUS) values (3, 6, "
             "'IN')");
    // The history insert collides with key 3, so the submit reports failure.
    EXPECT_FALSE(clock("IN", at(tuesday(), 9, 22), true, true, kLateArrival));
    EXPECT_FALSE(dialogs().reconcileErrorsShown().isEmpty()) << "the update-error dialog says why";
    EXPECT_EQ(clockRow(), "none");
    // The unsaved clock row stays in the dataset's change log.
    EXPECT_GT(dm->cDS_ClockIn_Detail.ChangeCount(), 0) << "the clock row waits to be saved";
    EXPECT_TRUE(history().isEmpty());
    // What came before the clock rows stays saved.
    EXPECT_EQ(absences(tuesday()), QStringList({"22 00:22 8 Y"}));
    EXPECT_EQ(dayRows(tuesday()).size(), 1);
}

// The third argument names each instantiation after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ClockIn,
                         ::testing::Values(ServerTestDatabase::Engine::SQLite,
                                           ServerTestDatabase::Engine::PostgreSQL),
                         [](const auto& info) { return std::string(engineName(info.param)); });
