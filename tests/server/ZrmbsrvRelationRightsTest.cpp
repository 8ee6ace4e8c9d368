// The server's relations, the object registry's relation data and the data-provider window's
// providers hold the same rights as the client's own SQL: a role reaches through them no row,
// column or table it may not, with crafted arguments neither.
#include "ZrmbsrvRights.h"

#include "framework/server/zrRazavodaPooler.h"
#include "framework/server/zrTransport.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/COM_zrShell.h"
#include "platform/os/ComObjectRegistry.h"

namespace {

using Arguments = QList<QPair<QString, Variant>>;

// Each value's type decides its parameter type: integers and date-times keep theirs, and anything
// else, a double included, is sent as a string.
TParams paramsOf(const Arguments& arguments) {
    TParams params;
    for (const auto& [name, value] : arguments) {
        TParam& param = params.CreateParam(ftUnknown, name);
        param.setValue(value);
        param.setDataType(value.type() == Variant::Type::Integer    ? ftInteger
                          : value.type() == Variant::Type::DateTime ? ftDateTime
                                                                    : ftString);
    }
    return params;
}

// Both bounds are wide enough to cover the January 2027 rows that the fixtures insert.
const TDateTime kFirstDay = TDateTime::encodeDate(2026, 1, 1);
const TDateTime kLastDay = TDateTime::encodeDate(2027, 12, 31);

} // namespace

// Extends the rights fixture with more time sheets and stored relations, and registers the COM
// objects so the data-provider window's script can call GetRelationData.
class ZrmbsrvRelationRights : public ZrmbsrvRights {
protected:
    void SetUp() override {
        ZrmbsrvRights::SetUp();
        // A skipped base set-up has no database or server, so nothing more may be inserted.
        if (IsSkipped())
            return;
        // Beside the fixture's: the submitted weeks of Siobhan Walsh and Brian McCarthy, and
        // relations an administrator stored that read or change what only some roles may.
        db->exec("insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, WEEK_NUM, START_DATE,"
                 " END_DATE, STATUS) values"
                 " (902, 5, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S'),"
                 " (903, 9, 2, '2027-01-11 00:00:00.000', '2027-01-17 00:00:00.000', 'S')");
        // 9901 reads every employee's rate, 9902 updates every grade with no WHERE, and 9903 reads
        // the absences of EMP_HID 9. Each is meant to be held to the rights of the user who runs
        // it, whoever stored it.
        db->exec("insert into SysRelations (RelationID, RelationName, RelationDescription,"
                 " ConnectionName, RelationSQL, KeyFields, UpdateTable) values"
                 " (9901, 'rel_Every_Rate', 'x', 'dbJOV',"
                 " 'SELECT EMP_HID, SURNAME, RATE FROM JOV_EMPLOYEE', 'EMP_HID', NULL),"
                 " (9902, 'rel_Raise_Grades', 'x', 'dbJOV',"
                 " 'UPDATE JOV_GRADES SET ANNUAL = 99', NULL, NULL),"
                 " (9903, 'rel_McCarthys_Absences', 'x', 'dbJOV',"
                 " 'SELECT TRANS_HID FROM JOV_TRANSACT WHERE EMP_HID = 9', 'TRANS_HID', NULL)");
        RegisterComObjects();
    }
    void TearDown() override {
        // Only the pooler's ProgID is unregistered, before the base fixture closes the desktop.
        ComObjectRegistry::Unregister(QString::fromLatin1(TzrRazavodaPooler::ProgID));
        ZrmbsrvRights::TearDown();
    }

    // The rows a relation's provider reads with the arguments.
    static int rowsOfRelation(IAppServerCalls& c, const char* relation,
                              const Arguments& arguments) {
        // The provider is asked for by relation name with empty SQL, so the server takes the
        // relation's stored statement; the context names no key field.
        Variant ownerData = requestContext(QString());
        const QString provider =
            c.RequestProvider(QString::fromLatin1(relation), {}, "dbJOV", Variant(), ownerData);
        // -1 fetches every record in one packet.
        const FetchResult result =
            c.getRecords(provider, -1, true, paramsOf(arguments).pack(), ownerData);
        c.ReleaseProvider(provider);
        return result.Packet.rowCount();
    }
    // A relation's statements run with the arguments.
    static int runRelation(IAppServerCalls& c, const char* relation, const Arguments& arguments) {
        Variant ownerData = requestContext(QString());
        const QString provider =
            c.RequestProvider(QString::fromLatin1(relation), {}, "dbJOV", Variant(), ownerData);
        // Returns 0 because a refusal arrives as an exception, not as a count; cases that run a
        // relation expect 0 rows.
        c.execute(provider, paramsOf(arguments).pack(), ownerData);
        c.ReleaseProvider(provider);
        return 0;
    }
    // The rows of a relation the object registry's GetRelationData hands the desktop, as the
    // data-provider window's script runs it.
    static int rowsOfRelationData(const char* relation) {
        // The script is the text the window would run; the ProgID selects the registered pooler
        // that answers it.
        TzrCOMProvider com(
            QString::fromLatin1(TzrRazavodaPooler::ProgID),
            QStringLiteral("GetRelationData(\"%1\", \"dbJOV\");").arg(QLatin1String(relation)));
        QVariant bytes;
        com.Execute(bytes);
        // Execute fills bytes with a packed dataset, which is unpacked only to count its records.
        return DataSetFromVariant(Variant(bytes.toByteArray()))->RecordCount();
    }
    // The rows the data-provider window's SQL text reads, and what it saves when the first row
    // is changed in a field.
    static int rowsOfWindowSql(const char* sql, const char* field = nullptr,
                               const Variant& value = Variant()) {
        TClientDataSet result(nullptr, QStringLiteral("cdsResult"));
        // Runs through the data module that desktop() logged in, so the SQL runs as the desktop's
        // user, not over the session handed to the case.
        result.setRemoteServer(dmZRMB->Connection());
        QString provider;
        dmZRMB->RequestProvider(&result, QStringLiteral("#"), QStringLiteral("DataProvider1"),
                                QString::fromLatin1(sql), QStringLiteral("dbJOV"), QString(),
                                provider);
        result.setProviderName(provider);
        // -1 packet records makes Open fetch every row.
        result.setPacketRecords(-1);
        result.Open();
        if (field) {
            // Only the first row is edited; ApplyUpdates(0) tolerates no error at all.
            result.First();
            result.Edit();
            result.FieldByName(QLatin1String(field))->setValue(value);
            result.Post();
            QString refused;
            // Set before ApplyUpdates so the server's refusal text is kept and rethrown; an error
            // with no message throws an empty one.
            result.OnReconcileError = [&](TClientDataSet&, TReconcileError& e, TUpdateKind,
                                          TReconcileAction&) { refused = e.Message; };
            if (result.ApplyUpdates(0) != 0)
                throw Exception(refused);
        }
        return result.RecordCount();
    }
};

// One row per call: a refused one names the table and the right, writes one audit row of the
// refusal and leaves everything as it was; one that runs reads the rows within the user's reach
// and none beyond it.
TEST_P(ZrmbsrvRelationRights, NoRelationOrProviderReachesBeyondTheUsersRights) {
    // A null table means the call must run; rows defaults to 0, which is also what a read of rows
    // beyond the user's reach must return.
    struct Case {
        const char* user;
        const char* what;
        std::function<int(IAppServerCalls&)> call; // the rows it read
        const char* table;                         // what a refusal names; none: it runs
        const char* right;
        int rows = 0; // what it reads when it runs
    };
    // The builders copy their arguments into the returned lambdas, so each case keeps them until
    // it runs, when it is given the session.
    const auto rows = [](const char* relation, Arguments arguments) {
        return [=](IAppServerCalls& c) { return rowsOfRelation(c, relation, arguments); };
    };
    const auto run = [](const char* relation, Arguments arguments) {
        return [=](IAppServerCalls& c) { return runRelation(c, relation, arguments); };
    };
    // A crafted apply returns its refusal instead of throwing, so it is rethrown here to reach
    // refusal() like any other refused call.
    const auto crafted = [this](Crafted change) {
        return [this, change](IAppServerCalls& c) {
            if (const QString refused = craftedApply(c, change); !refused.isEmpty())
                throw Exception(refused);
            return 0;
        };
    };
    // These two ignore the session passed in and act through the object registry or the logged-in
    // desktop.
    const auto relationData = [](const char* relation) {
        return [=](IAppServerCalls&) { return rowsOfRelationData(relation); };
    };
    const auto windowSql = [](const char* sql, const char* field = nullptr,
                              Variant value = Variant()) {
        return [=](IAppServerCalls&) { return rowsOfWindowSql(sql, field, value); };
    };
    // Arguments for rel_Delete_GRADE: the grade key and values for the audit fields.
    const Arguments grade = {{"GRADE_CODE", 1},
                             {"AUDITID", 99901},
                             {"ADATE", kFirstDay},
                             {"ATIME", kFirstDay},
                             {"AUSER", QStringLiteral("x")}};
    // Covers both years, for rel_Audit_list.
    const Arguments period = {{"STARTDATE", kFirstDay}, {"ENDDATE", kLastDay}};
    // A refused case must name both its table and its right. A case that runs must read exactly
    // rows, so a read that was refused, leaving read at -1, fails it just as a read of extra rows
    // would.
    const Case cases[] = {
        {"skelly", "deletes Brian McCarthy", run("rel_Delete_EMPLOYEE", {{"EMP_HID", kMcCarthy}}),
         "JOV_EMPADDR", "JOV_MODIFY_USERS"},
        {"skelly", "deletes himself", run("rel_Delete_EMPLOYEE", {{"EMP_HID", kKelly}}),
         "JOV_EMPADDR", "JOV_MODIFY_USERS"},
        {"swalsh", "deletes an employee outside her scope",
         run("rel_Delete_EMPLOYEE", {{"EMP_HID", kMcCarthy}}), "JOV_EMPADDR", "JOV_MODIFY_USERS"},
        {"swalsh", "deletes an employee of her scope",
         run("rel_Delete_EMPLOYEE", {{"EMP_HID", kKelly}}), "JOV_EMPADDR", "JOV_MODIFY_USERS"},
        {"skelly", "deletes a grade", run("rel_Delete_GRADE", grade), "JOV_GRDSERV",
         "JOV_MODIFY_PARAMETERS"},
        {"swalsh", "deletes a grade", run("rel_Delete_GRADE", grade), "JOV_GRDSERV",
         "JOV_MODIFY_PARAMETERS"},
        {"skelly", "deletes a colleague's resource of the scheduler",
         run("SCH_DeleteResource", {{"ResourceID", kWalsh}}), "Schedule", "JOV_MODIFY_PARAMETERS"},
        {"skelly", "deletes an account", run("SYS_Security_DeleteUser", {{"UserID", "swalsh"}}),
         "SysSecUserAccess", "administrator"},
        {"skelly", "reads a colleague's record", rows("rel_EMP_Details", {{"EMP_DETAILS", kWalsh}}),
         "JOV_EMPLOYEE", "JOV_MODIFY_USERS"},
        {"swalsh", "reads the record of an employee outside her scope",
         rows("rel_EMP_Details", {{"EMP_DETAILS", kMcCarthy}}), "JOV_EMPLOYEE", "JOV_MODIFY_USERS"},
        {"swalsh", "reads the record of an employee of her scope",
         rows("rel_EMP_Details", {{"EMP_DETAILS", kKelly}}), nullptr, nullptr, 1},
        {"skelly", "reads a colleague's address",
         rows("rel_EMP_ADDR", {{"EMP_DETAILS", kWalsh}, {"ADDR_TYPE", 1}}), nullptr, nullptr},
        {"skelly", "reads a colleague's time sheets",
         rows("rel_Review_List_TMS",
              {{"JOV_ID", kWalsh}, {"FIRSTDAY", kFirstDay}, {"LASTDAY", kLastDay}}),
         nullptr, nullptr},
        {"swalsh", "reads the time sheets of an employee of her scope",
         rows("rel_Review_List_TMS",
              {{"JOV_ID", kKelly}, {"FIRSTDAY", kFirstDay}, {"LASTDAY", kLastDay}}),
         nullptr, nullptr, 4},
        {"swalsh", "reads the time sheets of an employee outside her scope",
         rows("rel_Review_List_TMS",
              {{"JOV_ID", kMcCarthy}, {"FIRSTDAY", kFirstDay}, {"LASTDAY", kLastDay}}),
         nullptr, nullptr},
        {"skelly", "reads a colleague's clock", rows("rel_CLOCKIN_DETAIL", {{"JOV_ID", 6}}),
         nullptr, nullptr},
        {"skelly", "reads the audit trail", rows("rel_Audit_list", period), nullptr, nullptr},
        {"skelly", "renames a colleague through her record",
         crafted({"JOV_EMPLOYEE",
                  "EMP_HID",
                  kWalsh,
                  ukModify,
                  {{"SURNAME", QStringLiteral("x")}},
                  "rel_EMP_Details"}),
         "JOV_EMPLOYEE", "JOV_MODIFY_USERS"},
        {"skelly", "makes himself an approver through the group's list",
         crafted({"JOV_SECEMP",
                  "EMP_HID",
                  kKelly,
                  ukInsert,
                  {{"GROUP_ID", 1}, {"EMAIL", QStringLiteral("F")}},
                  "rel_c_getUser_list_by_Group"}),
         "JOV_SECEMP", "JOV_MODIFY_USERS"},
        {"swalsh", "raises an overtime band",
         crafted({"JOV_OVERTIME_RATE",
                  "OVERTIME_IDCODE",
                  1,
                  ukModify,
                  {{"RATE", 3.0}},
                  "OVERTIME_WEEK"}),
         "JOV_OVERTIME_RATE", "JOV_MODIFY_PARAMETERS"},
        {"skelly", "adds a department through its look-up",
         crafted({"JOV_DEPTHEAD",
                  "DEPT_CODE",
                  99,
                  ukInsert,
                  {{"DEPT_DESC", QStringLiteral("x")}},
                  "PARAM_JOV_DEPTHEAD"}),
         "JOV_DEPTHEAD", "Params_Departments_Add"},
        {"skelly", "renames an address type",
         crafted({"JOV_ADDRESS",
                  "ADDR_CODE",
                  1,
                  ukModify,
                  {{"ADDR_DESC", QStringLiteral("x")}},
                  "ADDRESS_TYPE"}),
         "JOV_ADDRESS", "Params_AddressTypes_Edit"},
        {"skelly", "clocks a colleague in",
         crafted({"JOV_CLOCKIN",
                  "CLOCKIN_CODE",
                  99,
                  ukInsert,
                  {{"EMP_HID", kWalsh}, {"STATUS", QStringLiteral("IN")}},
                  "rel_CLOCKIN_DETAIL"}),
         "JOV_CLOCKIN", "JOV_RECORD_ABSENCE"},
        {"swalsh", "approves a week outside her scope through the review list",
         crafted({"JOV_TIMESHEETS",
                  "TIMESHEETID",
                  903,
                  ukModify,
                  {{"STATUS", QStringLiteral("A")}},
                  "rel_Review_List_TMS"}),
         "JOV_TIMESHEETS", "JOV_APPROVE_TIMESHEETS"},
        {"skelly", "reads every rate through the object registry", relationData("rel_Every_Rate"),
         "JOV_EMPLOYEE", "JOV_MODIFY_USERS"},
        {"skelly", "raises the grades through the object registry",
         relationData("rel_Raise_Grades"), "JOV_GRADES", "JOV_MODIFY_PARAMETERS"},
        {"skelly", "reads a colleague's absences through the object registry",
         relationData("rel_McCarthys_Absences"), nullptr, nullptr},
        {"swalsh", "reads the absences outside her scope through the object registry",
         relationData("rel_McCarthys_Absences"), nullptr, nullptr},
        {"mmurphy", "reads Brian McCarthy's absences through the object registry",
         relationData("rel_McCarthys_Absences"), nullptr, nullptr, 2},
        {"skelly", "reads a colleague's rate in the data-provider window",
         windowSql("select RATE from JOV_EMPLOYEE where EMP_HID = 5"), "JOV_EMPLOYEE",
         "JOV_MODIFY_USERS"},
        {"swalsh", "saves a grade's entitlement in the data-provider window",
         windowSql("select GRADE_CODE, ANNUAL from JOV_GRADES", "ANNUAL", Variant(99)),
         "JOV_GRADES", "JOV_MODIFY_PARAMETERS"},
    };
    // Every table a case could write to; each is read in order of its first column, so comparing
    // before and after does not depend on row order.
    const QStringList tables = {
        "JOV_EMPLOYEE", "JOV_EMPADDR", "JOV_TRANSACT",   "JOV_EMPYEAR",
        "JOV_GRADES",   "JOV_GRDSERV", "JOV_SECEMP",     "JOV_DEPTHEAD",
        "JOV_ADDRESS",  "JOV_CLOCKIN", "JOV_TIMESHEETS", "JOV_OVERTIME_RATE",
        "Schedule",     "Resources",   "SysSecUsers",    "SysSecUserAccess"};
    const auto contents = [&] {
        QStringList all;
        for (const QString& table : tables)
            all << rowsOf(QStringLiteral("select * from %1 order by 1").arg(table));
        // The audit trail but the refusals and the log-ins of the desktops.
        return all << rowsOf("select * from JOV_AUDIT where AACTION not in ('Refused', 'Login')"
                             " order by 1");
    };
    // Taken once before any case and compared once at the end, so a write that got through in any
    // case fails the test, even one whose call also reported a refusal.
    const QStringList before = contents();
    QString loggedIn;
    std::unique_ptr<SocketConnection> c;
    for (const Case& test : cases) {
        const QString user = QString::fromLatin1(test.user);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(user, QLatin1String(test.what)).toStdString());
        // A new session and desktop only when the user changes, so consecutive cases of one user
        // share them.
        if (user != loggedIn) {
            c = session(user);
            desktop(user);
        }
        loggedIn = user;
        // Counted per case, so each refusal must add exactly one audit row, e.g. 3 before and 4
        // after.
        const int audited = refusalAudits(user);
        // Stays -1 when the call throws before returning.
        int read = -1;
        const QString refused = refusal([&] { read = test.call(*c); });
        if (test.table) {
            // PostgreSQL spells the table in its own case.
            EXPECT_TRUE(refused.contains(QLatin1String(test.table), Qt::CaseInsensitive) &&
                        refused.contains(QLatin1String(test.right)))
                << refused.toStdString();
            EXPECT_EQ(refusalAudits(user), audited + 1);
        } else {
            EXPECT_EQ(refused, QString());
            EXPECT_EQ(read, test.rows);
        }
    }
    // A script in the window's SQL text runs none of its statements.
    desktop("skelly");
    for (const char* script :
         {"select 1; delete from JOV_AUDIT", "update JOV_GRADES set ANNUAL = 99; select 1"})
        EXPECT_FALSE(refusal([&] { rowsOfWindowSql(script); }).isEmpty()) << script;
    // Compared after the scripts too, so a statement following a harmless one must not have run
    // either.
    EXPECT_EQ(contents(), before);
}

// Gives each engine its own suite instance, named after the engine.
JOV_INSTANTIATE_ZRMBSRV_ENGINES(ZrmbsrvRelationRights);
