#pragma once

#include "ServerTestDatabase.h"
#include "db/FrameworkRelations.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/ServerSession.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"

#include <gtest/gtest.h>
#include <memory>

using Engine = ServerTestDatabase::Engine;

// A server with the framework relations over a fresh demo database, and one session on it. Runs
// once per engine; PostgreSQL is skipped unless JOV_TEST_PG names a server.
class AppServerTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        const QString reason = ServerTestDatabase::unavailableReason(GetParam());
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        m_db = std::make_unique<ServerTestDatabase>(GetParam());
        RelationRegistry relations;
        registerFrameworkRelations(relations);
        addRelations(relations);
        const ServerOptions o = options();
        // A server that lets clients log on must keep their statements from the password hashes.
        m_server = std::make_unique<AppServerEngine>(
            o.clientsMustLogOn ? ServerTestDatabase::withClientLogin(m_db->location())
                               : m_db->location(),
            relations, o);
        m_session = m_server->openSession();
    }
    void TearDown() override {
        m_session.reset();
        m_server.reset();
        m_db.reset();
    }

    virtual void addRelations(RelationRegistry&) {}
    virtual ServerOptions options() { return {}; }

    static Variant context(const QString& keyFields) {
        Variant ownerData = RequestContext::create();
        ownerData.setAt(RequestContext::KeyFields, keyFields);
        ownerData.setAt(RequestContext::Version, 2);
        return ownerData;
    }
    static Variant lines(const QStringList& texts) {
        VariantList list;
        for (const QString& t : texts)
            list << t;
        return Variant(list);
    }

    // A new provider on `session`; the server may change the request context it is given.
    static QString requestProvider(ServerSession& session, const QString& relation,
                                   const QString& sql, const QString& channel,
                                   const Variant& paramLines, Variant ownerData) {
        return session.RequestProvider(relation, sql, channel, paramLines, ownerData);
    }

    // A client dataset on a new provider for `sql` (a relation's name when `relation` is set),
    // not opened yet.
    std::unique_ptr<TClientDataSet> dataSet(const QString& sql, const QString& keyFields = "#",
                                            int packetRecords = -1, const QStringList& extra = {},
                                            ServerSession* session = nullptr) {
        ServerSession& s = session ? *session : *m_session;
        auto ds = std::make_unique<TClientDataSet>();
        ds->setRemoteServer(&s);
        ds->setProviderName(
            requestProvider(s, {}, sql, "dbJOV_NCHD", lines(extra), context(keyFields)));
        ds->setPacketRecords(packetRecords);
        return ds;
    }
    std::unique_ptr<TClientDataSet> relation(const QString& name, const QString& keyFields = {},
                                             ServerSession* session = nullptr) {
        ServerSession& s = session ? *session : *m_session;
        auto ds = std::make_unique<TClientDataSet>();
        ds->setRemoteServer(&s);
        ds->setProviderName(
            requestProvider(s, name, {}, "dbRazaVoda", lines({}), context(keyFields)));
        return ds;
    }

    std::unique_ptr<ServerTestDatabase> m_db;
    std::unique_ptr<AppServerEngine> m_server;
    std::unique_ptr<ServerSession> m_session;
};

#define JOV_INSTANTIATE_ENGINES(Suite)                                                             \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                       \
                             ::testing::Values(Engine::SQLite, Engine::PostgreSQL),                \
                             [](const ::testing::TestParamInfo<Engine>& info) {                    \
                                 return std::string(engineName(info.param));                       \
                             })
