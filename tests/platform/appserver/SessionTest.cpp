/*
 * Runs against both engines and covers ServerSession behaviour. Relation ids and lookups come from
 * the registry or the SysRelations catalogue. Framework relations answer against security rows
 * arranged with m_db. Providers are capped and evicted least recently used first, and stay private
 * to their session. ExecuteSQL treats multi-statement text as one unit. Each fixture shapes its
 * server by overriding AppServerTest's options() and addRelations(). GatedSession adds a server
 * that demands log-on and checks how a log-on is re-validated within one request.
 */
#include "AppServerFixture.h"

#include "platform/data/EProviderNotFound.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

#include <QSet>

namespace {

// Returns the message of an Exception thrown by call, or an empty string when nothing was thrown.
// Other exception types pass through to the test.
QString message(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

class AppServerSession : public AppServerTest {
protected:
    ServerOptions options() override {
        ServerOptions o;
        // With a cap of 3 providers, the fourth request in ProvidersAreCappedAndReleased has to
        // evict one.
        o.maxProvidersPerSession = 3;
        return o;
    }
    void addRelations(RelationRegistry& relations) override {
        // A registry relation with a :MAX_CODE parameter and GRADE_CODE as its key field.
        // RelationsComeFromTheRegistryOrTheCatalogue looks it up in lower case.
        relations.add({"rel_Test_Grades",
                       "Grades",
                       "dbJOV_NCHD",
                       "select GRADE_CODE, DESCRIPT from JOV_GRADES where GRADE_CODE <= :MAX_CODE"
                       " order by GRADE_CODE",
                       "GRADE_CODE",
                       "",
                       nullptr,
                       {}});
    }
};

TEST_P(AppServerSession, EveryRelationHasAStableIdInTheCatalogue) {
    QSet<int> ids;
    for (const RelationDefinition& r : m_server->relations().all())
        ids.insert(m_session->GetRelationID(r.name));
    // Equal sizes mean no two relations share an id.
    EXPECT_EQ(ids.size(), m_server->relations().all().size());
    // Relation names are matched without regard to case.
    EXPECT_EQ(m_session->GetRelationID("utils_nodelist"),
              m_session->GetRelationID("UTILS_NODELIST"));

    // A second server on the same database keeps the ids.
    const int before = m_session->GetRelationID("SYS_SECURITY_MD_USR");
    RelationRegistry relations;
    registerFrameworkRelations(relations);
    // A second engine, built from the framework relations alone, must report the same id. This
    // shows the id does not depend on the engine instance.
    AppServerEngine again(m_db->location(), relations);
    EXPECT_EQ(again.openSession()->GetRelationID("SYS_SECURITY_MD_USR"), before);

    EXPECT_EQ(message([&] { m_session->GetRelationID("rel_Nothing"); }),
              "Relation \"rel_Nothing\" not found");
}

TEST_P(AppServerSession, TheFrameworkRelationsAnswer) {
    // mary belongs to group 2 and has one access row of her own, which denies JOV_REPORTS.
    m_db->exec("insert into SysSecUsers (UserID, Surname) values ('mary', 'Murphy')");
    m_db->exec(
        "insert into SysSecUserGroups (Application, UserID, GroupCode) values ('JOV', 'mary', 2)");
    m_db->exec("insert into SysSecUserApplications (UserID, Application) values ('mary', 'JOV')");
    m_db->exec("insert into SysSecUserAccess (UserID, Application, PermissionCode, Deny)"
               " values ('mary', 'JOV', 'JOV_REPORTS', 'T')");
    // FetchParams comes before ParamByName so that the relation's declared parameters exist to be
    // set. With an empty list the relation is simply opened.
    const auto rows = [&](const QString& name, const QList<QPair<QString, QString>>& values) {
        auto ds = relation(name);
        ds->FetchParams();
        for (const auto& [param, value] : values)
            ds->Params().ParamByName(param).setAsString(value);
        ds->Open();
        return ds;
    };
    auto nodes = rows("UTILS_NODELIST", {{"SystemGroup", "JOV"}});
    EXPECT_GT(nodes->RecordCount(), 20);
    EXPECT_EQ(nodes->FieldByName("NodeName")->AsString(), "Home");

    // The user id is written as MARY, Mary and mary across these calls, and each lookup is
    // expected to find her.
    auto groupRights = rows("SYS_SECURITY_MD_USRGPM", {{"UserID", "MARY"}, {"Application", "JOV"}});
    EXPECT_EQ(groupRights->RecordCount(), 9);
    auto ownRights = rows("SYS_SECURITY_MD_USRPM", {{"UserID", "Mary"}, {"Application", "JOV"}});
    ASSERT_EQ(ownRights->RecordCount(), 1);
    EXPECT_TRUE(ownRights->FieldByName("Deny")->AsBoolean());

    EXPECT_EQ(rows("SYS_Security_UserRegistered", {{"UserID", "MARY"}})->Fields()[0]->AsInteger(),
              1);
    EXPECT_EQ(
        rows("SYS_Security_UserApplicationCount", {{"UserID", "mary"}})->Fields()[0]->AsInteger(),
        1);
    // mary is registered only for JOV, so asking about Administrators gives 0.
    EXPECT_EQ(rows("SYS_Security_UserApplicationRegistered",
                   {{"UserID", "mary"}, {"Application", "Administrators"}})
                  ->Fields()[0]
                  ->AsInteger(),
              0);
    EXPECT_EQ(rows("UTILS_GETVIRTUALFIELDS", {{"RelationName", "rel_None"}})->RecordCount(), 0);
    EXPECT_EQ(rows("PARAMS_SysParametersFields", {{"ParameterName", "None"}})->RecordCount(), 0);
    // Only checks that the relation opens without throwing.
    rows("PARAMS_SysParameters", {});

    // Permission registration is editable by its two key fields.
    auto permission = rows("SYS_SECURITY_REGISTERPERMISSION",
                           {{"Application", "JOV"}, {"PermissionCode", "jov_new_thing"}});
    // The key is looked up in lower case, jov_new_thing, but posted in upper case. The second
    // lookup then finds one row, so the match ignores case.
    EXPECT_EQ(permission->RecordCount(), 0);
    permission->Append();
    permission->FieldByName("Application")->setAsString("JOV");
    permission->FieldByName("PermissionCode")->setAsString("JOV_NEW_THING");
    permission->FieldByName("SystemPermission")->setAsString("F");
    permission->Post();
    // ApplyUpdates(0) returning 0 means no update failed.
    EXPECT_EQ(permission->ApplyUpdates(0), 0);
    EXPECT_EQ(rows("SYS_SECURITY_REGISTERPERMISSION",
                   {{"Application", "JOV"}, {"PermissionCode", "jov_new_thing"}})
                  ->RecordCount(),
              1);
}

TEST_P(AppServerSession, RelationsComeFromTheRegistryOrTheCatalogue) {
    auto grades = relation("rel_test_grades");
    grades->FetchParams();
    // Only grades with code at most 2 pass the relation's where clause.
    grades->Params().ParamByName("MAX_CODE").setAsInteger(2);
    grades->Open();
    EXPECT_EQ(grades->RecordCount(), 2);

    // A relation absent from the registry is added straight to the catalogue with id 900.
    // relation() must find it there, and GetRelationID must return the stored id.
    m_db->exec("insert into SysRelations (RelationID, RelationName, RelationSQL, KeyFields)"
               " values (900, 'rel_Data_Years', 'select * from JOV_YEARS order by YEAR_CODE', "
               "'YEAR_CODE')");
    auto years = relation("rel_Data_Years");
    years->Open();
    EXPECT_EQ(years->RecordCount(), m_db->value("select count(*) from JOV_YEARS").toInt());
    EXPECT_EQ(m_session->GetRelationID("rel_Data_Years"), 900);

    EXPECT_EQ(message([&] { relation("rel_Missing"); }), "Relation \"rel_Missing\" not found");
}

TEST_P(AppServerSession, OneDefinitionPerRelation) {
    RelationRegistry relations;
    relations.add({"A", {}, {}, "select 1", {}, {}, nullptr, {}});
    // The registry refuses a second name that differs only in case, and it refuses a definition
    // with no SQL.
    EXPECT_THROW(relations.add({"a", {}, {}, "select 2", {}, {}, nullptr, {}}), Exception);
    EXPECT_THROW(relations.add({"B", {}, {}, {}, {}, {}, nullptr, {}}), Exception);
}

TEST_P(AppServerSession, ProvidersAreCappedAndReleased) {
    QStringList handles;
    for (int i = 0; i < 4; ++i)
        handles << requestProvider(*m_session, {}, "select * from JOV_YEARS", "dbJOV_NCHD", {},
                                   context("#"));
    // All four handles are distinct even though only three providers survive.
    EXPECT_EQ(QSet<QString>(handles.begin(), handles.end()).size(), 4);
    EXPECT_EQ(m_session->providerCount(), 3);
    Variant ownerData;
    // The one used longest ago made room.
    EXPECT_THROW(m_session->getRecords(handles[0], -1, true, {}, ownerData), EProviderNotFound);
    EXPECT_NO_THROW(m_session->getRecords(handles[1], -1, true, {}, ownerData));
    requestProvider(*m_session, {}, "select * from JOV_YEARS", "dbJOV_NCHD", {}, context("#"));
    EXPECT_NO_THROW(m_session->getRecords(handles[1], -1, true, {}, ownerData));
    EXPECT_THROW(m_session->getRecords(handles[2], -1, true, {}, ownerData), EProviderNotFound);

    EXPECT_TRUE(m_session->ReleaseProvider(handles[1]));
    // Releasing a handle a second time returns false. The count drops from 3 to 2.
    EXPECT_FALSE(m_session->ReleaseProvider(handles[1]));
    EXPECT_EQ(m_session->providerCount(), 2);
}

TEST_P(AppServerSession, NoSessionFindsAProviderOfAnother) {
    // Another session of this server, and one of a server started again over the database.
    auto sameServer = m_server->openSession();
    // A fresh engine over the same database, with an empty registry, stands in for a restarted
    // server.
    AppServerEngine restarted(m_db->location(), RelationRegistry(), options());
    auto restartedServer = restarted.openSession();
    const auto request = [this](ServerSession& session) {
        return requestProvider(session, {}, "select * from JOV_YEARS", "dbJOV_NCHD", {},
                               context("#"));
    };
    const QString ours = request(*m_session);
    for (ServerSession* other : {sameServer.get(), restartedServer.get()}) {
        const QString theirs = request(*other);
        // Handles differ across sessions and across engine instances, and neither side can read or
        // release the other's provider.
        EXPECT_NE(theirs, ours);
        Variant ownerData;
        EXPECT_THROW(other->getParams(ours, ownerData), EProviderNotFound);
        EXPECT_THROW(m_session->getParams(theirs, ownerData), EProviderNotFound);
        EXPECT_FALSE(other->ReleaseProvider(ours));
    }
    // The other sessions' failed release attempts leave our provider in place.
    EXPECT_EQ(m_session->providerCount(), 1);
}

TEST_P(AppServerSession, ExecuteSQLRunsCommandsWhole) {
    m_session->ExecuteSQL("dbJOV_NCHD", "update JOV_SETUP set ROUND_TC = 15");
    EXPECT_EQ(m_db->value("select ROUND_TC from JOV_SETUP").toInt(), 15);

    m_session->ExecuteSQL("dbJOV_NCHD",
                          "update JOV_SETUP set ROUND_TC = 5; update JOV_SETUP set ROUND_ABS = 3");
    EXPECT_EQ(m_db->value("select ROUND_TC from JOV_SETUP").toInt(), 5);
    // The second statement fails, so the call reports an error. ROUND_TC stays 5, which shows the
    // first statement of the failed call was not kept either.
    EXPECT_FALSE(message([&] {
                     m_session->ExecuteSQL(
                         "dbJOV_NCHD",
                         "update JOV_SETUP set ROUND_TC = 7; update NO_TABLE set X = 1");
                 }).isEmpty());
    EXPECT_EQ(m_db->value("select ROUND_TC from JOV_SETUP").toInt(), 5);

    // The "ExecuteSQL" procedure reads its connection name from the [Parameters] section of the
    // lines it is given.
    m_session->ExecuteProcedure(
        "ExecuteSQL", "update JOV_SETUP set ROUND_TC = 30",
        lines({"[RazaVoda]", "Alias=Payroll", "", "[Parameters]", "ConnectionName=dbJOV_NCHD"}));
    EXPECT_EQ(m_db->value("select ROUND_TC from JOV_SETUP").toInt(), 30);
    EXPECT_EQ(message([&] { m_session->ExecuteProcedure("NoSuchProcedure", {}, {}); }),
              "Procedure \"NoSuchProcedure\" not found");
}

TEST_P(AppServerSession, CommandsRunThroughAProvider) {
    // A provider for a delete command is executed rather than opened. Its named parameters are
    // filled after FetchParams, the same way as for a query.
    auto ds =
        dataSet("delete from JOV_EMPWG where EMP_HID = :EMP_HID and WORK_GROUP = :WORK_GROUP");
    ds->FetchParams();
    ds->Params().ParamByName("EMP_HID").setAsInteger(3);
    ds->Params().ParamByName("WORK_GROUP").setAsInteger(3);
    ds->Execute();
    EXPECT_EQ(m_db->value("select count(*) from JOV_EMPWG where EMP_HID = 3").toInt(), 1);
    EXPECT_EQ(m_db->value("select count(*) from JOV_EMPWG").toInt(), 3);
}

JOV_INSTANTIATE_ENGINES(AppServerSession);

// A server whose clients must log on, with an administrator.
class GatedSession : public AppServerTest {
protected:
    ServerOptions options() override {
        ServerOptions o;
        o.clientsMustLogOn = true;
        return o;
    }
    void SetUp() override {
        AppServerTest::SetUp();
        // The administrator is created only when the base SetUp produced a server.
        if (m_server)
            m_server->createAdministrator("admin", "Adm1n-Secret");
    }
    // The authentication parameters are created by hand rather than fetched. Success means the
    // relation returns exactly one row.
    bool logOn() {
        auto check = relation("SYS_Security_AuthenticateUser");
        check->Params().CreateParam(ftString, "UserID").setAsString("admin");
        check->Params().CreateParam(ftString, "EncryptedPassword").setAsString("Adm1n-Secret");
        check->Params().CreateParam(ftString, "Application").setAsString("Administrators");
        check->Open();
        return check->RecordCount() == 1;
    }
    QString fetchRefusal() {
        // Returns the refusal message of an ordinary fetch, or an empty string when the fetch is
        // allowed.
        return message([&] { dataSet("select GRADE_CODE from JOV_GRADES")->Open(); });
    }
};

// The calls of one request stand on one check of the log-on, and only the log-on checked does: one
// taken within the same request is checked again, and refused once it has ended.
TEST_P(GatedSession, ALogOnTakenWithinACallIsCheckedAgain) {
    ASSERT_TRUE(logOn());
    // The first log-on was checked outside the request, and the fetch inside the request is
    // expected to succeed.
    m_session->beginRequest();
    EXPECT_EQ(fetchRefusal(), QString());
    // This log-on falls within the request, so it alone is checked again. Once every session row
    // is given an EndTime, the next fetch is refused with "has ended".
    ASSERT_TRUE(logOn());
    m_db->exec("update SysSessions set EndTime = LastActive where EndTime is null");
    EXPECT_TRUE(fetchRefusal().contains("has ended")) << fetchRefusal().toStdString();
    m_session->endRequest();
}

JOV_INSTANTIATE_ENGINES(GatedSession);

} // namespace
