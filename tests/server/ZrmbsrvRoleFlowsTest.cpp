// What each demo log-in does on its screens, done by the program's own data module over TCP the
// way the screens do it: every flow a role has goes through, and the same flows by a role without
// the right, or on rows outside its reach, fail or find nothing, and change nothing.
#include "ZrmbsrvRights.h"

#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/TOwnedDataSet.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"

#include <QMap>

namespace {

// The days the flows work on: the last days of the demo year, the fixture's submitted week
// (Monday 11 January 2027) and the open week after it.
const TDateTime kRequestDay = TDateTime::encodeDate(2026, 12, 30);
// The week the fixture has submitted, Monday 11 to Sunday 17 January 2027. Entering or changing a
// day inside it is expected to be refused.
const TDateTime kLockedMonday = TDateTime::encodeDate(2027, 1, 11);
// The open week after the submitted one. Offsets count days, so kOpenMonday + 1 is Tuesday 19
// January, which is the date the clock test looks up in the absence list.
const TDateTime kOpenMonday = TDateTime::encodeDate(2027, 1, 18);
// kFirstDay and kLastDay span both demo years, from 1 January 2026 to 31 December 2027, so every
// list query in the tests covers all fixture and inserted rows.
const TDateTime kFirstDay = TDateTime::encodeDate(2026, 1, 1);
const TDateTime kLastDay = TDateTime::encodeDate(2027, 12, 31);

// Turns the count of rows the server did not apply into an exception, so a partial save shows up
// as a failure to refusal(). Zero means every pending change went through.
void saved(int refusedRows) {
    if (refusedRows != 0)
        throw Exception(QStringLiteral("%1 rows were not saved").arg(refusedRows));
}

// Returns the field by reference so callers can chain setters and getters on it. The column name
// is passed as Latin-1.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

// Sends the data set's pending changes through the auditing apply, with the caption labelling the
// audit rows. Any refused row count is passed to saved(), which throws.
void save(TDM& dm, TClientDataSet& dataSet, const char* caption) {
    saved(dm.Audit_ApplyUpdates(&dataSet, 0, QLatin1String(caption)));
}

// The row the screen shows, changed in one field and saved with its audit rows.
void saveChange(TDM& dm, TClientDataSet& dataSet, const char* name, const Variant& value,
                const char* caption) {
    // An inactive or empty data set means the role could not load the row. That counts as a
    // failure, not as an edit of nothing.
    if (!dataSet.Active() || dataSet.IsEmpty())
        throw Exception(QStringLiteral("no row to change"));
    // Edit, set and Post put the change in the data set's change log; save() then applies it.
    // Without Post the apply would have nothing to send.
    dataSet.Edit();
    field(dataSet, name).setValue(value);
    dataSet.Post();
    save(dm, dataSet, caption);
}

// The first row of the list whose employee is not the user's own; throws when there is none.
int firstOfOthers(TDM& dm, const TClientDataSet& list, const char* key, const char* employee) {
    // Walks the rows in list order and returns the key of the first row whose employee column
    // differs from Current_EMP_HID. An approver therefore never picks his own row here.
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.valueAt(row, field(list, employee)).toInt() != dm.Current_EMP_HID)
            return list.valueAt(row, field(list, key)).toInt();
    // An empty list, or one holding only the user's own rows, makes the flow fail. A role without
    // approval rights lands here, so nothing changes.
    throw Exception(QStringLiteral("the list shows nothing to decide"));
}

// The sheet of the approval list a screen shows first that is still submitted and not the user's
// own; throws when there is none.
int firstSubmittedOfOthers(TDM& dm, const char* key) {
    // Reads cDS_Approve_list as already loaded. The caller must fill it first, with
    // GetApprove_List_TMS or GetApprove_List_EXP.
    const TClientDataSet& list = dm.cDS_Approve_list;
    // A row qualifies only when both hold: its EMP_HID_USER is not the user, and its STATUS equals
    // TDM::SheetSubmitted(). Already decided sheets are skipped.
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.valueAt(row, field(list, "EMP_HID_USER")).toInt() != dm.Current_EMP_HID &&
            list.valueAt(row, field(list, "STATUS")).toString() == TDM::SheetSubmitted())
            return list.valueAt(row, field(list, key)).toInt();
    throw Exception(QStringLiteral("the list shows no sheet to decide"));
}

// A sheet decided as the approval screens decide one.
void decideSheet(TDM& dm, TClientDataSet& sheet, const QString& status) {
    // A sheet the role cannot load arrives empty. Throwing here makes the attempt a failure rather
    // than a posted blank row.
    if (sheet.IsEmpty())
        throw Exception(QStringLiteral("no sheet to decide"));
    // Get_EmpFullName fills approver through its reference argument. The name is then stored on
    // the sheet beside the approver's id.
    QString approver;
    dm.Get_EmpFullName(dm.Current_EMP_HID, approver);
    sheet.Edit();
    field(sheet, "APPROVED_BY_ID").setAsInteger(dm.Current_EMP_HID);
    field(sheet, "APPROVED_BY").setAsString(approver);
    // Only the date part of the database clock is stored, so the approval date is the server's day
    // without a time of day.
    field(sheet, "APPROVED_DATE").setAsDateTime(dm.Get_DatabaseDateTime().datePart());
    field(sheet, "STATUS").setAsString(status);
    // APPROVE_UPDATE is set to SheetLocked in the same post as the new status, so both reach the
    // server in one apply.
    field(sheet, "APPROVE_UPDATE").setAsString(TDM::SheetLocked());
    sheet.Post();
    // All sheet decisions, time or expense, are saved under the "Approve" audit caption.
    save(dm, sheet, "Approve");
}

} // namespace

// Each test builds Flow values for a screen's actions and a table of Case rows, and check() runs
// them in table order against one shared database. Later cases therefore see what earlier allowed
// cases changed, and the tables are ordered with that in mind.
class ZrmbsrvRoleFlows : public ZrmbsrvRights {
protected:
    // One action of a screen: what it does through the data module, and a query of what it
    // changes ("%1" stands for the user's employee); none for one that only reads and keeps
    // what it read.
    struct Flow {
        // Text shown in the trace of a failing case, together with the user name.
        const char* name;
        // The action itself, run against the data module of the logged-in desktop. Throwing means
        // the action failed.
        std::function<void(TDM&)> run;
        // SQL whose result rows are compared before and after the run, with "%1" standing for the
        // user's employee. A null effect means only "does not fail" is checked.
        const char* effect;
    };
    // One row of a check table. It pairs a log-in name with a flow and with whether that role may
    // do it.
    struct Case {
        const char* user;
        // Held by reference, so the Flow must outlive the check() call. Every test keeps its flows
        // as locals declared before the table.
        const Flow& flow;
        bool allowed;
    };

    // Maps the four demo log-in names to employee ids. "admin" maps to 0, and any other name also
    // yields 0, the QMap::value default.
    static int employeeOf(const QString& user) {
        // Built once on first call; all tests share the same table.
        static const QMap<QString, int> employees = {
            {"skelly", kKelly}, {"swalsh", kWalsh}, {"mmurphy", kMurphy}, {"admin", 0}};
        return employees.value(user);
    }

    // Each case on its user's desktop: an allowed flow runs and changes what it says; a refused
    // one fails or finds nothing to act on, and what it would change stays as it was.
    void check(std::initializer_list<Case> cases) {
        // Starts empty, so the first case always opens a desktop.
        QString loggedIn;
        for (const Case& c : cases) {
            const QString user = QString::fromLatin1(c.user);
            SCOPED_TRACE(
                QStringLiteral("%1 %2").arg(user, QLatin1String(c.flow.name)).toStdString());
            // A new desktop is opened only when the user changes. Consecutive cases of one user
            // share a session, which is why the tables group cases by user.
            if (user != loggedIn)
                desktop(user);
            loggedIn = user;
            // With no effect, the constant query "select 1" gives equal before and after lists, so
            // only the failure text decides the case. For example, with "skelly" and "where
            // EMP_HID = %1", the query reads his own rows.
            const QString effect =
                c.flow.effect ? QString::fromLatin1(c.flow.effect)
                                    .replace(QLatin1String("%1"), QString::number(employeeOf(user)))
                              : QStringLiteral("select 1");
            // The snapshot is taken after logging in and before the flow, so only the flow's own
            // writes can alter it.
            const QStringList before = rowsOf(effect);
            // refusal() runs the flow and yields its failure text. The allowed branch expects an
            // empty string there when the flow went through.
            const QString failure = refusal([&] { c.flow.run(*DM); });
            const QStringList after = rowsOf(effect);
            // An allowed case needs no failure and, when an effect is given, a visible change. A
            // refused case checks only that the effect is unchanged, so either throwing or quietly
            // finding nothing passes.
            if (c.allowed) {
                EXPECT_EQ(failure, QString());
                if (c.flow.effect) {
                    EXPECT_NE(after, before) << effect.toStdString();
                }
            } else {
                EXPECT_EQ(after, before) << effect.toStdString();
            }
        }
    }
};

// Requests, decisions and recorded absences, as Request, Approve and Record Absence save them.
TEST_P(ZrmbsrvRoleFlows, AbsencesAreRequestedDecidedAndRecordedWithinEachRolesReach) {
    // Beside the fixture's: a decided request of Siobhan Walsh's, Mary Murphy's own awaiting and
    // decided ones, and two recorded absences of Brian McCarthy's.
    db->exec("insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, START_DATE, END_DATE,"
             " DURATION, TAKEN, COMMENTS) values"
             " (906, 5, 1, '2027-01-07 00:00:00.000', '2027-01-07 00:00:00.000', 1, 'U', 'w'),"
             " (907, 1, 1, '2027-01-05 00:00:00.000', '2027-01-05 00:00:00.000', 1, 'A', 'm'),"
             " (908, 1, 1, '2027-01-07 00:00:00.000', '2027-01-07 00:00:00.000', 1, 'U', 'm'),"
             " (909, 9, 3, '2026-03-02 00:00:00.000', '2026-03-02 00:00:00.000', 1, 'Y', 's'),"
             " (910, 9, 3, '2026-03-03 00:00:00.000', '2026-03-03 00:00:00.000', 1, 'Y', 's')");
    // The fixture's requests of each employee, by status.
    const auto requestOf = [](int employee, char taken) {
        // Fixture and inserted requests keyed by employee and TAKEN status. Going by the inserts'
        // comment, 'A' marks an awaiting request and 'U' a decided one.
        static const QMap<QPair<int, char>, int> requests = {
            {{kKelly, 'A'}, 901}, {{kWalsh, 'A'}, 902}, {{kMurphy, 'A'}, 907},
            {{kKelly, 'U'}, 904}, {{kWalsh, 'U'}, 906}, {{kMurphy, 'U'}, 908}};
        // A pair missing from the map, such as admin's, returns 0.
        return requests.value({employee, taken});
    };
    // Decides a request the way the approval screen does. It loads the row, stamps the approver,
    // saves the new TAKEN with audit rows, prepares the e-mail, then calls Delete_Closed_Year for
    // the request's owner.
    const auto decide = [](TDM& dm, int request, const char* taken) {
        dm.Get_Transaction(request);
        TClientDataSet& absence = dm.cDS_TRANSACT;
        // The owner is read before editing, so the e-mail and the closed-year call go to the
        // requester, not the approver. An empty load gives 0.
        const int employee = absence.IsEmpty() ? 0 : field(absence, "EMP_HID").AsInteger();
        // APPROVER is posted here, and saveChange() then edits TAKEN on the same row. Both changes
        // are applied together in its single save.
        absence.Edit();
        field(absence, "APPROVER").setAsInteger(dm.Current_EMP_HID);
        absence.Post();
        saveChange(dm, absence, "TAKEN", QString::fromLatin1(taken), "Approve/Reject absence");
        // The e-mail kind follows the decision: "U" sends 'G', and anything else, such as the "R"
        // of rejectInScope, sends 'D'.
        dm.Prepare_Email_Approve_Reject_Absence(dm.Current_EMP_HID, employee,
                                                *taken == 'U' ? 'G' : 'D', request);
        // Runs for the owner against Year_Active_Start after the save, as the screen does after a
        // decision.
        dm.Delete_Closed_Year(employee, dm.Year_Active_Start);
    };
    // Builds a flow that decides, with the given TAKEN value, the first request of another
    // employee on the user's approval list.
    const auto decideInScope = [&](const char* taken) {
        // taken is captured by value because each call of decideInScope passes a different
        // literal. decide itself is captured by reference from the test body.
        return [&, taken](TDM& dm) {
            // The list is filtered by the user's Security_Groups over the full two-year span. Only
            // employees of groups he may approve reach firstOfOthers().
            dm.GET_Approve_Request_ABS_List(dm.Security_Groups, kFirstDay, kLastDay);
            decide(dm, firstOfOthers(dm, dm.cDS_Approve_Req_ABS_List, "TRANS_HID", "EMP_HID"),
                   taken);
        };
    };
    // Two days: a booking of one day from his own time sheet or clock is his to make.
    const auto record = [](int employee) {
        // Builds a flow booking a two-day absence of TRANS_CODE 3 for the given employee. The
        // booking runs from kRequestDay - 1 to kRequestDay, that is 29 to 30 December 2026, with
        // DURATION 2, TAKEN 'Y'.
        return [employee](TDM& dm) {
            TClientDataSet& list = dm.cDS_TRANSACT_List;
            // The employee's list is opened first so NewRecord appends into the data set that will
            // be saved.
            dm.Get_TRANSACTION_LIST(employee, kFirstDay, kLastDay);
            // NewRecord fills TRANS_HID from the named generator, so the flow never picks a key
            // itself.
            dm.NewRecord(&list, QStringLiteral("TRANS_HID"),
                         QStringLiteral("JOV_TRANSACT_G_NEW_REC"));
            field(list, "EMP_HID").setAsInteger(employee);
            field(list, "TAKEN").setAsString(QStringLiteral("Y"));
            field(list, "TRANS_CODE").setAsInteger(3);
            field(list, "START_DATE").setAsDateTime(kRequestDay - 1);
            field(list, "END_DATE").setAsDateTime(kRequestDay);
            field(list, "DURATION").setAsFloat(2);
            list.Post();
            // Delete_Closed_Year runs after the row is posted but before the save, the reverse of
            // the order in the request flow.
            dm.Delete_Closed_Year(employee, dm.Year_Active_Start);
            save(dm, list, "Transaction");
        };
    };
    // Builds a flow deleting one inserted absence by id. The list is always the one of kMcCarthy,
    // the owner of rows 909 and 910.
    const auto deleteRecorded = [](int request) {
        return [request](TDM& dm) {
            TClientDataSet& list = dm.cDS_TRANSACT_List;
            dm.Get_TRANSACTION_LIST(kMcCarthy, kFirstDay, kLastDay);
            // If the role's list does not show the row, the flow throws instead of deleting, so an
            // out-of-reach row counts as found nothing.
            if (!list.Locate(QStringLiteral("TRANS_HID"), Variant(request)))
                throw Exception(QStringLiteral("no such absence in the list"));
            list.Delete();
            save(dm, list, "Transaction");
        };
    };

    // Creates a one-day awaiting request of TRANS_CODE 1 on 30 December 2026 for the logged-in
    // employee. Its effect counts his 'A' rows, so each allowed run raises that count by one.
    const Flow request{"requests an absence for himself",
                       [](TDM& dm) {
                           // Opens cDS_TRANSACT with -1 before a new row is appended into it.
                           dm.Get_Transaction(-1);
                           TClientDataSet& row = dm.cDS_TRANSACT;
                           dm.NewRecord(&row, QStringLiteral("TRANS_HID"),
                                        QStringLiteral("JOV_TRANSACT_G_NEW_REC"));
                           field(row, "EMP_HID").setAsInteger(dm.Current_EMP_HID);
                           field(row, "TAKEN").setAsString(QStringLiteral("A"));
                           field(row, "TRANS_CODE").setAsInteger(1);
                           field(row, "START_DATE").setAsDateTime(kRequestDay);
                           field(row, "END_DATE").setAsDateTime(kRequestDay);
                           field(row, "DURATION").setAsFloat(1);
                           row.Post();
                           // The new key is read after Post, once NewRecord has assigned it, and
                           // before the save, so the request e-mail can name the row.
                           const int id = field(row, "TRANS_HID").AsInteger();
                           save(dm, row, "Transaction");
                           // Sent with the user's own group and the kind 'R'.
                           dm.Prepare_Email_Request_Absence(dm.Current_EMP_HID, dm.Current_GROUP_ID,
                                                            'R', id);
                           dm.Delete_Closed_Year(dm.Current_EMP_HID, dm.Year_Active_Start);
                       },
                       "select count(*) from JOV_TRANSACT where EMP_HID = %1 and TAKEN = 'A'"};
    // Edits the comment of the fixture's awaiting request of the current user. The effect lists
    // every comment of his rows above 900, in key order.
    const Flow changeAwaiting{"changes his request while it awaits approval",
                              [&](TDM& dm) {
                                  dm.Get_Transaction(requestOf(dm.Current_EMP_HID, 'A'));
                                  saveChange(dm, dm.cDS_TRANSACT, "COMMENTS",
                                             QStringLiteral("a day off"), "Transaction");
                              },
                              "select COMMENTS from JOV_TRANSACT where EMP_HID = %1 and"
                              " TRANS_HID > 900 order by TRANS_HID"};
    // The same edit on his decided request. Only mmurphy is expected to get it through.
    const Flow changeDecided{"changes his request after it was decided",
                             [&](TDM& dm) {
                                 dm.Get_Transaction(requestOf(dm.Current_EMP_HID, 'U'));
                                 saveChange(dm, dm.cDS_TRANSACT, "COMMENTS",
                                            QStringLiteral("longer"), "Transaction");
                             },
                             "select COMMENTS from JOV_TRANSACT where EMP_HID = %1 and"
                             " TRANS_HID > 900 order by TRANS_HID"};
    // Decides the user's own awaiting request as approved. Comparing his TAKEN values in sorted
    // order shows whether any changed.
    const Flow approveOwn{
        "approves his own request",
        [&](TDM& dm) { decide(dm, requestOf(dm.Current_EMP_HID, 'A'), "U"); },
        "select TAKEN from JOV_TRANSACT where EMP_HID = %1 and TRANS_HID > 900 order by 1"};
    // Counts rows the user approved with TAKEN 'U', so a successful decision raises it by one.
    const Flow approveInScope{"approves a request of his scope", decideInScope("U"),
                              "select count(*) from JOV_TRANSACT where APPROVER = %1 and"
                              " TAKEN = 'U'"};
    // Runs after approveInScope for swalsh and picks again the first other employee's row on the
    // reloaded list, this time saving TAKEN 'R'.
    const Flow rejectInScope{"rejects a request of his scope", decideInScope("R"),
                             "select count(*) from JOV_TRANSACT where APPROVER = %1 and"
                             " TAKEN = 'R'"};
    // Targets fixture request 903 directly, bypassing the list. The refusal has to come from the
    // server's row reach.
    const Flow decideOutside{"decides Brian McCarthy's request",
                             [&](TDM& dm) { decide(dm, 903, "U"); },
                             "select TAKEN from JOV_TRANSACT where TRANS_HID = 903"};
    // Allowed for mmurphy only; skelly's attempt must leave employee 9's row count unchanged.
    const Flow recordForMcCarthy{"records an absence of Brian McCarthy's", record(kMcCarthy),
                                 "select count(*) from JOV_TRANSACT where EMP_HID = 9"};
    // Refused for the employee and approver roles, allowed for admin.
    const Flow recordForKelly{"records an absence of Sean Kelly's", record(kKelly),
                              "select count(*) from JOV_TRANSACT where EMP_HID = 2"};
    // mmurphy deletes row 909, and admin later deletes 910. The two rows exist so that each
    // allowed deletion still finds a row to remove.
    const Flow deleteFirst{"deletes a recorded absence", deleteRecorded(909),
                           "select count(*) from JOV_TRANSACT where TRANS_HID = 909"};
    // Same deletion on row 910, used for admin because 909 is already gone by then.
    const Flow deleteSecond{"deletes a recorded absence", deleteRecorded(910),
                            "select count(*) from JOV_TRANSACT where TRANS_HID = 910"};
    // Reads the user's brief details for his start and end dates, then runs the full balance
    // calculation over the active year. The effect requires this read to add or remove
    // JOV_CLOSED_YEAR rows of his.
    const Flow ownBalance{"sees his balance, cached as he reads it",
                          [](TDM& dm) {
                              dm.Get_Brief_Emp_Details(dm.Current_EMP_HID);
                              const TClientDataSet& brief = dm.cDS_Brief_Emp_Details;
                              dm.Calculate_Absence_Full(dm.Current_EMP_HID, dm.Current_GRADE_CODE,
                                                        field(brief, "START_DATE").AsDateTime(),
                                                        field(brief, "END_DATE").AsDateTime(),
                                                        dm.Year_Active_Start, dm.Year_Active_End,
                                                        dm.Year_Active_End, false, false);
                          },
                          "select count(*) from JOV_CLOSED_YEAR where EMP_HID = %1"};
    // Runs the same calculation for employee kMcCarthy with grade 3, a start of 11 August 2008 and
    // an empty end date, as the recording screen does.
    const Flow recordersBalance{"sees Brian McCarthy's balance on Record Absence",
                                [](TDM& dm) {
                                    dm.Calculate_Absence_Full(
                                        kMcCarthy, 3, TDateTime::encodeDate(2008, 8, 11),
                                        TDateTime(), dm.Year_Active_Start, dm.Year_Active_End,
                                        dm.Year_Active_End, false, false);
                                },
                                "select count(*) from JOV_CLOSED_YEAR where EMP_HID = 9"};

    // Per user, the allowed actions come before the refused ones, so a refused case sees rows the
    // same user just created. Cross-user order also matters, for example mmurphy's deleteFirst
    // before admin's deleteSecond.
    check({
        {"skelly", request, true},
        {"skelly", changeAwaiting, true},
        {"skelly", ownBalance, true},
        {"skelly", changeDecided, false},
        {"skelly", approveOwn, false},
        {"skelly", approveInScope, false},
        {"skelly", decideOutside, false},
        {"skelly", recordForMcCarthy, false},
        {"skelly", recordForKelly, false},
        {"skelly", deleteFirst, false},
        {"swalsh", request, true},
        {"swalsh", changeAwaiting, true},
        {"swalsh", ownBalance, true},
        {"swalsh", approveInScope, true},
        {"swalsh", rejectInScope, true},
        {"swalsh", changeDecided, false},
        {"swalsh", approveOwn, false},
        {"swalsh", decideOutside, false},
        {"swalsh", recordForKelly, false},
        {"swalsh", deleteFirst, false},
        {"mmurphy", request, true},
        {"mmurphy", changeAwaiting, true},
        {"mmurphy", ownBalance, true},
        {"mmurphy", approveInScope, true},
        {"mmurphy", changeDecided, true},
        {"mmurphy", approveOwn, true},
        {"mmurphy", recordForMcCarthy, true},
        {"mmurphy", recordersBalance, true},
        {"mmurphy", deleteFirst, true},
        {"admin", recordForKelly, true},
        {"admin", deleteSecond, true},
    });
}

// Time sheets as Timesheet Entry fills, books and submits them and the approval screens decide
// them: each employee his own open weeks, each approver the submitted weeks of his scope.
TEST_P(ZrmbsrvRoleFlows, TimeSheetsAreFilledByTheirEmployeesAndDecidedInScope) {
    // Beside Sean Kelly's submitted week: the same week submitted by Siobhan Walsh, Mary Murphy
    // and Brian McCarthy, a rejected later week of Sean Kelly's, and a day of a week he has not
    // submitted, longer than planned.
    db->exec("insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, WEEK_NUM, START_DATE, END_DATE,"
             " STATUS, SUBMIT_UPDATE) values"
             " (902, 5, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S', 'disabled'),"
             " (903, 9, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S', 'disabled'),"
             " (904, 2, 4, '2027-01-25 00:00:00.000', '2027-01-31 00:00:00.000', 'R', null),"
             " (905, 1, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S', 'disabled')");
    // Employee 2's day on 2 February 2027, kOpenMonday + 15, runs 09:00 to 18:00. That is nine
    // hours, against the eight enterDay books. Its time sits on the TDateTime zero day.
    db->exec("insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID, RESOURCEID, PLANDATE, STARTTIME,"
             " ENDTIME) values (906, 2, 2, '2027-02-02 00:00:00.000', '1899-12-30 09:00:00.000',"
             " '1899-12-30 18:00:00.000')");
    // Builds a flow adding one eight-hour day, 09:00 to 17:00 with TOTALTIME 8:00, on the given
    // date for the user. The data set is held in a TOwnedDataSet for the life of the flow.
    const auto enterDay = [](TDateTime day) {
        return [day](TDM& dm) {
            TOwnedDataSet<TDM> row(dm, dm.Get_TimeSheetDataSet(-1));
            dm.NewRecord(row.get(), QStringLiteral("ACTUAL_ID"),
                         QStringLiteral("JOV_SCHEDULE_ACTUAL_G_NEW_REC"));
            field(*row, "EMP_HID").setAsInteger(dm.Current_EMP_HID);
            field(*row, "PLANDATE").setAsDateTime(day);
            field(*row, "STARTTIME").setAsDateTime(TDateTime::encodeTime(9, 0));
            field(*row, "ENDTIME").setAsDateTime(TDateTime::encodeTime(17, 0));
            field(*row, "TOTALTIME").setAsDateTime(TDateTime::encodeTime(8, 0));
            row->Post();
            save(dm, *row, "Timesheet");
        };
    };
    // Picks the user's submitted sheet from the inserts: 901 for kKelly, 902 for kWalsh, and 905
    // for anyone else, which in this table means mmurphy.
    const auto ownLockedSheet = [](const TDM& dm) {
        return dm.Current_EMP_HID == kKelly ? 901 : dm.Current_EMP_HID == kWalsh ? 902 : 905;
    };
    // kOpenMonday + 1 is 19 January, inside the open week of 18 to 24 January.
    const Flow enterOpenDay{"enters a day of his open week", enterDay(kOpenMonday + 1),
                            "select count(*) from JOV_SCHEDULE_ACTUAL where EMP_HID = %1"};
    // kLockedMonday + 2 is 13 January, inside the submitted week, so every role is expected to be
    // refused.
    const Flow enterLockedDay{"enters a day of his submitted week", enterDay(kLockedMonday + 2),
                              "select count(*) from JOV_SCHEDULE_ACTUAL where EMP_HID = %1"};
    // Edits schedule row 901, which lies in the submitted week. The effect reads that row's
    // description.
    const Flow changeLockedDay{"changes a day of his submitted week",
                               [](TDM& dm) {
                                   TOwnedDataSet<TDM> row(dm, dm.Get_TimeSheetDataSet(901));
                                   saveChange(dm, *row, "DESCRIPTION", QStringLiteral("x"),
                                              "Timesheet");
                               },
                               "select DESCRIPTION from JOV_SCHEDULE_ACTUAL where ACTUAL_ID = 901"};
    // Books 21 January, kOpenMonday + 3, as a one-day absence of TRANS_CODE 2 taken from the time
    // sheet. Its effect counts the user's 'Y' rows.
    const Flow bookAbsence{"books a day of his time sheet as an absence",
                           [](TDM& dm) {
                               const TDateTime day = kOpenMonday + 3;
                               TClientDataSet& list = dm.cDS_TRANSACT_List;
                               dm.Get_TRANSACTION_LIST(dm.Current_EMP_HID, day, day);
                               dm.NewRecord(&list, QStringLiteral("TRANS_HID"),
                                            QStringLiteral("JOV_TRANSACT_G_NEW_REC"));
                               field(list, "EMP_HID").setAsInteger(dm.Current_EMP_HID);
                               field(list, "TAKEN").setAsString(QStringLiteral("Y"));
                               field(list, "START_DATE").setAsDateTime(day);
                               field(list, "END_DATE").setAsDateTime(day);
                               field(list, "TRANS_CODE").setAsInteger(2);
                               field(list, "DURATION").setAsFloat(1);
                               list.Post();
                               dm.Delete_Closed_Year(dm.Current_EMP_HID, dm.Year_Active_Start);
                               save(dm, list, "Transaction");
                           },
                           "select count(*) from JOV_TRANSACT where EMP_HID = %1 and TAKEN = 'Y'"};
    // A read with no effect query. It is checked only for not failing, and the returned data set
    // is released when the flow ends.
    const Flow viewOwnWeek{"views his open week",
                           [](TDM& dm) {
                               TOwnedDataSet<TDM> week(
                                   dm, dm.Get_TimeSheet_Week(dm.Current_EMP_HID,
                                                             Globals->ApplicationName, kOpenMonday,
                                                             kOpenMonday + 6));
                           },
                           nullptr};
    // Opens kKelly's week of 1 to 7 February, kOpenMonday + 14 to + 20, which holds row 906. The
    // allowed case requires that reading it changes OVERTIME or OT_RATE of that row.
    const Flow viewKellysWeek{
        "views a week Sean Kelly has not submitted",
        [](TDM& dm) {
            TOwnedDataSet<TDM> week(dm, dm.Get_TimeSheet_Week(kKelly, Globals->ApplicationName,
                                                              kOpenMonday + 14, kOpenMonday + 20));
        },
        "select OVERTIME, OT_RATE from JOV_SCHEDULE_ACTUAL where ACTUAL_ID = 906"};
    // Submits a new sheet, -1, as week 3 for 18 to 24 January. A false return is turned into a
    // failure.
    const Flow submitWeek{"submits his open week",
                          [](TDM& dm) {
                              if (!dm.SubmitWeek_TMS(-1, dm.Current_EMP_HID, 3, kOpenMonday,
                                                     kOpenMonday + 6, {}, {}, {}, {},
                                                     QStringLiteral("my week")))
                                  throw Exception(QStringLiteral("not submitted"));
                          },
                          "select count(*) from JOV_TIMESHEETS where EMP_HID = %1 and"
                          " STATUS = 'S'"};
    // Resubmits rejected sheet 904 as week 4 for 25 to 31 January, the dates it was inserted with.
    // The effect watches its STATUS.
    const Flow resubmitRejected{"submits his rejected week again",
                                [](TDM& dm) {
                                    if (!dm.SubmitWeek_TMS(904, dm.Current_EMP_HID, 4,
                                                           kOpenMonday + 7, kOpenMonday + 13, {},
                                                           {}, {}, {}, QStringLiteral("again")))
                                        throw Exception(QStringLiteral("not submitted"));
                                },
                                "select STATUS from JOV_TIMESHEETS where TIMESHEETID = 904"};
    // Uses the approval screen's single-sheet load and decision on the user's own submitted sheet.
    // Every role in the table is refused.
    const Flow approveOwnWeek{"approves his own submitted week",
                              [&](TDM& dm) {
                                  decideSheet(dm, dm.GetApprove_TMS_DataSet(ownLockedSheet(dm)),
                                              TDM::SheetApproved());
                              },
                              "select STATUS from JOV_TIMESHEETS where EMP_HID = %1 order by 1"};
    // Loads the approval list by security groups first, since firstSubmittedOfOthers() reads it.
    const Flow approveWeekInScope{
        "approves a submitted week of his scope",
        [](TDM& dm) {
            dm.GetApprove_List_TMS(dm.Security_Groups, kFirstDay, kLastDay);
            decideSheet(dm, dm.GetApprove_TMS_DataSet(firstSubmittedOfOthers(dm, "TIMESHEETID")),
                        TDM::SheetApproved());
        },
        "select count(*) from JOV_TIMESHEETS where APPROVED_BY_ID = %1"};
    // Approves in one call every submitted week in the user's groups over the full span, stamping
    // his id, name and the server's date.
    const Flow approveAllInScope{"approves every submitted week of his scope at once",
                                 [](TDM& dm) {
                                     QString approver;
                                     dm.Get_EmpFullName(dm.Current_EMP_HID, approver);
                                     dm.Update_Approve_ALL_TMS(
                                         dm.Current_EMP_HID, dm.Security_Groups, kFirstDay,
                                         kLastDay, approver, TDM::SheetApproved(), {},
                                         dm.Get_DatabaseDateTime().datePart());
                                 },
                                 "select count(*) from JOV_TIMESHEETS where APPROVED_BY_ID = %1"};
    // Targets sheet 903 of employee 9 directly. swalsh is expected to be refused and mmurphy
    // allowed.
    const Flow approveMcCarthysWeek{
        "approves Brian McCarthy's submitted week",
        [](TDM& dm) { decideSheet(dm, dm.GetApprove_TMS_DataSet(903), TDM::SheetApproved()); },
        "select STATUS from JOV_TIMESHEETS where TIMESHEETID = 903"};

    // skelly's submitWeek comes after enterOpenDay and bookAbsence, which fill the same open week.
    // swalsh's approveWeekInScope precedes approveAllInScope, so the latter needs another
    // submitted sheet still left to raise its count.
    check({
        {"skelly", enterOpenDay, true},        {"skelly", viewOwnWeek, true},
        {"skelly", bookAbsence, true},         {"skelly", enterLockedDay, false},
        {"skelly", changeLockedDay, false},    {"skelly", approveOwnWeek, false},
        {"skelly", approveWeekInScope, false}, {"skelly", approveAllInScope, false},
        {"skelly", resubmitRejected, true},    {"skelly", submitWeek, true},
        {"swalsh", enterOpenDay, true},        {"swalsh", bookAbsence, true},
        {"swalsh", enterLockedDay, false},     {"swalsh", viewKellysWeek, true},
        {"swalsh", approveOwnWeek, false},     {"swalsh", approveMcCarthysWeek, false},
        {"swalsh", approveWeekInScope, true},  {"swalsh", approveAllInScope, true},
        {"swalsh", submitWeek, true},          {"mmurphy", enterOpenDay, true},
        {"mmurphy", bookAbsence, true},        {"mmurphy", enterLockedDay, false},
        {"mmurphy", approveOwnWeek, false},    {"mmurphy", approveMcCarthysWeek, true},
        {"mmurphy", submitWeek, true},
    });
}

// Expense sheets as Expense Entry fills and submits them and the approval screens decide them.
TEST_P(ZrmbsrvRoleFlows, ExpenseSheetsAreFilledByTheirEmployeesAndDecidedInScope) {
    // Submitted expense weeks of Sean Kelly's, Siobhan Walsh's and Brian McCarthy's.
    db->exec("insert into JOV_EXPENSE_SHEETS (EXPENSE_SHEETS_CODE, EMP_HID, WEEK_NUM, START_DATE,"
             " END_DATE, STATUS, SUBMIT_UPDATE) values"
             " (901, 2, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S', 'disabled'),"
             " (902, 5, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S', 'disabled'),"
             " (903, 9, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S', 'disabled')");
    // Builds a flow appending one expense line on the Tuesday of the given week, through DM_COM's
    // expense entry data set. EXP_RATE 0.45 times EXP_COUNT 10 gives the EXP_TOTAL 4.5 it stores.
    const auto enterLine = [](TDateTime monday) {
        return [monday](TDM& dm) {
            // Uses DM_COM rather than dm to load and key the lines, while the save still goes
            // through dm's auditing apply.
            TClientDataSet& lines = DM_COM->Get_Expense_Entry_Data(
                dm.Current_EMP_HID, dm.Current_GROUP_ID, monday, monday + 6);
            lines.Append();
            field(lines, "EXPENSE_CODE")
                .setAsInteger(DM_COM->Get_Next_ID(QStringLiteral("JOV_EXPENSE_G_NEW_REC")));
            field(lines, "EMP_HID").setAsInteger(dm.Current_EMP_HID);
            field(lines, "TYPE_CODE").setAsInteger(1);
            field(lines, "EXP_DATE").setAsDateTime(monday + 1);
            field(lines, "EXP_CREATED").setAsDateTime(monday + 1);
            field(lines, "EXP_RATE").setAsFloat(0.45);
            field(lines, "EXP_COUNT").setAsFloat(10);
            field(lines, "EXP_TOTAL").setAsFloat(4.5);
            lines.Post();
            save(dm, lines, "Expense");
        };
    };
    const Flow enterOpenLine{"enters an expense of his open week", enterLine(kOpenMonday),
                             "select count(*) from JOV_EXPENSE where EMP_HID = %1"};
    const Flow enterLockedLine{"enters an expense of his submitted week", enterLine(kLockedMonday),
                               "select count(*) from JOV_EXPENSE where EMP_HID = %1"};
    // Submits a new expense sheet for 18 to 24 January with total 4.5, matching one line from
    // enterOpenLine.
    const Flow submitWeek{"submits his open expense week",
                          [](TDM& dm) {
                              if (!dm.SubmitWeek_EXP(-1, dm.Current_EMP_HID, 3, kOpenMonday,
                                                     kOpenMonday + 6, QStringLiteral("mine"), 4.5))
                                  throw Exception(QStringLiteral("not submitted"));
                          },
                          "select count(*) from JOV_EXPENSE_SHEETS where EMP_HID = %1 and"
                          " STATUS = 'S'"};
    // Chooses sheet 901 for kKelly and 902 otherwise. Only skelly and swalsh run it.
    const Flow approveOwn{
        "approves his own expense week",
        [](TDM& dm) {
            decideSheet(dm, dm.GetApprove_EXP_DataSet(dm.Current_EMP_HID == kKelly ? 901 : 902),
                        TDM::SheetApproved());
        },
        "select STATUS from JOV_EXPENSE_SHEETS where EMP_HID = %1 order by 1"};
    // Loads the expense approval list by security groups before picking the first submitted sheet
    // of another employee.
    const Flow approveInScope{
        "approves a submitted expense week of his scope",
        [](TDM& dm) {
            dm.GetApprove_List_EXP(dm.Security_Groups, kFirstDay, kLastDay);
            decideSheet(
                dm, dm.GetApprove_EXP_DataSet(firstSubmittedOfOthers(dm, "EXPENSE_SHEETS_CODE")),
                TDM::SheetApproved());
        },
        "select count(*) from JOV_EXPENSE_SHEETS where APPROVED_BY_ID = %1"};
    // A rejection also stamps APPROVED_BY_ID. That is why the same count query as approveInScope
    // shows its effect.
    const Flow rejectAllInScope{
        "rejects every submitted expense week of his scope at once",
        [](TDM& dm) {
            QString approver;
            dm.Get_EmpFullName(dm.Current_EMP_HID, approver);
            dm.Update_Approve_ALL_EXP(dm.Current_EMP_HID, dm.Security_Groups, kFirstDay, kLastDay,
                                      approver, TDM::SheetRejected(), {},
                                      dm.Get_DatabaseDateTime().datePart());
        },
        "select count(*) from JOV_EXPENSE_SHEETS where APPROVED_BY_ID = %1"};
    // Targets sheet 903 directly, refused for swalsh and allowed for mmurphy.
    const Flow approveMcCarthys{
        "approves Brian McCarthy's expense week",
        [](TDM& dm) { decideSheet(dm, dm.GetApprove_EXP_DataSet(903), TDM::SheetApproved()); },
        "select STATUS from JOV_EXPENSE_SHEETS where"
        " EXPENSE_SHEETS_CODE = 903"};

    // swalsh's approveInScope runs before rejectAllInScope, so the bulk rejection must still find
    // another submitted sheet in his groups to change the count.
    check({
        {"skelly", enterOpenLine, true},
        {"skelly", enterLockedLine, false},
        {"skelly", approveOwn, false},
        {"skelly", approveInScope, false},
        {"skelly", rejectAllInScope, false},
        {"skelly", submitWeek, true},
        {"swalsh", enterOpenLine, true},
        {"swalsh", enterLockedLine, false},
        {"swalsh", approveOwn, false},
        {"swalsh", approveMcCarthys, false},
        {"swalsh", approveInScope, true},
        {"swalsh", rejectAllInScope, true},
        {"swalsh", submitWeek, true},
        {"mmurphy", approveMcCarthys, true},
    });
}

// The time clock as its screen submits it, with the lateness booked to the time sheet and to the
// absence list as the default settings have it.
TEST_P(ZrmbsrvRoleFlows, EachEmployeeClocksInAndOutForHimself) {
    // Each has clocked out before, with the absence type the clock books.
    db->exec(
        "insert into JOV_CLOCKIN (CLOCKIN_CODE, EMP_HID, STATUS, WORK_DATE, WORKTIME, JOB_CODE,"
        " TRANS_CODE) values"
        " (901, 2, 'OUT', '2027-01-15 00:00:00.000', '1899-12-30 17:00:00.000', 1, 8),"
        " (902, 5, 'OUT', '2027-01-15 00:00:00.000', '1899-12-30 17:00:00.000', 1, 8),"
        " (903, 1, 'OUT', '2027-01-15 00:00:00.000', '1899-12-30 17:00:00.000', 1, 8)");
    // Builds a clock flow that prepares the history, asks whether the user has a previous clock
    // row, and submits the event with the global settings for booking to time sheets and absences.
    // A false return is a failure.
    const auto clock = [](const char* event, TDateTime at) {
        return [event, at](TDM& dm) {
            dm.Prepare_ClockIn_History();
            const bool hasRecord = dm.GetLast_ClockIn_detail(dm.Current_EMP_HID);
            if (!dm.Submit_ClockIn(hasRecord, QString::fromLatin1(event), at,
                                   Globals->Allow_TC_TO_TMS, Globals->Allow_TC_TO_ABS))
                throw Exception(QStringLiteral("not clocked"));
        };
    };
    // Tuesday 19 January 2027, in the open week.
    const TDateTime tuesday = kOpenMonday + 1;
    // days() of encodeTime(9, 20) is the fraction of a day for 09:20, added to the date. The
    // effect reads three counts in one row, so any of history, 'Y' absences or schedule rows
    // changing passes.
    const Flow clockIn{"clocks in late", clock("IN", tuesday + TDateTime::encodeTime(9, 20).days()),
                       "select (select count(*) from JOV_CLOCKIN_HISTORY where EMP_HID = %1),"
                       " (select count(*) from JOV_TRANSACT where EMP_HID = %1 and TAKEN = 'Y'),"
                       " (select count(*) from JOV_SCHEDULE_ACTUAL where EMP_HID = %1)"};
    // Clocks out at 16:00 the same day. The effect reads the user's clock status and time.
    const Flow clockOut{"clocks out early",
                        clock("OUT", tuesday + TDateTime::encodeTime(16, 0).days()),
                        "select STATUS, WORKTIME from JOV_CLOCKIN where EMP_HID = %1"};
    // Each user clocks in before clocking out. The assertion after the table expects exactly two
    // TRANS_CODE 8 absences dated 19 January for employee 2, one from each of skelly's clock
    // events.
    check({
        {"skelly", clockIn, true},
        {"skelly", clockOut, true},
        {"swalsh", clockIn, true},
        {"swalsh", clockOut, true},
        {"mmurphy", clockIn, true},
    });
    // The lateness reached his absence list and his time sheet.
    EXPECT_EQ(db->value("select count(*) from JOV_TRANSACT where EMP_HID = 2 and TRANS_CODE = 8"
                        " and START_DATE = '2027-01-19 00:00:00.000'")
                  .toInt(),
              2);
}

// The set-up screens' saves: grades and service years, work schemes, leave years, look-up lists,
// e-mail templates, overtime bands, the general settings and expense types are the
// administrators' and a holder of "Modify Parameters"'s; an employee or approver changes none.
TEST_P(ZrmbsrvRoleFlows, SetUpIsChangedOnlyWithTheRightToModifyParameters) {
    // Builds a flow that loads a data set with load, changes one field on its current row and
    // saves it under caption. All four arguments are captured by value.
    const auto edit = [](std::function<TClientDataSet&(TDM&)> load, const char* name, Variant value,
                         const char* caption) {
        return [=](TDM& dm) { saveChange(dm, load(dm), name, value, caption); };
    };
    // Raises grade 1's ANNUAL by one from its current value, so mmurphy's run and admin's later
    // run both change it. Grade history is saved before the grade row is applied.
    const Flow grade{"changes a grade's entitlement",
                     [](TDM& dm) {
                         dm.Get_Grades_Detail(1);
                         TClientDataSet& detail = dm.cDS_Grades_Detail;
                         detail.Edit();
                         // A relative increment rather than a fixed value, so a second allowed run
                         // still differs from the first.
                         field(detail, "ANNUAL").setAsFloat(field(detail, "ANNUAL").AsFloat() + 1);
                         detail.Post();
                         if (!dm.Save_Grade_History(false, dm.Get_DatabaseDateTime()))
                             throw Exception(QStringLiteral("no history kept"));
                         save(dm, detail, "Grade");
                     },
                     "select ANNUAL from JOV_GRADES where GRADE_CODE = 1"};
    // Sets SERV_LEAVE to 3 on the first service-year row loaded for grade 3.
    const Flow serviceYears{"changes a grade's service years",
                            edit(
                                [](TDM& dm) -> TClientDataSet& {
                                    dm.Get_ServiceYears(3);
                                    return dm.cDS_ServiceYears;
                                },
                                "SERV_LEAVE", Variant(3), "Service Years"),
                            "select SERV_LEAVE from JOV_GRDSERV where GRADE_CODE = 3"};
    // Renames the first scheme in the list. The effect lists all descriptions in code order.
    const Flow scheme{"renames a work scheme",
                      edit(
                          [](TDM& dm) -> TClientDataSet& {
                              dm.Get_Schemes();
                              return dm.cDS_SCHEMES_list;
                          },
                          "DESCRIPT", Variant(QStringLiteral("Office hours")), "Scheme"),
                      "select DESCRIPT from JOV_SCHEMES order by SCHEME_CODE"};
    // Sets HRSPERDAY to 8.0 on the first detail row of scheme 1.
    const Flow schemeDays{"changes a work scheme's hours",
                          edit(
                              [](TDM& dm) -> TClientDataSet& {
                                  dm.Get_Scheme_Details(1);
                                  return dm.cDS_SCHEMEDT_list;
                              },
                              "HRSPERDAY", Variant(8.0), "Scheme"),
                          "select HRSPERDAY from JOV_SCHEMEDT order by SCHEMEDT_CODE"};
    // Renames the active year loaded by Get_Year_Active, which also fills a description
    // out-parameter that is not used.
    const Flow leaveYear{"renames a leave year",
                         edit(
                             [](TDM& dm) -> TClientDataSet& {
                                 QString description;
                                 dm.Get_Year_Active(true, true, description);
                                 return dm.cDS_Years;
                             },
                             "DESCRIPT", Variant(QStringLiteral("Year 2026")), " Years"),
                         "select DESCRIPT from JOV_YEARS"};
    // Opens a private data set on the module's own connection, asks for the provider serving
    // PARAM_JOV_DEPTHEAD, then edits the first department it returns.
    const Flow department{
        "renames a department on Parameters",
        [](TDM& dm) {
            TClientDataSet departments;
            departments.setRemoteServer(dm.ConnectionModule().Connection());
            QString provider;
            dm.ConnectionModule().RequestProvider(&departments, QStringLiteral("#"),
                                                  QStringLiteral("PARAM_JOV_DEPTHEAD"), QString(),
                                                  Globals->ConnectionName, QString(), provider);
            departments.setProviderName(provider);
            departments.Open();
            saveChange(dm, departments, "DEPT_DESC", QStringLiteral("Accounts"), "Parameter");
        },
        "select DEPT_DESC from JOV_DEPTHEAD order by DEPT_CODE"};
    // Rewrites REQFORMAT of the loaded template. The effect looks only at rows with no EMP_HID.
    const Flow template_{"rewrites the organisation's e-mail template",
                         edit(
                             [](TDM& dm) -> TClientDataSet& {
                                 dm.Get_Setup_EmailFormat(5);
                                 return dm.cDS_EMAIL_FORMAT;
                             },
                             "REQFORMAT", Variant(QStringLiteral("<<First Name>> asks")),
                             "Email format"),
                         "select REQFORMAT from JOV_EMAIL_FORMAT where EMP_HID is null"};
    // Sets RATE 1.75 on the first overtime band loaded with argument 0.
    const Flow overtime{"changes an overtime band's rate",
                        edit(
                            [](TDM& dm) -> TClientDataSet& {
                                dm.Get_OverTime_List(0);
                                return dm.cDS_OverTime;
                            },
                            "RATE", Variant(1.75), "Overtime"),
                        "select RATE from JOV_OVERTIME_RATE order by OVERTIME_IDCODE"};
    // Builds a flow that sets the absence rounding through the data module and fails on a false
    // return.
    const auto roundingTo = [](int decimals) {
        return [decimals](TDM& dm) {
            if (!dm.Set_Round_ABS(decimals))
                throw Exception(QStringLiteral("not set"));
        };
    };
    // Run by mmurphy first. admin then uses rounding3, so its change to another value is still
    // visible.
    const Flow rounding{"sets the rounding of absences to one place", roundingTo(1),
                        "select ROUND_ABS from JOV_SETUP"};
    const Flow rounding3{"sets the rounding of absences to three places", roundingTo(3),
                         "select ROUND_ABS from JOV_SETUP"};
    // Renames the first expense type to "Mileage".
    const Flow expenseType{"renames an expense type",
                           edit(
                               [](TDM& dm) -> TClientDataSet& {
                                   dm.Get_Expense_Type_List();
                                   return dm.cDS_EXP_TYPE_List;
                               },
                               "TYPE_DESC", Variant(QStringLiteral("Mileage")),
                               "Modify Expense type"),
                           "select TYPE_DESC from JOV_EXP_TYPE order by TYPE_CODE"};

    // Every set-up action is refused for skelly, four of them are refused for swalsh, and all are
    // allowed for mmurphy before admin's two runs.
    check({
        {"skelly", grade, false},     {"skelly", serviceYears, false},
        {"skelly", scheme, false},    {"skelly", schemeDays, false},
        {"skelly", leaveYear, false}, {"skelly", department, false},
        {"skelly", template_, false}, {"skelly", overtime, false},
        {"skelly", rounding, false},  {"skelly", expenseType, false},
        {"swalsh", grade, false},     {"swalsh", department, false},
        {"swalsh", template_, false}, {"swalsh", rounding, false},
        {"mmurphy", grade, true},     {"mmurphy", serviceYears, true},
        {"mmurphy", scheme, true},    {"mmurphy", schemeDays, true},
        {"mmurphy", leaveYear, true}, {"mmurphy", department, true},
        {"mmurphy", template_, true}, {"mmurphy", overtime, true},
        {"mmurphy", rounding, true},  {"mmurphy", expenseType, true},
        {"admin", grade, true},       {"admin", rounding3, true},
    });
}

// Employees, their addresses and entitlements, the approvers of a group and the accounts are
// changed by a holder of "Modify Users" and the administrators: nobody raises his own grade or
// entitlement, makes himself an approver or changes an account without it.
TEST_P(ZrmbsrvRoleFlows, EmployeesApproversAndAccountsAreChangedOnlyWithTheRightToModifyUsers) {
    // Entitlements of their own for Sean Kelly and Siobhan Walsh.
    db->exec("insert into JOV_EMPYEAR (EMPYEAR_CODE, EMP_HID, START_DATE, END_DATE, DESCRIPT,"
             " ANNUAL) values (902, 2, '2026-01-01 00:00:00.000', '2026-12-31 00:00:00.000', 'k',"
             " 21), (905, 5, '2026-01-01 00:00:00.000', '2026-12-31 00:00:00.000', 'w', 25)");
    // Sets JOB_CODE 6 on employee 9's details.
    const Flow otherEmployee{"changes Brian McCarthy's job",
                             [](TDM& dm) {
                                 dm.Get_Employee_Detail(kMcCarthy);
                                 saveChange(dm, dm.cDS_Emp_Details, "JOB_CODE", Variant(6),
                                            "Employee Details");
                             },
                             "select JOB_CODE from JOV_EMPLOYEE where EMP_HID = 9"};
    // Sets the user's own GRADE_CODE to 2. Only the employee and approver roles run it, and both
    // are refused.
    const Flow ownGrade{"raises his own grade",
                        [](TDM& dm) {
                            dm.Get_Employee_Detail(dm.Current_EMP_HID);
                            saveChange(dm, dm.cDS_Emp_Details, "GRADE_CODE", Variant(2),
                                       "Employee Details");
                        },
                        "select GRADE_CODE from JOV_EMPLOYEE where EMP_HID = %1"};
    // Loads entitlement row 902 for kKelly and 905 otherwise, matching the inserts above.
    const Flow ownEntitlement{
        "raises his own entitlement",
        [](TDM& dm) {
            dm.Get_Entitlement_Detail(dm.Current_EMP_HID == kKelly ? 902 : 905);
            saveChange(dm, dm.cDS_Entitlement_Detail, "ANNUAL", Variant(40.0), "Entitlement");
        },
        "select ANNUAL from JOV_EMPYEAR where EMP_HID = %1"};
    // Sets ANNUAL 24 on entitlement row 1.
    const Flow entitlement{"changes Patrick Byrne's entitlement",
                           [](TDM& dm) {
                               dm.Get_Entitlement_Detail(1);
                               saveChange(dm, dm.cDS_Entitlement_Detail, "ANNUAL", Variant(24.0),
                                          "Entitlement");
                           },
                           "select ANNUAL from JOV_EMPYEAR where EMPYEAR_CODE = 1"};
    // Sets the phone on address 1 of employee kKelly.
    const Flow address{"changes Sean Kelly's home phone",
                       [](TDM& dm) {
                           dm.GetEMPADDR_Detail(kKelly, 1);
                           saveChange(dm, dm.cDS_Address_detail, "PHONE",
                                      QStringLiteral("01 555 0000"), "Address");
                       },
                       "select PHONE from JOV_EMPADDR where EMP_HID = 2"};
    // Builds a flow adding an approver row for group 4, with the employee chosen by a function of
    // the data module. This lets the same flow add either the user himself or a fixed employee.
    const auto approverOfSales = [](std::function<int(const TDM&)> employee) {
        return [employee](TDM& dm) {
            TClientDataSet& approvers = dm.cDS_SecUsers_List;
            // The group's approver list is loaded before appending, so the new row joins it and is
            // saved with it.
            dm.Get_SecUsers_List(4);
            approvers.Append();
            field(approvers, "GROUP_ID").setAsInteger(4);
            field(approvers, "EMP_HID").setAsInteger(employee(dm));
            field(approvers, "EMAIL").setAsString(QStringLiteral("F"));
            approvers.Post();
            save(dm, approvers, "Approvers");
        };
    };
    // Adds the logged-in employee himself. No case in the table uses this flow.
    const Flow ownApprover{"makes himself an approver of Sales",
                           approverOfSales([](const TDM& dm) { return dm.Current_EMP_HID; }),
                           "select EMP_HID from JOV_SECEMP where GROUP_ID = 4 order by 1"};
    // Adds employee 7 to group 4. The effect lists the group's approver ids in order.
    const Flow approver{"makes Niamh O'Connor an approver of Sales",
                        approverOfSales([](const TDM&) { return 7; }),
                        "select EMP_HID from JOV_SECEMP where GROUP_ID = 4 order by 1"};
    // Sets PROFILE_ID 3 on user account 4.
    const Flow account{"gives Brian McCarthy's account the employees' profile",
                       [](TDM& dm) {
                           dm.GetUsers_Access_Detail(4);
                           saveChange(dm, dm.cDS_USERS_ACCESS_Detail, "PROFILE_ID", Variant(3),
                                      "User Access");
                       },
                       "select PROFILE_ID from JOV_USERS where USER_CODE = 4"};
    // Loads user account 2 for kKelly and 3 otherwise, and sets PROFILE_ID 1. The effect finds the
    // account through PERSON_ID.
    const Flow ownAccount{"gives his own account the administrators' profile",
                          [](TDM& dm) {
                              dm.GetUsers_Access_Detail(dm.Current_EMP_HID == kKelly ? 2 : 3);
                              saveChange(dm, dm.cDS_USERS_ACCESS_Detail, "PROFILE_ID", Variant(1),
                                         "User Access");
                          },
                          "select PROFILE_ID from JOV_USERS where PERSON_ID = %1"};
    // Reserves the next employee number. The effect reads LAST_EMP_NUMBER, which an allowed run
    // must change.
    const Flow number{"takes the next employee number",
                      [](TDM& dm) { dm.Take_Last_Employee_Num(); },
                      "select LAST_EMP_NUMBER from JOV_SETUP"};
    // Builds a flow deleting an employee by id and failing when the module reports false.
    const auto deleting = [](int employee) {
        return [employee](TDM& dm) {
            if (!dm.Delete_EMPLOYEE(employee))
                throw Exception(QStringLiteral("not deleted"));
        };
    };
    // mmurphy deletes employee 20. admin then deletes 19, which is still present, so its count can
    // change.
    const Flow deleteDaly{"deletes Eimear Daly, who has left", deleting(20),
                          "select count(*) from JOV_EMPLOYEE where EMP_HID = 20"};
    // Used for admin because employee 20 is already gone by that point in the table.
    const Flow deleteConnolly{"deletes Liam Connolly", deleting(19),
                              "select count(*) from JOV_EMPLOYEE where EMP_HID = 19"};

    // Cases run per user in table order, with mmurphy's allowed changes made after every refused
    // attempt by the other roles.
    check({
        {"skelly", otherEmployee, false},  {"skelly", ownGrade, false},
        {"skelly", ownEntitlement, false}, {"skelly", entitlement, false},
        {"skelly", address, false},        {"skelly", approver, false},
        {"skelly", account, false},        {"skelly", ownAccount, false},
        {"skelly", number, false},         {"skelly", deleteDaly, false},
        {"swalsh", ownGrade, false},       {"swalsh", ownEntitlement, false},
        {"swalsh", address, false},        {"swalsh", approver, false},
        {"swalsh", ownAccount, false},     {"swalsh", deleteDaly, false},
        {"mmurphy", otherEmployee, true},  {"mmurphy", entitlement, true},
        {"mmurphy", address, true},        {"mmurphy", approver, true},
        {"mmurphy", account, true},        {"mmurphy", number, true},
        {"mmurphy", deleteDaly, true},     {"admin", deleteConnolly, true},
    });
}

// TEST_P cases run only once instantiated; this macro supplies the parameter values every test of
// ZrmbsrvRoleFlows runs with.
JOV_INSTANTIATE_ZRMBSRV_ENGINES(ZrmbsrvRoleFlows);
