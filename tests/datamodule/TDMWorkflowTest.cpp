/*
 * Follows time sheets and expense sheets through their workflow in the data module; each test runs
 * per Kind, so both tables, each keyed by its own column, are held to the same rules. SetUp
 * empties the sheet and day-row tables. addSheet writes rows directly, while submit, decideOne and
 * decideAll go through the module as its screens do, and storedSheets reads the outcome back as
 * one string per sheet. TimeSheetWeek adds overtime bands and day rows for Kelly, to check how
 * Get_TimeSheet_Week works out, stores and then freezes each day's overtime. A scope is a string
 * of group ids such as "( 2 )", and anything else must fail before a request is made.
 */
#include "DataModuleFixture.h"
#include "DataSetRows.h"

#include "platform/data/Exception.h"
#include "platform/data/TField.h"

#include <gtest/gtest.h>

namespace {

// Kelly Sean (2) and O'Brien Aoife (3) are in Finance (group 2), Byrne Patrick (4) in Operations
// (group 3); Walsh Siobhan (5) approves Finance.
constexpr int kKelly = 2;
constexpr int kOBrien = 3;
constexpr int kByrne = 4;
constexpr int kWalsh = 5;
// The scope for Finance alone, in the form GetSecurityGroups builds.
const QString kFinance = QStringLiteral("( 2 )");

// Monday of an ISO week of 2026.
TDateTime monday(int week) {
    // Week 1 starts on 29/12/2025, so week 50 starts 343 days later, on 7 December 2026.
    return day(2025, 12, 29) + 7 * (week - 1);
}

TDateTime duration(int h, int m) {
    // A fraction of a day: 1:15 is 75 / 1440.
    return TDateTime((h * 60 + m) / 1440.0);
}

// Picks the table and key column of one sheet type, so that each workflow test runs the same steps
// on both.
struct Kind {
    bool expense;
    QString table() const { return expense ? "JOV_EXPENSE_SHEETS" : "JOV_TIMESHEETS"; }
    QString key() const { return expense ? "EXPENSE_SHEETS_CODE" : "TIMESHEETID"; }
    const char* name() const { return expense ? "expense sheets" : "time sheets"; }
};
const Kind kTimeSheets{false};
const Kind kExpenseSheets{true};

} // namespace

// The demo organisation with its sheets and day rows out of the way.
class SheetWorkflow : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* table : {"JOV_TIMESHEETS", "JOV_EXPENSE_SHEETS", "JOV_SCHEDULE_ACTUAL"})
            db->exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }

    struct Sheet {
        int key;
        int employee;
        int week;
        const char* status;
        const char* submitLock = nullptr;
        const char* notes = "mine";
    };
    // SUBMITTED_BY_ID is always the sheet's own employee. A null submitLock is written as SQL
    // NULL, while status must always be given.
    void addSheet(const Kind& kind, const Sheet& s) {
        db->exec(QStringLiteral("insert into %1 (%2, EMP_HID, WEEK_NUM, START_DATE, END_DATE, "
                                "STATUS, SUBMIT_UPDATE, SUBMITTED_BY_ID, NOTES) values (?, ?, ?, "
                                "?, ?, ?, ?, ?, ?)")
                     .arg(kind.table(), kind.key()),
                 {s.key, s.employee, s.week, sqlDate(monday(s.week)), sqlDate(monday(s.week) + 6),
                  QString::fromLatin1(s.status),
                  s.submitLock ? QVariant(QString::fromLatin1(s.submitLock)) : QVariant(),
                  s.employee, QString::fromLatin1(s.notes)});
    }

    // The stored sheets, "key week status submit-lock approve-lock approver notes".
    QStringList storedSheets(const Kind& kind) {
        // Each read gets a fresh request name from Suffixed. In the expected strings "~" stands
        // for a null column.
        TClientDataSet stored;
        dm->Load(
            stored,
            {.requestName = dm->Suffixed("stored"),
             .sql = QStringLiteral("select * from %1 order by %2").arg(kind.table(), kind.key())},
            QString());
        return rows(stored, {kind.key(), "WEEK_NUM", "STATUS", "SUBMIT_UPDATE", "APPROVE_UPDATE",
                             "APPROVED_BY", "NOTES"});
    }

    // Always submits Kelly's sheet for Monday to Sunday of the week. An id of -1 asks for a new
    // row; any other id resubmits that row. The time sheet totals are ot 1:15, al 0:30, plan 37:30
    // and worked 38:45, and the expense total is 42.5.
    bool submit(const Kind& kind, int id, int week, const QString& notes) {
        return kind.expense ? dm->SubmitWeek_EXP(id, kKelly, week, monday(week), monday(week) + 6,
                                                 notes, 42.5)
                            : dm->SubmitWeek_TMS(id, kKelly, week, monday(week), monday(week) + 6,
                                                 duration(1, 15), duration(0, 30), duration(37, 30),
                                                 duration(38, 45), notes);
    }

    // The approver wrote a note for the sheets of `noted` only.
    void decideAll(const Kind& kind, const QString& scope, const QString& status,
                   const QList<int>& noted) {
        // A member pointer picks the bulk method for the kind; both methods take the same
        // arguments.
        const auto decide =
            kind.expense ? &TDM::Update_Approve_ALL_EXP : &TDM::Update_Approve_ALL_TMS;
        // Notes are keyed by sheet id; a sheet not in the map keeps its own note.
        TDM::TSheetNotes notes;
        for (const int sheet : noted)
            notes.insert(sheet, "Approver's note");
        (dm.get()->*decide)(kWalsh, scope, monday(49), monday(50) + 6, "Walsh Siobhan", status,
                            notes, day(2026, 12, 16));
    }

    // A single decision as the approval screens make it.
    void decideOne(const Kind& kind, int id, const QString& status) {
        TClientDataSet& sheet =
            kind.expense ? dm->GetApprove_EXP_DataSet(id) : dm->GetApprove_TMS_DataSet(id);
        ASSERT_EQ(sheet.RecordCount(), 1);
        sheet.Edit();
        sheet.FieldByName("APPROVED_BY")->setAsString("Walsh Siobhan");
        sheet.FieldByName("APPROVED_BY_ID")->setAsInteger(kWalsh);
        sheet.FieldByName("APPROVED_DATE")->setAsDateTime(day(2026, 12, 16));
        sheet.FieldByName("STATUS")->setAsString(status);
        // A rejection clears SUBMIT_UPDATE so the employee can submit again. An approval sets
        // APPROVE_UPDATE instead, which the workflow test shows is final.
        if (status == TDM::SheetRejected())
            sheet.FieldByName("SUBMIT_UPDATE")->Clear();
        else
            sheet.FieldByName("APPROVE_UPDATE")->setAsString(TDM::SheetLocked());
        // 0 means the apply reported no errors.
        ASSERT_EQ(dm->Audit_ApplyUpdates(&sheet, 0, "Decision"), 0);
    }

    // SQLite's data_version changes only when another connection commits, so it moves on writes
    // made through the module's server, not on writes made through db.
    qint64 writesSoFar() const { return db->value("pragma data_version").toLongLong(); }
};

TEST_F(SheetWorkflow, ASheetGoesFromSubmittedThroughRejectionBackToSubmitted) {
    for (const Kind& kind : {kTimeSheets, kExpenseSheets}) {
        SCOPED_TRACE(kind.name());
        ASSERT_TRUE(submit(kind, -1, 50, "first"));
        // The table holds only this sheet, so the single key read is its id.
        const int id =
            db->value(QStringLiteral("select %1 from %2").arg(kind.key(), kind.table())).toInt();
        const QString key = QString::number(id);
        EXPECT_EQ(storedSheets(kind), QStringList{key + " 50 S disabled ~ ~ first"});
        TClientDataSet& sheet =
            kind.expense ? dm->GetApprove_EXP_DataSet(id) : dm->GetApprove_TMS_DataSet(id);
        EXPECT_EQ(rows(sheet, {"START_DATE", "END_DATE", "SUBMITTED_BY", "SUBMITTED_BY_ID",
                               "SUBMITTED_DATE"}),
                  QStringList{"07/12/2026 13/12/2026 Kelly Sean 2 16/12/2026"});
        // duration(37, 30) shows as 31/12/1899 13:30, one day plus 13:30.
        EXPECT_EQ(rows(sheet, kind.expense ? QStringList{"TOTAL_EXPENSE"}
                                           : QStringList{"TOTAL_OT", "TOTAL_AL", "SCHEDULE_TIME",
                                                         "TOTAL_TIME"}),
                  QStringList{kind.expense ? "42.5"
                                           : "30/12/1899 01:15:00 30/12/1899 00:30:00 31/12/1899 "
                                             "13:30:00 31/12/1899 14:45:00"});
        // Once submitted, the sheet is locked, so submitting it again answers false.
        EXPECT_FALSE(submit(kind, id, 50, "while locked")) << "a submitted sheet stays as it is";

        // Submitted again after a single rejection: the row keeps its week and dates, whatever
        // the caller passes; only the time sheet forgets the rejecting approver.
        decideOne(kind, id, TDM::SheetRejected());
        // Week 51 is passed, but the stored row keeps week 50.
        ASSERT_TRUE(submit(kind, id, 51, "second"));
        EXPECT_EQ(storedSheets(kind),
                  QStringList{kind.expense ? key + " 50 S disabled ~ Walsh Siobhan second"
                                           : key + " 50 S disabled ~ ~ second"});
        // Resubmission clears a time sheet's APPROVED_DATE but keeps an expense sheet's.
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where START_DATE = ? and "
                                       "APPROVED_DATE is null")
                            .arg(kind.table()),
                        {sqlDate(monday(50))}),
                  kind.expense ? 0 : 1);

        // A bulk rejection locks the decision but not the week.
        decideAll(kind, kFinance, TDM::SheetRejected(), {id});
        EXPECT_EQ(storedSheets(kind),
                  QStringList{key + " 50 R ~ disabled Walsh Siobhan Approver's note"});
        // After a bulk rejection, an expense sheet keeps its approve lock and approver when
        // submitted again, while a time sheet clears both.
        ASSERT_TRUE(submit(kind, id, 50, "third"));
        EXPECT_EQ(storedSheets(kind),
                  QStringList{kind.expense ? key + " 50 S disabled disabled Walsh "
                                                   "Siobhan third"
                                           : key + " 50 S disabled ~ ~ third"});

        // Approved is final.
        decideOne(kind, id, TDM::SheetApproved());
        EXPECT_FALSE(submit(kind, id, 50, "after approval"));
        EXPECT_EQ(
            count(QStringLiteral("select count(*) from %1 where STATUS = 'A'").arg(kind.table())),
            1);
    }
    // Both inserts and modifications of each kind must have left audit rows with these captions.
    for (const char* caption : {"Insert - TimeSheet Submit", "Modify - TimeSheet Submit",
                                "Insert - Expenses Submit", "Modify - Expenses Submit"})
        EXPECT_GT(count("select count(*) from JOV_AUDIT where ADESC = ?", {caption}), 0) << caption;
}

TEST_F(SheetWorkflow, ASubmissionTheServerRefusesIsNotSubmitted) {
    // Another session's row already holds the week.
    addSheet(kTimeSheets, {900, kKelly, 50, "R"});
    EXPECT_FALSE(submit(kTimeSheets, -1, 50, "twice"));
    EXPECT_FALSE(dialogs().reconcileErrorsShown().isEmpty()) << "the update-error dialog says why";
    EXPECT_EQ(storedSheets(kTimeSheets), QStringList{"900 50 R ~ ~ ~ mine"});
    // Resubmitting an id that has no row throws instead of answering false.
    EXPECT_THROW(submit(kTimeSheets, 901, 50, "gone"), Exception);
}

TEST_F(SheetWorkflow, ABulkDecisionTakesOnlyTheSubmittedSheetsOfThePeriodAndScope) {
    // The period is weeks 49 and 50.
    const QList<Sheet> sheets = {
        {801, kKelly, 50, "S", "disabled"},  {802, kOBrien, 49, "S", "disabled"},
        {803, kKelly, 48, "S", "disabled"},  {804, kKelly, 51, "S", "disabled"},
        {805, kOBrien, 50, "A", "disabled"}, {806, kKelly, 49, "R"},
        {807, kByrne, 50, "S", "disabled"},
    };
    // Each of these is out of reach: 803 (week 48) and 804 (week 51) fall outside the period, 805
    // is already approved, 806 is rejected, and 807 is Byrne's in Operations.
    const QStringList untouched = {"803 48 S disabled ~ ~ mine", "804 51 S disabled ~ ~ mine",
                                   "805 50 A disabled ~ ~ mine", "806 49 R ~ ~ ~ mine",
                                   "807 50 S disabled ~ ~ mine"};
    struct Case {
        const char* name;
        QString scope;
        QString status;
        QStringList decided; // 801 and 802
    };
    // The approver wrote a note for 801 and for 803, which the period leaves out; 802 keeps the
    // employee's.
    const QString note = QStringLiteral("Walsh Siobhan Approver's note");
    const QString own = QStringLiteral("Walsh Siobhan mine");
    // Approval sets both locks and rejection clears the submit lock; both write the approver. The
    // None scope matches no group, so 801 and 802 stay submitted.
    const QList<Case> cases = {
        {"approved",
         kFinance,
         "A",
         {"801 50 A disabled disabled " + note, "802 49 A disabled disabled " + own}},
        {"rejected", kFinance, "R", {"801 50 R ~ disabled " + note, "802 49 R ~ disabled " + own}},
        {"a scope without groups",
         TSecurityScope::None(),
         "A",
         {"801 50 S disabled ~ ~ mine", "802 49 S disabled ~ ~ mine"}},
    };
    for (const Kind& kind : {kTimeSheets, kExpenseSheets}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name()) + ": " + c.name);
            // Cleared every round so the same keys can be inserted again.
            db->exec("delete from " + kind.table());
            for (const Sheet& sheet : sheets)
                addSheet(kind, sheet);
            decideAll(kind, c.scope, c.status, {801, 803});
            EXPECT_EQ(storedSheets(kind), c.decided + untouched);
            // Only the two decided sheets get the decision date.
            EXPECT_EQ(count("select count(*) from " + kind.table() + " where APPROVED_DATE = ?",
                            {sqlDate(day(2026, 12, 16))}),
                      c.scope == kFinance ? 2 : 0);
        }
        // A status other than A or R throws.
        EXPECT_THROW(decideAll(kind, kFinance, "S", {}), Exception) << "only A and R are decisions";
    }
}

TEST_F(SheetWorkflow, ApprovalAndReviewListsShowEverySheetOfThePeriod) {
    // Two submitters of the scope with interleaved weeks and keys, one outside it.
    for (const Kind& kind : {kTimeSheets, kExpenseSheets}) {
        addSheet(kind, {701, kOBrien, 50, "S", "disabled"});
        addSheet(kind, {702, kKelly, 49, "A", "disabled"});
        addSheet(kind, {703, kOBrien, 48, "R"});
        addSheet(kind, {704, kKelly, 50, "S", "disabled"});
        addSheet(kind, {705, kKelly, 47, "S", "disabled"});
        addSheet(kind, {706, kByrne, 49, "S", "disabled"});
    }
    // Unlike a bulk decision, the list shows every status within weeks 48 to 50 and the scope. It
    // is ordered by employee and then week: Kelly's 49 and 50, then O'Brien's 48 and 50. 705 (week
    // 47) and Byrne's 706 are left out.
    const QStringList approveList = {"702 49 A 2", "704 50 S 2", "703 48 R 3", "701 50 S 3"};
    for (const Kind& kind : {kTimeSheets, kExpenseSheets}) {
        SCOPED_TRACE(kind.name());
        const QStringList columns = {kind.key(), "WEEK_NUM", "STATUS", "EMP_HID_USER"};
        ASSERT_TRUE(kind.expense ? dm->GetApprove_List_EXP(kFinance, monday(48), monday(50) + 6)
                                 : dm->GetApprove_List_TMS(kFinance, monday(48), monday(50) + 6));
        EXPECT_EQ(rows(dm->cDS_Approve_list, columns), approveList);
        EXPECT_NE(dm->cDS_Approve_list.FindField(kind.expense ? "TOTAL_EXPENSE" : "TOTAL_OT"),
                  nullptr);
        // A scope without groups lists nothing and answers false.
        EXPECT_FALSE(
            kind.expense
                ? dm->GetApprove_List_EXP(TSecurityScope::None(), monday(48), monday(50) + 6)
                : dm->GetApprove_List_TMS(TSecurityScope::None(), monday(48), monday(50) + 6));

        // The review list shows one employee's own sheets of the period, ordered by week.
        ASSERT_TRUE(kind.expense ? dm->GetReview_List_EXP(kKelly, monday(48), monday(50) + 6)
                                 : dm->GetReview_List_TMS(kKelly, monday(48), monday(50) + 6));
        EXPECT_EQ(rows(dm->cDS_Review_List, {kind.key(), "STATUS", "START_DATE", "END_DATE"}),
                  QStringList({"702 A 30/11/2026 06/12/2026", "704 S 07/12/2026 13/12/2026"}));
        // Each kind's list carries only its own total fields.
        for (const char* total : {"TOTAL_EXPENSE", "TOTAL_TIME", "TOTAL_OT", "TOTAL_AL"})
            EXPECT_EQ(dm->cDS_Review_List.FindField(total) != nullptr,
                      kind.expense == (QLatin1String(total) == QLatin1String("TOTAL_EXPENSE")))
                << total;
    }
}

TEST_F(SheetWorkflow, TheAbsenceRequestsToApproveAreThoseOfTheScope) {
    ASSERT_TRUE(dm->GET_Approve_Request_ABS_List(kFinance, day(2026, 1, 1), day(2026, 12, 31)));
    // HOURS scales with DURATION by one daily figure: 1800 is 4 × 450, and 225 is 0.5 × 450.
    EXPECT_EQ(rows(dm->cDS_Approve_Req_ABS_List, {"TRANS_HID", "emp_hid", "SURNAME", "dept_desc",
                                                  "DESCRIPT", "PRD_DESC", "DURATION", "HOURS"}),
              QStringList({"5 2 Kelly Finance Annual Leave ~ 4 1800",
                           "8 3 O'Brien Finance Annual Leave Morning 0.5 225"}));
    // The wider scope adds requests 20 and 23, listed among Finance's 5 and 8.
    ASSERT_TRUE(
        dm->GET_Approve_Request_ABS_List("( 2 ,5 ,6 )", day(2026, 12, 1), day(2026, 12, 31)));
    EXPECT_EQ(rows(dm->cDS_Approve_Req_ABS_List, {"TRANS_HID"}),
              QStringList({"20", "5", "23", "8"}));
    // For 22 to 28 December, no request fits inside the period, so the call answers false.
    EXPECT_FALSE(dm->GET_Approve_Request_ABS_List(kFinance, day(2026, 12, 22), day(2026, 12, 28)))
        << "requests reaching out of the period are not listed";
}

TEST_F(SheetWorkflow, AScopeThatIsNotAListOfGroupsNeverReachesTheServer) {
    addSheet(kTimeSheets, {801, kKelly, 50, "S", "disabled"});
    // UniqueSuffix is read as a base-36 number; every call, including this probe, advances it by
    // one.
    const auto suffix = [] { return TProviderLoader::UniqueSuffix().toLongLong(nullptr, 36); };
    const QList<std::function<void(const QString&)>> operations = {
        [&](const QString& scope) { decideAll(kTimeSheets, scope, TDM::SheetApproved(), {801}); },
        [&](const QString& scope) { dm->GetApprove_List_TMS(scope, monday(48), monday(50) + 6); },
        [&](const QString& scope) {
            dm->GET_Approve_Request_ABS_List(scope, day(2026, 1, 1), day(2026, 12, 31));
        },
    };
    // None of these has the form "( n ,... )": trailing SQL, a bare number, a non-numeric id, and
    // an empty string.
    for (const char* scope :
         {"( 1 ) OR 1=1", "( 2 ); update JOV_TIMESHEETS set STATUS = 'A'", "2", "( 2, x )", ""}) {
        for (qsizetype i = 0; i < operations.size(); ++i) {
            SCOPED_TRACE(std::string(scope) + " / operation " + std::to_string(i));
            const qint64 before = suffix();
            EXPECT_THROW(operations[i](QString::fromLatin1(scope)), EConvertError);
            // before + 1 means only the probe itself took a suffix, so the operation prepared no
            // request before it threw.
            EXPECT_EQ(suffix(), before + 1) << "no request was made";
        }
    }
    // The sheet is still submitted and untouched.
    EXPECT_EQ(storedSheets(kTimeSheets), QStringList{"801 50 S disabled ~ ~ mine"});
}

// Kelly Sean's plan: Monday to Thursday 09:00 to 16:30 (resource 2 of the demo); week 50 of
// 2026 starts on Monday 7 December.
class TimeSheetWeek : public SheetWorkflow {
protected:
    void SetUp() override {
        SheetWorkflow::SetUp();
        setBands(1.5);
    }

    // A single band from 0 to 2 hours of overtime, on any day and not on bank holidays, at
    // weekdayRate: 30 minutes at 1.5 gives 45.
    void setBands(double weekdayRate) {
        db->exec("delete from JOV_OVERTIME_RATE");
        db->exec("insert into JOV_OVERTIME_RATE (OVERTIME_IDCODE, FROMH_TS, TOH_TS, RATE, "
                 "DAY_OF_WEEK, BANK_HOLIDAY) values (1, '1899-12-30 00:00:00.000', "
                 "'1899-12-30 02:00:00.000', ?, NULL, 'F')",
                 {weekdayRate});
    }

    // By default there is no absence and job type 2, which the week view shows as Training.
    struct Actual {
        int id;
        TDateTime day;
        const char* start;
        const char* end;
        const char* absence = "00:00";
        int jobType = 2;
    };
    void addActual(const Actual& a) {
        const auto time = [](const char* hhmm) {
            return QStringLiteral("1899-12-30 %1:00.000").arg(QLatin1String(hhmm));
        };
        // Every row starts with OVERTIME 0 and OT_RATE 0, so any other stored value was written by
        // the module.
        db->exec("insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID, RESOURCEID, PLANDATE, "
                 "STARTTIME, ENDTIME, ABSENCE, OVERTIME, OT_RATE, ITEM_TYPE, DESCRIPTION) values "
                 "(?, ?, 2, ?, ?, ?, ?, '1899-12-30 00:00:00.000', 0, ?, ?)",
                 {a.id, kKelly, sqlDate(a.day), time(a.start), time(a.end), time(a.absence),
                  a.jobType, QStringLiteral("row %1").arg(a.id)});
    }

    // The week view's rows, "date start-end actual-start-end overtime job id absence description".
    QStringList week(int weekNumber) {
        // The caller gets the dataset and releases it with Destroy_Dataset below.
        TClientDataSet* plan =
            dm->Get_TimeSheet_Week(kKelly, "JOV", monday(weekNumber), monday(weekNumber) + 6);
        EXPECT_EQ(plan->RecNo(), plan->RecordCount()) << "left on its last row";
        EXPECT_EQ(plan->FieldByName("OverTime")->DisplayFormat(), "hhhh:nn");
        QStringList result;
        for (plan->First(); !plan->Eof(); plan->Next()) {
            const auto hm = [&](const char* name) {
                const TField* f = plan->FieldByName(name);
                return f->IsNull() ? QStringLiteral("~")
                                   : f->AsDateTime().toTime().toString(QStringLiteral("hh:mm"));
            };
            // Overtime as minutes: 45 / 1440 of a day × 24 × 60 = 45.
            const double overtime = plan->FieldByName("OverTime")->AsDateTime().days();
            result << QStringLiteral("%1 %2-%3 %4-%5 %6 %7/%8 %9 %10 %11")
                          .arg(text(*plan, "PlanDate").left(5), hm("StartTime"), hm("EndTime"),
                               hm("A_StartTime"), hm("A_EndTime"))
                          .arg(plan->FieldByName("OverTime")->IsNull()
                                   ? QStringLiteral("~")
                                   : QString::number(qRound(overtime * 24 * 60)))
                          .arg(text(*plan, "JobType"), text(*plan, "JobType_ID"),
                               text(*plan, "Actual_ID"), hm("Absence"), text(*plan, "DESCRIPTION"));
        }
        dm->Destroy_Dataset(plan);
        return result;
    }

    // "id overtime-minutes rate" of the stored day rows.
    QStringList storedOvertime() {
        QStringList result;
        TClientDataSet stored;
        dm->Load(stored,
                 {.requestName = dm->Suffixed("stored"),
                  .sql = "select ACTUAL_ID, OVERTIME, OT_RATE from JOV_SCHEDULE_ACTUAL order by "
                         "ACTUAL_ID"},
                 QString());
        for (stored.First(); !stored.Eof(); stored.Next())
            result << QStringLiteral("%1 %2 %3")
                          .arg(text(stored, "ACTUAL_ID"))
                          .arg(qRound(stored.FieldByName("OVERTIME")->AsDateTime().days() * 1440))
                          .arg(text(stored, "OT_RATE"));
        return result;
    }
};

TEST_F(TimeSheetWeek, OvertimeIsWorkedOutPerDayUntilTheWeekIsLocked) {
    addActual({11, monday(50), "09:00", "17:00"});                 // 30 minutes over
    addActual({12, monday(50) + 1, "09:00", "17:00", "00:30"});    // an absence
    addActual({13, monday(50) + 3, "09:00", "16:00", "00:00", 3}); // 30 minutes short: none
    addActual({14, monday(50) + 5, "10:00", "12:00"});             // a day without plan
    // Days without a day row show the plan, Actual_ID -1 and the Normal/1 job, while Saturday's
    // row 14 has no plan and is not listed. Row 11 is 30 minutes over × 1.5 = 45. Row 12's 0:30
    // absence offsets its 30 minutes over, and row 13 is short.
    const QStringList unlocked = {
        "07/12 09:00-16:30 09:00-17:00 45 Training/2 11 00:00 row 11",
        "08/12 09:00-16:30 09:00-17:00 0 Training/2 12 00:30 row 12",
        "09/12 09:00-16:30 ~-~ ~ Normal/1 -1 ~ ~",
        "10/12 09:00-16:30 09:00-16:00 0 Travel/3 13 00:00 row 13",
        "11/12 09:00-16:30 ~-~ ~ Normal/1 -1 ~ ~",
    };
    EXPECT_EQ(week(50), unlocked);
    // Row 11 stores the band's rate and row 13 stores rate 1; rows 12 and 14 keep the 0 they were
    // inserted with.
    EXPECT_EQ(storedOvertime(), QStringList({"11 45 1.5", "12 0 0", "13 0 1", "14 0 0"}));

    // Once submitted the week shows what was stored, whatever the bands say now.
    addSheet(kTimeSheets, {801, kKelly, 50, "S", "disabled"});
    // Tripling the rate must change nothing while the week is locked.
    setBands(3.0);
    EXPECT_EQ(week(50), unlocked);
    EXPECT_EQ(storedOvertime(), QStringList({"11 45 1.5", "12 0 0", "13 0 1", "14 0 0"}));

    // Rejected, it is worked out again.
    db->exec("update JOV_TIMESHEETS set STATUS = 'R', SUBMIT_UPDATE = NULL");
    // Unlocked again, row 11 is 30 × 3 = 90 minutes, and rate 3 is stored.
    EXPECT_EQ(week(50).first(), "07/12 09:00-16:30 09:00-17:00 90 Training/2 11 00:00 row 11");
    EXPECT_EQ(storedOvertime().first(), "11 90 3");

    // Priced to a part of a minute, it is kept to the nearest minute.
    setBands(1.25);
    // 30 × 1.25 = 37.5 minutes, which is shown and stored as 38.
    EXPECT_EQ(week(50).first(), "07/12 09:00-16:30 09:00-17:00 38 Training/2 11 00:00 row 11");
    const QVariant stored =
        db->value("select OVERTIME from JOV_SCHEDULE_ACTUAL where ACTUAL_ID = 11");
    EXPECT_EQ(stored.toString().left(19), "1899-12-30 00:38:00");
}

TEST_F(TimeSheetWeek, ADayRowWithoutAJobTypeShowsTheDefaultOne) {
    addActual({11, monday(50), "09:00", "16:30"});
    addActual({12, monday(50) + 1, "09:00", "16:30", "00:00", 99}); // no such job type
    addActual({13, monday(50) + 2, "09:00", "16:30", "00:00", 3});
    // A null ITEM_TYPE, like the unknown 99, shows as Normal/1.
    db->exec("update JOV_SCHEDULE_ACTUAL set ITEM_TYPE = NULL where ACTUAL_ID = 11");
    EXPECT_EQ(week(50), QStringList({"07/12 09:00-16:30 09:00-16:30 0 Normal/1 11 00:00 row 11",
                                     "08/12 09:00-16:30 09:00-16:30 0 Normal/1 12 00:00 row 12",
                                     "09/12 09:00-16:30 09:00-16:30 0 Travel/3 13 00:00 row 13",
                                     "10/12 09:00-16:30 ~-~ ~ Normal/1 -1 ~ ~",
                                     "11/12 09:00-16:30 ~-~ ~ Normal/1 -1 ~ ~"}));
}

TEST_F(TimeSheetWeek, AWeekWithoutDayRowsShowsThePlanAndWritesNothing) {
    addActual({11, monday(51), "09:00", "17:00"});
    // Taken before the read, so any write the module makes during week(50) would move it.
    const qint64 writes = writesSoFar();
    const QStringList plan = week(50);
    EXPECT_EQ(plan, QStringList({"07/12 09:00-16:30 ~-~ ~ Normal/1 -1 ~ ~",
                                 "08/12 09:00-16:30 ~-~ ~ Normal/1 -1 ~ ~",
                                 "09/12 09:00-16:30 ~-~ ~ Normal/1 -1 ~ ~",
                                 "10/12 09:00-16:30 ~-~ ~ Normal/1 -1 ~ ~",
                                 "11/12 09:00-16:30 ~-~ ~ Normal/1 -1 ~ ~"}));
    EXPECT_EQ(writesSoFar(), writes) << "nothing was written to the server";
    // Week 51 has day row 11, so reading it writes that row's overtime.
    week(51);
    EXPECT_NE(writesSoFar(), writes) << "the probe sees the overtime written for week 51";
    // Employee 999 gives an empty dataset, which the caller still releases.
    TClientDataSet* none = dm->Get_TimeSheet_Week(999, "JOV", monday(50), monday(50) + 6);
    EXPECT_TRUE(none->IsEmpty()) << "no resource, no plan";
    dm->Destroy_Dataset(none);
}

TEST_F(TimeSheetWeek, EachPlannedBlockOfADayTakesItsOwnDayRow) {
    // Monday in two blocks, the later one configured first; the day rows against their order.
    db->exec("delete from ResourceLevelTimeConfig where ResourceID = 2 and DayOfWeek <> 2");
    db->exec("update ResourceLevelTimeConfig set StartTime = '14:00', EndTime = '17:00' where "
             "ResourceID = 2");
    db->exec("insert into ResourceLevelTimeConfig (ID, ResourceID, UseTimeID, DayOfWeek, "
             "TimePerSlot, StartTime, EndTime, TimeAvailable, NumberOfSlots) values (500, 2, 2, "
             "2, 30, '09:00', '13:00', 240, 8)");
    // Row 21 ends 30 minutes after its block, giving 45 at 1.5; row 22 matches its block exactly
    // and stores 0 at rate 1.
    addActual({21, monday(50), "14:00", "17:30"});
    addActual({22, monday(50), "09:00", "13:00"});
    // Sorted because only the pairing of each block with its row is checked, not their order.
    QStringList blocks = week(50);
    blocks.sort();
    EXPECT_EQ(blocks, QStringList({"07/12 09:00-13:00 09:00-13:00 0 Training/2 22 00:00 row 22",
                                   "07/12 14:00-17:00 14:00-17:30 45 Training/2 21 00:00 row 21"}));
    EXPECT_EQ(storedOvertime(), QStringList({"21 45 1.5", "22 0 1"}));
}

TEST_F(SheetWorkflow, ADayRowIsReadOrPreparedForAppending) {
    // A bare day row with no times and no resource.
    db->exec("insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID, PLANDATE, DESCRIPTION) values "
             "(31, 2, ?, 'on site')",
             {sqlDate(monday(50))});
    // -1 opens an empty dataset, ready for appending, that still has the Dayofweek_name field.
    TClientDataSet* empty = dm->Get_TimeSheetDataSet(-1);
    EXPECT_TRUE(empty->Active() && empty->IsEmpty());
    EXPECT_NE(empty->FindField("Dayofweek_name"), nullptr);
    dm->Destroy_Dataset(empty);

    TClientDataSet* row = dm->Get_TimeSheetDataSet(31);
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(text(*row, "description"), "on site");
    row->Edit();
    row->FieldByName("description")->setAsString("at home");
    EXPECT_EQ(dm->Audit_ApplyUpdates(row, 0, "Timesheet"), 0) << "found again without key fields";
    dm->Destroy_Dataset(row);
    EXPECT_EQ(count("select count(*) from JOV_SCHEDULE_ACTUAL where DESCRIPTION = 'at home'"), 1);
}
