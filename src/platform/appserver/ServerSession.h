#pragma once

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/HeldResults.h"
#include "platform/appserver/LogonGate.h"
#include "platform/appserver/ProviderPool.h"
#include "platform/appserver/SecurityChangeRule.h"
#include "platform/appserver/SessionState.h"
#include "platform/appserver/SqlProviderContext.h"
#include "platform/wire/IAppServerCalls.h"

#include <QElapsedTimer>
#include <map>
#include <memory>
#include <optional>

class AppServerEngine;
class PostgresAdministratorBackend;

// One client's conversation with the application server: the server's calls, made by the
// in-process connection or by zrmbsrv for its client. It owns a connection of its own and its
// providers. The client's statements (its commands, ExecuteSQL, relations stored in the database)
// run under the client's rules: on SQLite the connection's seal, on PostgreSQL a connection of
// the login for client statements when the database names one. Errors are raised as Exception. When
// the server's clients must log on, every call first passes the session's LogonGate.
class ServerSession : public IAppServerCalls {
public:
    explicit ServerSession(AppServerEngine& server);
    ~ServerSession() override;

    // A provider for CommandText (SQL with ":name" parameters) or, when it is empty, for the
    // relation RelationName held by the server. The key fields are element 3 of the request
    // context; the parameter lines (or element 13) may ask for UseKeyFieldsOnUpdate in
    // [General]. Returns the provider's handle.
    QString RequestProvider(const QString& RelationName, const QString& CommandText,
                            const QString& ChannelName, const Variant& ParamLines,
                            Variant& OwnerData) override;
    Variant GenerateUniqueID(const QString& GeneratorName, int Increment) override;
    void ExecuteSQL(const QString& ChannelName, const QString& SQL) override;
    // "GenerateUniqueID" and "ExecuteSQL" with parameter lines, "ServerTime" (a day number),
    // "UserLogon" (a token; with the LogonToken of a live session of the user it resumes that
    // session) and "RemoteUserActive".
    Variant ExecuteProcedure(const QString& ProcedureName, const Variant& Value1,
                             const Variant& Value2) override;
    int GetRelationID(const QString& RelationName) override;
    bool ReleaseProvider(const QString& ProviderName) override;

    FetchResult getRecords(const QString& providerName, int count, bool reset,
                           const Variant& params, Variant& ownerData) override;
    Variant getParams(const QString& providerName, Variant& ownerData) override;
    Variant execute(const QString& providerName, const Variant& params,
                    Variant& ownerData) override;
    ApplyResult applyUpdates(const QString& providerName, const TDataPacket& delta, int maxErrors,
                             Variant& ownerData) override;
    // Each delta passes the checks of applyUpdates before any of them is written.
    QList<ApplyResult> applyUpdatesTogether(QList<ApplyRequest>& requests) override;
    TDataPacket rowRequest(const QString& providerName, const TDataPacket& rows,
                           Variant& ownerData) override;

    const SessionState& state() const { return m_state; }
    void setClientAddress(const QString& address) { m_state.setClientAddress(address); }
    int providerCount() const { return m_providers.count(); }
    // Memory the session's half-read results hold now.
    qint64 heldResultBytes() const { return m_heldResults.bytes(); }
    qint64 maxHeldResultBytes() const { return m_heldResults.maxBytes(); }
    // The calls from here to endRequest() answer one request of the client's, whose log-on is
    // checked to stand at the first of them, and again after the session logged on or off (each
    // call still passes its rights).
    void beginRequest() {
        m_inRequest = true;
        m_requestLogonStoodAt.reset();
    }
    void endRequest() { m_inRequest = false; }
    // Between requests, while the client takes an answer: reads on the rows that the fetch of
    // `count` rows going on from the provider's answer would read, within `maxBytes` and the
    // room the session's budget leaves (see Provider::readAhead). That fetch passes every check
    // as any other before it is handed them.
    void readAhead(const QString& providerName, int count, qint64 maxBytes);
    // Rows of the provider read ahead; 0 for a handle the session does not hold.
    int rowsAhead(const QString& providerName) const;
    // The request under way holds this much of the session's memory (see HeldResults).
    void setRequestBytes(qint64 bytes) { m_heldResults.setRequestBytes(bytes); }
    qint64 requestBytes() const { return m_heldResults.requestBytes(); }

private:
    Variant userLogon(const Variant& logonArray);
    Variant remoteUserActive(const Variant& keepAliveArray);
    bool loggedOn() const { return m_state.isAuthenticated(); }
    // Before each call of a logged-on client: its log-on still stands in the store (not ended by
    // a change of its user's password or account, here or on another server).
    void checkLogonStands();
    // The session's context (SessionState::Context) read again when it may have changed, and
    // what stands on it made to follow.
    void refreshContext();
    // A refused call leaves its audit row (TablePolicy::RefusalAudit); the refusal goes on.
    template <typename Call> auto refusalsAudited(Call call);
    QString policyWordsOf(const QString& message) const;
    void auditRefusal(const QString& refusal);
    void executeSQL(const QString& SQL);
    FetchResult fetch(const QString& providerName, int count, bool reset, const Variant& params,
                      Variant& ownerData);
    // Where the log-on checks read: on SQLite a connection of their own, since a statement on the
    // session's connection would read its half-read results aside first.
    DbConnection& logonDb();
    // The log-on the client holds no token of ends with the session.
    void endServersLogon();
    QString addProvider(const QString& label, std::unique_ptr<Provider> provider,
                        LogonGate::ProviderUse use);
    LogonGate::ProviderUse useOf(const QString& providerName) const;
    // Throws Exception when an ordinary user asks a security-store relation about another user.
    void checkAboutOwnUser(const LogonGate::ProviderUse& use, const TParams& values) const;
    DbConnection& clientDb();
    // The client login's rights follow the session's: before each client statement.
    void followClientRights();
    SqlProviderContext providerContext();

    AppServerEngine& m_server;
    LogonGate m_gate;
    HeldResults m_heldResults; // before the connections and providers that count against it
    DbConnection m_db;
    std::unique_ptr<DbConnection> m_clientDb;
    std::unique_ptr<DbConnection> m_logonDb; // opened at the first check
    std::unique_ptr<PostgresAdministratorBackend> m_administratorBackend;
    std::unique_ptr<PostgresAdministratorBackend> m_serverBackend;
    SessionState m_state;
    SecurityChangeRule m_securityChanges;
    bool m_inRequest = false;
    std::optional<int> m_requestLogonStoodAt; // the log-on's generation checked in the request
    int m_contextGeneration = -1;
    QElapsedTimer m_contextAge;
    std::map<QString, LogonGate::ProviderUse> m_providerUses; // while the gate is active
    ProviderPool m_providers;                                 // after m_db: providers go first
};
