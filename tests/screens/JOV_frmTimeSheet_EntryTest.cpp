/*
 * Tests the time sheet entry screen on a data module fixture. The fixture signs in as one
 * employee, sets the globals the screen reads and builds the brief detail panel before the screen,
 * whose week navigator the screen then shows. Helpers move the grid focus and wait until the day
 * panel shows the focused day, type times into the day editors, and read the stored actual day
 * back as one string of minutes so that a single literal checks the database. Dialog answers are
 * queued before the action that asks. Each question asked is recorded and compared afterwards as
 * text.
 */
#include "screens/JOV_frmTimeSheet_Entry_Unit.h"

#include "DataModuleFixture.h"
#include "RecordingShell.h"
#include "SaveQuestionCases.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "app/RegisterScreenClasses.h"
#include "framework/settings/zrGlobals.h"
#include "platform/ui/DBLabel.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBTimeEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridBandHeader.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/LookupCombo.h"
#include "screens/JOV_frmAbsenceType_Unit.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/JOV_frmRecord_Absence_Unit.h"
#include "screens/TSubmitPeriod.h"
#include "screens/TSubmitState.h"
#include "zrShell/TzrScreenRegistry.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <memory>

namespace {

// EMP_HID of the employee under test; the SQL literals "EMP_HID = 2" below hold the same value and
// do not follow this constant.
constexpr int kKelly = 2;

TDateTime day(int year, int month, int dayOfMonth) {
    return TDateTime::encodeDate(year, month, dayOfMonth);
}

// Gives the text form the fixture rows use, e.g. 2026-12-14 00:00:00.000, so a bound date matches
// the stored PLANDATE or START_DATE.
QString sqlDate(TDateTime date) {
    return date.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// Minutes of a stored time or duration (a date-time on day 0).
int minutesOf(const QVariant& stored) {
    // Keeps the first 19 characters and so drops milliseconds. Text that does not parse gives an
    // invalid QDateTime, and secsTo then returns 0 minutes.
    const QDateTime at =
        QDateTime::fromString(stored.toString().left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Counts from the zero date: "1899-12-30 07:30:00.000" is 450 minutes, and "1899-12-31
    // 15:45:00.000" is 86400 + 56700 seconds, 2385 minutes.
    return int(QDateTime(QDate(1899, 12, 30), QTime(0, 0)).secsTo(at) / 60);
}

// Sean Kelly's week 51 of 2026 as he opens it on its Wednesday: Monday to Friday planned 09:00 to
// 16:30 by the scheduler, nothing worked or submitted yet.
class TimeSheetEntry : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // When the base skips the test nothing else is built; TearDown then resets empty pointers.
        if (IsSkipped())
            return;
        dm->SetGlobalUserSettingByUser(QStringLiteral("SKELLY"));
        dm->Right_Enter_Expenses = true;
        globals->TimerInterval = 0;
        globals->DataChanged_LeaveDetail = true;
        // Off by default so that saving a day asks no absence question; only the absence tests
        // turn it on.
        globals->Allow_TMS_TO_ABS = false;
        // The brief is built before the screen; TearDown resets the screen first and both before
        // the base, so the data module outlives both.
        brief = std::make_unique<TJOV_frmEmpBriefDetail>(*dm);
        screen = std::make_unique<TJOV_frmTimeSheet_Entry>(nullptr, QString(), *dm);
    }
    void TearDown() override {
        screen.reset();
        brief.reset();
        DataModuleTest::TearDown();
    }

    void show() {
        // A fixed size keeps screenshots and the sampled row pixels stable.
        screen->resize(1150, 820);
        screen->show();
        ASSERT_NE(screen->Week(), nullptr);
    }
    // As the user has the screen in front of him, Monday clicked in the week.
    void showActive() {
        show();
        // An active window is needed for keyboard focus, which typeAndStay and the leave-node
        // cases rely on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        focusDay(0);
    }
    Grid& grid() const { return *screen->DBSqlGrid; }
    // Moves the week's focus as a click in the grid does and waits for the day panel to show it.
    void focusDay(int row) {
        // Row r is 14 December plus r days: row 0 is Monday and row 4 is Friday 18 December. The
        // wait ends only when the panel's timer has stopped and the shown day has that PlanDate,
        // so a stale panel never passes.
        grid().view()->setCurrentIndex(grid().cell(row, QStringLiteral("DayOfWeek_Name")));
        ASSERT_TRUE(waitUntil("the day shown", [this, row] {
            return !screen->timet_TMS->isActive() && screen->ShownDay().Active() &&
                   !screen->ShownDay().IsEmpty() &&
                   screen->ShownDay().FieldByName("PlanDate")->AsDateTime() ==
                       day(2026, 12, 14 + row);
        }));
    }
    static void type(DBTimeEdit* editor, int hour, int minute) {
        editor->setTime(QTime(hour, minute));
        // Enter commits the time, which is when the editor checks the pair and may show the
        // inverted-time message.
        QTest::keyClick(editor, Qt::Key_Enter);
    }
    // Types over what the editor shows and stays there, as a user who goes on from the editor.
    static void typeAndStay(QWidget* editor, const char* text) {
        editor->setFocus();
        // Ctrl+A selects the old text so that the typed text replaces it. No Enter follows, so the
        // value stays uncommitted in the editor.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(text));
    }
    // Enters the day's actual times in whichever pair the panel shows and saves them.
    void enterDay(int row, QTime from, QTime to) {
        focusDay(row);
        // An unsaved day shows its planned pair and a saved day its actual pair, so the editors
        // are chosen after the focus settles.
        const bool planned = screen->panPairs->currentWidget() == screen->panPlanned;
        DBTimeEdit* start = planned ? screen->DBStartTime : screen->DBA_StartTime;
        DBTimeEdit* end = planned ? screen->DBEndTime : screen->DBA_EndTime;
        // The end first when the day grows at its start, so that no pair is ever inverted.
        if (to < QTime::fromString(end->text(), QStringLiteral("hh:mm"))) {
            type(start, from.hour(), from.minute());
            type(end, to.hour(), to.minute());
        } else {
            type(end, to.hour(), to.minute());
            type(start, from.hour(), from.minute());
        }
        screen->BtnOK_ChangeDayTime->click();
    }
    // "start-end total absence overtime job" of the employee's stored day, minutes for times.
    QString storedDay(int row) const {
        const QVariantList at = {kKelly, sqlDate(day(2026, 12, 14 + row))};
        // "none" stands for both a missing day and a duplicated one, since anything but exactly
        // one row is refused.
        if (count("select count(*) from JOV_SCHEDULE_ACTUAL where EMP_HID = ? and PLANDATE = ?",
                  at) != 1)
            return QStringLiteral("none");
        const auto column = [&](const char* name) {
            return db->value(QStringLiteral("select %1 from JOV_SCHEDULE_ACTUAL where EMP_HID = "
                                            "? and PLANDATE = ?")
                                 .arg(QLatin1String(name)),
                             at);
        };
        const auto hm = [&](const char* name) {
            const int m = minutesOf(column(name));
            // Two-digit hours and minutes, e.g. 390 minutes give "06:30".
            return QStringLiteral("%1:%2")
                .arg(m / 60, 2, 10, QChar('0'))
                .arg(m % 60, 2, 10, QChar('0'));
        };
        return QStringLiteral("%1-%2 %3 %4 %5 %6")
            .arg(hm("STARTTIME"), hm("ENDTIME"), hm("TOTALTIME"), hm("ABSENCE"), hm("OVERTIME"),
                 column("ITEM_TYPE").toString());
    }
    QString footer(const char* field) const {
        return grid().footerText(QString::fromLatin1(field));
    }
    // The data holds three sheets of the employee already, so a new submission makes four.
    int sheets() const { return count("select count(*) from JOV_TIMESHEETS where EMP_HID = 2"); }
    QStringList questions() const { return textsOf(dialogs().asked()); }
    // The day worked 09:00 to 13:00 and booked, as the user answers, as Annual Leave; the
    // dialog's caption goes to `caption`.
    void bookAnnualLeave(int row, QString* caption = nullptr) {
        // The type dialog is answered by picking Annual Leave and accepting. The Yes answers the
        // question whether to record the absence, which comes before the dialog.
        dialogs().answerModalNext([caption](QObject& form) {
            // A reference dynamic_cast throws std::bad_cast if any other form is shown, which
            // fails the test.
            auto& dialog = dynamic_cast<TJOV_frmAbsenceType&>(form);
            if (caption)
                *caption = dialog.windowTitle();
            const int leave = dialog.dblcTransCode->findText(QStringLiteral("Annual Leave"));
            dialog.dblcTransCode->setCurrentIndex(leave);
            // activated is emitted by hand because setCurrentIndex alone does not emit it.
            emit dialog.dblcTransCode->activated(leave);
            return int(QDialog::Accepted);
        });
        dialogs().answerNext(DialogButton::Yes);
        enterDay(row, QTime(9, 0), QTime(13, 0));
    }
    void submit() {
        dialogs().answerNext(DialogButton::Yes); // the week has not finished yet
        screen->BtnSubmitWeek->click();
    }
    // The approver's single rejection, as the approval screen makes it.
    void reject(int timesheetID) {
        // Exactly one sheet must load for the id; both update markers are cleared along with the
        // new status and notes.
        TClientDataSet& sheet = dm->GetApprove_TMS_DataSet(timesheetID);
        ASSERT_EQ(sheet.RecordCount(), 1);
        sheet.Edit();
        sheet.FieldByName("APPROVED_BY")->setAsString("Walsh Siobhan");
        sheet.FieldByName("APPROVED_BY_ID")->setAsInteger(5);
        sheet.FieldByName("APPROVED_DATE")->setAsDateTime(day(2026, 12, 17));
        sheet.FieldByName("STATUS")->setAsString(TDM::SheetRejected());
        sheet.FieldByName("NOTES")->setAsString("Friday is missing.");
        sheet.FieldByName("SUBMIT_UPDATE")->Clear();
        sheet.FieldByName("APPROVE_UPDATE")->Clear();
        // The apply must return 0 for the rejection to count.
        ASSERT_EQ(dm->Audit_ApplyUpdates(&sheet, 0, "TimeSheet Reject"), 0);
    }

    std::unique_ptr<TJOV_frmEmpBriefDetail> brief;
    std::unique_ptr<TJOV_frmTimeSheet_Entry> screen;
};

} // namespace

TEST_F(TimeSheetEntry, ShowsThePlannedWeekWithItsBandsAndTheLastDayToEdit) {
    show();
    // Five planned weekdays in a period from Monday 14 to Sunday 20 December, ISO week 51.
    ASSERT_EQ(screen->Week()->RecordCount(), 5);
    EXPECT_EQ(screen->PeriodStartDate(), day(2026, 12, 14));
    EXPECT_EQ(screen->PeriodEndDate(), day(2026, 12, 20));
    EXPECT_EQ(screen->WeekNumber(), 51);
    EXPECT_EQ(grid().bandHeader()->isVisible(), true);
    EXPECT_EQ(grid().cell(0, "DayOfWeek_Name").data().toString(), "Monday");
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(0, "StartTime")), "09:00");
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(0, "EndTime")), "16:30");
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(0, "A_StartTime")), "");
    EXPECT_EQ(grid().cell(0, "JobType").data().toString(), "Normal");
    // Days not worked yet count with their plan.
    EXPECT_EQ(footer("TotalTime"), "37:30");
    EXPECT_EQ(footer("Absence"), "0:00");
    EXPECT_EQ(screen->Planned().days() * 24, 5 * 7.5);

    // The week view is left on its last day, which the panel shows from its plan.
    EXPECT_EQ(screen->DBDay->text(), "18/12/2026");
    EXPECT_EQ(screen->DBPlanDate->text(), "Friday");
    // Read again, the week shows its focused day as the current row.
    screen->Refresh_All->trigger();
    QCoreApplication::processEvents();
    // sourceRow maps the view index back to the model, so 4 is Friday whatever order the view
    // shows.
    EXPECT_EQ(GridDelegate::sourceRow(grid().view()->currentIndex()), 4);
    EXPECT_TRUE(
        grid().view()->selectionModel()->isRowSelected(grid().view()->currentIndex().row()));
    EXPECT_EQ(screen->panPairs->currentWidget(), screen->panPlanned);
    EXPECT_EQ(screen->DBStartTime->text(), "09:00");
    EXPECT_EQ(screen->DBEndTime->text(), "16:30");
    EXPECT_EQ(screen->cxSPEC_LOC_lookup->currentText(), "Normal");
    EXPECT_EQ(screen->cxSPEC_LOC_lookup->count(), 3);

    EXPECT_EQ(screen->BtnSubmitWeek->text(), "&Submit Week");
    EXPECT_TRUE(screen->BtnSubmitWeek->isEnabled());
    EXPECT_TRUE(screen->BtnOK_ChangeDayTime->isEnabled());
    EXPECT_TRUE(screen->btnExpenses->isEnabled());
    EXPECT_EQ(screen->lbA_R->text(), "Week Approved by :");
    EXPECT_TRUE(screen->submitted_by->text().isEmpty());
    EXPECT_TRUE(dialogs().asked().isEmpty());
    // Alternate rows are shaded as the product shades them.
    QCoreApplication::processEvents();
    // Pixels are sampled two points inside the right edge of the JobType cell, away from its text,
    // and compared exactly.
    const QImage rows = grid().view()->viewport()->grab().toImage();
    const auto background = [&](int row) {
        const QRect cell = grid().view()->visualRect(grid().cell(row, "JobType"));
        return rows.pixelColor(cell.right() - 2, cell.center().y());
    };
    EXPECT_EQ(background(0), QColor(0xF7, 0xFB, 0xFB));
    EXPECT_EQ(background(1), QColor(0xE1, 0xF0, 0xF0));
    QCoreApplication::processEvents();
    saveScreenshot(*screen);
}

TEST_F(TimeSheetEntry, SavingADayStoresItsTimesAbsenceAndOvertimeAndTheTotalsFollow) {
    show();
    // 09:00 to 15:30 is 6:30 against a 7:30 plan, so 1:00 absence; the week total drops from 37:30
    // to 36:30.
    enterDay(0, QTime(9, 0), QTime(15, 30)); // an hour short
    EXPECT_EQ(storedDay(0), "09:00-15:30 06:30 01:00 00:00 1");
    EXPECT_EQ(count("select count(*) from JOV_SCHEDULE_ACTUAL where EMP_HID = 2 and RESOURCEID = "
                    "2 and DAYOFWEEK_NAME = 'Monday' and PLANDATE = ?",
                    {sqlDate(day(2026, 12, 14))}),
              1);
    EXPECT_GT(count("select count(*) from JOV_AUDIT where ADESC like '%Timesheet%'"), 0);
    // The week row is the day read again, and the panel edits its actual times now.
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(0, "A_EndTime")), "15:30");
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(0, "StartTime")), "09:00");
    EXPECT_EQ(screen->panPairs->currentWidget(), screen->panActual);
    EXPECT_EQ(footer("TotalTime"), "36:30");
    EXPECT_EQ(footer("Absence"), "1:00");
    EXPECT_EQ(footer("OverTime"), "0:00");

    // 90 minutes over, which the week view prices at the weekday band's rate of 1.5.
    enterDay(1, QTime(8, 0), QTime(17, 0));
    EXPECT_EQ(storedDay(1), "08:00-17:00 09:00 00:00 02:15 1");
    EXPECT_EQ(footer("TotalTime"), "38:00");
    EXPECT_EQ(footer("Absence"), "1:00");
    EXPECT_EQ(footer("OverTime"), "2:15");

    // A saved day changed again keeps its row.
    enterDay(0, QTime(9, 0), QTime(16, 0));
    EXPECT_EQ(storedDay(0), "09:00-16:00 07:00 00:30 00:00 1");
    EXPECT_EQ(footer("TotalTime"), "38:30");
    EXPECT_EQ(footer("Absence"), "0:30");
    EXPECT_DOUBLE_EQ(screen->Total().days() * 24, 38.5);
    EXPECT_TRUE(dialogs().asked().isEmpty());
    QCoreApplication::processEvents();
    saveScreenshot(*screen);
}

TEST_F(TimeSheetEntry, ADayLeftAsPlannedIsSavedOnlyWhenTheEmployeeInsists) {
    show();
    focusDay(2);
    // Declining the question saves nothing. Answering Yes afterwards stores the plan as the actual
    // day, 7:30 with no absence.
    dialogs().answerNext(DialogButton::No);
    screen->BtnOK_ChangeDayTime->click();
    EXPECT_EQ(questions(), QStringList({"Your planned hours and your actual hours are "
                                        "same.\r\nThere is no need to change the time.\r\nWould "
                                        "you like to save it anyway?"}));
    EXPECT_EQ(storedDay(2), "none");
    dialogs().answerNext(DialogButton::Yes);
    screen->BtnOK_ChangeDayTime->click();
    EXPECT_EQ(storedDay(2), "09:00-16:30 07:30 00:00 00:00 1");
}

TEST_F(TimeSheetEntry, LeavingAChangedDayAsksToSaveIt) {
    show();
    focusDay(0);
    // 09:00 to 12:00 leaves 4:30 of the 7:30 plan as absence once saved.
    type(screen->DBEndTime, 12, 0);
    screen->cxDailyDesc->setPlainText(QStringLiteral("dentist in the afternoon"));
    EXPECT_TRUE(screen->IsModified());
    dialogs().answerNext(DialogButton::Yes);
    focusDay(1);
    EXPECT_EQ(questions(), QStringList{"Would you like to save changes?"});
    EXPECT_EQ(storedDay(0), "09:00-12:00 03:00 04:30 00:00 1");
    EXPECT_EQ(db->value("select DESCRIPTION from JOV_SCHEDULE_ACTUAL where ACTUAL_ID = (select "
                        "max(ACTUAL_ID) from JOV_SCHEDULE_ACTUAL)")
                  .toString(),
              "dentist in the afternoon");
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(0, "A_EndTime")), "12:00");

    dialogs().clear();
    type(screen->DBStartTime, 10, 0);
    // Answering No drops the typed 10:00: nothing is stored, and the panel shows 09:00 again when
    // Tuesday comes back.
    dialogs().answerNext(DialogButton::No);
    focusDay(2);
    EXPECT_EQ(questions(), QStringList{"Would you like to save changes?"});
    EXPECT_EQ(storedDay(1), "none");
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(1, "StartTime")), "09:00")
        << "the week shows only what was saved";
    focusDay(1);
    EXPECT_EQ(screen->DBStartTime->text(), "09:00");
}

TEST_F(TimeSheetEntry, OKSavesOnlyTheDayThePanelShows) {
    show();
    focusDay(0);
    // An hour's interval keeps the timer pending, so the panel keeps showing Monday while the grid
    // sits on Thursday. Meanwhile OK is disabled, the editors are read-only and the save action
    // stores neither day.
    screen->timet_TMS->setInterval(3'600'000);
    grid().view()->setCurrentIndex(grid().cell(3, QStringLiteral("DayOfWeek_Name")));
    ASSERT_TRUE(screen->timet_TMS->isActive());
    EXPECT_EQ(screen->DBDay->text(), "14/12/2026") << "Monday until the timer shows Thursday";
    EXPECT_FALSE(screen->BtnOK_ChangeDayTime->isEnabled());
    EXPECT_TRUE(screen->DBEndTime->isReadOnly());
    screen->act_Save_Detail->trigger();
    EXPECT_EQ(storedDay(0), "none");
    EXPECT_EQ(storedDay(3), "none");

    screen->timet_TMS->stop();
    // Called by hand after stopping the timer, this shows Thursday, and only Thursday is stored by
    // OK.
    screen->act_ShowDetailExecute(); // as the timer would
    EXPECT_EQ(screen->DBDay->text(), "17/12/2026");
    EXPECT_TRUE(screen->BtnOK_ChangeDayTime->isEnabled());
    type(screen->DBEndTime, 16, 0);
    screen->BtnOK_ChangeDayTime->click();
    EXPECT_EQ(storedDay(3), "09:00-16:00 07:00 00:30 00:00 1");
    EXPECT_EQ(storedDay(0), "none");
}

TEST_F(TimeSheetEntry, AnInvertedPairIsRefusedAndTheScreenMayStillBeLeft) {
    show();
    // 08:30 is before the 09:00 start: the message is shown, the editor keeps 08:30, and the day's
    // field keeps 16:30.
    type(screen->DBEndTime, 8, 30);
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Transaction End Time must be greater than Start Time.");
    EXPECT_FALSE(screen->IsDetailValid());
    EXPECT_EQ(screen->DBEndTime->text(), "08:30") << "left on the refused time";
    EXPECT_EQ(screen->ShownDay().FieldByName("EndTime")->AsDateTime().toTime(), QTime(16, 30));
    // A start equal to the end is accepted; one minute past it, 16:31, is refused.
    type(screen->DBStartTime, 16, 30); // equal times pass
    EXPECT_TRUE(screen->IsDetailValid());
    type(screen->DBStartTime, 16, 31);
    EXPECT_FALSE(screen->IsDetailValid());

    dialogs().clear();
    // Leaving with a refused pair asks nothing and still closes the week, the job lookup and the
    // grid.
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(dialogs().asked().isEmpty()) << "a refused time leaves without a question";
    EXPECT_EQ(screen->Week(), nullptr) << "and still lets go of its datasets";
    EXPECT_FALSE(dm->cDS_LOC_SPEC.Active());
    EXPECT_EQ(grid().model()->rowCount(), 0);
}

TEST_F(TimeSheetEntry, LeavingWithAChangedDayOffersToSaveItThenLetsGo) {
    show();
    type(screen->DBEndTime, 15, 0);
    dialogs().answerNext(DialogButton::Yes);
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_EQ(questions(), QStringList{"Would you like to save changes?"});
    // The panel shows Friday, row 4. 09:00 to 15:00 gives 6:00 worked and 1:30 absence.
    EXPECT_EQ(storedDay(4), "09:00-15:00 06:00 01:30 00:00 1");
    EXPECT_EQ(screen->Week(), nullptr);
}

// Whatever takes the user from the day he is typing asks first: leaving the screen, another day,
// reading the week again and going to another week.
TEST_F(TimeSheetEntry, ATimeTypedIntoTheDayIsStoredOrDroppedAsTheUserAnswersBeforeTheDayGoes) {
    const QList<WayToGo> ways =
        waysOffTheWeek(screen, brief, {{"another day", [this] { focusDay(2); }}});
    forEachWayAndAnswer(
        ways, [this] { Afresh(); },
        [this](const WayToGo& way, DialogButton answer) {
            globals->DataChanged_LeaveNode = true;
            showActive();
            // Four digits typed with no Enter leave 12:00 uncommitted, together with an
            // uncommitted description. Whatever the way taken, the one save question must come and
            // the answer alone decides whether Monday and its description are stored.
            typeAndStay(screen->DBEndTime, "1200");
            typeAndStay(screen->cxDailyDesc, "dentist");
            saveScreenshot(*screen);
            dialogs().answerNext(answer);
            way.go();
            EXPECT_EQ(questions(), QStringList{"Would you like to save changes?"});
            const bool yes = answer == DialogButton::Yes;
            EXPECT_EQ(storedDay(0), yes ? "09:00-12:00 03:00 04:30 00:00 1" : "none");
            EXPECT_EQ(count("select count(*) from JOV_SCHEDULE_ACTUAL where DESCRIPTION = "
                            "'dentist'"),
                      yes ? 1 : 0);
        });
}

TEST_F(TimeSheetEntry, AWeekOnlyLookedAtAsksNothing) {
    globals->DataChanged_LeaveNode = true;
    showActive();
    focusDay(2);
    screen->Refresh_All->trigger();
    // Refreshing and moving to the next week and back, without typing, must ask nothing on
    // leaving.
    brief->spNext->click();
    brief->spPrev->click();
    saveScreenshot(*screen);
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(dialogs().asked().isEmpty()) << questions().join(u'|').toStdString();
}

TEST_F(TimeSheetEntry, ASubmittedWeekIsLockedUntilTheApproverRejectsIt) {
    show();
    enterDay(0, QTime(9, 0), QTime(15, 30));
    enterDay(1, QTime(8, 0), QTime(17, 0));
    QTest::keyClicks(screen->subNotes, "Dentist on Monday.");
    submit();
    EXPECT_EQ(questions(), QStringList{TSubmitPeriod::WeekNotFinished});
    ASSERT_EQ(sheets(), 4);
    // The new sheet is the one for week 51.
    const int id = db->value("select TIMESHEETID from JOV_TIMESHEETS where EMP_HID = 2 and "
                             "WEEK_NUM = 51")
                       .toInt();
    const QVariantList sheet = {id};
    EXPECT_EQ(db->value("select STATUS || ' ' || SUBMIT_UPDATE || ' ' || NOTES from "
                        "JOV_TIMESHEETS where TIMESHEETID = ?",
                        sheet)
                  .toString(),
              "S disabled Dentist on Monday.");
    // Monday 6:30 plus Tuesday 9:00 plus three planned days at 450 minutes: 390 + 540 + 1350 =
    // 2280 minutes.
    EXPECT_EQ(
        minutesOf(db->value("select TOTAL_TIME from JOV_TIMESHEETS where TIMESHEETID = ?", sheet)),
        (6 * 60 + 30) + 9 * 60 + 3 * 450);
    // The 60 minutes are Monday's hour short.
    EXPECT_EQ(
        minutesOf(db->value("select TOTAL_AL from JOV_TIMESHEETS where TIMESHEETID = ?", sheet)),
        60);
    EXPECT_EQ(minutesOf(db->value("select SCHEDULE_TIME from JOV_TIMESHEETS where TIMESHEETID = ?",
                                  sheet)),
              5 * 450);
    EXPECT_EQ(count("select count(*) from JOV_TIMESHEETS where TIMESHEETID = ? and START_DATE = ? "
                    "and END_DATE = ?",
                    {id, sqlDate(day(2026, 12, 14)), sqlDate(day(2026, 12, 20))}),
              1);

    // Locked: nothing on the screen may change the week.
    EXPECT_FALSE(screen->MaySubmitWeek());
    EXPECT_FALSE(screen->BtnSubmitWeek->isEnabled());
    EXPECT_FALSE(screen->BtnOK_ChangeDayTime->isEnabled());
    EXPECT_TRUE(screen->Week()->ReadOnly());
    EXPECT_TRUE(screen->DBA_EndTime->isReadOnly());
    EXPECT_TRUE(screen->subNotes->isReadOnly());
    EXPECT_FALSE(screen->cxSPEC_LOC_lookup->isEnabled());
    EXPECT_EQ(screen->submitted_by->text(), "Kelly Sean");
    // The submitted date is the Wednesday the fixture opens the week on.
    EXPECT_EQ(screen->submitted_date->text(), "16/12/2026");
    focusDay(0);
    // The editor is read-only, so typing and saving leave Monday as it was stored.
    type(screen->DBA_EndTime, 12, 0);
    screen->act_Save_Detail->trigger();
    EXPECT_EQ(storedDay(0), "09:00-15:30 06:30 01:00 00:00 1");
    QCoreApplication::processEvents();
    saveScreenshot(*screen, "Locked");

    reject(id);
    // Refresh re-reads the rejected sheet: submitting is allowed again, and the label turns red
    // with the approver and notes shown.
    screen->Refresh_All->trigger();
    EXPECT_TRUE(screen->MaySubmitWeek());
    EXPECT_TRUE(screen->BtnSubmitWeek->isEnabled());
    EXPECT_EQ(screen->lbA_R->text(), "Week Rejected by :");
    EXPECT_EQ(screen->lbA_R->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(screen->approved_by->text(), "Walsh Siobhan");
    EXPECT_EQ(screen->subNotes->toPlainText(), "Friday is missing.");
    QCoreApplication::processEvents();
    saveScreenshot(*screen, "Rejected");

    // Corrected and submitted again: the same sheet, submitted once more.
    enterDay(4, QTime(9, 0), QTime(13, 0));
    EXPECT_EQ(screen->subNotes->toPlainText(), "Friday is missing.") << "kept over the save";
    screen->subNotes->setPlainText(QStringLiteral("Friday added."));
    dialogs().clear();
    submit();
    // A second submission updates the same sheet: there are still four sheets, the approver is
    // cleared and the label reads "Approved" again.
    EXPECT_EQ(sheets(), 4);
    EXPECT_EQ(db->value("select STATUS || ' ' || SUBMIT_UPDATE || ' ' || NOTES from "
                        "JOV_TIMESHEETS where TIMESHEETID = ?",
                        sheet)
                  .toString(),
              "S disabled Friday added.");
    EXPECT_TRUE(
        db->value("select APPROVED_BY from JOV_TIMESHEETS where TIMESHEETID = ?", sheet).isNull());
    EXPECT_EQ(screen->lbA_R->text(), "Week Approved by :");
}

TEST_F(TimeSheetEntry, MondayToWednesdayInMidYearCannotBeSubmitted) {
    // Three days in mid-June are refused as a period: the question comes on showing, and
    // submitting and OK are both disabled.
    dm->Week_Start = day(2026, 6, 15);
    dm->Week_End = day(2026, 6, 17);
    show();
    ASSERT_EQ(screen->Week()->RecordCount(), 3);
    EXPECT_EQ(questions(), QStringList{TSubmitState::WholeWeekOnly});
    EXPECT_EQ(screen->BtnSubmitWeek->text(), "&Submit Period");
    EXPECT_FALSE(screen->BtnSubmitWeek->isEnabled());
    EXPECT_FALSE(screen->BtnOK_ChangeDayTime->isEnabled());

    // The year's first week, Thursday to Sunday, may go.
    dialogs().clear();
    // 1 January 2026 is a Thursday, so Thursday to Sunday is the year's first week and may be
    // submitted as a week.
    dm->Week_Start = day(2026, 1, 1);
    dm->Week_End = day(2026, 1, 4);
    screen->Refresh_All->trigger();
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(screen->BtnSubmitWeek->text(), "&Submit Week");
    EXPECT_TRUE(screen->BtnSubmitWeek->isEnabled());
}

TEST_F(TimeSheetEntry, AWeekAfterTheLastWorkingDayIsRefusedAndNothingStored) {
    // 4 December is before this week's Monday, so submitting shows one warning with that date and
    // adds no sheet.
    db->exec("update JOV_EMPLOYEE set END_DATE = '2026-12-04 00:00:00.000' where EMP_HID = 2");
    show();
    screen->BtnSubmitWeek->click();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs().asked()[0].text, "You are not allowed to submit a week after you "
                                         "finished.\r\nYour last working day was 04/12/2026.");
    EXPECT_EQ(sheets(), 3);
}

TEST_F(TimeSheetEntry, ADayMayBeBookedAsAnAbsenceOfTheTypeChosen) {
    globals->Allow_TMS_TO_ABS = true;
    globals->Allow_cached_ABS = true;
    // A cached, not closed year row for the employee, so that the tests can see whether a booking
    // drops it.
    db->exec("insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, START_DATE, END_DATE, "
             "CACHED, CLOSED) values (900, 2, '2026-01-01 00:00:00.000', "
             "'2026-12-31 00:00:00.000', 'T', 'F')");
    const auto cached = [this] {
        return count("select count(*) from JOV_CLOSED_YEAR where CLOSED_YEAR_CODE = 900");
    };
    show();
    const int absences = count("select count(*) from JOV_TRANSACT where EMP_HID = 2");
    // Declined, then cancelled in the dialog: the day is saved, no absence booked.
    dialogs().answerNext(DialogButton::No);
    // Declining the absence question still saves the day: 4:00 worked, 3:30 absence.
    enterDay(0, QTime(9, 0), QTime(13, 0));
    EXPECT_EQ(storedDay(0), "09:00-13:00 04:00 03:30 00:00 1");
    dialogs().answerNext(DialogButton::Yes);
    // With Yes the type dialog opens, but nothing is booked: no new transaction, no pending
    // change, and the cached year row stays.
    enterDay(1, QTime(9, 0), QTime(13, 0));
    EXPECT_EQ(dialogs().modalsShown(), QStringList{"JOV_frmAbsenceType"});
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 2"), absences);
    EXPECT_EQ(dm->cDS_TRANSACT_List.ChangeCount(), 0);
    EXPECT_EQ(cached(), 1);

    QString caption;
    // Wednesday 16 December becomes one taken day of type 1, and the cached year row is deleted.
    bookAnnualLeave(2, &caption);
    EXPECT_EQ(caption, "Input Type of Absence");
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 2 and TAKEN = 'Y' and "
                    "TRANS_CODE = 1 and DURATION = 1 and START_DATE = ? and END_DATE = ?",
                    {sqlDate(day(2026, 12, 16)), sqlDate(day(2026, 12, 16))}),
              1);
    EXPECT_EQ(cached(), 0) << "the cached balance of the year is dropped";

    // A day that already has an absence asks once more.
    dialogs().clear();
    // The day already has the booking above, so a second question comes. Answering No to it ends
    // with both questions asked, in order.
    dialogs().answerNext(DialogButton::Yes);
    dialogs().answerNext(DialogButton::No);
    enterDay(2, QTime(9, 0), QTime(12, 0));
    EXPECT_EQ(questions(), QStringList({"Would you like to record this absence into your "
                                        "absence sheet?",
                                        "There are some absences for this day\r\nDo you still "
                                        "record this absence?"}));
}

// Record Absence, open beside the time sheet, goes on showing its absences of the year while a
// day is booked: the booking reads and writes the day's absences in a list of its own.
TEST_F(TimeSheetEntry, BookingADayLeavesTheAbsencesRecordAbsenceShows) {
    globals->Allow_TMS_TO_ABS = true;
    dm->Right_Modify_Parameters = true;
    TJOV_frmRecord_Absence record(nullptr, QString(), *dm);
    record.resize(1100, 720);
    record.show();
    // The test waits until the absence screen shows an employee and its timer has stopped, so
    // `before` is read from a settled list.
    ASSERT_TRUE(waitUntil("Record Absence's detail shown", [&record] {
        return record.ShownEmployee() != 0 && !record.Timer->isActive();
    }));
    const auto shown = [&record] {
        QStringList rows;
        const Grid& absences = *record.cxTrans_List;
        // Rows are read until the START_DATE cell is invalid, i.e. past the last row.
        for (int row = 0; absences.cell(row, QStringLiteral("START_DATE")).isValid(); ++row)
            rows << absences.delegate()->textOf(absences.cell(row, QStringLiteral("START_DATE")));
        return rows;
    };
    const QStringList before = shown();
    ASSERT_GT(before.size(), 1);

    show();
    bookAnnualLeave(2);
    ASSERT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 2 and START_DATE = ?",
                    {sqlDate(day(2026, 12, 16))}),
              1);
    // The booking goes to a list of its own, so the absence screen's rows are the same before and
    // after it.
    EXPECT_EQ(shown(), before);
}

TEST_F(TimeSheetEntry, TheAbsenceTypeDialogRefusesOKUntilATypeIsChosen) {
    globals->Allow_TMS_TO_ABS = true;
    show();
    bool acceptedWithoutType = true;
    bool enabledWithoutType = true;
    // Before a type is chosen, OK must be disabled and a click must not accept. After Annual Leave
    // is chosen, OK accepts and the dialog's own result is returned.
    dialogs().answerModalNext([&](QObject& form) {
        auto& dialog = dynamic_cast<TJOV_frmAbsenceType&>(form);
        enabledWithoutType = dialog.btnOK->isEnabled();
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        acceptedWithoutType = dialog.result() == QDialog::Accepted;
        const int leave = dialog.dblcTransCode->findText(QStringLiteral("Annual Leave"));
        dialog.dblcTransCode->setCurrentIndex(leave);
        emit dialog.dblcTransCode->activated(leave);
        EXPECT_TRUE(dialog.btnOK->isEnabled());
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        return dialog.result();
    });
    dialogs().answerNext(DialogButton::Yes);
    enterDay(3, QTime(9, 0), QTime(13, 0));
    EXPECT_FALSE(enabledWithoutType);
    EXPECT_FALSE(acceptedWithoutType) << "O.K. without a type stores nothing";
    // No taken row on Thursday 17 December lacks a type or a duration, and exactly one complete
    // row exists.
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 2 and TAKEN = 'Y' and "
                    "START_DATE = ? and (TRANS_CODE is null or DURATION is null)",
                    {sqlDate(day(2026, 12, 17))}),
              0);
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 2 and TAKEN = 'Y' and "
                    "START_DATE = ? and TRANS_CODE = 1 and DURATION = 1",
                    {sqlDate(day(2026, 12, 17))}),
              1);
}

TEST_F(TimeSheetEntry, TheAbsenceTypeDialogListsTypesAndPeriods) {
    show();
    TClientDataSet& booking = dm->cDS_TRANSACT_List;
    // The dialog is given a new record in the day's booking list, as the screen would give it.
    dm->Get_TRANSACTION_LIST(booking, kKelly, day(2026, 12, 16), day(2026, 12, 16));
    dm->NewRecord(&booking, "TRANS_HID", "JOV_TRANSACT_G_NEW_REC");
    TJOV_frmAbsenceType dialog(screen.get(), *dm, booking);
    EXPECT_GT(dialog.dblcTransCode->count(), 3);
    EXPECT_GT(dialog.dblcPeriod->count(), 0);
    dialog.dblcPeriod->setCurrentIndex(0);
    emit dialog.dblcPeriod->activated(0);
    // Choosing a period posts the record at once, and Delete clears PRD_CODE again.
    EXPECT_EQ(dm->cDS_TRANSACT_List.State(), dsBrowse) << "posted at once";
    EXPECT_FALSE(dm->cDS_TRANSACT_List.FieldByName("PRD_CODE")->IsNull());
    QTest::keyClick(dialog.dblcPeriod, Qt::Key_Delete);
    EXPECT_TRUE(dm->cDS_TRANSACT_List.FieldByName("PRD_CODE")->IsNull());
    const int longest = dialog.dblcTransCode->findText(QStringLiteral("Uncertified Sick Leave"));
    dialog.dblcTransCode->setCurrentIndex(longest);
    emit dialog.dblcTransCode->activated(longest);
    // Uncertified Sick Leave is type 2.
    EXPECT_EQ(dm->cDS_TRANSACT_List.FieldByName("TRANS_CODE")->AsInteger(), 2);
    dialog.show();
    QCoreApplication::processEvents();
    saveScreenshot(dialog);
    // Discards the unposted record, so the data module's shared list holds no pending change
    // afterwards.
    dm->cDS_TRANSACT_List.CancelUpdates();
}

TEST_F(TimeSheetEntry, TheWeekNavigatorReloadsTheScreenAndExpensesGoToTheirNode) {
    show();
    ASSERT_EQ(brief->panWeekChange->parentWidget(), screen->panWeek);
    // The brief's previous-week button reloads the screen on week 50, which was submitted already
    // and so is locked.
    brief->spPrev->click();
    EXPECT_EQ(screen->PeriodStartDate(), day(2026, 12, 7));
    EXPECT_EQ(screen->WeekNumber(), 50);
    EXPECT_FALSE(screen->MaySubmitWeek()) << "week 50 is submitted already";
    EXPECT_EQ(screen->submitted_by->text(), "Kelly Sean");

    RecordingShell& shell = RecordingShell::instance();
    shell.reset();
    // The expenses button makes one move to the Expense Entry node between one begin and one end
    // of updates.
    screen->btnExpenses->click();
    ASSERT_EQ(shell.wentTo.size(), 1);
    EXPECT_EQ(shell.wentTo[0], (std::pair<QString, int>("Expense Entry", 1)))
        << "inside one tree update";
    EXPECT_EQ(shell.beginUpdates, 1);
    EXPECT_EQ(shell.endUpdates, 1);
    dm->Right_Enter_Expenses = false;
    // Without the right, a refresh disables the expenses button.
    screen->Refresh_All->trigger();
    EXPECT_FALSE(screen->btnExpenses->isEnabled());
}

TEST(TimeSheetEntryNode, TheTimesheetEntryNodeOpensTheScreen) {
    RegisterScreenClasses();
    // The guard unregisters the class when the test ends, so other tests see the registry as it
    // was.
    const auto unregister = qScopeGuard(
        [] { TzrScreenRegistry::Unregister(QStringLiteral("TJOV_frmTimeSheet_Entry")); });
    ServerTestDatabase db(ServerTestDatabase::Engine::SQLite);
    // The node row's form class must name the class that RegisterScreenClasses registered.
    const QString formClass =
        db.value("select FormClass from SysNodeList where NodeName = 'Timesheet Entry'").toString();
    EXPECT_EQ(formClass, "TJOV_frmTimeSheet_Entry");
    EXPECT_NE(TzrScreenRegistry::Find(formClass), nullptr);
}
