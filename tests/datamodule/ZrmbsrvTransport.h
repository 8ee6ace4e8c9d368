#pragma once

#include "DataModuleStack.h"
#include "ServerTransport.h"

#include <memory>

// A connection for DataModuleStack::createModule: in process, or over TCP to zrmbsrv started over
// the stack's database and logged on as its administrator before the module makes its first call
// (the stack keeps zrmbsrv running while the module lives).
inline std::unique_ptr<IAppServerConnection> connectionFor(DataModuleStack& stack,
                                                           Transport transport) {
    if (transport == Transport::InProcess)
        return std::make_unique<InProcessConnection>(stack.db->location());
    ServerLogon::createAdministrator(stack.db->location());
    auto server = std::make_shared<ZrmbsrvProcess>(stack.db->location());
    std::unique_ptr<IAppServerConnection> connection = server->connection();
    connection->Open();
    ServerLogon::logOn(*connection);
    stack.transport = std::move(server);
    return connection;
}
