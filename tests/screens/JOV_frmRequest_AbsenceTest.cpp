/*
 * Tests the absence request screen against a test database, as one employee and as log-ins without
 * one. The RequestAbsence fixture shows the screen, types a request through the date editors or
 * straight into the row's fields, and submits it. The answer to each confirmation is queued before
 * the click that raises it. Tests check the stored JOV_TRANSACT rows, the cached closed-year
 * balances, the list datasets and the dialog texts. Other tests cover the Record Absence screen
 * beside it, mail to a loopback SMTP sink, leaving with unsaved input, and the shell nodes that
 * open the absence screens.
 */
#include "screens/JOV_frmRequest_Absence_Unit.h"

#include "AbsenceScreens.h"
#include "DataModuleFixture.h"
#include "RecordAbsenceBeside.h"
#include "Screenshot.h"
#include "SmtpSink.h"
#include "WaitUntil.h"
#include "app/RegisterScreenClasses.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MandatoryStyle.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/JOV_frmRecord_Absence_Unit.h"
#include "screens/TEmpBriefPanel.h"
#include "zrShell/TzrScreenRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Sean Kelly (employee 2, days, Monday to Friday) on the request screen on 16 December 2026, with
// cached balances on; his Christmas request (21 to 24 December) waits for approval.
class RequestAbsence : public AbsenceScreens<TJOV_frmRequest_Absence> {
protected:
    // Employee id the default log-in is shown as, checked after show(); cached() filters on it,
    // while requests() writes the same id into its SQL.
    static constexpr int kKelly = 2;
    // TRANS_CODE value whose type the screen names Annual Leave in its comments and confirmations.
    static constexpr int kAnnualLeave = 1;

    // Turns off the save prompt on leaving so tests can hide or drop the screen freely; the
    // leaving test turns it back on.
    void SetUp() override {
        AbsenceScreens::SetUp();
        globals->DataChanged_LeaveNode = false;
    }
    // A null user shows the screen to a log-in with no employee, as the submit and hours tests
    // rely on.
    void show(const char* user = "SKELLY") { showTo(user, {900, 640}); }
    // The request being typed is the data module's cDS_TRANSACT row, so field writes here are what
    // Save and Submit store.
    TClientDataSet& row() const { return dm->cDS_TRANSACT; }
    // The request as typed into the form: each date works the duration out.
    void enter(int type, TDateTime from, TDateTime to) const {
        // The type goes straight into the field, while the dates go through the editors so the
        // screen's own date handling works the duration out. A failed ASSERT returns only from
        // this helper, not from the test.
        row().FieldByName("TRANS_CODE")->setAsInteger(type);
        for (const auto& [editor, date] :
             {std::pair{screen->dtpStart, from}, {screen->dtpEnd, to}}) {
            editor->setDate(date.toDate());
            ASSERT_TRUE(editor->commit());
        }
    }
    // The balance is worked out only on this button's click; until then the label holds a
    // placeholder.
    QString daysLeft() const {
        screen->sbDays_Left->click();
        return screen->lblRemaining->text();
    }
    // Counts this year's cached closed-year balance rows for the employee; a stored request is
    // expected to drop them.
    int cached() const {
        return count(QStringLiteral("select count(*) from JOV_CLOSED_YEAR where EMP_HID = ? and "
                                    "CACHED = 'T' and START_DATE >= '2026-01-01'"),
                     {kKelly});
    }
    // The where text is pasted into the SQL as it stands, so callers pass complete conditions such
    // as "1 = 1".
    int requests(const char* where) const {
        return count(QStringLiteral("select count(*) from JOV_TRANSACT where EMP_HID = 2 and %1")
                         .arg(QLatin1String(where)));
    }
};

} // namespace

TEST_F(RequestAbsence, ASubmittedRequestWaitsDropsTheCacheAndTheDaysLeftFollow) {
    show();
    // The shared brief-details panel is reparented into this screen while it is shown.
    EXPECT_EQ(brief->panEmpBriefDetails->parentWidget(), screen->panEmpBriefDetails);
    EXPECT_TRUE(screen->DaysMode());
    EXPECT_EQ(screen->lblDesc->text(), "Day(s) left ");
    EXPECT_EQ(screen->lblRemaining->text(), "Click on button ...");
    EXPECT_FALSE(screen->btnPrint->isEnabled());
    EXPECT_TRUE(screen->btnSubmit->isEnabled());
    EXPECT_EQ(screen->cDS_TRANSACT_List.RecordCount(), requests("START_DATE >= '2026-01-01'"));
    EXPECT_EQ(row().FieldByName("EMP_HID")->AsInteger(), kKelly);
    EXPECT_EQ(row().FieldByName("TAKEN")->AsString(), "A");

    // Read before the request so the later balance can be compared with it.
    const double before = daysLeft().toDouble();
    EXPECT_GT(cached(), 0);

    // Three weekdays, so DURATION becomes 3 in days mode.
    enter(kAnnualLeave, day(2026, 10, 13), day(2026, 10, 15)); // Tuesday to Thursday
    // Entering the notes fills COMMENTS from type, dates and duration.
    screen->dbmNotesEnter();
    EXPECT_EQ(row().FieldByName("COMMENTS")->AsString(),
              "Annual Leave from 13/10/2026 to 15/10/2026.\r\nDuration[days] = 3.");
    saveScreenshot(*screen);
    // The confirmation is raised inside the click, so its answer must be queued first.
    dialogs().answerNext(DialogButton::Yes);
    screen->btnSubmit->click();

    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text,
              "Request absence Annual Leave from 13/10/2026 to 15/10/2026");
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_EQ(requests("TAKEN = 'A' and TRANS_CODE = 1 and DURATION = 3 and "
                       "START_DATE = '2026-10-13 00:00:00.000'"),
              1);
    // Storing the request drops the cached balances and resets the label to its placeholder, so
    // the next click recomputes.
    EXPECT_EQ(cached(), 0);
    EXPECT_EQ(screen->lblRemaining->text(), "Click on button ...");
    EXPECT_TRUE(screen->MayReload());
    // A fresh request is started, and the list shows the stored one.
    EXPECT_TRUE(row().FieldByName("START_DATE")->IsNull());
    EXPECT_TRUE(screen->cDS_TRANSACT_List.Locate(QStringLiteral("START_DATE"), day(2026, 10, 13)));
    // The recomputed balance is lower by the three days just requested, e.g. 20 becomes 17.
    EXPECT_DOUBLE_EQ(daysLeft().toDouble(), before - 3);
}

// Record Absence, open beside on the employee chosen there, keeps listing her absences while the
// user's own are listed here.
TEST_F(RequestAbsence, RecordAbsenceKeepsListingTheAbsencesOfItsEmployee) {
    // Opens Record Absence on the same data module before this screen loads its own list.
    RecordAbsenceBeside record(*dm);
    ASSERT_EQ(record.screen.ShownEmployee(), 1); // Mary Murphy, with two absences
    const Grid& listed = *record.screen.cxTrans_List;
    ASSERT_EQ(listed.model()->rowCount(), 2);
    show();
    ASSERT_EQ(screen->cDS_TRANSACT_List.RecordCount(), requests("START_DATE >= '2026-01-01'"));
    // The request screen's list load must not change the grid of the other screen, still two rows
    // for employee 1.
    EXPECT_EQ(listed.model()->rowCount(), 2);
    EXPECT_EQ(listed.model()->dataSet()->FieldByName("EMP_HID")->AsInteger(), 1);
    saveScreenshot(record.screen);
}

TEST_F(RequestAbsence, TheMandatoryMessageNamesTheLastEmptyEditorAndKeepsTheScreen) {
    show();
    // Submitting the untouched request fails the mandatory check, which names Duration.
    screen->btnSubmit->click();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_TRUE(dialogs().asked()[0].text.startsWith(
        "Duration is a mandatory field. You may have left this field blank."))
        << dialogs().asked()[0].text.toStdString();
    // A failed submit keeps the typed state: the screen neither reloads nor lets the user leave.
    EXPECT_FALSE(screen->MayReload());
    EXPECT_FALSE(screen->CanLeave());

    // With the dates and a length in but no type, the type is the one left.
    dialogs().clear();
    // Clear drops the failed input, which makes the screen reloadable again.
    screen->btnClear->click();
    EXPECT_TRUE(screen->MayReload());
    row().FieldByName("START_DATE")->setAsDateTime(day(2026, 10, 13));
    row().FieldByName("END_DATE")->setAsDateTime(day(2026, 10, 13));
    row().FieldByName("DURATION")->setAsFloat(1);
    // Saves directly, past the submit button, to reach the mandatory check with only the type
    // missing.
    screen->Save_TRANSACT();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_TRUE(dialogs().asked()[0].text.startsWith("Absence Code is a mandatory field."));
    EXPECT_EQ(requests("START_DATE = '2026-10-13 00:00:00.000'"), 0);
}

TEST_F(RequestAbsence, AWeekendIsRefusedAndANoAtTheConfirmationStoresNothing) {
    show();
    const int stored = requests("1 = 1");
    // A weekend holds no working days, so the duration is zero and the request is refused before
    // any confirmation.
    enter(kAnnualLeave, day(2026, 10, 17), day(2026, 10, 18)); // Saturday and Sunday
    screen->btnSubmit->click();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Duration of your request must be grater than zero.");
    EXPECT_FALSE(screen->MayReload());

    dialogs().clear();
    screen->btnClear->click();
    enter(kAnnualLeave, day(2026, 10, 19), day(2026, 10, 19));
    // Answering No to the confirmation stores nothing and, per the checks below, swaps the typed
    // request for an empty one.
    dialogs().answerNext(DialogButton::No);
    screen->btnSubmit->click();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Request absence Annual Leave on 19/10/2026");
    EXPECT_EQ(requests("1 = 1"), stored);
    // The typed request is dropped for an empty one.
    EXPECT_TRUE(row().FieldByName("START_DATE")->IsNull());
    EXPECT_TRUE(screen->MayReload());
}

TEST_F(RequestAbsence, EnteringADateDefaultsItToTodayOrToTheOtherDate) {
    show();
    // With both dates empty, entering Start defaults it to today.
    screen->dtpStartEnter();
    EXPECT_EQ(row().FieldByName("START_DATE")->AsDateTime(),
              TDateTime::fromDate(QDate::currentDate()));
    screen->btnClear->click();
    row().FieldByName("END_DATE")->setAsDateTime(day(2026, 10, 20));
    // With only End set, entering Start copies End.
    screen->dtpStartEnter();
    EXPECT_EQ(row().FieldByName("START_DATE")->AsDateTime(), day(2026, 10, 20));
    row().FieldByName("START_DATE")->setAsDateTime(day(2026, 10, 19));
    // With both set, entering End keeps its value.
    screen->dtpEndEnter();
    EXPECT_EQ(row().FieldByName("END_DATE")->AsDateTime(), day(2026, 10, 20));
}

TEST_F(RequestAbsence, AcceptedDefaultDatesWorkTheDurationOutForTheComment) {
    show();
    // Selects the type and emits activated as a user pick would, since setting the index alone
    // does not emit it.
    const auto choose = [this](const QString& type) {
        const int index = screen->cxTransCode->findText(type);
        screen->cxTransCode->setCurrentIndex(index);
        emit screen->cxTransCode->activated(index);
    };
    const auto clickInto = [](QWidget* editor) {
        QTest::mouseClick(editor, Qt::LeftButton);
        editor->setFocus(); // the offscreen window may be inactive, which a click would not be
        QCoreApplication::processEvents();
    };
    struct Case {
        const char* typedEnd; // typed into End Date before the clicks, or none
        // An empty comment makes the loop check only that the comment ends with the stored
        // duration.
        const char* comment;  // the comment filled in on entry; empty: checked against today
    };
    const Case cases[] = {
        {"13/10/2026",
         "Annual Leave from 13/10/2026 to 13/10/2026.\r\nDuration[days] = 1."}, // a Tuesday
        {nullptr, ""}, // both dates today's, whatever day it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedEnd ? c.typedEnd : "today");
        screen->btnClear->click();
        choose(QStringLiteral("Annual Leave"));
        if (c.typedEnd) {
            // The end date is typed and left with Tab so the editor commits it before Start is
            // entered.
            clickInto(screen->dtpEnd);
            screen->dtpEnd->selectAll();
            QTest::keyClicks(screen->dtpEnd, QString::fromLatin1(c.typedEnd));
            QTest::keyClick(screen->dtpEnd, Qt::Key_Tab);
        }
        // Entering Start and then End accepts their defaults; the duration must be worked out from
        // them.
        clickInto(screen->dtpStart);
        clickInto(screen->dtpEnd);
        EXPECT_FALSE(row().FieldByName("DURATION")->IsNull()) << "worked out for the defaults";
        clickInto(screen->dbmNotes);
        const QString comment = row().FieldByName("COMMENTS")->AsString();
        if (*c.comment) {
            EXPECT_EQ(comment, c.comment);
        }
        // An empty duration would leave the comment ending in "= .".
        EXPECT_FALSE(comment.endsWith("= .")) << comment.toStdString();
        EXPECT_TRUE(comment.endsWith(
            "Duration[days] = " + row().FieldByName("DURATION")->AsString() + "."));
    }
}

TEST_F(RequestAbsence, AnHoursEmployeeTypesMinutesAndZeroIsRefused) {
    show(nullptr);
    // Switches the data module to an hours employee; the refresh reloads the screen for that
    // employee.
    dm->Current_EMP_HID = 10; // Orla Gallagher keeps her absences in hours
    screen->Refresh_ALLExecute();
    EXPECT_FALSE(screen->DaysMode());
    EXPECT_EQ(screen->lblDesc->text(), "Hour(s) left");
    // In hours mode the hours editor, not the days one, is in the mandatory set.
    EXPECT_TRUE(screen->MandatoryControls().editors().contains(screen->btnHOURS));
    EXPECT_FALSE(screen->MandatoryControls().editors().contains(screen->btnDuration));
    enter(kAnnualLeave, day(2026, 10, 13), day(2026, 10, 13));
    row().Edit();
    // Zero hours is posted straight to the field and refused like a zero-day request.
    row().FieldByName("HOURS")->setAsInteger(0);
    row().Post();
    screen->btnSubmit->click();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Duration of your request must be grater than zero.");

    dialogs().clear();
    row().Edit();
    // 90 stands in HOURS as typed, and one matching row must be stored after the confirmation.
    row().FieldByName("HOURS")->setAsInteger(90);
    row().Post();
    dialogs().answerNext(DialogButton::Yes);
    screen->btnSubmit->click();
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT where EMP_HID = 10 and HOURS = 90 and "
                    "TAKEN = 'A'"),
              1);
}

TEST_F(RequestAbsence, ALogInWithoutAnEmployeeCannotSubmit) {
    show(nullptr);
    ASSERT_EQ(dm->Current_EMP_HID, 0);
    // Without an employee the screen offers no submit at all.
    EXPECT_FALSE(screen->btnSubmit->isEnabled());
}

TEST_F(RequestAbsence, TheRecordingScreenReadsTheSharedListAfterTheRequestScreen) {
    show();
    dialogs().answerNext(DialogButton::Yes);
    enter(kAnnualLeave, day(2026, 10, 13), day(2026, 10, 13));
    screen->btnSubmit->click();
    // The request must be stored so the screen can be hidden without a prompt before the other
    // screen opens.
    ASSERT_TRUE(screen->CanLeave());
    screen->hide();

    dm->Right_Modify_Parameters = true;
    globals->TimerInterval = 0;
    TJOV_frmRecord_Absence record(nullptr, QString(), *dm);
    record.resize(1000, 700);
    record.show();
    // The record screen loads its employee through its timer, so the test waits until it is idle
    // on employee 1.
    ASSERT_TRUE(waitUntil("Mary Murphy's detail shown", [&] {
        return record.ShownEmployee() == 1 && !record.Timer->isActive();
    }));
    // The data module's shared list now holds employee 1's absences of the year.
    EXPECT_EQ(dm->cDS_TRANSACT_List.RecordCount(),
              count("select count(*) from JOV_TRANSACT where EMP_HID = 1 and START_DATE >= "
                    "'2026-01-01' and START_DATE <= '2026-12-31 23:59:59'"));
    ASSERT_TRUE(record.CanLeave());
    record.hide();

    screen->show();
    // Shown again, the request screen's own list still holds employee 2's stored request.
    EXPECT_TRUE(screen->cDS_TRANSACT_List.Locate(QStringLiteral("START_DATE"), day(2026, 10, 13)));
    EXPECT_EQ(screen->cDS_TRANSACT_List.FieldByName("EMP_HID")->AsInteger(), kKelly);
}

// A stored request is e-mailed to the employee's approvers on a real SMTP server on loopback.
TEST_F(RequestAbsence, AStoredRequestReachesTheApproversBySmtp) {
    // Skips rather than fails where no loopback SMTP server can be started.
    if (const QString unavailable = SmtpSink::unavailableReason(); !unavailable.isEmpty())
        GTEST_SKIP() << unavailable.toStdString();
    SmtpSink sink;
    // Points the program's mail at the sink before the request is stored.
    ASSERT_TRUE(mailTo(sink));
    show();
    enter(kAnnualLeave, day(2026, 10, 13), day(2026, 10, 14));
    dialogs().answerNext(DialogButton::Yes);
    screen->btnSubmit->click();
    ASSERT_TRUE(sink.waitForMessages(1));
    EXPECT_EQ(SmtpSink::header(sink.messages().at(0), "Subject"), "Absence Request");
    EXPECT_EQ(SmtpSink::header(sink.messages().at(0), "To"), "Walsh Siobhan <swalsh@example.ie>");

    // Without a request text anywhere, the request is stored and the user is told why no
    // notice went out.
    db->exec("update JOV_EMAIL_FORMAT set REQFORMAT = NULL");
    dialogs().clear();
    enter(kAnnualLeave, day(2026, 10, 20), day(2026, 10, 20));
    dialogs().answerNext(DialogButton::Yes);
    screen->btnSubmit->click();
    // Two dialogs: the confirmation, then the notice that no mail was sent.
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_EQ(dialogs().asked()[1].text, "No message specified. Unable to send e-mail.");
    EXPECT_EQ(requests("START_DATE = '2026-10-20 00:00:00.000'"), 1);
    // The sink holds only the first request's message.
    EXPECT_EQ(sink.messages().size(), 1);
}

TEST(AbsenceNodes, TheRequestApprovalAndClosedYearsNodesOpenTheirScreens) {
    // A plain test without the fixture; the guard unregisters the three classes even when a check
    // fails, so later tests see the registry unchanged.
    RegisterScreenClasses();
    const QStringList classes = {QStringLiteral("TJOV_frmRequest_Absence"),
                                 QStringLiteral("TJOV_frmApprove_Absence"),
                                 QStringLiteral("TJOV_frmParams_Closed_Years")};
    const auto unregister = qScopeGuard([&classes] {
        for (const QString& name : classes)
            TzrScreenRegistry::Unregister(name);
    });
    // Each node's stored FormClass must name a class the registry can find.
    ServerTestDatabase db(ServerTestDatabase::Engine::SQLite);
    const std::pair<const char*, const char*> nodes[] = {
        {"Request Absence", "TJOV_frmRequest_Absence"},
        {"Approve Absence", "TJOV_frmApprove_Absence"},
        {"Closed Years", "TJOV_frmParams_Closed_Years"}};
    for (const auto& [node, formClass] : nodes) {
        const QString stored = db.value("select FormClass from SysNodeList where NodeName = ?",
                                        {QString::fromLatin1(node)})
                                   .toString();
        EXPECT_EQ(stored, formClass) << node;
        EXPECT_NE(TzrScreenRegistry::Find(stored), nullptr) << node;
    }
}

TEST_F(RequestAbsence, LeavingAsksOnlyAfterTheUserTypedAndAYesThatCannotSaveStays) {
    // Turns the save prompt on leaving back on for this test.
    globals->DataChanged_LeaveNode = true;
    const int stored = count("select count(*) from JOV_TRANSACT");
    // The empty request the screen starts is the program's: leaving it asks nothing, for the
    // employee and for a log-in without one, and stores nothing.
    for (const char* user : {"SKELLY", "ADMIN"}) {
        SCOPED_TRACE(user);
        show(user);
        dialogs().clear();
        EXPECT_TRUE(screen->CanLeave());
        EXPECT_TRUE(dialogs().asked().isEmpty());
        EXPECT_EQ(count("select count(*) from JOV_TRANSACT"), stored);
        // Drops the screen so the next pass shows a fresh one to the other log-in.
        screen.reset();
    }

    show();
    // Typing a start date and tabbing out counts as user input, so leaving now asks.
    screen->dtpStart->setFocus();
    screen->dtpStart->selectAll();
    QTest::keyClicks(screen->dtpStart, "13/10/2026");
    QTest::keyClick(screen->dtpStart, Qt::Key_Tab);
    dialogs().clear();
    dialogs().answerNext(DialogButton::Yes);
    // Yes tries to save, the mandatory check fails on Duration, and the user stays on the screen
    // with nothing stored.
    EXPECT_FALSE(screen->CanLeave()) << "the request cannot be saved: the user stays";
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_EQ(dialogs().asked()[0].text, "Would you like to save changes?");
    EXPECT_TRUE(dialogs().asked()[1].text.startsWith("Duration is a mandatory field."))
        << dialogs().asked()[1].text.toStdString();
    EXPECT_EQ(count("select count(*) from JOV_TRANSACT"), stored);
}
