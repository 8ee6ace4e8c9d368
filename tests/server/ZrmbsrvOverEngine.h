#pragma once

#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "ZrmbsrvProcess.h"
#include "framework/server/SocketConnection.h"

#include <gtest/gtest.h>
#include <memory>

// zrmbsrv over a fresh database of the test's engine, with the administrator of ServerLogon and
// the settings lines settings() gives. PostgreSQL is skipped unless JOV_TEST_PG names a server.
class ZrmbsrvOverEngine : public ::testing::TestWithParam<ServerTestDatabase::Engine> {
protected:
    void SetUp() override {
        const QString reason = ServerTestDatabase::unavailableReason(GetParam());
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        db = std::make_unique<ServerTestDatabase>(GetParam());
        ServerLogon::createAdministrator(db->location());
        server = std::make_unique<ZrmbsrvProcess>(db->location(), settings());
    }
    virtual QString settings() const { return {}; }

    // A new session, logged on as the administrator; its token in `token` when asked for.
    std::unique_ptr<SocketConnection> loggedOn(QString* token = nullptr) {
        auto c = server->connection();
        c->Open();
        const QString t = ServerLogon::logOn(*c);
        if (token)
            *token = t;
        return c;
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
};

#define JOV_INSTANTIATE_ZRMBSRV_ENGINES(Suite)                                                     \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                       \
                             ::testing::Values(ServerTestDatabase::Engine::SQLite,                 \
                                               ServerTestDatabase::Engine::PostgreSQL),            \
                             [](const auto& info) { return std::string(engineName(info.param)); })
