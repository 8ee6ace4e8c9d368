/*
 * Gives the scheduler's server tests a fixture with one run per server deployment. SetUp builds a
 * fresh database for the deployment's engine. For a TCP deployment it also starts a separate
 * server process with an administrator logged on. It then adds a connection module and a scheduler
 * that reads its files from a temporary program folder. TearDown releases these in reverse order,
 * so nothing outlives what it was built on.
 */
#pragma once

#include "ServerDeployment.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "TempFolder.h"
#include "ZrmbsrvProcess.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <memory>

using SchedulerServer = ServerDeployment;

// Each scheduler test runs once for every deployment that serverDeployments yields.
inline auto schedulerServers() {
    return serverDeployments();
}

inline std::string schedulerServerName(const ::testing::TestParamInfo<SchedulerServer>& info) {
    return serverDeploymentName(info);
}

// A fresh demo database behind the real server, a connection module on it, and the scheduler's
// settings read from a program folder of the test's own (without zrSchedule.ini unless a test
// writes one).
class SchedulerServerTest : public ::testing::TestWithParam<SchedulerServer> {
protected:
    void SetUp() override {
        // An empty reason means the engine can be used; otherwise the test is skipped before
        // anything is built, and TearDown's resets then act on null pointers.
        const QString reason = ServerTestDatabase::unavailableReason(GetParam().engine);
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        // Dialogs takes ownership; the raw pointer stays so tests can script answers, and it is
        // valid until TearDown installs nullptr.
        Dialogs::install(std::move(scripted));
        db = std::make_unique<ServerTestDatabase>(GetParam().engine);
        if (GetParam().tcp) {
            // The administrator is created in the database before the server process starts on the
            // database's file.
            ServerLogon::createAdministrator(db->location());
            server = std::make_unique<ZrmbsrvProcess>(db->location().fileName());
        }
        module = std::make_unique<TdmZRMB>(nullptr, connection(), QString());
        if (server) // zrmbsrv answers little but the log-on before it
            ServerLogon::logOn(*module->Connection());
        // Built last, once the module is connected and, for TCP, logged on.
        scheduler = std::make_unique<TzrScheduler>(programFolder.path());
    }
    void TearDown() override {
        // Reverse order of SetUp: the scheduler goes before the module, and the server before the
        // database it runs on.
        scheduler.reset();
        module.reset();
        server.reset();
        db.reset();
        Dialogs::install(nullptr);
        TerminateRequest::Clear();
    }

    // With a TCP deployment each call asks the running server for a new connection; otherwise the
    // connection reaches the database in process.
    std::unique_ptr<IAppServerConnection> connection() {
        if (server)
            return server->connection();
        return std::make_unique<InProcessConnection>(db->location());
    }
    int count(const QString& sql, const QVariantList& values = {}) const {
        return db->value(sql, values).toInt();
    }

    TempFolder programFolder;
    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
    std::unique_ptr<TdmZRMB> module;
    std::unique_ptr<TzrScheduler> scheduler;
    ScriptedDialogs* dialogs = nullptr;
};
