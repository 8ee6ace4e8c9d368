/*
 * Tests the migration wizard at three levels: the date rules of TMigrationRun (the as-of date of a
 * year, whether an employee has left), a TMigrationRun driven over RecordingRunSteps, whose calls
 * list holds each step as a string to compare, and the whole wizard over the demo database through
 * the YearWizardTest fixture. The screen tests walk the pages with open, next and finish, then
 * check the MIGRATION mark in JOV_SETUP, the audit rows and the result label. A failure or a
 * cancel leaves the mark at 'T', and back followed by finish goes on with the employees not yet
 * done.
 */
#include "admin/JOV_frm_Wizard_Migration_Unit.h"

#include "RecordingRunSteps.h"
#include "Screenshot.h"
#include "YearWizardFixture.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/WizardFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

} // namespace

// The as-of date is the wizard date when it lies inside the year, the last day of a year already
// over, and the first day of a year still to come: 2025 gives 2025-12-31 and 2027 gives
// 2027-01-01.
TEST(MigrationRules, TheYearIsCalculatedAsOfTheWizardDateAtMost) {
    // Midday on 15 June 2026, so the rules are checked against a full date-time: the year starting
    // at midnight that day still counts as containing the wizard date, and the expected value
    // keeps the noon.
    const TDateTime wizard = day(2026, 6, 15) + 0.5;
    struct Case {
        const char* what;
        TDateTime start, end, asOf;
    };
    const Case cases[] = {
        {"the wizard date inside the year", day(2026, 1, 1), day(2026, 12, 31), wizard},
        {"a year already over", day(2025, 1, 1), day(2025, 12, 31), day(2025, 12, 31)},
        {"a year still to come: its first day", day(2027, 1, 1), day(2027, 12, 31),
         day(2027, 1, 1)},
        {"a year starting on the wizard's day", day(2026, 6, 15), day(2027, 6, 14), wizard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TMigrationRun::AsOf(c.start, c.end, wizard), c.asOf);
    }
}

// An end on the wizard's day counts as gone even though it is midnight before the noon wizard
// time; an empty TDateTime means the employee has no end date.
TEST(MigrationRules, AnEmployeeGoneByTheWizardDateIsAnExEmployee) {
    const TDateTime wizard = day(2026, 6, 15) + 0.5;
    struct Case {
        const char* what;
        TDateTime end;
        bool ex;
    };
    const Case cases[] = {
        {"no end date", TDateTime(), false},
        {"ending today", day(2026, 6, 15), true},
        {"ended yesterday", day(2026, 6, 14), true},
        {"ending tomorrow", day(2026, 6, 16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TMigrationRun::IsExEmployee(c.end, wizard), c.ex);
    }
}

TEST(MigrationRun, ExEmployeesAreLeftOutOnlyWhenAskedAndNoYearIsClosed) {
    const TDateTime wizard = day(2026, 6, 15) + 0.5;
    // Runs once with exclusion asked and once without; only employee 2 has an end date,
    // 2026-03-31, before the wizard date.
    for (const bool exclude : {true, false}) {
        SCOPED_TRACE(exclude);
        RecordingRunSteps steps(3);
        // Index 1 of the list is the employee recorded as 2 in the calls.
        steps.list[1].END_DATE = day(2026, 3, 31);
        TMigrationRun run(steps);
        // Year code 1 over 2026; each calculate records the as-of date 2026-06-15 and 'open', as
        // no year is closed.
        run.Run(1, day(2026, 1, 1), day(2026, 12, 31), wizard, exclude);
        QStringList expected = {"list", "calculate 1 2026-06-15 open"};
        if (!exclude)
            expected << "calculate 2 2026-06-15 open";
        expected << "calculate 3 2026-06-15 open";
        EXPECT_EQ(steps.calls, expected);
        // With exclusion 2 are done and 1 skipped; without it all 3 are done and none skipped.
        EXPECT_EQ(run.Employees().Done(), exclude ? 2 : 3);
        EXPECT_EQ(run.Employees().Skipped(), exclude ? 1 : 0);
    }
}

namespace {

// The migration wizard over the demo database, the set-up record asking for it.
class WizardMigration : public YearWizardTest<TJOV_frm_Wizard_Migration> {
protected:
    void SetUp() override {
        YearWizardTest::SetUp();
        if (IsSkipped())
            return;
        // The set-up record asks for the migration; each test checks whether the run clears this
        // mark to 'F' or leaves it.
        db->exec("update JOV_SETUP set MIGRATION = 'T'");
    }
    QString mark() const { return db->value("select MIGRATION from JOV_SETUP").toString(); }
    // Counts audit rows naming the wizard in either the description or the source column.
    int auditRows() const {
        return count("select count(*) from JOV_AUDIT where ADESC like '%Wizard Migration%' or "
                     "ASOURCE like '%Wizard Migration%'");
    }
};

} // namespace

TEST_F(WizardMigration, TheDefaultsAreStoredTheEmployeesRecalculatedAndTheMarkCleared) {
    // With the stored last number at 0 the wizard's default differs from it, so Finish has a new
    // value to write and audit.
    db->exec("update JOV_SETUP set LAST_EMP_NUMBER = 0");
    open();
    saveScreenshot(*wizard, "welcome");
    next();
    const int lastNumber = db->value("select max(EMP_NUM) from JOV_EMPLOYEE").toInt();
    // The defaults page offers the highest employee number of the demo data and a number length of
    // 4.
    EXPECT_EQ(wizard->cxLastEmployeeNumber->value(), lastNumber);
    EXPECT_EQ(wizard->cxEmployeeNumberLength->value(), 4);
    EXPECT_FALSE(wizard->cxActive_Year->currentText().isEmpty());
    saveScreenshot(*wizard, "defaults");
    next();
    saveScreenshot(*wizard, "options");
    finish();
    // The completion notice with the elapsed time is the only message expected.
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_TRUE(dialogs().asked()[0].text.startsWith("Comlete! \r\n  total time hours: "));
    saveScreenshot(*wizard, "execute");
    // The demo's leaver is skipped, and the outcome says so.
    const int leavers = count("select count(*) from JOV_EMPLOYEE where END_DATE is not null");
    // The demo data must hold at least one leaver, or the skipped count below would prove nothing.
    ASSERT_GT(leavers, 0);
    // Done plus skipped equals all employees: 10 employees with 1 leaver read "9 employees done, 1
    // ex-employees skipped."
    EXPECT_EQ(wizard->lblResult->text(),
              QStringLiteral("%1 employees done, %2 ex-employees skipped.")
                  .arg(count("select count(*) from JOV_EMPLOYEE") - leavers)
                  .arg(leavers));
    EXPECT_EQ(mark(), "F");
    EXPECT_GE(auditRows(), 1);
    // The stored number becomes the highest employee number, and an audit row records the
    // LAST_EMP_NUMBER change.
    EXPECT_EQ(db->value("select LAST_EMP_NUMBER from JOV_SETUP").toInt(), lastNumber);
    EXPECT_GE(count("select count(*) from JOV_AUDIT where ACOL_NAME = 'LAST_EMP_NUMBER'"), 1);
    EXPECT_EQ(globals->EmployeeNumberLength, 4);
    // The employees' default year is cached, none closed.
    EXPECT_GT(count("select count(*) from JOV_CLOSED_YEAR"), 0);
    EXPECT_EQ(count("select count(*) from JOV_CLOSED_YEAR where CLOSED = 'T'"), 0);
}

TEST_F(WizardMigration, AnUnchangedLastNumberWritesNothingToTheSetupRecord) {
    // Storing the same number the wizard will offer leaves Finish nothing to change in JOV_SETUP
    // but the mark.
    const int lastNumber = db->value("select max(EMP_NUM) from JOV_EMPLOYEE").toInt();
    db->exec(QStringLiteral("update JOV_SETUP set LAST_EMP_NUMBER = %1").arg(lastNumber));
    // With caching turned off the recalculation box is disabled and no JOV_CLOSED_YEAR rows may
    // appear.
    globals->Allow_cached_ABS = false;
    open();
    next();
    next();
    EXPECT_FALSE(wizard->cxRecalc->isEnabled());
    finish();
    EXPECT_EQ(mark(), "F");
    EXPECT_EQ(count("select count(*) from JOV_CLOSED_YEAR"), 0);
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where ACOL_NAME = 'LAST_EMP_NUMBER'"), 0);
}

TEST_F(WizardMigration, WithoutEmployeesNoNumberIsWritten) {
    // With every employee deleted the test expects the stored 17 and the global length 6 to stay
    // as they were.
    db->exec("delete from JOV_EMPLOYEE");
    db->exec("update JOV_SETUP set LAST_EMP_NUMBER = 17");
    globals->EmployeeNumberLength = 6;
    open();
    next();
    next();
    finish();
    EXPECT_EQ(db->value("select LAST_EMP_NUMBER from JOV_SETUP").toInt(), 17);
    EXPECT_EQ(globals->EmployeeNumberLength, 6);
    EXPECT_EQ(mark(), "F");
}

TEST_F(WizardMigration, AFailureKeepsTheMarkAndARunAgainGoesOn) {
    // A reference to the recording steps is kept after ownership passes to the wizard, so failAt
    // and calls can be changed and read between the two runs.
    auto recording = std::make_unique<RecordingRunSteps>(3);
    RecordingRunSteps& steps = *recording;
    // Employee 2 of 3 fails, so employee 1 is done and employees 2 and 3 remain.
    steps.failAt = 2;
    open(std::move(recording));
    next();
    next();
    finish();
    EXPECT_EQ(mark(), "T");
    // The second of the two messages reports the failure and asks for another run.
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_EQ(dialogs().asked()[1].text,
              "No grade for the employee.\r\nPlease see log file and report to "
              "Hovak-Software.\r\nRun the wizard again.");
    EXPECT_EQ(wizard->lblResult->text(),
              "1 of 3 employees done. Stopped at Emp 2: No grade for the employee.");

    // The run again must calculate only employees 2 and 3 and then clear the mark.
    steps.failAt = 0;
    steps.calls.clear();
    back();
    finish();
    EXPECT_EQ(steps.calls.filter(QStringLiteral("calculate")).size(), 2);
    EXPECT_EQ(mark(), "F");
}

TEST_F(WizardMigration, ACancelledRunKeepsTheMarkAndARunAgainGoesOn) {
    auto recording = std::make_unique<RecordingRunSteps>(3);
    RecordingRunSteps& steps = *recording;
    // Called inside each employee's calculation; during employee 1 it queues Yes for the
    // confirmation and clicks Cancel, so the run stops once employee 1 is finished.
    steps.whileCalculating = [&](int emp) {
        if (emp != 1)
            return;
        dialogs().answerNext(DialogButton::Yes);
        QTest::mouseClick(wizard->btnCancel, Qt::LeftButton);
    };
    open(std::move(recording));
    next();
    next();
    finish();
    EXPECT_EQ(wizard->lblResult->text(),
              "1 of 3 employees done. Cancelled: Finish goes on from Emp 2.");
    // Only the cancel confirmation is asked; no completion notice may follow a cancel.
    ASSERT_EQ(dialogs().asked().size(), 1) << "no \"Comlete!\" after a cancel";
    EXPECT_EQ(mark(), "T");

    steps.whileCalculating = nullptr;
    steps.calls.clear();
    back();
    finish();
    // Going on from employee 2 takes two calculations, after which the mark is cleared.
    EXPECT_EQ(steps.calls.filter(QStringLiteral("calculate")).size(), 2);
    EXPECT_EQ(mark(), "F");
}
