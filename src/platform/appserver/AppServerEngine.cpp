/*
 * Builds the server for one database. The constructor adds the security store's password column to
 * the columns to protect, publishes the relations, then proves or sets up the seal that keeps
 * hashes from client statements, all before any session exists. The seal depends on the engine:
 * SQLite is checked on a fresh connection, PostgreSQL is sealed under the client login, and a
 * PostgreSQL setup without that login is refused only when clients must log on. Sessions and
 * createAdministrator each work on a connection of their own.
 */
#include "platform/appserver/AppServerEngine.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/PostgresSeal.h"
#include "platform/appserver/RelationCatalog.h"
#include "platform/appserver/SecurityChangeRule.h"
#include "platform/appserver/SecurityStore.h"
#include "platform/appserver/ServerSession.h"
#include "platform/data/Exception.h"

#include <QThread>
namespace {

// The seal of an SQLite connection is proved on a connection of its own: a client statement reads
// a hash as null and may not write one.
void proveSqliteSeal(const DatabaseLocation& location, const PasswordColumns& passwords) {
    DbConnection db(location);
    SessionState nobody;
    const SecurityChangeRule rule(nobody, true);
    db.sealForClients(passwords, rule);
    // From here on statements run as a client's, which is the case the seal must cover.
    const DbConnection::Scope client(db, DbConnection::StatementOwner::Client);
    bool refused = false;
    try {
        // WHERE 0 = 1 matches no row, so even a library that accepts the write changes nothing;
        // only a refusal by the seal sets refused.
        db.execute(QStringLiteral("UPDATE SysSecUsers SET EncryptedPassword = ? WHERE 0 = 1"),
                   {QStringLiteral("x")});
    } catch (const Exception&) {
        refused = true;
    }
    // Both must hold: the write was refused and no hash can be read. max(... || '') is null only
    // when every value read is null, or when the table has no rows.
    if (!refused || !db.selectValue(QStringLiteral("SELECT max(EncryptedPassword || '') FROM"
                                                   " SysSecUsers"))
                         .isNull())
        throw Exception(QStringLiteral("The SQLite library does not seal the security store for "
                                       "client statements"));
}

} // namespace

// The throttle allows as many password checks at once as QThread::idealThreadCount reports.
AppServerEngine::AppServerEngine(DatabaseLocation location, RelationRegistry relations,
                                 ServerOptions options)
    : m_location(std::move(location)), m_relations(std::move(relations)),
      m_options(std::move(options)), m_throttle(QThread::idealThreadCount()) {
    // Added before publishing and sealing, so the SQLite proof and PostgresSeal both cover the
    // users' hash column whatever columns the options named.
    m_options.passwordColumns.add(SecurityStore::UsersTable, SecurityStore::PasswordColumn);
    DbConnection db(m_location);
    RelationCatalog(db).publish(m_relations);
    // clientLogin() is empty when the settings name no clientuser; PostgreSQL then runs unsealed,
    // which is allowed only when clients need not log on.
    if (m_location.isSQLite())
        proveSqliteSeal(m_location, m_options.passwordColumns);
    else if (m_location.clientLogin())
        PostgresSeal(db, m_location, m_options.passwordColumns, m_options.policy.get())
            .establish(m_options.startLockSeconds);
    else if (m_options.clientsMustLogOn)
        throw Exception(QStringLiteral(
            "The PostgreSQL settings name no login for client statements (clientuser=...): "
            "the clients could read the password hashes"));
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
