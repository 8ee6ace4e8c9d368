#include "AppServerEngine.h"

#include "DbConnection.h"
#include "Exception.h"
#include "PostgresSeal.h"
#include "RelationCatalog.h"
#include "SecurityStore.h"
#include "ServerSession.h"

AppServerEngine::AppServerEngine(DatabaseLocation location, RelationRegistry relations,
                                 ServerOptions options)
    : m_location(std::move(location)), m_relations(std::move(relations)),
      m_options(std::move(options)) {
    m_options.passwordColumns.add(SecurityStore::UsersTable, SecurityStore::PasswordColumn);
    DbConnection db(m_location);
    RelationCatalog(db).publish(m_relations);
    if (m_location.clientLogin())
        PostgresSeal(db, m_location, m_options.passwordColumns).establish();
    else if (!m_location.isSQLite() && m_options.clientsMustLogOn)
        throw Exception(QStringLiteral(
            "The PostgreSQL settings name no login for client statements (clientuser=...): "
            "the clients could read the password hashes"));
}

AppServerEngine::~AppServerEngine() = default;

std::unique_ptr<ServerSession> AppServerEngine::openSession() {
    return std::make_unique<ServerSession>(*this);
}

void AppServerEngine::createAdministrator(const QString& userId, const QString& password) {
    DbConnection db(m_location);
    SecurityStore(db).createAdministrator(userId, password);
}
