/*
 * Tests the new-year wizard: its rules (the next year to suggest, whether the wizard is due),
 * TNewYearRun over RecordingRunSteps, whose call strings show each step, and the wizard screen
 * over the demo database as of 5 January 2027. A run first records the default year, then lists
 * employees only when recalculating or closing, deletes an employee's cached years before
 * recalculating him and calculates each as of the run's date, at most the year's end. The run's
 * TEmployeeRun keeps where a failure or cancel stopped, so the next run with the same options goes
 * on from that employee, while other options or a finished run start from the first.
 * WizardNewYearDeployed repeats a cancel and a resumed Finish on SQLite and PostgreSQL, in process
 * and over TCP, and compares the balances with a run never cancelled on a second fresh database.
 */
#include "admin/JOV_frm_Wizard_New_Year_Unit.h"

#include "RecordingRunSteps.h"
#include "Screenshot.h"
#include "ServerLogon.h"
#include "WhileRunning.h"
#include "YearWizardFixture.h"
#include "ZrmbsrvProcess.h"
#include "admin/TDMEmployeeRunSteps.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/os/ProgressToken.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/WizardFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <map>

namespace {

TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

} // namespace

// The suggestion starts a year after the latest start, ends the day before the next anniversary
// and is named by its start year: from 2007-03-01 it ends 2008-02-29, since 2008-03-01 follows a
// leap day, and from 2008-03-01 it ends 2009-02-28.
TEST(NewYearRules, TheSuggestedYearFollowsTheLatestWithoutAGap) {
    struct Case {
        const char* what;
        TDateTime latestStart;
        TDateTime start, end;
        const char* description;
    };
    const Case cases[] = {
        {"a calendar year", day(2004, 1, 1), day(2005, 1, 1), day(2005, 12, 31), "2005"},
        {"a year ending before a leap day", day(2006, 3, 1), day(2007, 3, 1), day(2008, 2, 29),
         "2007"},
        {"a year ending on a leap day", day(2007, 3, 1), day(2008, 3, 1), day(2009, 2, 28), "2008"},
        {"a year from April", day(2025, 4, 6), day(2026, 4, 6), day(2027, 4, 5), "2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDateTime start, end;
        QString description;
        // The results come back through the three out-parameters; only the dates are compared, so
        // any time part is ignored.
        TJOV_frm_Wizard_New_Year::SuggestNextYear(c.latestStart, start, end, description);
        EXPECT_EQ(start.toDate(), c.start.toDate());
        EXPECT_EQ(end.toDate(), c.end.toDate());
        EXPECT_EQ(description, c.description);
    }
}

TEST(NewYearRules, TheWizardIsDueForAMaySetterOnceTheDefaultYearHasEnded) {
    // With now at 06:00 on 31 December 2026, an end at midnight that day is already past, while an
    // end equal to now is not, so the year end must lie strictly before now.
    const TDateTime now = day(2026, 12, 31) + 0.25; // six in the morning
    struct Case {
        const char* what;
        bool right, dontShow;
        TDateTime yearEnd;
        bool due;
    };
    const Case cases[] = {
        {"ended yesterday", true, false, day(2026, 12, 30), true},
        {"ends today, past midnight", true, false, day(2026, 12, 31), true},
        {"ends at this very moment", true, false, now, false},
        {"ends tomorrow", true, false, day(2027, 1, 1), false},
        {"no right to the parameters", false, false, day(2026, 12, 30), false},
        {"told not to show again", true, true, day(2026, 12, 30), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TJOV_frm_Wizard_New_Year::IsDue(c.right, c.dontShow, c.yearEnd, now), c.due);
    }
}

// Each case runs two employees for year code 7 over 2027, and the recorded calls show which steps
// the option pair takes.
TEST(NewYearRun, TheOptionsChooseWhatEachEmployeeGetsAsOfTheRunsDate) {
    struct Case {
        const char* what;
        bool recalculate, close;
        TDateTime runDate;
        QStringList calls;
    };
    // Recalculating puts a delete before each calculate, closing records 'close' instead of
    // 'open', and with neither not even the list is fetched; the last case runs on 2028-02-01,
    // after the year, so each as-of date is held to 2027-12-31.
    const Case cases[] = {
        {"both",
         true,
         true,
         day(2027, 1, 5) + 0.5,
         {"default 7", "list", "delete 1", "calculate 1 2027-01-05 close", "delete 2",
          "calculate 2 2027-01-05 close"}},
        {"recalculate only",
         true,
         false,
         day(2027, 1, 5) + 0.5,
         {"default 7", "list", "delete 1", "calculate 1 2027-01-05 open", "delete 2",
          "calculate 2 2027-01-05 open"}},
        {"close only",
         false,
         true,
         day(2027, 1, 5) + 0.5,
         {"default 7", "list", "calculate 1 2027-01-05 close", "calculate 2 2027-01-05 close"}},
        {"neither", false, false, day(2027, 1, 5) + 0.5, {"default 7"}},
        {"run after the year's end: as of its last day",
         false,
         true,
         day(2028, 2, 1),
         {"default 7", "list", "calculate 1 2027-12-31 close", "calculate 2 2027-12-31 close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunSteps steps(2);
        TNewYearRun run(steps);
        // Arguments: year code, year start and end, run date, recalculate, close.
        run.Run(7, day(2027, 1, 1), day(2027, 12, 31), c.runDate, c.recalculate, c.close);
        EXPECT_EQ(steps.calls, c.calls);
    }
}

// With no employees the run still records the default year and the list, names no employee in the
// progress token and counts "0 of 0 employees".
TEST(NewYearRun, AnEmptyEmployeeListRunsNothing) {
    RecordingRunSteps steps(0);
    TNewYearRun run(steps);
    ProgressToken progress;
    QStringList named;
    // Collects every non-empty employee name the token reports while the run goes.
    progress.Watch([&named](const ProgressToken& t) {
        if (!t.What().isEmpty())
            named << t.What();
    });
    run.Run(7, day(2027, 1, 1), day(2027, 12, 31), day(2027, 1, 5), true, true, &progress);
    EXPECT_EQ(steps.calls, QStringList({"default 7", "list"}));
    EXPECT_TRUE(named.isEmpty());
    EXPECT_EQ(progress.Count(), "0 of 0 employees");
    EXPECT_EQ(run.Employees().Done(), 0);
}

TEST(NewYearRun, AFailureStopsAtTheEmployeeAndTheNextRunGoesOnFromHim) {
    RecordingRunSteps steps(4);
    // Employee 3 of 4 fails: the run throws after 2 are done and keeps "Emp 3" with the reason as
    // the step raised it.
    steps.failAt = 3;
    TNewYearRun run(steps);
    EXPECT_THROW(run.Run(7, day(2027, 1, 1), day(2027, 12, 31), day(2027, 1, 5), false, true),
                 Exception);
    const TEmployeeRun& employees = run.Employees();
    EXPECT_TRUE(employees.Stopped());
    EXPECT_EQ(employees.Done(), 2);
    EXPECT_EQ(employees.StoppedAt(), "Emp 3");
    EXPECT_EQ(employees.Reason(), "10001|No grade for the employee.");

    // Same options again: no list call, only employees 3 and 4 are calculated and Done reaches 4.
    steps.failAt = 0;
    steps.calls.clear();
    run.Run(7, day(2027, 1, 1), day(2027, 12, 31), day(2027, 1, 5), false, true);
    EXPECT_EQ(steps.calls, QStringList({"default 7", "calculate 3 2027-01-05 close",
                                        "calculate 4 2027-01-05 close"}));
    EXPECT_FALSE(employees.Stopped());
    EXPECT_EQ(employees.Done(), 4);

    // Once finished, or for other options, a run starts again from the first.
    steps.calls.clear();
    // After a finished run the list is fetched again and all four employees are calculated.
    run.Run(7, day(2027, 1, 1), day(2027, 12, 31), day(2027, 1, 5), false, true);
    EXPECT_EQ(steps.calls.count(QStringLiteral("list")), 1);
    EXPECT_EQ(steps.calls.filter(QStringLiteral("calculate")).size(), 4);
}

TEST(NewYearRun, ACancelEndsAfterTheEmployeeInHandAndTheNextRunGoesOn) {
    RecordingRunSteps steps(4);
    TNewYearRun run(steps);
    ProgressToken progress;
    // Cancel is asked during employee 2's calculation; the run finishes him and stops before
    // employee 3.
    steps.whileCalculating = [&progress](int emp) {
        if (emp == 2)
            progress.Cancel();
    };
    run.Run(7, day(2027, 1, 1), day(2027, 12, 31), day(2027, 1, 5), false, true, &progress);
    const TEmployeeRun& employees = run.Employees();
    EXPECT_EQ(steps.calls.filter(QStringLiteral("calculate")).size(), 2) << "Emp 2 is finished";
    EXPECT_TRUE(employees.Stopped());
    EXPECT_TRUE(employees.Cancelled());
    EXPECT_EQ(employees.Done(), 2);
    EXPECT_EQ(employees.StoppedAt(), "Emp 3");
    // The token shows the last employee worked on, Emp 2, with 2 of 4 counted.
    EXPECT_EQ(progress.Count(), "2 of 4 employees");
    EXPECT_EQ(progress.What(), "Emp 2");

    steps.whileCalculating = nullptr;
    steps.calls.clear();
    // A new token for the resumed run still counts "4 of 4", since Done carries over from the
    // stopped run.
    ProgressToken again;
    run.Run(7, day(2027, 1, 1), day(2027, 12, 31), day(2027, 1, 5), false, true, &again);
    EXPECT_EQ(again.Count(), "4 of 4 employees");
    EXPECT_EQ(steps.calls, QStringList({"default 7", "calculate 3 2027-01-05 close",
                                        "calculate 4 2027-01-05 close"}));
    EXPECT_FALSE(employees.Stopped());
    EXPECT_FALSE(employees.Cancelled());
    EXPECT_EQ(employees.Done(), 4);
}

// Closing only fails at employee 2; running again with recalculation turned on must not resume,
// and the delete calls show all three taken from the first.
TEST(NewYearRun, ARunForOtherOptionsAfterAFailureStartsFromTheFirst) {
    RecordingRunSteps steps(3);
    steps.failAt = 2;
    TNewYearRun run(steps);
    EXPECT_THROW(run.Run(7, day(2027, 1, 1), day(2027, 12, 31), day(2027, 1, 5), false, true),
                 Exception);
    steps.failAt = 0;
    steps.calls.clear();
    run.Run(7, day(2027, 1, 1), day(2027, 12, 31), day(2027, 1, 5), true, true);
    EXPECT_EQ(steps.calls.filter(QStringLiteral("delete")),
              QStringList({"delete 1", "delete 2", "delete 3"}));
}

namespace {

// The wizard over the demo database as the administrator opens it by itself, early in 2027.
class WizardNewYear : public YearWizardTest<TJOV_frm_Wizard_New_Year> {
protected:
    // A fixed time, midday on 5 January 2027, so the demo's 2026 year is over and the suggested
    // year is 2027.
    TDateTime now() const override { return TDateTime::encodeDate(2027, 1, 5) + 0.5; }
    // Walks to the options page, adding the suggested year and making it the default.
    void addSuggestedYear() {
        next();
        QTest::mouseClick(wizard->cxBtn_Add_New_Year, Qt::LeftButton);
        next();
        QTest::mouseClick(wizard->cxDefault_Year, Qt::LeftButton);
        next();
    }
    // Counts JOV_CLOSED_YEAR rows matching a raw SQL condition; the default condition counts them
    // all.
    int closedRows(const char* condition = "1=1") const {
        return count(QStringLiteral("select count(*) from JOV_CLOSED_YEAR where ") +
                     QLatin1String(condition));
    }
};

} // namespace

// Walks each page in turn: welcome, the add-year page with the suggested 2027 dates, the default
// year, the options, then the result after Finish.
TEST_F(WizardNewYear, EachPageShowsItsPartOfTheWay) {
    open();
    saveScreenshot(*wizard, "welcome");
    EXPECT_FALSE(wizard->pan_detected->isHidden());
    EXPECT_TRUE(wizard->cxpanBase->btnBack->isHidden());

    next();
    EXPECT_EQ(wizard->cxFrom->date(), QDate(2027, 1, 1));
    EXPECT_EQ(wizard->cxTo->date(), QDate(2027, 12, 31));
    EXPECT_EQ(wizard->cxDesc->text(), "2027");
    saveScreenshot(*wizard, "add_year");

    QTest::mouseClick(wizard->cxBtn_Add_New_Year, Qt::LeftButton);
    // Adding the year writes one JOV_YEARS row with the suggested start, plus an audit entry under
    // Years.
    EXPECT_EQ(count("select count(*) from JOV_YEARS where DESCRIPT = '2027' and YEAR_START = "
                    "'2027-01-01 00:00:00.000'"),
              1);
    EXPECT_GE(count("select count(*) from JOV_AUDIT where ADESC like '%Years%'"), 1);

    next();
    EXPECT_EQ(wizard->cxActive_Year->currentText(), "2027");
    saveScreenshot(*wizard, "default");

    next();
    // On the last page Next gives way to Finish, and Close stays hidden until a run is over.
    EXPECT_TRUE(wizard->cxpanBase->btnNext->isHidden());
    EXPECT_FALSE(wizard->cxpanBase->btnFinish->isHidden());
    EXPECT_TRUE(wizard->cxpanBase->btnClose->isHidden());
    saveScreenshot(*wizard, "close_year");

    finish();
    EXPECT_TRUE(wizard->cxpanBase->btnClose->isEnabled());
    EXPECT_TRUE(wizard->cxpanBase->btnBack->isEnabled());
    EXPECT_TRUE(wizard->cxpanBase->btnFinish->isHidden());
    const int employees = count("select count(*) from JOV_EMPLOYEE");
    // Without a failure or cancel the label gives only the count, such as "12 employees done."
    EXPECT_EQ(wizard->lblResult->text(), QStringLiteral("%1 employees done.").arg(employees));
    saveScreenshot(*wizard, "execute");
}

// A reversed range and one overlapping the demo's 2026 year both give "Year is overlapping.", the
// second followed by the clashing year's description; no row is added, so JOV_YEARS keeps its
// single year.
TEST_F(WizardNewYear, AnOverlappingOrReversedYearIsRefused) {
    open();
    next();
    struct Case {
        const char* what;
        QDate from, to;
        QString shown;
    };
    const Case cases[] = {
        {"reversed", {2027, 6, 1}, {2027, 1, 1}, "Year is overlapping."},
        {"overlapping 2026", {2026, 6, 1}, {2027, 5, 31}, "Year is overlapping.\r\n2026 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the recorded messages so each case sees only its own.
        dialogs().clear();
        wizard->cxFrom->setDate(c.from);
        wizard->cxTo->setDate(c.to);
        QTest::mouseClick(wizard->cxBtn_Add_New_Year, Qt::LeftButton);
        ASSERT_EQ(dialogs().asked().size(), 1);
        EXPECT_EQ(dialogs().asked()[0].text, c.shown);
    }
    EXPECT_EQ(count("select count(*) from JOV_YEARS"), 1);
}

TEST_F(WizardNewYear, TheNewYearIsDefaultAndClosedWithTheBalancesOfADirectCalculation) {
    open();
    addSuggestedYear();
    finish();
    const QVariant newYear = db->value("select YEAR_CODE from JOV_YEARS where DESCRIPT = '2027'");
    // The new year's code is stored both in JOV_SETUP and in the data module's Default_Year.
    EXPECT_EQ(db->value("select DEFAULT_YEAR from JOV_SETUP").toInt(), newYear.toInt());
    EXPECT_EQ(dm->Default_Year, newYear.toInt());

    // The year that has ended is closed; the new one is cached for everyone still employed who
    // keeps the system's years (the others keep years from their anniversaries).
    EXPECT_GT(closedRows("START_DATE = '2026-01-01 00:00:00.000' and CLOSED = 'T'"), 0);
    EXPECT_EQ(closedRows("START_DATE = '2026-01-01 00:00:00.000' and CLOSED <> 'T'"), 0);
    EXPECT_EQ(closedRows("START_DATE = '2027-01-01 00:00:00.000'"),
              count("select count(*) from JOV_EMPLOYEE where YEARS_SYSTEM <> 'F' and (END_DATE is "
                    "null or END_DATE >= '2027-01-01 00:00:00.000')"));
    // For each listed employee with a 2027 row, the stored ANNUAL must equal Calculate_Absence run
    // directly over the same year as of now().
    dm->Get_Employee_List();
    TClientDataSet& list = dm->cDS_Emp_list;
    const auto field = [&list](const char* name) { return list.FieldByName(QLatin1String(name)); };
    for (list.First(); !list.Eof(); list.Next()) {
        const int emp = field("EMP_HID")->AsInteger();
        const QVariant stored = db->value("select ANNUAL from JOV_CLOSED_YEAR where EMP_HID = ? "
                                          "and START_DATE = '2027-01-01 00:00:00.000'",
                                          {emp});
        // Employees without a cached 2027 row, leavers or those on anniversary years, are passed
        // over.
        if (!stored.isValid())
            continue;
        SCOPED_TRACE(emp);
        const auto direct = dm->Calculate_Absence(
            emp, field("GRADE_CODE")->AsInteger(), field("START_DATE")->AsDateTime(),
            field("END_DATE")->AsDateTime(), day(2027, 1, 1), day(2027, 12, 31), now());
        EXPECT_DOUBLE_EQ(stored.toDouble(), direct->ANNUAL);
    }

    // Run again from the options page: the closed years stay as they were.
    const char* balances = "select sum(round(ANNUAL * 1000)), sum(round(PLANNED * 1000)) from "
                           "JOV_CLOSED_YEAR";
    // Balances are summed in thousandths and rounded, so the comparison between the two runs is
    // exact.
    const QVariant annual = db->value(balances);
    const int rows = closedRows();
    // Back then Finish runs again from the options page; counts and balances must be unchanged.
    back();
    finish();
    EXPECT_EQ(closedRows(), rows);
    EXPECT_EQ(db->value(balances), annual);
}

TEST_F(WizardNewYear, TheNewYearIsCachedAsOfTheRunsDateSoLeaveStillToComeIsPlanned) {
    // The lowest still-employed employee on the system's years, who therefore gets a cached 2027
    // row.
    const int emp = count("select min(EMP_HID) from JOV_EMPLOYEE where END_DATE is null and "
                          "YEARS_SYSTEM <> 'F'");
    // Five days of annual leave in March, after the run's date.
    db->exec("insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, START_DATE, END_DATE, "
             "DURATION, HOURS, HRS_VIEW, TAKEN) values (9001, ?, 1, '2027-03-01 00:00:00.000', "
             "'2027-03-05 00:00:00.000', 5, 2250, '37:30', 'Y')",
             {emp});
    open();
    addSuggestedYear();
    finish();
    const QString year = QStringLiteral(" from JOV_CLOSED_YEAR where EMP_HID = ? and START_DATE = "
                                        "'2027-01-01 00:00:00.000'");
    // The five March days lie after the run's date of 5 January, so they count as planned.
    EXPECT_EQ(db->value("select PLANNED" + year, {emp}).toDouble(), 5);
    EXPECT_EQ(db->value("select CACHED" + year, {emp}).toString(), "T");
    // The first ten characters of CREATED give the date the row was cached.
    EXPECT_EQ(db->value("select substr(CREATED, 1, 10)" + year, {emp}).toString(), "2027-01-05")
        << "cached as of the run's date, not in the future";
    // No 2027 row may carry a creation time after the end of 5 January.
    EXPECT_EQ(closedRows("START_DATE = '2027-01-01 00:00:00.000' and CREATED > "
                         "'2027-01-05 23:59:59.999'"),
              0);
}

TEST_F(WizardNewYear, WithoutCachingFinishOnlySetsTheDefaultYear) {
    // With caching off both option boxes are disabled and unchecked, and Finish only stores the
    // new default year.
    globals->Allow_cached_ABS = false;
    open();
    addSuggestedYear();
    EXPECT_FALSE(wizard->cxRecalc->isEnabled());
    EXPECT_FALSE(wizard->cxRecalc->isChecked());
    EXPECT_FALSE(wizard->cxClose_Year->isEnabled());
    EXPECT_FALSE(wizard->cxClose_Year->isChecked());
    finish();
    EXPECT_EQ(db->value("select DEFAULT_YEAR from JOV_SETUP"),
              db->value("select YEAR_CODE from JOV_YEARS where DESCRIPT = '2027'"));
    EXPECT_EQ(closedRows(), 0);
}

TEST_F(WizardNewYear, AFailedRunNamesTheEmployeeAndFinishGoesOnFromHim) {
    auto recording = std::make_unique<RecordingRunSteps>(3);
    RecordingRunSteps& steps = *recording;
    // Employee 2 of 3 fails: one is done, the reason is the only message, and Back stays enabled
    // for another try.
    steps.failAt = 2;
    open(std::move(recording));
    addSuggestedYear();
    finish();
    EXPECT_EQ(wizard->lblResult->text(),
              "1 of 3 employees done. Stopped at Emp 2: No grade for the employee.");
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "No grade for the employee.");
    EXPECT_TRUE(wizard->cxpanBase->btnBack->isEnabled());
    saveScreenshot(*wizard, "stopped");

    steps.failAt = 0;
    steps.calls.clear();
    // Going on takes employees 2 and 3 only, deleting their rows before recalculating, and the
    // label then reads "3 employees done."
    back();
    finish();
    EXPECT_EQ(steps.calls.filter(QStringLiteral("calculate")).size(), 2);
    EXPECT_EQ(steps.calls.filter(QStringLiteral("delete")), QStringList({"delete 2", "delete 3"}));
    EXPECT_EQ(wizard->lblResult->text(), "3 employees done.");
}

TEST_F(WizardNewYear, WhileTheRunWorksTheWizardStaysAndCancelStopsAfterTheEmployeeInHand) {
    auto recording = std::make_unique<RecordingRunSteps>(4);
    RecordingRunSteps& steps = *recording;
    open(std::move(recording));
    addSuggestedYear();
    // Cancel is shown only while a run works.
    EXPECT_FALSE(wizard->btnCancel->isVisible()) << "Cancel belongs to the run";
    bool stayed = false;
    // During employee 2, Escape and the close button are tried first and must leave the wizard
    // shown; then Cancel is clicked twice, answered No and then Yes, so only the second click
    // stops the run.
    steps.whileCalculating = [&](int emp) {
        if (emp != 2)
            return;
        EXPECT_TRUE(wizard->btnCancel->isVisible());
        EXPECT_TRUE(wizard->btnCancel->isEnabled());
        QTest::keyClick(wizard.get(), Qt::Key_Escape);
        wizard->close(); // the window's close button
        stayed = wizard->isVisible();
        saveScreenshot(*wizard, "running");
        dialogs().answerNext(DialogButton::No);
        QTest::mouseClick(wizard->btnCancel, Qt::LeftButton);
        dialogs().answerNext(DialogButton::Yes);
        QTest::mouseClick(wizard->btnCancel, Qt::LeftButton);
    };
    finish();
    EXPECT_TRUE(stayed) << "Esc and closing do nothing while the run works";
    // Only the two stop confirmations are asked, with no completion notice.
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Confirmation);
    EXPECT_EQ(dialogs().asked()[0].text, "Stop the wizard after the employee in hand?\r\nWhat is "
                                         "done is kept; Finish goes on from the next employee.");
    // The run stops once employee 2 is done, so two calculations, and the label names Emp 3 as
    // where Finish goes on.
    EXPECT_EQ(steps.calls.filter(QStringLiteral("calculate")).size(), 2)
        << "No goes on; Yes stops once Emp 2 is done";
    EXPECT_EQ(wizard->lblResult->text(),
              "2 of 4 employees done. Cancelled: Finish goes on from Emp 3.");
    // After the cancel, Cancel is disabled while Close and Back are enabled.
    EXPECT_FALSE(wizard->btnCancel->isEnabled());
    EXPECT_TRUE(wizard->cxpanBase->btnClose->isEnabled());
    EXPECT_TRUE(wizard->cxpanBase->btnBack->isEnabled());

    steps.whileCalculating = nullptr;
    steps.calls.clear();
    back();
    finish();
    // The resumed run calculates employees 3 and 4 as of the run's date with closing.
    EXPECT_EQ(steps.calls.filter(QStringLiteral("calculate")),
              QStringList({"calculate 3 2027-01-05 close", "calculate 4 2027-01-05 close"}));
    EXPECT_EQ(wizard->lblResult->text(), "4 employees done.");
    // Once the run is over, Esc closes the wizard again.
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(WizardNewYear, TheDontShowAgainBoxIsStoredWhenTheWizardCloses) {
    open();
    wizard->cxcheck_Wiz_NY->setChecked(true);
    // Resetting the pointer closes and destroys the wizard; the checked box must then be in
    // Wizard_New_Year.
    wizard.reset();
    EXPECT_TRUE(globals->Wizard_New_Year);
}

namespace {

// One deployment: the database engine, and whether the module reaches zrmbsrv over TCP or works in
// process.
struct Deployment {
    ServerTestDatabase::Engine engine;
    bool tcp;
};

// Builds the test's name from the engine's name and "Tcp" or "InProcess".
std::string deploymentName(const ::testing::TestParamInfo<Deployment>& info) {
    return std::string(engineName(info.param.engine)) + (info.param.tcp ? "Tcp" : "InProcess");
}

// The wizard where an organisation runs it too: over TCP to zrmbsrv, and on PostgreSQL when
// JOV_TEST_PG names one.
class WizardNewYearDeployed : public WizardNewYear,
                              public ::testing::WithParamInterface<Deployment> {
protected:
    ServerTestDatabase::Engine engine() const override { return GetParam().engine; }
    // The module is built in startModule instead, so the TCP connection can be set up before it.
    bool createInSetUp() const override { return false; }
    // Starts from DataModuleTest::SetUp and then builds the module itself; a skipped test builds
    // nothing.
    void SetUp() override {
        DataModuleTest::SetUp();
        if (!IsSkipped())
            startModule();
    }
    // The wizard and module are torn down before the server process stops, since over TCP the
    // connection leads to it.
    void TearDown() override {
        WizardNewYear::TearDown();
        server.reset();
    }
    void startModule() {
        if (GetParam().tcp) {
            // The administrator is created and the server started before connect is set, as the
            // lambda uses server.
            ServerLogon::createAdministrator(db->location());
            server = std::make_unique<ZrmbsrvProcess>(db->location());
            connect = [this] {
                std::unique_ptr<IAppServerConnection> road = server->connection();
                road->Open();
                ServerLogon::logOn(*road);
                return road;
            };
        }
        createModule();
        // These are set again after each module build, so the options page offers recalculation
        // and closing.
        dm->Right_Modify_Parameters = true;
        globals->Allow_cached_ABS = true;
    }
    // A fresh demo database and server, for a run to compare with.
    void startAgain() {
        // The wizard goes before the module is closed, and the server before a fresh database is
        // opened with the same now() and engine.
        wizard.reset();
        close();
        server.reset();
        DataModuleStack::open(now(), engine());
        startModule();
    }
    // The employees in the order the run takes them.
    QList<TRunEmployee> employees() const { return TDMEmployeeRunSteps(*dm).Employees(); }
    // Each employee's cached and closed years, summed up.
    std::map<int, QString> balances(const QList<TRunEmployee>& list) const {
        // One string per employee joins with '|' the row count, the closed and cached counts, the
        // first start, the last end and the balances summed in thousandths, so two states compare
        // as equal strings; coalesce keeps an employee without rows comparable.
        static const QString years = QStringLiteral(
            "select count(*) || '|' || coalesce(sum(case when CLOSED = 'T' then 1 else 0 end), 0) "
            "|| '|' || coalesce(sum(case when CACHED = 'T' then 1 else 0 end), 0) || '|' || "
            "coalesce(cast(min(START_DATE) as varchar(30)), '') || '|' || "
            "coalesce(cast(max(END_DATE) as varchar(30)), '') || '|' || "
            "coalesce(sum(round(CARRYFWD * 1000)), 0) || '|' || "
            "coalesce(sum(round(ANNUAL * 1000)), 0) || '|' || "
            "coalesce(sum(round(PLANNED * 1000)), 0) || '|' || "
            "coalesce(sum(round(OTHERNEG * 1000)), 0) || '|' || "
            "coalesce(sum(round(ANNUALHRS)), 0) from JOV_CLOSED_YEAR where EMP_HID = ?");
        std::map<int, QString> rows;
        for (const TRunEmployee& e : list)
            rows[e.EMP_HID] = db->value(years, {e.EMP_HID}).toString();
        return rows;
    }

    std::unique_ptr<ZrmbsrvProcess> server;
};

} // namespace

// Each employee's work is one calculation after another, each saved as it is done, over the
// server: a cancel waits for the employee in hand, so everyone is either carried over whole or
// not touched, and Finish goes on from the next.
TEST_P(WizardNewYearDeployed, ACancelLeavesEachEmployeeCarriedOverWholeOrUntouchedAndFinishGoesOn) {
    // The employee order and the balances are taken from the database as first opened, before any
    // run.
    const QList<TRunEmployee> list = employees();
    const std::map<int, QString> before = balances(list);
    open();
    addSuggestedYear();
    QString counted;
    // WhileRunning acts when the progress bar reaches 2: it reads the count text, pictures the
    // screen, queues Yes and clicks Cancel.
    WhileRunning user([&] { return wizard->cxProgBar->value() >= 2; },
                      [&] {
                          counted = wizard->cxProgBar->text();
                          saveScreenshot(*wizard, "running");
                          dialogs().answerNext(DialogButton::Yes);
                          QTest::mouseClick(wizard->btnCancel, Qt::LeftButton);
                      });
    finish();
    // Acted stays false if no event reached the user action while the run worked.
    ASSERT_TRUE(user.Acted()) << "the run let no event through";
    EXPECT_TRUE(counted.endsWith(QStringLiteral(" of %1 employees").arg(list.size())))
        << qPrintable(counted);
    const QRegularExpressionMatch outcome =
        QRegularExpression(QStringLiteral("^(\\d+) of %1 employees done\\. Cancelled: Finish goes "
                                          "on from (.+)\\.$")
                               .arg(list.size()))
            .match(wizard->lblResult->text());
    ASSERT_TRUE(outcome.hasMatch()) << qPrintable(wizard->lblResult->text());
    // done is how many employees finished before the cancel took effect; it must be at least 2 and
    // fewer than all, and list[done] is the one named to go on from.
    const int done = outcome.captured(1).toInt();
    ASSERT_GE(done, 2);
    ASSERT_LT(done, list.size());
    EXPECT_EQ(outcome.captured(2), list[done].Name);
    const std::map<int, QString> cancelled = balances(list);

    // Going on completes the rest, and the label then gives the full count.
    back();
    finish();
    EXPECT_EQ(wizard->lblResult->text(), QStringLiteral("%1 employees done.").arg(list.size()));
    const std::map<int, QString> finished = balances(list);

    // The same wizard run to its end without a cancel, on a database of its own.
    startAgain();
    open();
    addSuggestedYear();
    finish();
    const std::map<int, QString> whole = balances(list);

    // The cancelled and resumed run must end where the whole run does; after the cancel, each
    // employee before done matches the whole run and each from done on is untouched.
    EXPECT_EQ(finished, whole);
    for (int i = 0; i < list.size(); ++i) {
        const int emp = list[i].EMP_HID;
        SCOPED_TRACE(list[i].Name.toStdString());
        EXPECT_EQ(cancelled.at(emp), i < done ? whole.at(emp) : before.at(emp));
    }
    // A run that changed nothing would make the comparisons above hold trivially.
    EXPECT_NE(whole, before) << "the run carries employees over";
}

// Four deployments: SQLite and PostgreSQL, each in process and over TCP.
INSTANTIATE_TEST_SUITE_P(
    Deployments, WizardNewYearDeployed,
    ::testing::Values(Deployment{ServerTestDatabase::Engine::SQLite, false},
                      Deployment{ServerTestDatabase::Engine::SQLite, true},
                      Deployment{ServerTestDatabase::Engine::PostgreSQL, false},
                      Deployment{ServerTestDatabase::Engine::PostgreSQL, true}),
    deploymentName);
