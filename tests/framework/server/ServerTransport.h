#pragma once

#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "ZrmbsrvProcess.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/zrmb_Interface.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

// The two roads from the connection module to the real server that these tests take.
enum class Transport { InProcess, Tcp };

inline std::string transportName(const ::testing::TestParamInfo<Transport>& info) {
    return info.param == Transport::InProcess ? "InProcess" : "Tcp";
}

#define JOV_INSTANTIATE_FOR_TRANSPORTS(Suite)                                                      \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Transports, Suite, ::testing::Values(Transport::InProcess, Transport::Tcp), transportName)

// A connection to the server over the database: zrmbsrv when it serves it, else in process.
inline std::unique_ptr<IAppServerConnection> connectionTo(const ServerTestDatabase& db,
                                                          const ZrmbsrvProcess* server) {
    if (server)
        return server->connection();
    return std::make_unique<InProcessConnection>(db.location());
}

// zrmbsrv answers little but the log-on before it: the module's connection to it logs on as the
// user (the module's own state stays as it was).
inline void logOnToZrmbsrv(TdmZRMB& module, const ZrmbsrvProcess* server,
                           const QString& user = ServerLogon::AdminUser,
                           const QString& password = ServerLogon::AdminPassword) {
    if (server)
        ServerLogon::logOn(*module.Connection(), user, password);
}
