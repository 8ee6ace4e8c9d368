/*
 * Runs the connection module TdmZRMB against the real application server over a fresh SQLite test
 * database, once for each transport given by the test parameter. SetUp installs scripted dialogs
 * so messages are recorded rather than shown, creates an administrator, starts a separate server
 * process only for the TCP transport and connects a logged-on module. The query helper asks a
 * module for a provider and returns a dataset bound to it, which the tests then open, edit and
 * apply. Each test checks what the module reports against direct reads and writes on the database.
 */
#include "ServerTestDatabase.h"
#include "ServerTransport.h"
#include "WaitUntil.h"
#include "ZrmbsrvProcess.h"
#include "db/AppServerEngineFactory.h"
#include "framework/server/EAppServerConnectionError.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/os/Clock.h"
#include "platform/ui/ScriptedDialogs.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The server's clock and ours are the same clock, read a moment apart.
bool closeToNow(TDateTime value) {
    // A TDateTime difference is counted in days, so 60.0 / 86400 is one minute: a value 30 seconds
    // off differs by about 0.00035 and passes.
    return std::abs(value - Clock::instance().now()) < 60.0 / 86400;
}

// Keeps what the reconcile callback saw, so the test can check message and update kind after
// ApplyUpdates has returned.
struct RefusedRow {
    QString message;
    TUpdateKind kind;
};

} // namespace

// The connection module against the real application server over a fresh demo database, through
// each transport.
class ModuleEndToEnd : public ::testing::TestWithParam<Transport> {
protected:
    // Dialogs go in first so anything shown while connecting is captured, and the administrator
    // must exist before connect() logs on with kAdmin and kPassword.
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before ownership moves to Dialogs; it stays valid until
        // TearDown installs nullptr.
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        AppServerEngineFactory::create(db->location())->createAdministrator(kAdmin, kPassword);
        // For the in-process transport `server` stays null, and connection() and logOnToZrmbsrv
        // receive that null pointer.
        if (GetParam() == Transport::Tcp)
            server = std::make_unique<ZrmbsrvProcess>(db->location().fileName());
        module = connect();
    }
    // The module goes first, while the server it talks to still exists; the database goes last,
    // after everything built on it.
    void TearDown() override {
        module.reset();
        server.reset();
        db.reset();
        Dialogs::install(nullptr);
        // Process-wide dialogs, clock and terminate request are reset so a later test does not
        // start with state left by this one.
        Clock::install(nullptr);
        TerminateRequest::Clear();
    }

    std::unique_ptr<IAppServerConnection> connection() { return connectionTo(*db, server.get()); }
    // A module that has logged on, unless asked not to.
    std::unique_ptr<TdmZRMB> connect(const QString& alias = QString(), bool logOn = true) {
        // The module has no owner and holds its own new connection; an empty alias means the
        // default route, "prod" the aliased one.
        auto m = std::make_unique<TdmZRMB>(nullptr, connection(), alias);
        // Passing logOn = false leaves the logon to the test, as with AuthenticateUser or
        // UserLogon below.
        if (logOn)
            logOnToZrmbsrv(*m, server.get(), kAdmin, kPassword);
        return m;
    }

    static constexpr const char* kAdmin = "Admin";
    static constexpr const char* kPassword = "S3cret!";

    // A dataset on a provider for `sql` on the product channel, not opened yet.
    std::unique_ptr<TClientDataSet> query(const QString& sql, const QString& keyFields = "#",
                                          int packetRecords = -1, const QString& extra = {},
                                          TdmZRMB* on = nullptr) {
        // Defaults to the fixture's module; `on` lets a test ask a second module for the provider.
        TdmZRMB& m = on ? *on : *module;
        auto ds = std::make_unique<TClientDataSet>(nullptr, "cDS_Test");
        ds->setRemoteServer(m.Connection());
        QString providerName;
        // The provider name comes back through the out-parameter and must be set on the dataset
        // before it can be opened.
        m.RequestProvider(ds.get(), keyFields, "cDS_Test", sql, "dbJOV", extra, providerName);
        ds->setProviderName(providerName);
        ds->setPacketRecords(packetRecords);
        return ds;
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
    std::unique_ptr<TdmZRMB> module;
    // Not owned: it points into the object handed to Dialogs::install and records every question
    // and message shown.
    ScriptedDialogs* dialogs = nullptr;
};

TEST_P(ModuleEndToEnd, ConnectsAndReadsTheSystemSettingsOfTheSeed) {
    EXPECT_TRUE(module->Connected());
    EXPECT_FALSE(module->ServerKindIB);
    EXPECT_EQ(module->PollInterval, 120000);
    EXPECT_FALSE(module->DisableRemoteLogon);
    EXPECT_TRUE(dialogs->asked().isEmpty()) << "the seed carries the version row";
    EXPECT_FALSE(TerminateRequest::Requested());
    QString version;
    // The value comes back through the out-parameter.
    module->ReadSystemSetting("RAZAVODA", "RAZAVODA_ODS_VERSION", version);
    EXPECT_EQ(version, "5.0");
}

TEST_P(ModuleEndToEnd, FetchesInPacketsWithParameters) {
    const int employees = db->value("select count(*) from JOV_EMPLOYEE").toInt();
    ASSERT_GT(employees, 10);
    auto ds = query("select EMP_HID, SURNAME from JOV_EMPLOYEE where EMP_HID >= :FROM_ID "
                    "order by EMP_HID",
                    "EMP_HID", 4);
    // Fetches the parameter definitions from the provider, so FROM_ID exists before it is set.
    ds->FetchParams();
    ds->Params().ParamByName("FROM_ID").setAsInteger(3);
    ds->Open();
    // Open brings only the first packet: four rows, starting with EMP_HID 3.
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_EQ(ds->FieldByName("EMP_HID")->AsInteger(), 3);
    ds->FetchAll();
    // The expected counts assume ids numbered 1 to `employees`: with 12 employees, FROM_ID 3
    // leaves 12 - 2 = 10 rows.
    EXPECT_EQ(ds->RecordCount(), employees - 2);
    ds->Last();
    EXPECT_EQ(ds->FieldByName("EMP_HID")->AsInteger(),
              db->value("select max(EMP_HID) from JOV_EMPLOYEE").toInt());

    // Reopened, it starts from the first packet again with the parameters as they are now.
    ds->Close();
    // Under the same numbering the highest id equals the count, so exactly one row is left.
    ds->Params().ParamByName("FROM_ID").setAsInteger(employees);
    ds->Open();
    EXPECT_EQ(ds->RecordCount(), 1);
}

TEST_P(ModuleEndToEnd, AppliesChangesAndReportsAConflictAsAReconcileError) {
    auto ds = query("select YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END from JOV_YEARS", "YEAR_CODE");
    QList<RefusedRow> refused;
    // Each refused row is recorded and answered with raCancel, so ApplyUpdates returns without
    // asking anything.
    ds->OnReconcileError = [&refused](TClientDataSet&, TReconcileError& e, TUpdateKind kind,
                                      TReconcileAction& action) {
        refused.append({e.Message, kind});
        action = raCancel;
    };
    ds->Open();
    ASSERT_FALSE(ds->IsEmpty());
    const int code = ds->FieldByName("YEAR_CODE")->AsInteger();
    ds->Edit();
    ds->FieldByName("DESCRIPT")->setAsString("Renamed year");
    ds->Post();
    // ApplyUpdates returns the number of rows that failed; 0 means the change reached the table.
    EXPECT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(db->value("select DESCRIPT from JOV_YEARS where YEAR_CODE = ?", {code}).toString(),
              "Renamed year");

    // Another client changes the row; ours, matched on all original values, is refused.
    db->exec("update JOV_YEARS set DESCRIPT = 'Theirs' where YEAR_CODE = ?", {code});
    ds->Edit();
    ds->FieldByName("DESCRIPT")->setAsString("Ours");
    ds->Post();
    // The update matches on the original DESCRIPT, which the direct write has changed, so one row
    // fails and the table keeps "Theirs".
    EXPECT_EQ(ds->ApplyUpdates(0), 1);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].kind, ukModify);
    EXPECT_EQ(db->value("select DESCRIPT from JOV_YEARS where YEAR_CODE = ?", {code}).toString(),
              "Theirs");

    // Asked to match on the key fields only, the same change goes through.
    QString extra;
    // Writes the key-fields-only request into `extra`, which is then passed as the extra argument
    // of the provider request.
    TdmZRMB::SetUseKeyFieldsOnUpdate(true, QString(), extra);
    auto byKey = query("select YEAR_CODE, DESCRIPT from JOV_YEARS", "YEAR_CODE", -1, extra);
    byKey->Open();
    // The new dataset is moved to the same year as the one edited above.
    ASSERT_TRUE(byKey->Locate("YEAR_CODE", code));
    db->exec("update JOV_YEARS set DESCRIPT = 'Theirs again' where YEAR_CODE = ?", {code});
    byKey->Edit();
    byKey->FieldByName("DESCRIPT")->setAsString("Ours by key");
    byKey->Post();
    EXPECT_EQ(byKey->ApplyUpdates(0), 0);
    EXPECT_EQ(db->value("select DESCRIPT from JOV_YEARS where YEAR_CODE = ?", {code}).toString(),
              "Ours by key");
}

TEST_P(ModuleEndToEnd, GeneratorsCountOnDirectlyAndThroughTheAlias) {
    Variant first, second;
    // Each generator call hands out the next value through `first` or `second`.
    module->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1, first);
    auto routed = connect("prod");
    routed->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1, second);
    // The default and the "prod" routes share one counter, so the second value is exactly one
    // above the first.
    EXPECT_EQ(second.toInt64(), first.toInt64() + 1);
    // SysGenerators holds the last value handed out.
    EXPECT_EQ(db->value("select GeneratorValue from SysGenerators where GeneratorName = ?",
                        {"JOV_YEARS_G_NEW_REC"})
                  .toLongLong(),
              second.toInt64());
    Variant unknown;
    EXPECT_THROW(module->GenerateUniqueID("NO_SUCH_G_NEW_REC", 1, unknown), Exception);
}

TEST_P(ModuleEndToEnd, SQLCommandsAndTheServersDateAndTime) {
    // Every row receives the same text, so min(DESCRIPT) equals the text whichever route wrote it.
    for (const QString alias : {"", "prod"}) {
        auto m = connect(alias);
        const QString name = "Set by " + (alias.isEmpty() ? QString("default") : alias);
        EXPECT_TRUE(m->ExecuteSQL("dbJOV", "update JOV_YEARS set DESCRIPT = '" + name + "'"));
        EXPECT_EQ(db->value("select min(DESCRIPT) from JOV_YEARS").toString(), name);
    }
    EXPECT_TRUE(dialogs->asked().isEmpty());
    // A failing statement returns false and reports through one dialog naming the table, instead
    // of throwing.
    EXPECT_FALSE(module->ExecuteSQL("dbJOV", "update NO_SUCH_TABLE set X = 1"));
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_TRUE(dialogs->asked()[0].text.contains("NO_SUCH_TABLE"))
        << dialogs->asked()[0].text.toStdString();

    const TDateTime date = module->GetServerDate(true);
    const TDateTime time = module->GetServerTime(true);
    // The date comes back with no time part.
    EXPECT_EQ(date, date.datePart());
    // Adding the date's days to the time's fraction gives a full timestamp, which must lie within
    // a minute of now.
    EXPECT_TRUE(closeToNow(TDateTime(date.days() + time.days())));
    // Setting RAZAVODA_HOST to 'IB' makes a module connected after this report ServerKindIB, so
    // the date and time go through its other path.
    db->exec(
        "update SysSystemSettings set SettingValue = 'IB' where SettingName = 'RAZAVODA_HOST'");
    auto ib = connect("prod");
    ASSERT_TRUE(ib->ServerKindIB);
    const TDateTime ibDate = ib->GetServerDate(true);
    EXPECT_EQ(ibDate, ibDate.datePart());
    EXPECT_TRUE(closeToNow(TDateTime(ibDate.days() + ib->GetServerTime(true).days())));
    EXPECT_EQ(ib->GetRelationID("SYS_Security_AuthenticateUser"),
              db->value("select RelationID from SysRelations where RelationName = ?",
                        {"SYS_Security_AuthenticateUser"})
                  .toInt());
}

TEST_P(ModuleEndToEnd, LogonGivesATokenThatTheKeepAliveRefreshes) {
    auto check = std::make_unique<TClientDataSet>();
    check->setRemoteServer(module->Connection());
    QString providerName;
    // Asks for the credential check as a provider on dbRazaVoda; its parameters carry user,
    // password and application.
    module->RequestProvider(check.get(), "#", "SYS_Security_AuthenticateUser", "", "dbRazaVoda", "",
                            providerName);
    check->setProviderName(providerName);
    check->FetchParams();
    check->Params().ParamByName("UserID").setAsString("Admin");
    check->Params().ParamByName("EncryptedPassword").setAsString("S3cret!");
    check->Params().ParamByName("Application").setAsString("Administrators");
    check->Open();
    // One row back means the credentials were accepted.
    ASSERT_EQ(check->RecordCount(), 1);
    module->ReleaseDataSet(check.get());

    module->UserID = "Admin";
    module->UserLogon();
    // The logon gives a 64-character token and sets the keep-alive timer to 10800000 ms, three
    // hours.
    EXPECT_EQ(module->LogonToken.size(), 64);
    EXPECT_EQ(module->tmrNotify_RemoteUserActive.interval(), 10800000);
    const QString lastActive =
        "select LastActive from SysSessions where UserID = 'Admin' and EndTime is null";
    ASSERT_FALSE(db->value(lastActive).toString().isEmpty());
    // Set back, so the keep-alive has to move it on: zrmbsrv reads the clock of its own process,
    // which Clock::install cannot reach.
    db->exec(
        "update SysSessions set LastActive = '2000-01-01 00:00:00.000' where UserID = 'Admin'");
    // The timestamp text sorts like time order, so a greater string after RemoteUserActive shows
    // that LastActive moved forward.
    const QString before = db->value(lastActive).toString();
    module->RemoteUserActive();
    EXPECT_TRUE(module->tmrNotify_RemoteUserActive.isActive());
    EXPECT_GT(db->value(lastActive).toString(), before);

    // Only the session that passed the credential check gets a token.
    auto other = connect({}, false);
    other->UserID = "Admin";
    EXPECT_THROW(other->UserLogon(), Exception);
}

TEST_P(ModuleEndToEnd, AConnectionTheServerClosedIsReopenedAsTheUsersSession) {
    if (GetParam() != Transport::Tcp)
        GTEST_SKIP() << "only a server of its own closes connections";
    module.reset();
    // Replaces the fixture's server with one that closes a session after one idle second.
    server = std::make_unique<ZrmbsrvProcess>(db->location().fileName(),
                                              "[Limits]\nSessionIdleSeconds=1\n");
    module = connect({}, false);
    ASSERT_TRUE(module->AuthenticateUser("JOV", kAdmin, kPassword, false));
    ASSERT_TRUE(waitUntil("the server to close the silent connection",
                          [&] { return !module->Connection()->Connected(); }));
    // The call succeeds once the connection is closed, so the module reopened it with the session
    // AuthenticateUser started.
    EXPECT_EQ(module->GetRelationID("SYS_Security_AuthenticateUser"),
              db->value("select RelationID from SysRelations where RelationName = ?",
                        {"SYS_Security_AuthenticateUser"})
                  .toInt());

    // A token the server no longer takes leaves the call refused and the connection closed.
    db->exec("update SysSessions set EndTime = LastActive");
    ASSERT_TRUE(waitUntil("the server to close it again",
                          [&] { return !module->Connection()->Connected(); }));
    EXPECT_THROW(module->GetRelationID("SYS_Security_AuthenticateUser"), Exception);
    EXPECT_FALSE(module->Connection()->Connected());
}

TEST_P(ModuleEndToEnd, ReleasedDataSetsFreeTheirProvidersOnTheServer) {
    auto ds = query("select YEAR_CODE from JOV_YEARS");
    const QString provider = ds->ProviderName();
    ds->Open();
    module->ReleaseDataSet(ds.get());
    Variant context = RequestContext::create();
    // A direct getRecords on the released provider's name throws, showing the server no longer
    // holds it.
    EXPECT_THROW(module->Connection()->getRecords(provider, -1, true, Variant(), context),
                 Exception);
}

TEST_P(ModuleEndToEnd, AServerThatWentAwayGivesAClearErrorAndKeepsPendingChanges) {
    if (GetParam() != Transport::Tcp)
        GTEST_SKIP() << "only a server of its own can go away";
    auto ds = query("select YEAR_CODE, DESCRIPT from JOV_YEARS", "YEAR_CODE");
    ds->Open();
    ds->Edit();
    ds->FieldByName("DESCRIPT")->setAsString("Not saved yet");
    ds->Post();
    // Kills the process while the dataset holds one unapplied change.
    server->kill();
    try {
        ds->ApplyUpdates(0);
        ADD_FAILURE() << "no error";
    } catch (const EAppServerConnectionError& e) {
        EXPECT_TRUE(e.message().startsWith("The connection to the application server at "
                                           "127.0.0.1:"))
            << e.message().toStdString();
    }
    // The failed apply leaves the change pending with its value, and the connection closed.
    EXPECT_EQ(ds->ChangeCount(), 1);
    EXPECT_EQ(ds->FieldByName("DESCRIPT")->AsString(), "Not saved yet");
    EXPECT_FALSE(module->Connection()->Connected());
    Variant value;
    try {
        // The next call tries to reconnect and fails with the "Cannot connect" message.
        module->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1, value);
        ADD_FAILURE() << "no error";
    } catch (const EAppServerConnectionError& e) {
        EXPECT_TRUE(e.message().startsWith("Cannot connect to the application server at"))
            << e.message().toStdString();
    }
    // ExecuteSQL reports the failure as a false result and one dialog; the two exceptions above
    // showed none.
    EXPECT_FALSE(module->ExecuteSQL("dbJOV", "delete from JOV_YEARS"));
    EXPECT_EQ(dialogs->asked().size(), 1);
}

// Instantiates the suite once for each transport.
JOV_INSTANTIATE_FOR_TRANSPORTS(ModuleEndToEnd);
