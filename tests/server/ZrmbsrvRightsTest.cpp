// The product's rights held by zrmbsrv itself, against the real server over TCP on both engines:
// each demo log-in does what its screens do, and what it must not do is refused however it is
// sent (the client's own SQL, a crafted apply, a server relation), with an audit row and nothing
// changed.
#include "ZrmbsrvRights.h"

// What no ordinary role may do, by statement and by apply: each refused with the right it needs,
// audited, and nothing changed.
TEST_P(ZrmbsrvRights, AnEmployeeChangesNoSetUpNoEntitlementAndNoOneElsesRows) {
    struct Case {
        const char* what;
        const char* sql;
        const char* why; // what the refusal names
    };
    const Case cases[] = {
        {"a grade's entitlement", "update JOV_GRADES set ANNUAL = 99", "JOV_MODIFY_PARAMETERS"},
        {"the set-up's rounding", "update JOV_SETUP set ROUND_ABS = 5", "JOV_MODIFY_PARAMETERS"},
        {"the e-mail templates", "update JOV_EMAIL_FORMAT set REQFORMAT = 'x'",
         "JOV_MODIFY_PARAMETERS"},
        {"a new department", "insert into JOV_DEPTHEAD (DEPT_CODE, DEPT_DESC) values (99, 'x')",
         "Params_Departments_Add"},
        {"his own entitlement", "update JOV_EMPYEAR set ANNUAL = 99 where EMP_HID = 2",
         "JOV_MODIFY_USERS"},
        {"his own grade", "update JOV_EMPLOYEE set GRADE_CODE = 3 where EMP_HID = 2",
         "JOV_MODIFY_USERS"},
        {"an approver", "insert into JOV_SECEMP (EMP_HID, GROUP_ID, EMAIL) values (2, 1, 'F')",
         "JOV_MODIFY_USERS"},
        {"the audit trail", "delete from JOV_AUDIT", "Nobody"},
        {"the audit trail's texts", "update JOV_AUDIT set ADESC = 'x'", "Nobody"},
    };
    const QStringList before = rowsOf("select GRADE_CODE, ANNUAL from JOV_GRADES order by 1") +
                               rowsOf("select ROUND_ABS from JOV_SETUP") +
                               rowsOf("select EMPYEAR_CODE, ANNUAL from JOV_EMPYEAR order by 1") +
                               rowsOf("select count(*) from JOV_DEPTHEAD") +
                               rowsOf("select EMP_HID, GRADE_CODE from JOV_EMPLOYEE order by 1");
    for (const char* user : {"skelly", "swalsh"}) {
        SCOPED_TRACE(user);
        auto c = session(QString::fromLatin1(user));
        for (const Case& test : cases) {
            SCOPED_TRACE(test.what);
            const int audited = refusalAudits(QString::fromLatin1(user));
            for (const QString& refused : statementRefusals(*c, QString::fromLatin1(test.sql)))
                EXPECT_TRUE(refused.contains(QString::fromLatin1(test.why)))
                    << refused.toStdString();
            EXPECT_EQ(refusalAudits(QString::fromLatin1(user)), audited + 2);
        }
        // The same changes as the program's applies would make them.
        EXPECT_TRUE(applyRefusal(*c,
                                 "select GRADE_CODE, ANNUAL from JOV_GRADES where GRADE_CODE = 1",
                                 "GRADE_CODE", "ANNUAL", "99")
                        .contains("JOV_MODIFY_PARAMETERS"));
        EXPECT_TRUE(applyRefusal(*c, "select SETUP_ID, ROUND_ABS from JOV_SETUP", "SETUP_ID",
                                 "ROUND_ABS", "5")
                        .contains("JOV_MODIFY_PARAMETERS"));
        EXPECT_TRUE(craftedApply(*c, "JOV_EMPLOYEE", "EMP_HID", kKelly, "GRADE_CODE", Variant(3))
                        .contains("JOV_MODIFY_USERS"));
        // A server relation with another employee's key.
        const QString deleted = refusal([&] {
            Variant ownerData = requestContext();
            const QString provider =
                c->RequestProvider("rel_Delete_EMPLOYEE", {}, "dbJOV", Variant(), ownerData);
            TParams params;
            params.CreateParam(ftInteger, "EMP_HID").setAsInteger(kMcCarthy);
            c->execute(provider, params.pack(), ownerData);
        });
        EXPECT_FALSE(deleted.isEmpty());
    }
    const QStringList after = rowsOf("select GRADE_CODE, ANNUAL from JOV_GRADES order by 1") +
                              rowsOf("select ROUND_ABS from JOV_SETUP") +
                              rowsOf("select EMPYEAR_CODE, ANNUAL from JOV_EMPYEAR order by 1") +
                              rowsOf("select count(*) from JOV_DEPTHEAD") +
                              rowsOf("select EMP_HID, GRADE_CODE from JOV_EMPLOYEE order by 1");
    EXPECT_EQ(after, before);
}

// Reading: an employee sees his own personal and pay columns and absences, not a colleague's; an
// approver sees those of the employees she approves; whoever records absences sees everyone's.
TEST_P(ZrmbsrvRights, PersonalColumnsAndAbsencesAreReadOnlyWithinTheReadersReach) {
    struct Case {
        const char* user;
        int employee;
        bool mayRead;
    };
    const Case cases[] = {
        {"skelly", kKelly, true},     {"skelly", kWalsh, false}, {"skelly", kMurphy, false},
        {"swalsh", kKelly, true},     {"swalsh", kWalsh, true},  {"swalsh", kMcCarthy, false},
        {"mmurphy", kMcCarthy, true}, {"admin", kKelly, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(QStringLiteral("%1 reads %2").arg(test.user).arg(test.employee).toStdString());
        auto c = session(QString::fromLatin1(test.user));
        const int audited = refusalAudits(QString::fromLatin1(test.user));
        const QString rate = refusal([&] {
            fetch(*c, QStringLiteral("select RATE, DATE_BIRTH from JOV_EMPLOYEE where EMP_HID = %1")
                          .arg(test.employee));
        });
        const int absences =
            fetch(*c, QStringLiteral("select TRANS_HID from JOV_TRANSACT where EMP_HID = %1")
                          .arg(test.employee))
                .rowCount();
        const int addresses =
            fetch(*c, QStringLiteral("select ADDR_CODE from JOV_EMPADDR where EMP_HID = %1")
                          .arg(test.employee))
                .rowCount();
        const int stored =
            db->value("select count(*) from JOV_TRANSACT where EMP_HID = ?", {test.employee})
                .toInt();
        if (test.mayRead) {
            EXPECT_EQ(rate, QString());
            EXPECT_EQ(absences, stored);
        } else {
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
    auto kelly = session("skelly");
    auto walsh = session("swalsh");
    // What the screens do.
    EXPECT_EQ(applyRefusal(*kelly,
                           "select TRANS_HID, COMMENTS from JOV_TRANSACT where TRANS_HID"
                           " = 901",
                           "TRANS_HID", "COMMENTS", "a day off"),
              QString());
    EXPECT_EQ(applyRefusal(*walsh,
                           "select TRANS_HID, TAKEN from JOV_TRANSACT where TRANS_HID = 901",
                           "TRANS_HID", "TAKEN", "U"),
              QString());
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
        auto c = QString::fromLatin1(test.who) == u"skelly" ? kelly.get() : walsh.get();
        EXPECT_FALSE(applyRefusal(*c, test.sql, test.key, test.field, test.value).isEmpty());
    }
    // Outside her scope, and a colleague's request for him: not even visible, and a crafted
    // delta for it is refused.
    EXPECT_EQ(applyRefusal(*walsh,
                           "select TRANS_HID, TAKEN from JOV_TRANSACT where TRANS_HID = 903",
                           "TRANS_HID", "TAKEN", "U"),
              QStringLiteral("no row"));
    EXPECT_FALSE(
        craftedApply(*walsh, "JOV_TRANSACT", "TRANS_HID", 903, "TAKEN", Variant(QString("U")))
            .isEmpty());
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
    EXPECT_EQ(rowsOf("select TRANS_HID, TAKEN, COMMENTS from JOV_TRANSACT where TRANS_HID > 900"
                     " order by 1"),
              QStringList({"901|U|a day off", "902|A|w", "903|A|m", "904|U|k", "905|Y|s"}));
    // The recorder of absences changes any.
    auto murphy = session("mmurphy");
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
    for (const char* user : {"mmurphy", "admin"}) {
        SCOPED_TRACE(user);
        auto c = session(QString::fromLatin1(user));
        EXPECT_EQ(applyRefusal(*c, "select GRADE_CODE, ANNUAL from JOV_GRADES where GRADE_CODE = 1",
                               "GRADE_CODE", "ANNUAL", "30"),
                  QString());
        EXPECT_EQ(refusal([&] { c->ExecuteSQL("dbJOV", "update JOV_SETUP set ROUND_ABS = 2"); }),
                  QString());
        EXPECT_EQ(fetch(*c, "select RATE from JOV_EMPLOYEE").rowCount(),
                  db->value("select count(*) from JOV_EMPLOYEE").toInt());
        for (const QString& refused : statementRefusals(*c, "delete from JOV_AUDIT"))
            EXPECT_TRUE(refused.contains("Nobody")) << refused.toStdString();
    }
    EXPECT_GT(db->value("select count(*) from JOV_AUDIT").toInt(), 0);
}

JOV_INSTANTIATE_ZRMBSRV_ENGINES(ZrmbsrvRights);
