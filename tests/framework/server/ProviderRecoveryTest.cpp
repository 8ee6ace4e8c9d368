/*
 * Checks that datasets of the connection module carry on when the real server has lost their
 * provider, and that a dataset letting go of its provider frees it on the server. The server
 * allows kMaxProviders providers per session, set through the [Limits] text for the TCP process
 * and through ServerOptions for the in-process connection. lose() causes one kind of loss,
 * serverHas() probes whether a provider name is still known, and the first test runs each kind of
 * dataset call against each loss the transport allows. A call counts as recovered when it succeeds
 * on a provider with a new name that the server knows.
 */
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "ServerTransport.h"
#include "ZrmbsrvProcess.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/TemporaryDataSet.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/EProviderNotFound.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/ScriptedDialogs.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// The per-session provider limit; the Cap loss requests this many new providers.
constexpr int kMaxProviders = 3;

// How a dataset's provider goes missing on the server.
enum class Loss { Cap, NewSession, ServerRestart };

// Names a loss for SCOPED_TRACE, so a failure shows which loss it ran under.
const char* lossName(Loss loss) {
    switch (loss) {
    case Loss::Cap:
        return "dropped for newer providers";
    case Loss::NewSession:
        return "connection reopened";
    case Loss::ServerRestart:
        return "server restarted";
    }
    // Reached only for a value outside the enum.
    return "";
}

} // namespace

// Datasets of the connection module whose providers the real server lost between two calls, and
// datasets that let go of theirs, through each transport.
class ProviderRecovery : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        Dialogs::install(std::move(scripted));
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        // The administrator must exist before logOn in both transports.
        ServerLogon::createAdministrator(db->location());
        if (GetParam() == Transport::Tcp)
            server = std::make_unique<ZrmbsrvProcess>(
                db->location(),
                QStringLiteral("[Limits]\nMaxProvidersPerSession=%1").arg(kMaxProviders));
        module = std::make_unique<TdmZRMB>(nullptr, connection(), QString());
        // Logs on through the module's connection before any test asks for a provider.
        ServerLogon::logOn(*module->Connection());
    }
    void TearDown() override {
        module.reset();
        server.reset();
        db.reset();
        Dialogs::install(nullptr);
        TerminateRequest::Clear();
    }

    // Chooses the transport: the process's connection when one runs, otherwise an in-process one
    // with the same provider limit, so both drop providers alike.
    std::unique_ptr<IAppServerConnection> connection() {
        if (server)
            return server->connection();
        ServerOptions options;
        options.maxProvidersPerSession = kMaxProviders;
        return std::make_unique<InProcessConnection>(db->location(), QString(), options);
    }

    std::unique_ptr<TClientDataSet> query(const QString& sql, const QString& keyFields,
                                          int packetRecords = -1) {
        auto ds = std::make_unique<TClientDataSet>(nullptr, "cDS_Test");
        ds->setRemoteServer(module->Connection());
        QString providerName;
        module->RequestProvider(ds.get(), keyFields, "cDS_Test", sql, "dbJOV", QString(),
                                providerName);
        ds->setProviderName(providerName);
        ds->setPacketRecords(packetRecords);
        return ds;
    }

    void lose(Loss loss) {
        switch (loss) {
        case Loss::Cap:
            // Newer providers of the same session push the dataset's one out.
            for (int i = 0; i < kMaxProviders; ++i) {
                Variant context = RequestContext::create();
                context.setAt(RequestContext::KeyFields, QStringLiteral("#"));
                module->Connection()->RequestProvider(QString(), QStringLiteral("select 1"),
                                                      QStringLiteral("dbJOV"), Variant(), context);
            }
            return;
        case Loss::ServerRestart:
            // After a restart the old connection and its session are gone, so the case falls
            // through to reconnect and log on.
            server->restart();
            [[fallthrough]];
        case Loss::NewSession:
            // Closing and reopening gives a new session, which does not know the old session's
            // providers; it must log on again before further calls.
            module->setConnected(false);
            module->setConnected(true);
            ServerLogon::logOn(*module->Connection());
            return;
        }
    }

    // getParams is used as a probe: only EProviderNotFound counts as missing, and any other
    // exception propagates.
    bool serverHas(const QString& provider) {
        Variant context = RequestContext::create();
        try {
            module->Connection()->getParams(provider, context);
            return true;
        } catch (const EProviderNotFound&) {
            return false;
        }
    }

    // ServerRestart needs a separate process, so it is tried only over TCP.
    QList<Loss> losses() const {
        if (GetParam() == Transport::Tcp)
            return {Loss::Cap, Loss::NewSession, Loss::ServerRestart};
        return {Loss::Cap, Loss::NewSession};
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
    std::unique_ptr<TdmZRMB> module;
};

TEST_P(ProviderRecovery, EveryCallOfADataSetGoesOnWhereItWasOnANewProvider) {
    const QString yearOf = QStringLiteral("select DESCRIPT from JOV_YEARS where YEAR_CODE = ?");
    const auto code = [](TClientDataSet& ds) { return ds.FieldByName("YEAR_CODE")->AsInteger(); };
    const auto edit = [](TClientDataSet& ds, const QString& text) {
        ds.Edit();
        ds.FieldByName("DESCRIPT")->setAsString(text);
        ds.Post();
    };
    // Shared with the "apply refused" callback; its `before` clears it so every loss starts empty.
    QList<TUpdateKind> refused;

    // One dataset call: the SQL, key fields and packet size of its provider, the steps taken while
    // the provider still exists, and the call made after the loss.
    struct Call {
        const char* name;
        QString sql;
        QString keyFields;
        int packetRecords;
        // Before the loss, then the call after it with its checks.
        std::function<void(TClientDataSet&)> before;
        std::function<void(TClientDataSet&)> after;
    };
    const QList<Call> calls = {
        {"next packet", "select EMP_HID from JOV_EMPLOYEE order by EMP_HID", "EMP_HID", 4,
         [](TClientDataSet& ds) {
             ds.Open();
             ASSERT_EQ(ds.RecordCount(), 4);
         },
         [this](TClientDataSet& ds) {
             // The first packet of four was fetched before the loss; the next one must also hold
             // four rows.
             EXPECT_EQ(ds.GetNextPacket(), 4);
             ds.FetchAll();
             // Every row once, in order: the new provider skipped what the old one had sent.
             EXPECT_EQ(ds.RecordCount(), db->value("select count(*) from JOV_EMPLOYEE").toInt());
             int last = -1;
             for (ds.First(); !ds.Eof(); ds.Next()) {
                 EXPECT_GT(ds.FieldByName("EMP_HID")->AsInteger(), last);
                 last = ds.FieldByName("EMP_HID")->AsInteger();
             }
         }},
        {"params", "select EMP_HID from JOV_EMPLOYEE where EMP_HID >= :FROM_ID", "EMP_HID", -1,
         [](TClientDataSet&) {},
         [this](TClientDataSet& ds) {
             // Parameters are fetched only after the loss, from the new provider.
             ds.FetchParams();
             ASSERT_NE(ds.Params().FindParam("FROM_ID"), nullptr);
             ds.Params().ParamByName("FROM_ID").setAsInteger(3);
             ds.Open();
             EXPECT_EQ(ds.RecordCount(),
                       db->value("select count(*) from JOV_EMPLOYEE where EMP_HID >= 3").toInt());
         }},
        {"execute", "update JOV_YEARS set DESCRIPT = :DESCRIPT where YEAR_CODE = :YEAR_CODE", "#",
         -1, [](TClientDataSet& ds) { ds.FetchParams(); },
         [&](TClientDataSet& ds) {
             const int year = db->value("select min(YEAR_CODE) from JOV_YEARS").toInt();
             ds.Params().ParamByName("DESCRIPT").setAsString("Executed");
             ds.Params().ParamByName("YEAR_CODE").setAsInteger(year);
             ds.Execute();
             EXPECT_EQ(db->value(yearOf, {year}).toString(), "Executed");
         }},
        {"apply", "select YEAR_CODE, DESCRIPT from JOV_YEARS", "YEAR_CODE", -1,
         [&](TClientDataSet& ds) {
             ds.Open();
             edit(ds, "Applied");
         },
         [&](TClientDataSet& ds) {
             EXPECT_EQ(ds.ApplyUpdates(0), 0);
             EXPECT_EQ(ds.ChangeCount(), 0);
             EXPECT_EQ(db->value(yearOf, {code(ds)}).toString(), "Applied");
         }},
        {"apply refused", "select YEAR_CODE, DESCRIPT from JOV_YEARS", "YEAR_CODE", -1,
         [&](TClientDataSet& ds) {
             refused.clear();
             ds.OnReconcileError = [&refused](TClientDataSet&, TReconcileError&, TUpdateKind kind,
                                              TReconcileAction& action) {
                 refused.append(kind);
                 action = raCancel;
             };
             ds.Open();
             // The direct write happens before the edit, so the apply after the loss meets a
             // conflict.
             db->exec("update JOV_YEARS set DESCRIPT = 'Theirs' where YEAR_CODE = ?", {code(ds)});
             edit(ds, "Ours");
         },
         [&](TClientDataSet& ds) {
             // One row fails as a modify, and the table keeps the other writer's value.
             EXPECT_EQ(ds.ApplyUpdates(0), 1);
             EXPECT_EQ(refused, QList<TUpdateKind>{ukModify});
             EXPECT_EQ(db->value(yearOf, {code(ds)}).toString(), "Theirs");
         }},
        {"row request", "select YEAR_CODE, DESCRIPT from JOV_YEARS", "YEAR_CODE", -1,
         [&](TClientDataSet& ds) {
             ds.Open();
             db->exec("update JOV_YEARS set DESCRIPT = 'Changed meanwhile' where YEAR_CODE = ?",
                      {code(ds)});
         },
         [](TClientDataSet& ds) {
             // The refresh reads the row through the new provider and brings in the direct change.
             ds.RefreshRecord();
             EXPECT_EQ(ds.FieldByName("DESCRIPT")->AsString(), "Changed meanwhile");
         }},
    };
    // Every call is tried against every loss, each on its own dataset and provider.
    for (const Loss loss : losses())
        for (const Call& call : calls) {
            SCOPED_TRACE(std::string(call.name) + ", " + lossName(loss));
            auto ds = query(call.sql, call.keyFields, call.packetRecords);
            call.before(*ds);
            const QString lost = ds->ProviderName();
            lose(loss);
            // Checks that the loss really happened before the call is made.
            ASSERT_FALSE(serverHas(lost));
            call.after(*ds);
            // The dataset carries a new provider name, and the server knows it.
            EXPECT_NE(ds->ProviderName(), lost);
            EXPECT_TRUE(serverHas(ds->ProviderName()));
        }
}

// A query that fails for another reason keeps its provider: the SQL error surfaces and no new
// provider is requested.
TEST_P(ProviderRecovery, AnotherErrorIsRaisedWithoutANewProvider) {
    db->exec("create table SHORT_LIVED (ID integer primary key)");
    auto ds = query("select ID from SHORT_LIVED", "ID");
    const QString provider = ds->ProviderName();
    db->exec("drop table SHORT_LIVED");
    try {
        ds->Open();
        ADD_FAILURE() << "no error";
    } catch (const EProviderNotFound& e) {
        ADD_FAILURE() << e.message().toStdString();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains("SHORT_LIVED")) << e.message().toStdString();
    }
    // Name unchanged and still on the server: no new provider was requested.
    EXPECT_EQ(ds->ProviderName(), provider);
    EXPECT_TRUE(serverHas(provider));
}

TEST_P(ProviderRecovery, ADataSetThatLetsGoOfItsProviderFreesItOnTheServer) {
    struct Way {
        const char* name;
        // Returns the provider the dataset had; `ds` may be left empty.
        std::function<QString(std::unique_ptr<TClientDataSet>& ds)> letGo;
        // The expected result of ReleaseProvider: true only when the server still held the
        // provider.
        bool serverKeepsIt;
    };
    const QList<Way> ways = {
        {"kept", [](std::unique_ptr<TClientDataSet>& ds) { return ds->ProviderName(); }, true},
        {"destroyed",
         [](std::unique_ptr<TClientDataSet>& ds) {
             const QString provider = ds->ProviderName();
             // Destroying the dataset frees its provider without throwing.
             EXPECT_NO_THROW(ds.reset());
             return provider;
         },
         false},
        {"released",
         [this](std::unique_ptr<TClientDataSet>& ds) {
             module->ReleaseDataSet(ds.get());
             return ds->ProviderName();
         },
         false},
        {"requested anew",
         [this](std::unique_ptr<TClientDataSet>& ds) {
             const QString provider = ds->ProviderName();
             QString replacement;
             // Requesting a replacement frees the provider the dataset held.
             module->RequestProvider(ds.get(), "#", "cDS_Test", "select 2", "dbJOV", QString(),
                                     replacement);
             ds->setProviderName(replacement);
             return provider;
         },
         false},
        {"temporary dataset ended",
         [this](std::unique_ptr<TClientDataSet>&) {
             // The temporary dataset frees its provider when it goes out of scope at the end of
             // this lambda.
             TemporaryDataSet temporary(*module, "cDS_Temporary");
             temporary.request("#", "cDS_Temporary", "select 3", "dbJOV");
             temporary->Open();
             return temporary->ProviderName();
         },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto ds = query("select YEAR_CODE from JOV_YEARS", "YEAR_CODE");
        ds->Open();
        const QString provider = way.letGo(ds);
        // Releases the old name directly; false means the way of letting go had already freed it.
        EXPECT_EQ(module->Connection()->ReleaseProvider(provider), way.serverKeepsIt);
    }
}

TEST_P(ProviderRecovery, ADataSetDestroyedWhileTheConnectionIsClosedRaisesNothing) {
    // The module's relation info is counted before the dataset is queried, to compare after
    // reconnecting.
    const int entries = module->RelationInfo().Count();
    auto ds = query("select YEAR_CODE from JOV_YEARS", "YEAR_CODE");
    ds->Open();
    module->setConnected(false);
    // Destroying the dataset while disconnected neither throws nor reopens the connection.
    EXPECT_NO_THROW(ds.reset());
    EXPECT_FALSE(module->Connection()->Connected());
    module->setConnected(true);
    ServerLogon::logOn(*module->Connection());
    EXPECT_EQ(module->RelationInfo().Count(), entries);
}

// Instantiates the suite once for each transport.
JOV_INSTANTIATE_FOR_TRANSPORTS(ProviderRecovery);
