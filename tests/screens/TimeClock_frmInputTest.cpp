/*
 * These tests drive TCLOCKIN_frmINPUT, the time-clock form, over the TimeSheetScreens fixture,
 * acting as employee 2 with scope "( -1 )". show builds the form with a lambda that returns the
 * elapsed member as milliseconds. A test moves the form's clock by adding to elapsed and calling
 * TimerTimer, instead of waiting. Results are read from the form's widgets and from counts queried
 * in the database. snap saves a screenshot after each step.
 */
#include "screens/TimeClock_frmInput_Unit.h"

#include "Screenshot.h"
#include "TimeSheetScreens.h"
#include "platform/ui/DBLabel.h"
#include "platform/ui/LookupCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Kelly Sean at the time clock on Wednesday 16 December 2026 at noon, server time; he works from
// 09:00 and has never clocked.
class TimeClock : public TimeSheetScreens {
protected:
    // The base SetUp acts as the approver and selects week 50; this then switches the acting
    // employee before any form is built.
    void SetUp() override {
        TimeSheetScreens::SetUp();
        actAs(kKelly, "Kelly Sean", "( -1 )");
    }
    // The base TearDown calls this before it releases the brief form and images, so the form is
    // destroyed while what it borrowed still exists.
    void closeScreens() override { screen.reset(); }

    void show() {
        // The clock lambda captures this, so the form must not outlive the fixture; closeScreens
        // resets it first for that reason.
        screen = std::make_unique<TCLOCKIN_frmINPUT>(nullptr, QString(), *dm,
                                                     [this] { return elapsed; });
        screen->resize(700, 520);
        screen->show();
        // isVisible on the form's child widgets is only true once the window is shown, so the
        // checks that follow need the window exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    // Setting the index from code is not a user's choice, so activated is emitted by hand to run
    // the form's handling of a pick.
    static void choose(LookupCombo& lookup, const QString& text) {
        const int index = lookup.findText(text);
        // An ASSERT in a helper returns only from the helper, so the test goes on after a missing
        // entry and fails on later checks.
        ASSERT_GE(index, 0) << text.toStdString();
        lookup.setCurrentIndex(index);
        emit lookup.activated(index);
    }
    // The strip's labels take their new widths as the event loop would give them.
    void snap(const char* step = nullptr) {
        // Posted layout requests for every object are handled now, so the label widths are final
        // before the screenshot.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (step)
            saveScreenshot(*screen, step);
        else
            saveScreenshot(*screen);
    }
    // Only the clock's time of day is compared, to the second.
    QString shownTime() const { return screen->Clock().toDateTime().toString("hh:mm:ss"); }
    int count(const char* sql) const {
        // Each query takes employee 2 for its single placeholder and yields its first column as an
        // integer.
        return db->value(QString::fromLatin1(sql), {kKelly}).toInt();
    }

    // Milliseconds the form's clock has moved since show, as the lambda reports them.
    qint64 elapsed = 0;
    std::unique_ptr<TCLOCKIN_frmINPUT> screen;
};

} // namespace

TEST_F(TimeClock, BeforeAnyActionOnlyInIsEnabledAndTheClockRunsFromTheServersTime) {
    // With both settings off, the two check boxes and the absence panel must stay hidden.
    globals->Allow_TC_TO_TMS = false;
    globals->Allow_TC_TO_ABS = false;
    show();
    EXPECT_EQ(screen->lblAt->text(), "No records.");
    EXPECT_TRUE(screen->btnIn->isEnabled());
    EXPECT_FALSE(screen->btnOut->isEnabled());
    EXPECT_EQ(screen->btnIn->toolTip(), "Clock In");
    EXPECT_FALSE(screen->cxTC_to_TMS->isVisible());
    EXPECT_FALSE(screen->cxTC_to_ABS->isVisible());
    EXPECT_FALSE(screen->panABSENCE->isVisible());
    // The fixture's shared brief panel is moved into the form's own panel.
    EXPECT_EQ(brief->panEmpBriefDetails->parentWidget(), screen->panEmpBriefDetails);

    // The clock starts one second behind the server's noon; a single 1000 ms tick brings it to
    // 12:00:00.
    EXPECT_EQ(shownTime(), "11:59:59") << "the server's time less a second";
    EXPECT_EQ(screen->lblTime->text(), "11:59 AM");
    elapsed += 1000;
    screen->TimerTimer();
    EXPECT_EQ(shownTime(), "12:00:00");
    EXPECT_EQ(screen->lblTime->text(), "12:00 PM");
    EXPECT_EQ(screen->lblDate->text(), "Wednesday December 16 2026 ");
    snap();

    // A log-in without an employee clocks nothing.
    dm->Current_EMP_HID = 0;
    // Refresh re-reads with employee 0, and the form then disables both buttons.
    screen->Refresh->trigger();
    EXPECT_FALSE(screen->btnIn->isEnabled());
    EXPECT_FALSE(screen->btnOut->isEnabled());
}

TEST_F(TimeClock, ClockingInAndOutSwapsTheButtonsAndSendsTheRunningClock) {
    globals->Allow_TC_TO_TMS = true;
    globals->Allow_TC_TO_ABS = true;
    show();
    EXPECT_TRUE(screen->panABSENCE->isVisible());
    // With both settings on, both boxes are shown and already checked.
    for (QCheckBox* box : {screen->cxTC_to_TMS, screen->cxTC_to_ABS}) {
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->isChecked());
    }
    choose(*screen->cxLookUp_JOBCODE, "Project Liffey");
    choose(*screen->cxLookUp_TRANSCODE, "Late Arrival");
    // The detail dataset is back in browse after the lookups, so each pick is posted as it is
    // made.
    EXPECT_EQ(dm->cDS_ClockIn_Detail.State(), dsBrowse) << "each choice is posted at once";
    snap("Choices");

    // A busy minute and a half with no tick at all: what is sent is the time now.
    elapsed += 90'000;
    // Noon plus 90 000 ms is 12:01:30, and no TimerTimer ran. The 12:01 booked shows that the
    // click reads the clock lambda and not the last tick shown.
    screen->btnIn->click();
    EXPECT_TRUE(screen->HasRecord());
    EXPECT_FALSE(screen->btnIn->isEnabled());
    EXPECT_TRUE(screen->btnOut->isEnabled());
    EXPECT_EQ(screen->lblStatus->text(), "IN");
    EXPECT_EQ(screen->lblAt->text(), "at");
    EXPECT_EQ(screen->lblWorkTime->text(), "12:01");
    EXPECT_EQ(screen->lblWorkDate->text(), "Wednesday, December 16 2026 ");
    EXPECT_EQ(screen->cxLookUp_JOBCODE->currentText(), "Project Liffey");
    EXPECT_EQ(count("select count(*) from JOV_CLOCKIN_HISTORY where EMP_HID = ? and JOB_CODE = 2"),
              1);
    // Three hours and a minute late: the absence, and the day row from 12:01.
    EXPECT_EQ(count("select HOURS from JOV_TRANSACT where EMP_HID = ? and TRANS_CODE = 8 and "
                    "START_DATE = '2026-12-16 00:00:00.000'"),
              181);
    // The HOURS of 181 above is 09:00 to 12:01 in minutes. This row stores its start time on
    // TDateTime's zero date, 1899-12-30.
    EXPECT_EQ(count("select count(*) from JOV_SCHEDULE_ACTUAL where EMP_HID = ? and PLANDATE = "
                    "'2026-12-16 00:00:00.000' and STARTTIME = '1899-12-30 12:01:00.000'"),
              1);
    snap("In");

    // Both boxes are unchecked for the clock-out, so it books no departure.
    screen->cxTC_to_TMS->setChecked(false);
    screen->cxTC_to_ABS->setChecked(false);
    screen->btnOut->click();
    EXPECT_TRUE(screen->btnIn->isEnabled());
    EXPECT_FALSE(screen->btnOut->isEnabled());
    EXPECT_EQ(screen->lblStatus->text(), "OUT");
    // After clocking out, the form checks the boxes again from the settings.
    EXPECT_TRUE(screen->cxTC_to_TMS->isChecked()) << "the settings check them again";
    // One history row for the clock-in, one for the clock-out.
    EXPECT_EQ(count("select count(*) from JOV_CLOCKIN_HISTORY where EMP_HID = ?"), 2);
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = ? and TRANS_CODE = 8"), 1)
        << "sent unchecked, the departure booked nothing";
    // CanLeave is true once the employee is clocked out.
    EXPECT_TRUE(screen->CanLeave());
    snap("Out");
}
