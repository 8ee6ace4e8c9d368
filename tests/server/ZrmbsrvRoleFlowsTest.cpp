// What each demo log-in does on its screens, done by the program's own data module over TCP the
// way the screens do it: every flow a role has goes through, and the same flows by a role without
// the right, or on rows outside its reach, fail or find nothing, and change nothing.
#include "ZrmbsrvRights.h"

#include "JOV_DM_COM_Unit.h"
#include "TField.h"
#include "TOwnedDataSet.h"
#include "zrGlobals.h"
#include "zrmb_Interface.h"

#include <QMap>

namespace {

// The days the flows work on: the last days of the demo year, the fixture's submitted week
// (Monday 11 January 2027) and the open week after it.
const TDateTime kRequestDay = TDateTime::encodeDate(2026, 12, 30);
const TDateTime kLockedMonday = TDateTime::encodeDate(2027, 1, 11);
const TDateTime kOpenMonday = TDateTime::encodeDate(2027, 1, 18);
const TDateTime kFirstDay = TDateTime::encodeDate(2026, 1, 1);
const TDateTime kLastDay = TDateTime::encodeDate(2027, 12, 31);

void saved(int refusedRows) {
    if (refusedRows != 0)
        throw Exception(QStringLiteral("%1 rows were not saved").arg(refusedRows));
}

TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

void save(TDM& dm, TClientDataSet& dataSet, const char* caption) {
    saved(dm.Audit_ApplyUpdates(&dataSet, 0, QLatin1String(caption)));
}

// The row the screen shows, changed in one field and saved with its audit rows.
void saveChange(TDM& dm, TClientDataSet& dataSet, const char* name, const Variant& value,
                const char* caption) {
    if (!dataSet.Active() || dataSet.IsEmpty())
        throw Exception(QStringLiteral("no row to change"));
    dataSet.Edit();
    field(dataSet, name).setValue(value);
    dataSet.Post();
    save(dm, dataSet, caption);
}

// The first row of the list whose employee is not the user's own; throws when there is none.
int firstOfOthers(TDM& dm, const TClientDataSet& list, const char* key, const char* employee) {
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.valueAt(row, field(list, employee)).toInt() != dm.Current_EMP_HID)
            return list.valueAt(row, field(list, key)).toInt();
    throw Exception(QStringLiteral("the list shows nothing to decide"));
}

} // namespace

class ZrmbsrvRoleFlows : public ZrmbsrvRights {
protected:
    // One action of a screen: what it does through the data module, and a query of what it
    // changes ("%1" stands for the user's employee).
    struct Flow {
        const char* name;
        std::function<void(TDM&)> run;
        const char* effect;
    };
    struct Case {
        const char* user;
        const Flow& flow;
        bool allowed;
    };

    static int employeeOf(const QString& user) {
        static const QMap<QString, int> employees = {
            {"skelly", kKelly}, {"swalsh", kWalsh}, {"mmurphy", kMurphy}, {"admin", 0}};
        return employees.value(user);
    }

    // Each case on its user's desktop: an allowed flow runs and changes what it says; a refused
    // one fails or finds nothing to act on, and what it would change stays as it was.
    void check(std::initializer_list<Case> cases) {
        QString loggedIn;
        for (const Case& c : cases) {
            const QString user = QString::fromLatin1(c.user);
            SCOPED_TRACE(
                QStringLiteral("%1 %2").arg(user, QLatin1String(c.flow.name)).toStdString());
            if (user != loggedIn)
                desktop(user);
            loggedIn = user;
            const QString effect =
                QString::fromLatin1(c.flow.effect)
                    .replace(QLatin1String("%1"), QString::number(employeeOf(user)));
            const QStringList before = rowsOf(effect);
            const QString failure = refusal([&] { c.flow.run(*DM); });
            const QStringList after = rowsOf(effect);
            if (c.allowed) {
                EXPECT_EQ(failure, QString());
                EXPECT_NE(after, before) << effect.toStdString();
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
        static const QMap<QPair<int, char>, int> requests = {
            {{kKelly, 'A'}, 901}, {{kWalsh, 'A'}, 902}, {{kMurphy, 'A'}, 907},
            {{kKelly, 'U'}, 904}, {{kWalsh, 'U'}, 906}, {{kMurphy, 'U'}, 908}};
        return requests.value({employee, taken});
    };
    const auto decide = [](TDM& dm, int request, const char* taken) {
        dm.Get_Transaction(request);
        TClientDataSet& absence = dm.cDS_TRANSACT;
        const int employee = absence.IsEmpty() ? 0 : field(absence, "EMP_HID").AsInteger();
        absence.Edit();
        field(absence, "APPROVER").setAsInteger(dm.Current_EMP_HID);
        absence.Post();
        saveChange(dm, absence, "TAKEN", QString::fromLatin1(taken), "Approve/Reject absence");
        dm.Prepare_Email_Approve_Reject_Absence(dm.Current_EMP_HID, employee,
                                                *taken == 'U' ? 'G' : 'D', request);
        dm.Delete_Closed_Year(employee, dm.Year_Active_Start);
    };
    const auto decideInScope = [&](const char* taken) {
        return [&, taken](TDM& dm) {
            dm.GET_Approve_Request_ABS_List(dm.Security_Groups, kFirstDay, kLastDay);
            decide(dm, firstOfOthers(dm, dm.cDS_Approve_Req_ABS_List, "TRANS_HID", "EMP_HID"),
                   taken);
        };
    };
    const auto record = [](int employee) {
        return [employee](TDM& dm) {
            TClientDataSet& list = dm.cDS_TRANSACT_List;
            dm.Get_TRANSACTION_LIST(employee, kFirstDay, kLastDay);
            dm.NewRecord(&list, QStringLiteral("TRANS_HID"),
                         QStringLiteral("JOV_TRANSACT_G_NEW_REC"));
            field(list, "EMP_HID").setAsInteger(employee);
            field(list, "TAKEN").setAsString(QStringLiteral("Y"));
            field(list, "TRANS_CODE").setAsInteger(3);
            field(list, "START_DATE").setAsDateTime(kRequestDay);
            field(list, "END_DATE").setAsDateTime(kRequestDay);
            field(list, "DURATION").setAsFloat(1);
            list.Post();
            dm.Delete_Closed_Year(employee, dm.Year_Active_Start);
            save(dm, list, "Transaction");
        };
    };
    const auto deleteRecorded = [](int request) {
        return [request](TDM& dm) {
            TClientDataSet& list = dm.cDS_TRANSACT_List;
            dm.Get_TRANSACTION_LIST(kMcCarthy, kFirstDay, kLastDay);
            if (!list.Locate(QStringLiteral("TRANS_HID"), Variant(request)))
                throw Exception(QStringLiteral("no such absence in the list"));
            list.Delete();
            save(dm, list, "Transaction");
        };
    };

    const Flow request{"requests an absence for himself",
                       [](TDM& dm) {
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
                           const int id = field(row, "TRANS_HID").AsInteger();
                           save(dm, row, "Transaction");
                           dm.Prepare_Email_Request_Absence(dm.Current_EMP_HID, dm.Current_GROUP_ID,
                                                            'R', id);
                           dm.Delete_Closed_Year(dm.Current_EMP_HID, dm.Year_Active_Start);
                       },
                       "select count(*) from JOV_TRANSACT where EMP_HID = %1 and TAKEN = 'A'"};
    const Flow changeAwaiting{"changes his request while it awaits approval",
                              [&](TDM& dm) {
                                  dm.Get_Transaction(requestOf(dm.Current_EMP_HID, 'A'));
                                  saveChange(dm, dm.cDS_TRANSACT, "COMMENTS",
                                             QStringLiteral("a day off"), "Transaction");
                              },
                              "select COMMENTS from JOV_TRANSACT where EMP_HID = %1 and"
                              " TRANS_HID > 900 order by TRANS_HID"};
    const Flow changeDecided{"changes his request after it was decided",
                             [&](TDM& dm) {
                                 dm.Get_Transaction(requestOf(dm.Current_EMP_HID, 'U'));
                                 saveChange(dm, dm.cDS_TRANSACT, "COMMENTS",
                                            QStringLiteral("longer"), "Transaction");
                             },
                             "select COMMENTS from JOV_TRANSACT where EMP_HID = %1 and"
                             " TRANS_HID > 900 order by TRANS_HID"};
    const Flow approveOwn{
        "approves his own request",
        [&](TDM& dm) { decide(dm, requestOf(dm.Current_EMP_HID, 'A'), "U"); },
        "select TAKEN from JOV_TRANSACT where EMP_HID = %1 and TRANS_HID > 900 order by 1"};
    const Flow approveInScope{"approves a request of his scope", decideInScope("U"),
                              "select count(*) from JOV_TRANSACT where APPROVER = %1 and"
                              " TAKEN = 'U'"};
    const Flow rejectInScope{"rejects a request of his scope", decideInScope("R"),
                             "select count(*) from JOV_TRANSACT where APPROVER = %1 and"
                             " TAKEN = 'R'"};
    const Flow decideOutside{"decides Brian McCarthy's request",
                             [&](TDM& dm) { decide(dm, 903, "U"); },
                             "select TAKEN from JOV_TRANSACT where TRANS_HID = 903"};
    const Flow recordForMcCarthy{"records an absence of Brian McCarthy's", record(kMcCarthy),
                                 "select count(*) from JOV_TRANSACT where EMP_HID = 9"};
    const Flow recordForKelly{"records an absence of Sean Kelly's", record(kKelly),
                              "select count(*) from JOV_TRANSACT where EMP_HID = 2"};
    const Flow deleteFirst{"deletes a recorded absence", deleteRecorded(909),
                           "select count(*) from JOV_TRANSACT where TRANS_HID = 909"};
    const Flow deleteSecond{"deletes a recorded absence", deleteRecorded(910),
                            "select count(*) from JOV_TRANSACT where TRANS_HID = 910"};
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
    const Flow recordersBalance{"sees Brian McCarthy's balance on Record Absence",
                                [](TDM& dm) {
                                    dm.Calculate_Absence_Full(
                                        kMcCarthy, 3, TDateTime::encodeDate(2008, 8, 11),
                                        TDateTime(), dm.Year_Active_Start, dm.Year_Active_End,
                                        dm.Year_Active_End, false, false);
                                },
                                "select count(*) from JOV_CLOSED_YEAR where EMP_HID = 9"};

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

JOV_INSTANTIATE_ZRMBSRV_ENGINES(ZrmbsrvRoleFlows);
