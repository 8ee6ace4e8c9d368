#include "AppServerEngine.h"

#include "DbConnection.h"
#include "RelationCatalog.h"
#include "SecurityStore.h"
#include "ServerSession.h"

#include <QThread>

AppServerEngine::AppServerEngine(DatabaseLocation location, RelationRegistry relations,
                                 ServerOptions options)
    : m_location(std::move(location)), m_relations(std::move(relations)),
      m_options(std::move(options)), m_throttle(QThread::idealThreadCount()) {
    m_options.passwordColumns.add(SecurityStore::UsersTable, SecurityStore::PasswordColumn);
    DbConnection db(m_location);
    RelationCatalog(db).publish(m_relations);
}

AppServerEngine::~AppServerEngine() = default;

std::unique_ptr<ServerSession> AppServerEngine::openSession(const QString& clientAddress) {
    auto session = std::make_unique<ServerSession>(*this);
    session->setClientAddress(clientAddress);
    return session;
}

void AppServerEngine::createAdministrator(const QString& userId, const QString& password) {
    DbConnection db(m_location);
    SecurityStore(db).createAdministrator(userId, password);
}
