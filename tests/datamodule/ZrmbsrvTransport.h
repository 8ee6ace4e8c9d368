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
