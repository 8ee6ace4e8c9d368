#pragma once

#include "DataModuleStack.h"
#include "ServerTransport.h"

#include <memory>

// The stack's road to the server: in process, or over TCP to zrmbsrv started over the stack's
// database and logged on as its administrator before the module makes its first call. zrmbsrv
// runs while the module lives and stops before the database goes.
inline void connectBy(DataModuleStack& stack, Transport transport) {
    if (transport == Transport::InProcess)
        return;
    stack.connect = [&stack] {
        ServerLogon::createAdministrator(stack.db->location());
        auto server = std::make_shared<ZrmbsrvProcess>(stack.db->location());
        std::unique_ptr<IAppServerConnection> connection = server->connection();
        connection->Open();
        ServerLogon::logOn(*connection);
        stack.transport = std::move(server);
        return connection;
    };
}

// Where a test meets the server: an engine, in process or over TCP to zrmbsrv.
struct ServerRoad {
    ServerTestDatabase::Engine engine;
    Transport transport;
};

inline std::string serverRoadName(const ::testing::TestParamInfo<ServerRoad>& info) {
    return std::string(engineName(info.param.engine)) +
           (info.param.transport == Transport::Tcp ? "Tcp" : "InProcess");
}

// Both engines, each in process and over TCP.
inline auto everyServerRoad() {
    using Engine = ServerTestDatabase::Engine;
    return ::testing::Values(ServerRoad{Engine::SQLite, Transport::InProcess},
                             ServerRoad{Engine::SQLite, Transport::Tcp},
                             ServerRoad{Engine::PostgreSQL, Transport::InProcess},
                             ServerRoad{Engine::PostgreSQL, Transport::Tcp});
}
