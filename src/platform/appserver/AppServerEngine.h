#pragma once

#include "platform/appserver/CredentialThrottle.h"
#include "platform/appserver/DatabaseLocation.h"
#include "platform/appserver/PasswordColumns.h"
#include "platform/appserver/RelationRegistry.h"
#include "platform/appserver/ServerOptions.h"

#include <memory>

class ServerSession;

// The application server for one database (every channel and alias of a client goes to it): the
// relations it holds, its password policy and limits. Clients talk to it through sessions, each
// with its own connection; a session is used from one thread at a time, and several sessions may
// work at once. The relations are fixed when the server is made.
class AppServerEngine {
public:
    // Opens the database once to list the relations in SysRelations and, on PostgreSQL, to seal
    // the security store for the login of client statements (PostgresSeal); throws Exception
    // when the database cannot be used or, for clients that must log on, is not sealed.
    AppServerEngine(DatabaseLocation location, RelationRegistry relations,
                    ServerOptions options = {});
    ~AppServerEngine();

    // A session for a client at that network address (none for the in-process server).
    std::unique_ptr<ServerSession> openSession(const QString& clientAddress = {});

    // The first administrator, for "zrmbsrv --create-admin USER": the user with the password the
    // caller read, registered for "Administrators".
    void createAdministrator(const QString& userId, const QString& password);

    const DatabaseLocation& location() const { return m_location; }
    const RelationRegistry& relations() const { return m_relations; }
    const PasswordColumns& passwordColumns() const { return m_options.passwordColumns; }
    int maxProvidersPerSession() const { return m_options.maxProvidersPerSession; }
    const ServerOptions& options() const { return m_options; }
    CredentialThrottle& credentialThrottle() { return m_throttle; }

private:
    DatabaseLocation m_location;
    RelationRegistry m_relations;
    ServerOptions m_options;
    CredentialThrottle m_throttle;
};
