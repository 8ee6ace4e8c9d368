/*
 * Runs the application server inside this process. Open builds the engine once, first creating the
 * SQLite file when the location is one, then opens a session on it, and each call is forwarded to
 * that session. Close drops only the session, so the engine outlives it and a later Open just
 * opens a fresh session. Calls made while closed raise EAppServerConnectionError through
 * session(), except ReleaseProvider, which answers false.
 */
#include "framework/server/InProcessConnection.h"

#include "db/AppServerEngineFactory.h"
#include "db/SqliteDatabaseBuilder.h"
#include "framework/server/EAppServerConnectionError.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/ServerSession.h"

InProcessConnection::InProcessConnection(DatabaseLocation location, QString computerName,
                                         ServerOptions options)
    : m_location(std::move(location)), m_computerName(std::move(computerName)),
      m_options(std::move(options)) {}

// The session is ended before the engine it was opened from.
InProcessConnection::~InProcessConnection() {
    m_session.reset();
    m_server.reset();
}

void InProcessConnection::Open() {
    // When already open, the existing session is kept.
    if (m_session)
        return;
    try {
        if (!m_server) {
            if (m_location.isSQLite())
                SqliteDatabaseBuilder::ensureExists(m_location.fileName());
            m_server = AppServerEngineFactory::create(m_location, m_options);
        }
        m_session = m_server->openSession();
    } catch (const EAppServerConnectionError&) {
        throw;
    } catch (const Exception& e) {
        throw EAppServerConnectionError(e.message());
    }
}

void InProcessConnection::Close() {
    // The engine and its database stay, so reopening skips the build.
    m_session.reset();
}

// Every forwarding call goes through here, and this is where a closed connection raises.
ServerSession& InProcessConnection::session() const {
    if (!m_session)
        throw EAppServerConnectionError(QStringLiteral("Not connected to the application server"));
    return *m_session;
}

QString InProcessConnection::RequestProvider(const QString& RelationName,
                                             const QString& CommandText, const QString& ChannelName,
                                             const Variant& ParamLines, Variant& OwnerData) {
    return session().RequestProvider(RelationName, CommandText, ChannelName, ParamLines, OwnerData);
}

Variant InProcessConnection::GenerateUniqueID(const QString& GeneratorName, int Increment) {
    return session().GenerateUniqueID(GeneratorName, Increment);
}

void InProcessConnection::ExecuteSQL(const QString& ChannelName, const QString& SQL) {
    session().ExecuteSQL(ChannelName, SQL);
}

Variant InProcessConnection::ExecuteProcedure(const QString& ProcedureName, const Variant& Param1,
                                              const Variant& Param2) {
    return session().ExecuteProcedure(ProcedureName, Param1, Param2);
}

int InProcessConnection::GetRelationID(const QString& RelationName) {
    return session().GetRelationID(RelationName);
}

bool InProcessConnection::ReleaseProvider(const QString& ProviderName) {
    // Checks m_session directly instead of calling session(), so while closed this answers false
    // without raising.
    return m_session && m_session->ReleaseProvider(ProviderName);
}

FetchResult InProcessConnection::getRecords(const QString& providerName, int count, bool reset,
                                            const Variant& params, Variant& ownerData) {
    return session().getRecords(providerName, count, reset, params, ownerData);
}

Variant InProcessConnection::getParams(const QString& providerName, Variant& ownerData) {
    return session().getParams(providerName, ownerData);
}

Variant InProcessConnection::execute(const QString& providerName, const Variant& params,
                                     Variant& ownerData) {
    return session().execute(providerName, params, ownerData);
}

ApplyResult InProcessConnection::applyUpdates(const QString& providerName, const TDataPacket& delta,
                                              int maxErrors, Variant& ownerData) {
    return session().applyUpdates(providerName, delta, maxErrors, ownerData);
}

QList<ApplyResult> InProcessConnection::applyUpdatesTogether(QList<ApplyRequest>& requests) {
    return session().applyUpdatesTogether(requests);
}

TDataPacket InProcessConnection::rowRequest(const QString& providerName, const TDataPacket& rows,
                                            Variant& ownerData) {
    return session().rowRequest(providerName, rows, ownerData);
}
