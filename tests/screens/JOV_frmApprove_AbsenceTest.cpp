/*
 * Drives the absence-approval screen through the AbsenceScreens fixture and checks each outcome in
 * the database rather than only on screen. ApproveAbsence shows the screen to a logon, reads the
 * keys of the data module's approval list, and locates a request before polling until the screen
 * has loaded that request's detail, because the decisions stay disabled until then. The tests then
 * trigger Approve or Reject and read TAKEN, APPROVER and audit rows back by SQL, recompute the
 * remaining balance through the data module, or catch the reply on a loopback SMTP sink.
 */
#include "screens/JOV_frmApprove_Absence_Unit.h"

#include "AbsenceScreens.h"
#include "DataModuleFixture.h"
#include "Screenshot.h"
#include "SmtpSink.h"
#include "WaitUntil.h"
#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Grid.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/JOV_frmRequest_Absence_Unit.h"

#include <QAction>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Siobhan Walsh approves Finance: Sean Kelly's Christmas request (5, four days from 21 December)
// and Aoife O'Brien's morning off (8, 29 December) wait for her on 16 December 2026.
class ApproveAbsence : public AbsenceScreens<TJOV_frmApprove_Absence> {
protected:
    // TRANS_HID keys of the two requests waiting in the demo data; the list test expects them in
    // this order.
    static constexpr int kKellyRequest = 5;
    static constexpr int kOBrienRequest = 8;

    // With no argument the screen is shown to the SWALSH logon; a null user keeps the settings
    // already applied.
    void show(const char* user = "SWALSH") { showTo(user, {1000, 600}); }
    TClientDataSet& list() const { return dm->cDS_Approve_Req_ABS_List; }
    // Reads the given field of each row by index, in the list's own order.
    QList<int> listed(const char* field) const {
        QList<int> keys;
        const TField* key = list().FieldByName(QString::fromLatin1(field));
        for (int row = 0; row < list().rowCount(); ++row)
            keys << list().valueAt(row, *key).toInt();
        return keys;
    }
    // Focuses the request and waits for its detail.
    void focus(int TRANS_HID) const {
        // Locate moves the cursor of the list the screen watches. The wait needs both Approve
        // enabled and the screen's Timer idle, and the last check makes sure the screen's own
        // cDS_TRANSACT holds the located request and not the one shown before.
        ASSERT_TRUE(list().Locate(QStringLiteral("TRANS_HID"), TRANS_HID));
        ASSERT_TRUE(waitUntil("the request's detail loaded", [this] {
            return screen->Approve->isEnabled() && !screen->Timer->isActive();
        }));
        ASSERT_EQ(screen->cDS_TRANSACT.FieldByName("TRANS_HID")->AsInteger(), TRANS_HID);
    }
    // Reads TAKEN straight from the table, so it sees only what was stored; in these tests a
    // waiting request holds A, an approved one U and a rejected one R.
    QString taken(int TRANS_HID) const {
        return db
            ->value(QStringLiteral("select TAKEN from JOV_TRANSACT where TRANS_HID = ?"),
                    {TRANS_HID})
            .toString();
    }
    // Recomputes the balance with fixed arguments and returns -1 when no summary comes back, so a
    // missing summary shows as a wrong number instead of a crash.
    double kellyRemaining() const {
        const auto summary =
            dm->Calculate_Absence_Full(2, 1, day(2018, 9, 3), TDateTime(), day(2026, 1, 1),
                                       day(2026, 12, 31), day(2026, 12, 16), false, false);
        return summary ? summary->REMAINING : -1;
    }
};

} // namespace

TEST_F(ApproveAbsence, TheApproverSeesHerGroupsRequestsAndApprovesTheOneShown) {
    show();
    EXPECT_EQ(listed("TRANS_HID"), QList<int>({kKellyRequest, kOBrienRequest}));
    // Both wait until the detail of the focused request is loaded.
    EXPECT_FALSE(screen->Approve->isEnabled());
    focus(kKellyRequest);
    EXPECT_EQ(screen->dbmComments->toPlainText(), "Christmas");
    saveScreenshot(*screen);

    screen->Approve->trigger();
    EXPECT_EQ(taken(kKellyRequest), "U");
    EXPECT_EQ(db->value(QStringLiteral("select APPROVER from JOV_TRANSACT where TRANS_HID = ?"),
                        {kKellyRequest})
                  .toInt(),
              5);
    // The screen's name may sit in either ASOURCE or ADESC; a count of exactly one shows that the
    // A to U change was audited once.
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where upper(ACOL_NAME) = 'TAKEN' and "
                    "ANEW_VALUE = 'U' and AOLD_VALUE = 'A' and (ASOURCE like "
                    "'%Approve/Reject absence%' or ADESC like '%Approve/Reject absence%')"),
              1);
    EXPECT_EQ(listed("TRANS_HID"), QList<int>({kOBrienRequest}));
    // With SMTPEnabled false from the fixture, approving asks nothing.
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

// The request the approver is typing for herself on the request screen, open beside, stays as
// she typed it while she reads and decides her group's requests here.
TEST_F(ApproveAbsence, TheRequestTypedOnTheRequestScreenStaysAsTyped) {
    // The request screen opens first on the same data module, whose cDS_TRANSACT then holds the
    // approver's own unsaved request.
    dm->SetGlobalUserSettingByUser(QStringLiteral("SWALSH"));
    TJOV_frmRequest_Absence request(nullptr, QString(), *dm);
    request.resize(900, 640);
    request.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&request));
    request.dtpStart->setDate(QDate(2026, 10, 13));
    // commit writes the edited date into the data set, which the later checks read.
    ASSERT_TRUE(request.dtpStart->commit());

    show();
    focus(kKellyRequest);
    screen->Approve->trigger();
    EXPECT_EQ(taken(kKellyRequest), "U");
    // The approval screen decides through its own cDS_TRANSACT, so the module's buffer must still
    // hold the approver's own request and the typed date after the decision.
    const TClientDataSet& typed = dm->cDS_TRANSACT;
    EXPECT_EQ(typed.FieldByName("EMP_HID")->AsInteger(), 5) << "Siobhan Walsh's own";
    EXPECT_EQ(typed.FieldByName("START_DATE")->AsDateTime(), day(2026, 10, 13));
    EXPECT_EQ(request.dtpStart->date(), QDate(2026, 10, 13));
    // The approval screen can still be left without a question.
    ASSERT_TRUE(screen->CanLeave());
}
TEST_F(ApproveAbsence, AMoveToAnotherRequestDisablesTheDecisionsUntilItsDetailIsLoaded) {
    show();
    focus(kKellyRequest);
    // The list moves without waiting, so the new request's detail is still loading.
    ASSERT_TRUE(list().Locate(QStringLiteral("TRANS_HID"), kOBrienRequest));
    EXPECT_FALSE(screen->Approve->isEnabled());
    EXPECT_FALSE(screen->Reject->isEnabled());
    // A quick click decides nothing, the request shown before least of all.
    screen->Reject->trigger();
    EXPECT_EQ(taken(kKellyRequest), "A");
    EXPECT_EQ(taken(kOBrienRequest), "A");
    focus(kOBrienRequest);
    screen->Reject->trigger();
    EXPECT_EQ(taken(kOBrienRequest), "R");
    EXPECT_EQ(taken(kKellyRequest), "A");
}

// Approving leaves the remaining days as they were and rejecting adds the request's four days
// back, so the waiting request already counts against the balance.
TEST_F(ApproveAbsence, EachDecisionLeavesARightBalanceAtTheNextCalculation) {
    struct Case {
        const char* action;
        QString status;
        double change; // of Sean Kelly's days remaining
    };
    for (const Case& c :
         {Case{"Approve", QStringLiteral("U"), 0}, Case{"Reject", QStringLiteral("R"), 4}}) {
        SCOPED_TRACE(c.action);
        // TearDown and SetUp give the Reject case the same undecided request and cached balance
        // that Approve started from.
        TearDown();
        SetUp();
        show();
        const double before = kellyRemaining();
        // Precondition: cached closed-year rows of employee 2 exist before the decision; after it
        // none from the current year may remain, so the next calculation cannot read a stale
        // cache.
        ASSERT_GT(count("select count(*) from JOV_CLOSED_YEAR where EMP_HID = 2 and CACHED = 'T'"),
                  0);
        focus(kKellyRequest);
        (QString::fromLatin1(c.action) == QLatin1String("Approve") ? screen->Approve
                                                                   : screen->Reject)
            ->trigger();
        EXPECT_EQ(taken(kKellyRequest), c.status);
        EXPECT_EQ(count("select count(*) from JOV_CLOSED_YEAR where EMP_HID = 2 and CACHED = 'T' "
                        "and START_DATE >= '2026-01-01'"),
                  0);
        // For example, a balance of r before a rejection must read r + 4 afterwards.
        EXPECT_DOUBLE_EQ(kellyRemaining(), before + c.change);
    }
}

// Under the MMURPHY logon the days view holds employee 2 but not employee 10, whose request is
// kept in hours; act_DAYS_HOURS switches both the rows and the duration columns, and a second
// trigger switches back.
TEST_F(ApproveAbsence, TheDaysAndHoursViewsShowTheRequestsOfTheirEmployees) {
    // Orla Gallagher keeps her absences in hours.
    db->exec(QStringLiteral(
        "insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, START_DATE, END_DATE, "
        "DURATION, HOURS, TAKEN) values (900, 10, 1, '2026-12-22 00:00:00.000', "
        "'2026-12-22 00:00:00.000', 1, 540, 'A')"));
    show("MMURPHY");
    // Finds a column of the active view by field name, ignoring case; a column that is not there
    // counts as hidden.
    const auto shown = [this](const char* field) {
        for (const GridColumn& c : screen->cxRequest->activeView()->columns)
            if (c.fieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return c.visible;
        return false;
    };
    EXPECT_FALSE(listed("EMP_HID").contains(10));
    EXPECT_TRUE(listed("EMP_HID").contains(2));
    EXPECT_TRUE(shown("Duration"));
    EXPECT_TRUE(shown("PRD_DESC"));
    EXPECT_FALSE(shown("HOURS"));

    screen->act_DAYS_HOURS->trigger();
    EXPECT_EQ(listed("EMP_HID"), QList<int>({10}));
    EXPECT_FALSE(shown("Duration"));
    EXPECT_FALSE(shown("PRD_DESC"));
    EXPECT_TRUE(shown("HOURS"));

    screen->act_DAYS_HOURS->trigger();
    EXPECT_FALSE(listed("EMP_HID").contains(10));
}

// Replies go to the employee on a real SMTP server on loopback; without the preview the approver
// is asked first.
TEST_F(ApproveAbsence, AReplyIsSentOnlyWhenTheApproverSaysYes) {
    // Skips when no loopback SMTP server can run here.
    if (const QString unavailable = SmtpSink::unavailableReason(); !unavailable.isEmpty())
        GTEST_SKIP() << unavailable.toStdString();
    SmtpSink sink;
    ASSERT_TRUE(mailTo(sink));
    show();

    focus(kOBrienRequest);
    // The No answer refuses the mail but not the decision, which is still stored as R.
    dialogs().answerNext(DialogButton::No);
    screen->Reject->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Send e-mail confirmations.");
    EXPECT_EQ(taken(kOBrienRequest), "R");

    focus(kKellyRequest);
    dialogs().answerNext(DialogButton::Yes);
    screen->Approve->trigger();
    // Exactly one message arrives after the Yes, so the refused reply was never sent.
    ASSERT_TRUE(sink.waitForMessages(1));
    EXPECT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(SmtpSink::header(sink.messages().at(0), "Subject"), "Absence Reply");
    EXPECT_EQ(SmtpSink::header(sink.messages().at(0), "To"), "Kelly Sean <skelly@example.ie>");
}
