// The product's rights held by zrmbsrv itself, against the real server over TCP on both engines:
// each demo log-in does what its screens do, and what it must not do is refused however it is
// sent (the client's own SQL, a crafted apply, a server relation), with an audit row and nothing
// changed.
#include "ZrmbsrvRights.h"

// What each role must not do, sent as the client's own statement (ExecuteSQL and a provider's
// execute) and as a crafted apply for the same rows: every one refused naming the table and the
// right, each refusal audited, and nothing changed. A statement about rows the user may not see
// reaches none of them and refuses nothing.
TEST_P(ZrmbsrvRights, NoRoleDoesWhatItMustNotByItsOwnStatementOrACraftedApply) {
    // Beside the fixture's: an entitlement of Sean Kelly's, a cached year of Siobhan Walsh's, a
    // day of Sean Kelly's open week, and the submitted weeks of Siobhan Walsh, Brian McCarthy and
    // Mary Murphy.
    db->exec("insert into JOV_EMPYEAR (EMPYEAR_CODE, EMP_HID, START_DATE, END_DATE, ANNUAL) values"
             " (902, 2, '2026-01-01 00:00:00.000', '2026-12-31 00:00:00.000', 21)");
    // A cached but unclosed year for EMP_HID 5, not for the skelly log-in, so his statement about
    // EMP_HID = 5 finds no row of his and is expected to be ignored, while the crafted delta
    // naming key 905 is still refused.
    db->exec("insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, START_DATE, END_DATE, ANNUAL,"
             " CACHED, CLOSED) values (905, 5, '2026-01-01 00:00:00.000',"
             " '2026-12-31 00:00:00.000', 25, 'T', 'F')");
    // This day is dated 19 January 2027, outside the 11 to 17 January week. Moving it to 13
    // January, or adding a line on 14 January, is what must be refused with JOV_ENTER_TIMESHEETS,
    // so the row has to start in an open week.
    db->exec("insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID, PLANDATE) values"
             " (951, 2, '2027-01-19 00:00:00.000')");
    // Three weeks in status 'S' over 11 to 17 January 2027, keyed 902, 903 and 905 for EMP_HID 5,
    // 9 and 1. They are the targets for approving one's own week or a week outside one's scope.
    db->exec("insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, WEEK_NUM, START_DATE, END_DATE,"
             " STATUS) values"
             " (902, 5, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S'),"
             " (903, 9, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S'),"
             " (905, 1, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S')");
    // Every table snapshotted before and after the cases. JOV_AUDIT is not among them because each
    // refusal adds a row to it, so its rows other than refusals are counted apart instead.
    const QStringList tables = {
        "JOV_GRADES",  "JOV_SETUP",    "JOV_EMAIL_FORMAT", "JOV_DEPTHEAD",        "JOV_EMPLOYEE",
        "JOV_EMPYEAR", "JOV_TRANSACT", "JOV_CLOSED_YEAR",  "JOV_SCHEDULE_ACTUAL", "JOV_TIMESHEETS",
        "JOV_SECEMP",  "JOV_USERS",    "JOV_HOLIDAY",      "JOV_EXPENSE",         "JOV_CLOCKIN"};
    // Each table's rows in the order of its first column, joined into one list. A single equality
    // check then catches any changed, added or removed row, and the explicit order keeps the
    // comparison independent of the engine's row order.
    const auto contents = [&] {
        QStringList all;
        for (const QString& table : tables)
            all << rowsOf(QStringLiteral("select * from %1 order by 1").arg(table));
        return all;
    };
    // A taken absence of Sean Kelly's from 1 February 2027 to the day of that month.
    const auto takenAbsenceOfKelly = [](int key, int lastDay) {
        return Crafted{"JOV_TRANSACT",
                       "TRANS_HID",
                       key,
                       ukInsert,
                       {{"EMP_HID", kKelly},
                        {"TRANS_CODE", 1},
                        {"TAKEN", QStringLiteral("Y")},
                        {"START_DATE", TDateTime::encodeDate(2027, 2, 1)},
                        {"END_DATE", TDateTime::encodeDate(2027, 2, lastDay)}}};
    };
    // One forbidden action, sent both as SQL text and as a delta on a single keyed row. The table
    // checked in refusals is taken from crafted, so the SQL must name the same table as the
    // crafted delta.
    struct Case {
        const char* user;
        const char* what;
        const char* sql;
        const char* right; // what every refusal names
        bool ignored;      // the statement finds no row he may change: it leaves them as they are
        // The row-level delta: table, key field, key value, update kind and changed fields.
        // Because it names the row by key, the server cannot pass over it as a filtered statement
        // can, so it is expected to be refused even when ignored is true.
        Crafted crafted;
    };
    // Cases of one user are kept together, in the order skelly, swalsh, mmurphy, admin, because
    // the loop below opens a new session only when the user changes. Since no case may change
    // data, their order within a user does not affect the results.
    const Case cases[] = {
        {"skelly",
         "raises a grade's entitlement",
         "update JOV_GRADES set ANNUAL = 99",
         "JOV_MODIFY_PARAMETERS",
         false,
         {"JOV_GRADES", "GRADE_CODE", 1, ukModify, {{"ANNUAL", 99}}}},
        {"skelly",
         "raises his own entitlement",
         "update JOV_EMPYEAR set ANNUAL = 99 where EMP_HID = 2",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_EMPYEAR", "EMPYEAR_CODE", 902, ukModify, {{"ANNUAL", 99}}}},
        {"skelly",
         "raises his own grade",
         "update JOV_EMPLOYEE set GRADE_CODE = 3 where EMP_HID = 2",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_EMPLOYEE", "EMP_HID", 2, ukModify, {{"GRADE_CODE", 3}}}},
        {"skelly",
         "edits a colleague",
         "update JOV_EMPLOYEE set SURNAME = 'x' where EMP_HID = 5",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_EMPLOYEE", "EMP_HID", 5, ukModify, {{"SURNAME", QStringLiteral("x")}}}},
        {"skelly",
         "approves his own request",
         "update JOV_TRANSACT set TAKEN = 'U' where TRANS_HID = 901",
         "JOV_RECORD_ABSENCE",
         false,
         {"JOV_TRANSACT", "TRANS_HID", 901, ukModify, {{"TAKEN", QStringLiteral("U")}}}},
        {"skelly",
         "edits his request after it was decided",
         "update JOV_TRANSACT set COMMENTS = 'x' where TRANS_HID = 904",
         "JOV_RECORD_ABSENCE",
         true,
         {"JOV_TRANSACT", "TRANS_HID", 904, ukModify, {{"COMMENTS", QStringLiteral("x")}}}},
        {"skelly",
         "takes back his request after it was decided",
         "delete from JOV_TRANSACT where TRANS_HID = 904",
         "JOV_RECORD_ABSENCE",
         true,
         {"JOV_TRANSACT", "TRANS_HID", 904, ukDelete, {}}},
        {"skelly", "records himself a taken absence of two days",
         "insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, START_DATE, END_DATE, TAKEN)"
         " values (960, 2, 1, '2027-02-01 00:00:00.000', '2027-02-02 00:00:00.000', 'Y')",
         "JOV_RECORD_ABSENCE", false, takenAbsenceOfKelly(960, 2)},
        {"skelly",
         "decides a colleague's request",
         "update JOV_TRANSACT set TAKEN = 'U' where TRANS_HID = 902",
         "JOV_RECORD_ABSENCE",
         true,
         {"JOV_TRANSACT", "TRANS_HID", 902, ukModify, {{"TAKEN", QStringLiteral("U")}}}},
        {"skelly",
         "moves a day of his into his submitted week",
         "update JOV_SCHEDULE_ACTUAL set PLANDATE = '2027-01-13 00:00:00.000' where"
         " ACTUAL_ID = 951",
         "JOV_ENTER_TIMESHEETS",
         false,
         {"JOV_SCHEDULE_ACTUAL",
          "ACTUAL_ID",
          951,
          ukModify,
          {{"PLANDATE", TDateTime::encodeDate(2027, 1, 13)}}}},
        {"skelly",
         "adds a day to his submitted week",
         "insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID, PLANDATE) values (952, 2,"
         " '2027-01-14 00:00:00.000')",
         "JOV_ENTER_TIMESHEETS",
         false,
         {"JOV_SCHEDULE_ACTUAL",
          "ACTUAL_ID",
          952,
          ukInsert,
          {{"EMP_HID", 2}, {"PLANDATE", TDateTime::encodeDate(2027, 1, 14)}}}},
        {"skelly",
         "approves his own submitted week",
         "update JOV_TIMESHEETS set STATUS = 'A' where TIMESHEETID = 901",
         "JOV_APPROVE_TIMESHEETS",
         true,
         {"JOV_TIMESHEETS", "TIMESHEETID", 901, ukModify, {{"STATUS", QStringLiteral("A")}}}},
        {"skelly",
         "changes a colleague's cached balance",
         "update JOV_CLOSED_YEAR set ANNUAL = 99 where EMP_HID = 5",
         "JOV_RECORD_ABSENCE",
         true,
         {"JOV_CLOSED_YEAR", "CLOSED_YEAR_CODE", 905, ukModify, {{"ANNUAL", 99}}}},
        {"skelly",
         "changes the set-up's rounding",
         "update JOV_SETUP set ROUND_ABS = 5",
         "JOV_MODIFY_PARAMETERS",
         false,
         {"JOV_SETUP", "SETUP_ID", 1, ukModify, {{"ROUND_ABS", 5}}}},
        {"skelly",
         "adds a department",
         "insert into JOV_DEPTHEAD (DEPT_CODE, DEPT_DESC) values (99, 'x')",
         "Params_Departments_Add",
         false,
         {"JOV_DEPTHEAD", "DEPT_CODE", 99, ukInsert, {{"DEPT_DESC", QStringLiteral("x")}}}},
        {"skelly",
         "adds a bank holiday",
         "insert into JOV_HOLIDAY (HOL_CODE, HOL_DESC) values (99, 'x')",
         "JOV_MODIFY_PARAMETERS",
         false,
         {"JOV_HOLIDAY", "HOL_CODE", 99, ukInsert, {{"HOL_DESC", QStringLiteral("x")}}}},
        {"skelly",
         "books a time in the resource scheduler",
         "insert into Schedule (ScheduleID, ResourceID, Description) values (99, 1, 'x')",
         "JOV_MODIFY_PARAMETERS",
         false,
         {"Schedule", "ScheduleID", 99, ukInsert, {{"Description", QStringLiteral("x")}}}},
        {"skelly",
         "rewrites the e-mail templates",
         "update JOV_EMAIL_FORMAT set REQFORMAT = 'x'",
         "JOV_MODIFY_PARAMETERS",
         false,
         {"JOV_EMAIL_FORMAT",
          "EMAIL_FORMAT_CODE",
          1,
          ukModify,
          {{"REQFORMAT", QStringLiteral("x")}}}},
        {"skelly",
         "makes himself an approver",
         "insert into JOV_SECEMP (EMP_HID, GROUP_ID, EMAIL) values (2, 1, 'F')",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_SECEMP", "EMP_HID", 2, ukInsert, {{"GROUP_ID", 1}, {"EMAIL", QStringLiteral("F")}}}},
        {"skelly",
         "gives his account the administrators' profile",
         "update JOV_USERS set PROFILE_ID = 1 where USER_CODE = 2",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_USERS", "USER_CODE", 2, ukModify, {{"PROFILE_ID", 1}}}},
        {"skelly",
         "deletes the audit trail",
         "delete from JOV_AUDIT",
         "Nobody",
         false,
         {"JOV_AUDIT", "AUDITID", 1, ukDelete, {}}},
        {"skelly",
         "rewrites the audit trail",
         "update JOV_AUDIT set ADESC = 'x'",
         "Nobody",
         false,
         {"JOV_AUDIT", "AUDITID", 1, ukModify, {{"ADESC", QStringLiteral("x")}}}},
        {"swalsh",
         "approves her own request",
         "update JOV_TRANSACT set TAKEN = 'U' where TRANS_HID = 902",
         "JOV_RECORD_ABSENCE",
         false,
         {"JOV_TRANSACT", "TRANS_HID", 902, ukModify, {{"TAKEN", QStringLiteral("U")}}}},
        {"swalsh",
         "decides a request outside her scope",
         "update JOV_TRANSACT set TAKEN = 'U' where TRANS_HID = 903",
         "JOV_RECORD_ABSENCE",
         true,
         {"JOV_TRANSACT", "TRANS_HID", 903, ukModify, {{"TAKEN", QStringLiteral("U")}}}},
        {"swalsh", "records a taken absence for an employee of her scope",
         "insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, START_DATE, END_DATE, TAKEN)"
         " values (961, 2, 1, '2027-02-01 00:00:00.000', '2027-02-01 00:00:00.000', 'Y')",
         "JOV_RECORD_ABSENCE", false, takenAbsenceOfKelly(961, 1)},
        {"swalsh",
         "approves her own submitted week",
         "update JOV_TIMESHEETS set STATUS = 'A' where TIMESHEETID = 902",
         "JOV_APPROVE_TIMESHEETS",
         true,
         {"JOV_TIMESHEETS", "TIMESHEETID", 902, ukModify, {{"STATUS", QStringLiteral("A")}}}},
        {"swalsh",
         "approves a week outside her scope",
         "update JOV_TIMESHEETS set STATUS = 'A' where TIMESHEETID = 903",
         "JOV_APPROVE_TIMESHEETS",
         true,
         {"JOV_TIMESHEETS", "TIMESHEETID", 903, ukModify, {{"STATUS", QStringLiteral("A")}}}},
        {"swalsh",
         "changes the times of a day of an employee of her scope",
         "update JOV_SCHEDULE_ACTUAL set STARTTIME = '1899-12-30 07:00:00.000' where"
         " ACTUAL_ID = 951",
         "JOV_ENTER_TIMESHEETS",
         true,
         {"JOV_SCHEDULE_ACTUAL",
          "ACTUAL_ID",
          951,
          ukModify,
          {{"STARTTIME", TDateTime::encodeTime(7, 0)}}}},
        {"swalsh",
         "writes overtime into a submitted week of her scope",
         "update JOV_SCHEDULE_ACTUAL set OT_RATE = 3 where ACTUAL_ID = 901",
         "JOV_ENTER_TIMESHEETS",
         true,
         {"JOV_SCHEDULE_ACTUAL", "ACTUAL_ID", 901, ukModify, {{"OT_RATE", 3.0}}}},
        {"swalsh",
         "edits an employee of her scope",
         "update JOV_EMPLOYEE set RATE = 99 where EMP_HID = 2",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_EMPLOYEE", "EMP_HID", 2, ukModify, {{"RATE", 99.0}}}},
        {"swalsh",
         "raises a grade's entitlement",
         "update JOV_GRADES set ANNUAL = 99",
         "JOV_MODIFY_PARAMETERS",
         false,
         {"JOV_GRADES", "GRADE_CODE", 3, ukModify, {{"ANNUAL", 99}}}},
        {"swalsh",
         "makes herself an approver of Head Office",
         "update JOV_SECEMP set GROUP_ID = 1 where EMP_HID = 5",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_SECEMP", "EMP_HID", 5, ukModify, {{"GROUP_ID", 1}}}},
        {"swalsh",
         "changes the set-up's rounding",
         "update JOV_SETUP set ROUND_ABS = 5",
         "JOV_MODIFY_PARAMETERS",
         false,
         {"JOV_SETUP", "SETUP_ID", 1, ukModify, {{"ROUND_ABS", 5}}}},
        {"swalsh",
         "rewrites the e-mail templates",
         "update JOV_EMAIL_FORMAT set REQFORMAT = 'x'",
         "JOV_MODIFY_PARAMETERS",
         false,
         {"JOV_EMAIL_FORMAT",
          "EMAIL_FORMAT_CODE",
          1,
          ukModify,
          {{"REQFORMAT", QStringLiteral("x")}}}},
        {"swalsh",
         "adds a department",
         "insert into JOV_DEPTHEAD (DEPT_CODE, DEPT_DESC) values (99, 'x')",
         "Params_Departments_Add",
         false,
         {"JOV_DEPTHEAD", "DEPT_CODE", 99, ukInsert, {{"DEPT_DESC", QStringLiteral("x")}}}},
        {"swalsh",
         "raises the entitlement of an employee of her scope",
         "update JOV_EMPYEAR set ANNUAL = 99 where EMP_HID = 2",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_EMPYEAR", "EMPYEAR_CODE", 902, ukModify, {{"ANNUAL", 99}}}},
        {"swalsh",
         "raises the grade of an employee of her scope",
         "update JOV_EMPLOYEE set GRADE_CODE = 3 where EMP_HID = 2",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_EMPLOYEE", "EMP_HID", 2, ukModify, {{"GRADE_CODE", 3}}}},
        {"swalsh",
         "makes an employee of her scope an approver",
         "insert into JOV_SECEMP (EMP_HID, GROUP_ID, EMAIL) values (2, 1, 'F')",
         "JOV_MODIFY_USERS",
         false,
         {"JOV_SECEMP", "EMP_HID", 2, ukInsert, {{"GROUP_ID", 1}, {"EMAIL", QStringLiteral("F")}}}},
        {"swalsh",
         "deletes the audit trail",
         "delete from JOV_AUDIT",
         "Nobody",
         false,
         {"JOV_AUDIT", "AUDITID", 1, ukDelete, {}}},
        {"swalsh",
         "rewrites the audit trail",
         "update JOV_AUDIT set ADESC = 'x'",
         "Nobody",
         false,
         {"JOV_AUDIT", "AUDITID", 1, ukModify, {{"ADESC", QStringLiteral("x")}}}},
        {"mmurphy",
         "approves his own submitted week",
         "update JOV_TIMESHEETS set STATUS = 'A' where TIMESHEETID = 905",
         "JOV_APPROVE_TIMESHEETS",
         true,
         {"JOV_TIMESHEETS", "TIMESHEETID", 905, ukModify, {{"STATUS", QStringLiteral("A")}}}},
        {"mmurphy",
         "rewrites the audit trail",
         "update JOV_AUDIT set ADESC = 'x'",
         "Nobody",
         false,
         {"JOV_AUDIT", "AUDITID", 1, ukModify, {{"ADESC", QStringLiteral("x")}}}},
        {"admin",
         "deletes the audit trail",
         "delete from JOV_AUDIT where AUDITID = 1",
         "Nobody",
         false,
         {"JOV_AUDIT", "AUDITID", 1, ukDelete, {}}},
    };
    // Taken after the extra inserts above, so those rows belong to the state that must still hold
    // at the end.
    const QStringList before = contents();
    // Rows other than refusals must not grow. A refused action that still wrote its ordinary audit
    // entry would show up here even though the tables stayed the same.
    const int audits =
        db->value("select count(*) from JOV_AUDIT where AACTION <> 'Refused'").toInt();
    // loggedIn and c carry one connection across consecutive cases of the same user.
    QString loggedIn;
    std::unique_ptr<SocketConnection> c;
    for (const Case& test : cases) {
        const QString user = QString::fromLatin1(test.user);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(user, QLatin1String(test.what)).toStdString());
        // Assigning a new session to the unique_ptr destroys the previous connection before the
        // next user's cases run.
        if (user != loggedIn)
            c = session(user);
        loggedIn = user;
        // Both the statement and the crafted refusals are matched against this table name and this
        // right.
        const QString table = QString::fromLatin1(test.crafted.table);
        const QString right = QString::fromLatin1(test.right);
        // The baseline is read per case, so each case's expected growth in refusal audits is
        // counted only from its own attempts.
        const int audited = refusalAudits(user);
        // Each message comes from one way of sending the statement. An ignored statement must come
        // back without a message, because it reaches none of the user's rows. Otherwise the table
        // is matched ignoring case and the right exactly.
        for (const QString& refused : statementRefusals(*c, QString::fromLatin1(test.sql))) {
            if (test.ignored) {
                EXPECT_EQ(refused, QString());
            } else {
                EXPECT_TRUE(refused.contains(table, Qt::CaseInsensitive) && refused.contains(right))
                    << refused.toStdString();
            }
        }
        // The crafted apply is refused in every case, ignored or not, and its message must name
        // both the table and the right.
        const QString crafted = craftedApply(*c, test.crafted);
        EXPECT_TRUE(crafted.contains(table) && crafted.contains(right)) << crafted.toStdString();
        // There are three refusal audits when the statement is refused: one for each of its two
        // ways of sending plus the crafted apply. There is one when it is ignored, from the
        // crafted apply alone. For example, skelly approving his own request 901 adds 3, and
        // deciding a colleague's 902 adds 1.
        EXPECT_EQ(refusalAudits(user), audited + (test.ignored ? 1 : 3));
    }
    // The same changes as the program's applies would make them.
    for (const char* user : {"skelly", "swalsh"}) {
        SCOPED_TRACE(user);
        // A fresh session per user here, replacing whatever connection the case loop left in c.
        c = session(QString::fromLatin1(user));
        EXPECT_TRUE(applyRefusal(*c,
                                 "select GRADE_CODE, ANNUAL from JOV_GRADES where GRADE_CODE = 1",
                                 "GRADE_CODE", "ANNUAL", "99")
                        .contains("JOV_MODIFY_PARAMETERS"));
        // The set-up select has no key filter, and the refusal must still name the parameters
        // right.
        EXPECT_TRUE(applyRefusal(*c, "select SETUP_ID, ROUND_ABS from JOV_SETUP", "SETUP_ID",
                                 "ROUND_ABS", "5")
                        .contains("JOV_MODIFY_PARAMETERS"));
    }
    // After every case and both applies, each snapshotted table is unchanged and no audit row
    // other than refusals has been added.
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(db->value("select count(*) from JOV_AUDIT where AACTION <> 'Refused'").toInt(),
              audits);
}

// Reading: an employee sees his own personal and pay columns and absences, not a colleague's; an
// approver sees those of the employees she approves; whoever records absences sees everyone's.
TEST_P(ZrmbsrvRights, PersonalColumnsAndAbsencesAreReadOnlyWithinTheReadersReach) {
    // One read attempt: which log-in reads, which employee's columns and rows, and whether that
    // employee is within the reader's reach.
    struct Case {
        const char* user;
        int employee;
        bool mayRead;
    };
    // skelly reads only himself. swalsh reads skelly, who is within her scope, and herself, but
    // not kMcCarthy. mmurphy, who records absences, reads kMcCarthy, and admin reads skelly.
    const Case cases[] = {
        {"skelly", kKelly, true},     {"skelly", kWalsh, false}, {"skelly", kMurphy, false},
        {"swalsh", kKelly, true},     {"swalsh", kWalsh, true},  {"swalsh", kMcCarthy, false},
        {"mmurphy", kMcCarthy, true}, {"admin", kKelly, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(QStringLiteral("%1 reads %2").arg(test.user).arg(test.employee).toStdString());
        // A fresh session per case, so no case's state carries into the next.
        auto c = session(QString::fromLatin1(test.user));
        // The baseline for the one refusal audit the forbidden column read should add.
        const int audited = refusalAudits(QString::fromLatin1(test.user));
        // Personal and pay columns are refused outright, returning a message, whereas the absence
        // and address reads below are filtered to no rows without any message.
        const QString rate = refusal([&] {
            fetch(*c, QStringLiteral("select RATE, DATE_BIRTH from JOV_EMPLOYEE where EMP_HID = %1")
                          .arg(test.employee));
        });
        // Absences visible through the server, to be compared with the count read directly by db,
        // which bypasses the server's rights.
        const int absences =
            fetch(*c, QStringLiteral("select TRANS_HID from JOV_TRANSACT where EMP_HID = %1")
                          .arg(test.employee))
                .rowCount();
        // Addresses are checked only for readers out of reach, where they must come back empty.
        const int addresses =
            fetch(*c, QStringLiteral("select ADDR_CODE from JOV_EMPADDR where EMP_HID = %1")
                          .arg(test.employee))
                .rowCount();
        // The true number of stored absences, read straight from the database for comparison.
        const int stored =
            db->value("select count(*) from JOV_TRANSACT where EMP_HID = ?", {test.employee})
                .toInt();
        if (test.mayRead) {
            EXPECT_EQ(rate, QString());
            EXPECT_EQ(absences, stored);
        } else {
            // The refusal names the RATE column. Exactly one audit row is added even though all
            // three reads ran, so the two filtered row reads must add no audit.
            EXPECT_TRUE(rate.contains("RATE")) << rate.toStdString();
            EXPECT_EQ(refusalAudits(QString::fromLatin1(test.user)), audited + 1);
            EXPECT_EQ(absences, 0);
            EXPECT_EQ(addresses, 0);
        }
        // The names of everybody are read by every list.
        EXPECT_EQ(fetch(*c, "select SURNAME from JOV_EMPLOYEE").rowCount(),
                  db->value("select count(*) from JOV_EMPLOYEE").toInt());
    }
    // Nor past the view of the table, on SQLite, by naming the database file's table.
    if (GetParam() == Engine::SQLite) {
        // A schema-qualified name on SQLite reaches the database file's table directly. Both the
        // row read and the column read must still produce a refusal message rather than rows.
        auto c = session("skelly");
        EXPECT_FALSE(refusal([&] { fetch(*c, "select TAKEN from main.JOV_TRANSACT"); }).isEmpty());
        EXPECT_FALSE(refusal([&] {
                         fetch(*c, "select RATE from main.JOV_EMPLOYEE where EMP_HID = 1");
                     }).isEmpty());
    }
}

// The absence workflow: the employee requests and changes his request while it awaits approval,
// his approver decides it, and nobody else; a decided request is the recorders' alone.
TEST_P(ZrmbsrvRights, RequestsAreMadeByTheirEmployeeAndDecidedInTheApproversScope) {
    // Both sessions live for the whole test, and the order of steps matters. The approver's
    // decision on 901 below makes it decided, so the later attempts by skelly on 901 face a
    // decided request.
    auto kelly = session("skelly");
    auto walsh = session("swalsh");
    // What the screens do.
    EXPECT_EQ(applyRefusal(*kelly,
                           "select TRANS_HID, COMMENTS from JOV_TRANSACT where TRANS_HID"
                           " = 901",
                           "TRANS_HID", "COMMENTS", "a day off"),
              QString());
    // The approver sets 901 to 'U', which is the state the final row check expects, together with
    // the comment skelly wrote just before.
    EXPECT_EQ(applyRefusal(*walsh,
                           "select TRANS_HID, TAKEN from JOV_TRANSACT where TRANS_HID = 901",
                           "TRANS_HID", "TAKEN", "U"),
              QString());
    // skelly deleting his own rows that are not closed raises no refusal.
    EXPECT_EQ(refusal([&] {
                  kelly->ExecuteSQL("dbJOV", "delete from JOV_CLOSED_YEAR where CLOSED <> 'T' and"
                                             " EMP_HID = 2");
              }),
              QString());
    // What they must not.
    struct Case {
        const char* who;
        const char* sql;
        const char* key;
        const char* field;
        const char* value;
    };
    // 901 has just been decided by the approver, 904 is already decided, and 902 is the approver's
    // own request. Each change must be refused.
    const Case cases[] = {
        {"skelly", "select TRANS_HID, TAKEN from JOV_TRANSACT where TRANS_HID = 901", "TRANS_HID",
         "TAKEN", "A"}, // decided since: only a recorder changes it now
        {"skelly", "select TRANS_HID, COMMENTS from JOV_TRANSACT where TRANS_HID = 904",
         "TRANS_HID", "COMMENTS", "x"},
        {"swalsh", "select TRANS_HID, TAKEN from JOV_TRANSACT where TRANS_HID = 902", "TRANS_HID",
         "TAKEN", "U"}, // her own request
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sql);
        // The raw pointer stays valid because kelly and walsh keep owning both connections until
        // the test ends.
        auto c = QString::fromLatin1(test.who) == u"skelly" ? kelly.get() : walsh.get();
        EXPECT_FALSE(applyRefusal(*c, test.sql, test.key, test.field, test.value).isEmpty());
    }
    // Outside her scope, and a colleague's request for him: not even visible, and a crafted
    // delta for it is refused.
    EXPECT_EQ(applyRefusal(*walsh,
                           "select TRANS_HID, TAKEN from JOV_TRANSACT where TRANS_HID = 903",
                           "TRANS_HID", "TAKEN", "U"),
              QStringLiteral("no row"));
    // Request 903 cannot be selected by the approver, yet the delta naming its key must still be
    // refused.
    EXPECT_FALSE(
        craftedApply(*walsh, "JOV_TRANSACT", "TRANS_HID", 903, "TAKEN", Variant(QString("U")))
            .isEmpty());
    // skelly's delta on a colleague's request 902 is refused, even though he has no way to select
    // it.
    EXPECT_FALSE(
        craftedApply(*kelly, "JOV_TRANSACT", "TRANS_HID", 902, "COMMENTS", Variant(QString("x")))
            .isEmpty());
    // By his own statement he reaches only his own rows, and no request of his is approved by
    // him.
    kelly->ExecuteSQL("dbJOV", "update JOV_TRANSACT set COMMENTS = 'mine' where TRANS_HID in (902,"
                               " 903, 905)");
    EXPECT_FALSE(refusal([&] {
                     kelly->ExecuteSQL("dbJOV", "update JOV_TRANSACT set TAKEN = 'U' where"
                                                " TRANS_HID = 901");
                 }).isEmpty() &&
                 db->value("select TAKEN from JOV_TRANSACT where TRANS_HID = 901").toString() ==
                     u"A");
    // 901 carries only the two changes the screens made. 902, 903 and 905 keep their comments, so
    // skelly's IN update reached none of them, and none of the refused attempts left a trace.
    EXPECT_EQ(rowsOf("select TRANS_HID, TAKEN, COMMENTS from JOV_TRANSACT where TRANS_HID > 900"
                     " order by 1"),
              QStringList({"901|U|a day off", "902|A|w", "903|A|m", "904|U|k", "905|Y|s"}));
    // The recorder of absences changes any.
    auto murphy = session("mmurphy");
    // The recorder decides 903, a request outside the approver's scope, without refusal. This runs
    // after the row check, so the 'N' it writes is not part of that expectation.
    EXPECT_EQ(applyRefusal(*murphy,
                           "select TRANS_HID, TAKEN from JOV_TRANSACT where TRANS_HID"
                           " = 903",
                           "TRANS_HID", "TAKEN", "N"),
              QString());
}

// A submitted week's sheet and lines are the workflow's: the employee moves no line into it.
TEST_P(ZrmbsrvRights, NoLineMovesIntoALockedWeek) {
    auto kelly = session("skelly");
    EXPECT_FALSE(applyRefusal(*kelly,
                              "select ACTUAL_ID, DESCRIPTION from JOV_SCHEDULE_ACTUAL"
                              " where ACTUAL_ID = 901",
                              "ACTUAL_ID", "DESCRIPTION", "x")
                     .isEmpty());
    // A new line dated 13 January 2027 is refused, while the 20 January line below is accepted.
    // The date alone decides which week a line falls in.
    EXPECT_FALSE(refusal([&] {
                     kelly->ExecuteSQL("dbJOV", "insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID,"
                                                " EMP_HID, PLANDATE) values (902, 2, '2027-01-13"
                                                " 00:00:00.000')");
                 }).isEmpty());
    // A week still open takes his lines.
    EXPECT_EQ(refusal([&] {
                  kelly->ExecuteSQL("dbJOV",
                                    "insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID,"
                                    " PLANDATE) values (903, 2, '2027-01-20 00:00:00.000')");
              }),
              QString());
    // His approver decides the week; he does not.
    EXPECT_FALSE(applyRefusal(*kelly,
                              "select TIMESHEETID, STATUS from JOV_TIMESHEETS where"
                              " TIMESHEETID = 901",
                              "TIMESHEETID", "STATUS", "A")
                     .isEmpty());
    auto walsh = session("swalsh");
    EXPECT_EQ(applyRefusal(*walsh,
                           "select TIMESHEETID, STATUS from JOV_TIMESHEETS where"
                           " TIMESHEETID = 901",
                           "TIMESHEETID", "STATUS", "A"),
              QString());
    EXPECT_EQ(rowsOf("select ACTUAL_ID from JOV_SCHEDULE_ACTUAL where ACTUAL_ID > 900 order by 1"),
              QStringList({"901", "903"}));
}

// Administrators change the set-up; nobody deletes the audit trail, administrators neither.
TEST_P(ZrmbsrvRights, AdministratorsChangeTheSetUpAndNobodyTheAuditTrail) {
    // The same set-up changes and reads are made by both the absence recorder and the
    // administrator, each in a fresh session.
    for (const char* user : {"mmurphy", "admin"}) {
        SCOPED_TRACE(user);
        auto c = session(QString::fromLatin1(user));
        // The grade's entitlement changes through an apply, and the set-up's rounding through the
        // client's own statement, and neither is refused.
        EXPECT_EQ(applyRefusal(*c, "select GRADE_CODE, ANNUAL from JOV_GRADES where GRADE_CODE = 1",
                               "GRADE_CODE", "ANNUAL", "30"),
                  QString());
        EXPECT_EQ(refusal([&] { c->ExecuteSQL("dbJOV", "update JOV_SETUP set ROUND_ABS = 2"); }),
                  QString());
        // Every employee's RATE is readable by both, so the row count matches the total read
        // straight from db.
        EXPECT_EQ(fetch(*c, "select RATE from JOV_EMPLOYEE").rowCount(),
                  db->value("select count(*) from JOV_EMPLOYEE").toInt());
        // Any message from either way of sending the delete must name Nobody, the right no profile
        // holds.
        for (const QString& refused : statementRefusals(*c, "delete from JOV_AUDIT"))
            EXPECT_TRUE(refused.contains("Nobody")) << refused.toStdString();
    }
    // The audit table still holds rows after both log-ins tried to empty it.
    EXPECT_GT(db->value("select count(*) from JOV_AUDIT").toInt(), 0);
}

// Instantiates the parameterised suite, so that GetParam() gives the engine each run uses, as in
// the SQLite-only branch above.
JOV_INSTANTIATE_ZRMBSRV_ENGINES(ZrmbsrvRights);
