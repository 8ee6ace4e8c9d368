/*
 * Serves one client session: creating providers from client SQL, registered relations or stored
 * relations, then fetching, executing, applying and calling procedures through them. Each request
 * first checks that the log-on still stands and passes the LogonGate. Before client statements
 * run, the session's rights are handed to the backends through followClientRights. Provider
 * handles live in m_providers, while m_providerUses keeps, per handle, what the gate and the
 * own-user check need later. Failures that are rights refusals pass through refusalsAudited, which
 * writes them to the policy's audit table and words them as the policy would.
 */
#include "platform/appserver/ServerSession.h"

#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/AppServerLog.h"
#include "platform/appserver/DbTransaction.h"
#include "platform/appserver/ENotLoggedOn.h"
#include "platform/appserver/ERightRefused.h"
#include "platform/appserver/GeneratorStore.h"
#include "platform/appserver/LogonSessions.h"
#include "platform/appserver/NativeProvider.h"
#include "platform/appserver/ParameterLines.h"
#include "platform/appserver/PostgresAdministratorBackend.h"
#include "platform/appserver/RefusedStatements.h"
#include "platform/appserver/RelationCatalog.h"
#include "platform/appserver/ScriptProvider.h"
#include "platform/appserver/SecurityStore.h"
#include "platform/appserver/SessionContextReader.h"
#include "platform/appserver/SqlDateTime.h"
#include "platform/appserver/SqlProvider.h"
#include "platform/appserver/SqlScript.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/os/Clock.h"

#include <QRegularExpression>

namespace {

// The ParameterLines section the procedures below read their named values from.
const QString kParameters = QStringLiteral("Parameters");
// How long a session's context stands before it is read again: a change of the approvers, the
// groups or the accounts on another desktop or server reaches it within this.
constexpr int kContextMilliseconds = 5000;

// A refusal of the session's rights: the server's own, the seal's or the engine's.
bool isRefusal(const Exception& e) {
    if (dynamic_cast<const ERightRefused*>(&e))
        return true;
    const auto* sql = dynamic_cast<const ESqlError*>(&e);
    // PostgreSQL's insufficient privilege (row-level security, the checks of the seal); SQLite's
    // authorizer and the policy's functions.
    return sql && (sql->code() == u"42501" || sql->code() == u"23");
}

TParams paramsOf(const Variant& params, const Variant& ownerData) {
    // Values passed with the call win. Only when they are empty are the request context's packed
    // parameters used.
    TParams values = TParams::unpack(params);
    if (values.isEmpty() && RequestContext::isRequestContext(ownerData))
        values = TParams::unpack(ownerData.at(RequestContext::PackedParams));
    return values;
}

qint64 pagingStateOf(const Variant& ownerData) {
    // -1 means no paging state: the owner data is not a request context, or it holds no integer at
    // that position.
    if (!RequestContext::isRequestContext(ownerData))
        return -1;
    const Variant state = ownerData.at(RequestContext::PagingState);
    return state.type() == Variant::Type::Integer ? state.toInt64() : -1;
}

QString textAt(const Variant& array, int index) {
    // A missing element gives an empty string rather than the variant's own text.
    const Variant v = array.at(index);
    return v.hasValue() ? v.toString() : QString();
}

} // namespace

ServerSession::ServerSession(AppServerEngine& server)
    : m_server(server), m_gate(server.options().clientsMustLogOn),
      m_heldResults(server.options().maxHeldResultBytes), m_db(server.location()),
      m_securityChanges(m_state, server.options().clientsMustLogOn, server.options().policy.get()),
      m_providers(server.maxProvidersPerSession()) {
    // When the location names a client login, client statements go to a second connection under
    // that login, one statement at a time, and two backends carry the session's rights onto both
    // connections. Without a client login, client and server share m_db, no backend exists and
    // followClientRights does nothing.
    if (const std::optional<DatabaseLocation> login = server.location().clientLogin()) {
        m_clientDb = std::make_unique<DbConnection>(*login);
        m_clientDb->runClientStatementsSingly();
        m_administratorBackend = std::make_unique<PostgresAdministratorBackend>(m_db, *m_clientDb);
        // The server's own connection carries the context too: the checks of an apply read it.
        m_serverBackend = std::make_unique<PostgresAdministratorBackend>(m_db, m_db);
    }
    // When the held-results budget is exceeded, the provider list closes its oldest held result
    // with the budget's message.
    m_heldResults.setCloseOldest(
        [this] { return m_providers.closeOldestHeld(m_heldResults.closedMessage()); });
    m_db.setHeldResults(&m_heldResults);
    if (m_clientDb)
        m_clientDb->setHeldResults(&m_heldResults);
    // The server connection is sealed with the password columns and the change rule that the
    // client's statements are checked against.
    m_db.sealForClients(server.passwordColumns(), m_securityChanges);
    // The timeouts apply to whichever connection clientDb() returns.
    clientDb().setStatementSeconds(server.options().statementSeconds,
                                   server.options().writeStatementSeconds);
}

ServerSession::~ServerSession() {
    // Providers are cleared first, before the log-on is ended and the backends are released.
    m_providers.clear();
    try {
        endServersLogon();
    } catch (const Exception&) {
        // The database is gone: an unknown token resumes nothing anyway.
    }
    m_administratorBackend.reset();
    m_serverBackend.reset();
}

// Every request calls this before doing anything. Within one request, once the log-on has stood at
// the current generation, later calls return at once, while a log-on taken during the request
// changes the generation and is checked again. Otherwise the log-on row must still stand, or the
// session is logged off and the call throws.
void ServerSession::checkLogonStands() {
    if (!loggedOn())
        return;
    // Only the same log-on stands for the rest of the request: one taken in it is checked.
    if (m_inRequest && m_requestLogonStoodAt == m_state.generation())
        return;
    // With the gate inactive, the log-on is taken as standing without looking at the database.
    if (!m_gate.active() ||
        LogonSessions(logonDb()).standing(m_state.authenticatedUser(), m_state.logonToken(),
                                          Clock::instance().now())) {
        refreshContext();
        if (m_inRequest)
            m_requestLogonStoodAt = m_state.generation();
        return;
    }
    const QString user = m_state.authenticatedUser();
    // Logged off before the throw, so the next request meets a session that is not logged on.
    m_state.logOff();
    throw Exception(QStringLiteral("The log-on of \"%1\" has ended: its password or its account has"
                                   " changed since; log on again")
                        .arg(user));
}

// Re-reads the user's policy context when it was never loaded, when the session's generation has
// changed, or when 5000 ms have passed. A context read 3 s ago at the same generation is kept.
// After a read, the server connection is told to follow the policy again.
void ServerSession::refreshContext() {
    const TablePolicy* policy = m_securityChanges.policy();
    if (!policy || !loggedOn())
        return;
    if (m_state.context().loaded && m_contextGeneration == m_state.generation() &&
        m_contextAge.isValid() && m_contextAge.elapsed() < kContextMilliseconds)
        return;
    m_state.setContext(
        SessionContextReader(logonDb(), policy->context()).read(m_state.authenticatedUser()));
    m_contextGeneration = m_state.generation();
    m_contextAge.start();
    m_db.followPolicy();
}

void ServerSession::auditRefusal(const QString& refusal) {
    // The first line of the engine's words, without its level.
    static const QRegularExpression level(QStringLiteral("^(ERROR|FATAL):\\s*"));
    // For example, "ERROR:  permission denied for table t\nDETAIL: ..." becomes "permission denied
    // for table t".
    const QString what = refusal.section(u'\n', 0, 0).remove(level).trimmed();
    const TablePolicy* policy = m_securityChanges.policy();
    // Nothing is written when there is no policy or it names no audit table.
    if (!policy || policy->refusalAudit().table.isEmpty())
        return;
    const TablePolicy::RefusalAudit& audit = policy->refusalAudit();
    const TDateTime now = Clock::instance().now();
    // Before log-on, the client's address stands for the user.
    const QString user = loggedOn() ? m_state.authenticatedUser() : m_state.clientAddress();
    QStringList columns = {audit.key, audit.date, audit.time, audit.user, audit.what};
    try {
        // The insert runs as the server's own statement, not the client's.
        const DbConnection::Scope server(m_db, DbConnection::StatementOwner::Server);
        // Values follow the order of the columns: a key from the audit generator, the date and
        // time as text, the user, then the refusal words. Fixed pairs are appended to both lists
        // in the same order.
        QVariantList values = {GeneratorStore(m_db).next(audit.generator, 1),
                               SqlDateTime::toText(now.datePart()),
                               SqlDateTime::toText(now.timePart()), user, what};
        for (auto it = audit.fixed.begin(); it != audit.fixed.end(); ++it) {
            columns << it.key();
            values << it.value();
        }
        m_db.execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(m_db.serverTable(audit.table), columns.join(QStringLiteral(", ")),
                     QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            values);
    } catch (const Exception& e) {
        // A failed audit only logs a warning, so the refusal the caller throws next still reaches
        // the client.
        qCWarning(lcAppServer).noquote()
            << QStringLiteral("the refusal of %1 could not be audited: %2").arg(user, e.message());
    }
}

// PostgreSQL's words for what the policy refuses, in the policy's: a written row its row-level
// security refuses, a withheld column of the view standing for a table; empty: neither.
QString ServerSession::policyWordsOf(const QString& message) const {
    const TablePolicy* policy = m_securityChanges.policy();
    if (!policy)
        return {};
    static const QRegularExpression rowSecurity(
        QStringLiteral(R"re(violates row-level security policy for table "(\w+)")re"));
    static const QRegularExpression viewColumn(
        QStringLiteral(R"re(cannot (update|insert into) column "(\w+)" of view "(\w+)")re"));
    // A message naming table "orders" gives the change rule's written-row refusal for "ORDERS".
    if (const QRegularExpressionMatch row = rowSecurity.match(message); row.hasMatch())
        return m_securityChanges.writtenRowRefusal(row.captured(1).toUpper());
    const QRegularExpressionMatch column = viewColumn.match(message);
    // On a failed match captured() gives an empty string, which the check below then discards.
    const QString table = column.captured(3).toUpper();
    // A view-column error is translated only when the policy withholds that very column of the
    // table; any other view error yields nothing.
    if (!column.hasMatch() ||
        !policy->withheldColumns(table).contains(column.captured(2), Qt::CaseInsensitive))
        return {};
    const QString refused = m_securityChanges.refusalOfChange(
        table, column.captured(1) == u"update" ? TablePolicy::Operation::Update
                                               : TablePolicy::Operation::Insert);
    // When the operation on the table is allowed in general, the column itself is named as
    // withheld.
    return !refused.isEmpty() ? refused
                              : QStringLiteral("The column \"%1\" of the table \"%2\" is"
                                               " withheld from this user")
                                    .arg(column.captured(2).toUpper(), table);
}

// Runs the call. An exception the policy can word is audited and replaced by an ERightRefused with
// those words. Any other rights refusal is audited and rethrown unchanged, and everything else is
// rethrown without an audit.
template <typename Call> auto ServerSession::refusalsAudited(Call call) {
    try {
        return call();
    } catch (const Exception& e) {
        if (const QString words = policyWordsOf(e.message()); !words.isEmpty()) {
            auditRefusal(words);
            throw ERightRefused(words);
        }
        if (isRefusal(e))
            auditRefusal(e.message());
        throw;
    }
}

DbConnection& ServerSession::logonDb() {
    // On engines other than SQLite, the log-on tables are read on the session's own connection.
    // SQLite gets a separate connection, opened on first use and kept for the session.
    if (!m_db.isSQLite())
        return m_db;
    if (!m_logonDb)
        m_logonDb = std::make_unique<DbConnection>(m_server.location());
    return *m_logonDb;
}

void ServerSession::endServersLogon() {
    // Only a token the server holds for the session is ended here; a token the client holds stays
    // usable for a later resume.
    if (loggedOn() && !m_state.clientHoldsToken())
        LogonSessions(m_db).end(m_state.logonToken(), Clock::instance().now());
}

// Hands the session's rights to both backends, and so to both connections, before client
// statements run.
void ServerSession::followClientRights() {
    if (!m_administratorBackend)
        return;
    PostgresAdministratorBackend::Rights rights;
    // Where the policy holds, an administrator's mark is for administrators only.
    rights.administrator = m_securityChanges.policyHolds() ? m_state.isAdministrator()
                                                           : m_securityChanges.mayChangeSecurity();
    // Permissions, employee and scope are filled only for a logged-on session; otherwise they stay
    // as the Rights object was constructed.
    if (loggedOn()) {
        rights.permissions = m_securityChanges.heldCodes();
        // -1 when the context names no employee.
        rights.employee = m_state.context().employee.value_or(-1);
        QStringList groups;
        for (int group : m_state.context().scopeGroups)
            groups << QString::number(group);
        // Scope groups become a brace list: groups 3 and 7 give "{3,7}", and no groups give "{}".
        rights.scope = u'{' + groups.join(u',') + u'}';
    }
    m_administratorBackend->follow(rights);
    m_serverBackend->follow(rights);
}

DbConnection& ServerSession::clientDb() {
    return m_clientDb ? *m_clientDb : m_db;
}

// Client statements go to clientDb(), while the server's own work uses m_db.
SqlProviderContext ServerSession::providerContext() {
    return {clientDb(), m_db, m_server.passwordColumns(), m_securityChanges};
}

QString ServerSession::RequestProvider(const QString& RelationName, const QString& CommandText,
                                       const QString& ChannelName, const Variant& ParamLines,
                                       Variant& OwnerData) {
    Q_UNUSED(ChannelName) // every channel goes to the one database
    checkLogonStands();
    LogonGate::ProviderUse use = m_gate.provider(RelationName, CommandText, loggedOn());
    const bool isContext = RequestContext::isRequestContext(OwnerData);
    // Parameter lines come from the call, unless the call passed no array and the owner data is a
    // request context; then they come from the context.
    const ParameterLines lines(
        ParamLines.isArray() || !isContext ? ParamLines : OwnerData.at(RequestContext::ParamLines));
    // Element 3 left empty takes a relation's own key fields; "#" asks for none.
    const QString keyFields = isContext ? textAt(OwnerData, RequestContext::KeyFields) : QString();
    ProviderSettings settings;
    settings.keyFields = ProviderSettings::splitKeyFields(keyFields);
    settings.useKeyFieldsOnUpdate =
        lines.boolValue(QStringLiteral("General"), QStringLiteral("UseKeyFieldsOnUpdate"), false);
    const QString label = RelationName.isEmpty() ? QStringLiteral("SQL") : RelationName;

    // Client SQL is checked by RefusedStatements and wrapped in a single SqlProvider, whatever its
    // statement count.
    if (!CommandText.trimmed().isEmpty()) {
        RefusedStatements::check(CommandText);
        return addProvider(
            label, std::make_unique<SqlProvider>(providerContext(), CommandText, settings), use);
    }

    // Holds a relation read from SysRelations. relation points into it, so it must outlive every
    // use of relation below.
    std::optional<RelationDefinition> stored;
    // Registered relations come first. Only a name that is not registered is looked up as stored
    // SQL, and only stored SQL is checked statement by statement against RefusedStatements.
    const RelationDefinition* relation = m_server.relations().find(RelationName);
    if (!relation) {
        stored = RelationCatalog(m_db).stored(RelationName);
        relation = stored ? &*stored : nullptr;
        if (relation)
            for (const SqlScript::Statement& statement : SqlScript::split(relation->sql))
                RefusedStatements::check(statement.text);
    }
    if (!relation)
        throw Exception(QStringLiteral("Relation \"%1\" not found").arg(RelationName));
    // Key fields sent by the client win; blank ones take the relation's own.
    if (keyFields.trimmed().isEmpty())
        settings.keyFields = ProviderSettings::splitKeyFields(relation->keyFields);
    // Kept with the handle, so later fetches and executes check the own-user parameter against the
    // session's user.
    use.ownUserParameter = relation->ownUserParameter;
    // A relation in code runs on the server connection with the session state, the credential
    // throttle and the change rule.
    if (relation->native)
        return addProvider(label,
                           std::make_unique<NativeProvider>(
                               relation->name, relation->native,
                               NativeRelationContext{m_db, m_state, m_server.credentialThrottle(),
                                                     m_securityChanges},
                               settings.keyFields),
                           use);
    settings.updateTable = relation->updateTable;
    const QList<SqlScript::Statement> statements = SqlScript::split(relation->sql);
    // Stored SQL of several statements becomes one ScriptProvider, run in one transaction; a
    // single statement becomes an SqlProvider.
    if (statements.size() > 1) {
        QStringList texts;
        for (const SqlScript::Statement& s : statements)
            texts << s.text;
        return addProvider(
            label,
            std::make_unique<ScriptProvider>(relation->name, providerContext(), texts, settings),
            use);
    }
    return addProvider(
        label, std::make_unique<SqlProvider>(providerContext(), relation->sql, settings), use);
}

QString ServerSession::addProvider(const QString& label, std::unique_ptr<Provider> provider,
                                   LogonGate::ProviderUse use) {
    // The handle is always returned, but uses are recorded only while the gate is active.
    const QString handle = m_providers.add(label, std::move(provider));
    if (!m_gate.active())
        return handle;
    // Once the map reaches the per-session limit, entries whose handle the provider list no longer
    // holds are dropped before the new one is added. With a limit of 256 and 256 entries, released
    // or displaced handles are purged first.
    if (int(m_providerUses.size()) >= m_server.maxProvidersPerSession())
        std::erase_if(m_providerUses,
                      [this](const auto& entry) { return !m_providers.contains(entry.first); });
    m_providerUses.emplace(handle, use);
    return handle;
}

void ServerSession::checkAboutOwnUser(const LogonGate::ProviderUse& use,
                                      const TParams& values) const {
    // Nothing to check when the relation names no own-user parameter, or when the session may
    // change security.
    if (use.ownUserParameter.isEmpty() || m_securityChanges.mayChangeSecurity())
        return;
    const TParam* user = values.FindParam(use.ownUserParameter);
    // A missing parameter is refused just like another user's name; names compare without case.
    if (!user || user->AsString().compare(m_state.authenticatedUser(), Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("This relation of the security store answers an ordinary"
                                       " user only about himself"));
}

LogonGate::ProviderUse ServerSession::useOf(const QString& providerName) const {
    const auto it = m_providerUses.find(providerName);
    // A handle never recorded gets a default ProviderUse.
    return it == m_providerUses.end() ? LogonGate::ProviderUse() : it->second;
}

Variant ServerSession::GenerateUniqueID(const QString& GeneratorName, int Increment) {
    checkLogonStands();
    m_gate.generator(GeneratorName, Increment, loggedOn());
    const TDateTime now = Clock::instance().now();
    // These two names, compared without case, return the server's date or time instead of a
    // generator value.
    if (GeneratorName.compare(QStringLiteral("GetServerDate"), Qt::CaseInsensitive) == 0)
        return now.datePart();
    if (GeneratorName.compare(QStringLiteral("GetServerTime"), Qt::CaseInsensitive) == 0)
        return now.timePart();
    return GeneratorStore(m_db).next(GeneratorName, Increment);
}

void ServerSession::ExecuteSQL(const QString& ChannelName, const QString& SQL) {
    Q_UNUSED(ChannelName)
    refusalsAudited([&] { executeSQL(SQL); });
}

void ServerSession::executeSQL(const QString& SQL) {
    checkLogonStands();
    m_gate.call(QStringLiteral("ExecuteSQL"), loggedOn());
    const QList<SqlScript::Statement> statements = SqlScript::split(SQL);
    // Refused whole, before any of it runs.
    for (const SqlScript::Statement& statement : statements)
        RefusedStatements::check(statement.text);
    // Rights are set before any client statement reaches the connection.
    followClientRights();
    DbConnection& db = clientDb();
    const DbConnection::Scope client(db, DbConnection::StatementOwner::Client);
    // A single statement runs without an explicit transaction.
    if (statements.size() == 1) {
        db.execute(statements.first().text);
        return;
    }
    // Several statements stand or fall together.
    DbTransaction transaction(db);
    for (const SqlScript::Statement& statement : statements)
        db.execute(statement.text);
    transaction.commit();
}

Variant ServerSession::ExecuteProcedure(const QString& ProcedureName, const Variant& Value1,
                                        const Variant& Value2) {
    // Compares the procedure name without case.
    const auto is = [&](const char* name) {
        return ProcedureName.compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0;
    };
    // The gate sees every procedure before any log-on check.
    m_gate.procedure(ProcedureName, loggedOn());
    if (is("GenerateUniqueID")) {
        const ParameterLines lines(Value2);
        const QString generator = lines.value(kParameters, QStringLiteral("GeneratorName"));
        if (generator.isEmpty())
            throw Exception(QStringLiteral("GenerateUniqueID: GeneratorName must be specified."));
        // Increment defaults to 1 when the lines do not give it.
        return GenerateUniqueID(generator,
                                lines.intValue(kParameters, QStringLiteral("Increment"), 1));
    }
    if (is("ExecuteSQL")) {
        const ParameterLines lines(Value2);
        ExecuteSQL(lines.value(kParameters, QStringLiteral("ConnectionName")), Value1.toString());
        // True once ExecuteSQL has returned without throwing.
        return true;
    }
    // The two above check the log-on as calls of their own.
    if (!is("UserLogon"))
        checkLogonStands();
    // The server clock as a count of days.
    if (is("ServerTime"))
        return Clock::instance().now().days();
    if (is("UserLogon"))
        return userLogon(Value1);
    if (is("RemoteUserActive"))
        return remoteUserActive(Value1);
    throw Exception(QStringLiteral("Procedure \"%1\" not found").arg(ProcedureName));
}

// Only the user the credential check of this session let in gets a token, or the holder of a
// live session's token gets that session back. A new log-on ends the one the session had.
Variant ServerSession::userLogon(const Variant& logonArray) {
    const QString user = textAt(logonArray, RequestContext::UserID);
    const QString token = textAt(logonArray, RequestContext::LogonToken);
    const TDateTime now = Clock::instance().now();
    LogonSessions sessions(m_db);
    // With a token, the session resumes that log-on. The token must still belong to a live log-on
    // of the user, and the session takes that log-on's user and administrator mark, then reloads
    // the user's permissions from the store.
    if (!token.isEmpty()) {
        const std::optional<LogonSessions::Logon> logon = sessions.resume(user, token, now);
        if (!logon)
            throw Exception(
                QStringLiteral("UserLogon: the log-on of \"%1\" has ended; log on again")
                    .arg(user));
        // Any log-on the server held for this session ends before the resumed one is taken.
        endServersLogon();
        m_state.logOn(logon->userId, logon->administrator, token, true);
        m_state.setPermissions(SecurityStore(m_db).permissionCodes(logon->userId));
        return token;
    }
    // Without a token, a gated session must have passed the credential check first.
    if (m_gate.active() && !loggedOn())
        throw ENotLoggedOn(QStringLiteral("UserLogon"));
    // The name in the request must match the authenticated user, compared without case.
    if (!m_state.isAuthenticated() ||
        m_state.authenticatedUser().compare(user, Qt::CaseInsensitive) != 0)
        throw Exception(
            QStringLiteral("UserLogon: \"%1\" has not passed the credential check.").arg(user));
    checkLogonStands();
    // The log-on the session already had ends before a new token is issued.
    sessions.end(m_state.logonToken(), now);
    const QString given = sessions.logon(
        m_state.authenticatedUser(), textAt(logonArray, RequestContext::ComputerName),
        textAt(logonArray, RequestContext::Alias), m_state.isAdministrator(), now);
    // The codes held before logOn are set back after it, so the new log-on keeps them.
    const QStringList permissions = m_state.permissions();
    m_state.logOn(m_state.authenticatedUser(), m_state.isAdministrator(), given, true);
    m_state.setPermissions(permissions);
    return given;
}

// Before log-on the keep-alive has no session to keep.
Variant ServerSession::remoteUserActive(const Variant& keepAliveArray) {
    // A gated session that has not logged on answers false without touching the log-on table.
    if (m_gate.active() && !loggedOn())
        return false;
    return LogonSessions(m_db).touch(textAt(keepAliveArray, RequestContext::UserID),
                                     textAt(keepAliveArray, RequestContext::LogonToken),
                                     Clock::instance().now());
}

int ServerSession::GetRelationID(const QString& RelationName) {
    checkLogonStands();
    m_gate.call(QStringLiteral("GetRelationID"), loggedOn());
    return RelationCatalog(m_db).relationId(RelationName);
}

bool ServerSession::ReleaseProvider(const QString& ProviderName) {
    // The use record is dropped even when the release fails.
    m_providerUses.erase(ProviderName);
    return m_providers.release(ProviderName);
}

FetchResult ServerSession::getRecords(const QString& providerName, int count, bool reset,
                                      const Variant& params, Variant& ownerData) {
    return refusalsAudited([&] { return fetch(providerName, count, reset, params, ownerData); });
}

FetchResult ServerSession::fetch(const QString& providerName, int count, bool reset,
                                 const Variant& params, Variant& ownerData) {
    // Parameters are resolved before the log-on check and the gate, which inspects them.
    const TParams values = paramsOf(params, ownerData);
    checkLogonStands();
    const LogonGate::ProviderUse use = useOf(providerName);
    m_gate.fetch(use, count, values, loggedOn());
    followClientRights();
    Provider& provider = m_providers.get(providerName);
    // The own-user check runs only when the provider reports that it takes values for this call.
    if (provider.takesValues(reset))
        checkAboutOwnUser(use, values);
    FetchResult result = provider.getRecords(count, reset, values, pagingStateOf(ownerData));
    // The provider's position is written back into the request context, so the next request can
    // carry it as its paging state.
    if (RequestContext::isRequestContext(ownerData))
        ownerData.setAt(RequestContext::PagingState, provider.position());
    return result;
}

void ServerSession::readAhead(const QString& providerName, int count, qint64 maxBytes) {
    Provider* provider = m_providers.find(providerName);
    // An unknown or closed provider gets nothing read ahead.
    if (!provider || !provider->closedReason().isEmpty())
        return;
    // Half the room the budget leaves: the rest stays for the results read aside and the
    // request still to come.
    if (m_heldResults.maxBytes() > 0)
        maxBytes = std::min(
            maxBytes,
            (m_heldResults.maxBytes() - m_heldResults.bytes() - m_heldResults.requestBytes()) / 2);
    // With a budget of 1000 bytes, 400 held and 200 in the request, the cap above is (1000 - 400 -
    // 200) / 2 = 200. A budget already spent gives zero or less, and nothing is read.
    if (maxBytes <= 0)
        return;
    try {
        followClientRights();
        provider->readAhead(count, maxBytes, m_heldResults);
    } catch (const Exception&) {
        // Nothing read ahead: the fetch that goes on meets the same and tells its client.
    }
}

int ServerSession::rowsAhead(const QString& providerName) const {
    const Provider* provider = m_providers.find(providerName);
    return provider ? provider->rowsAhead() : 0;
}

Variant ServerSession::getParams(const QString& providerName, Variant&) {
    checkLogonStands();
    m_gate.params(useOf(providerName), loggedOn());
    return m_providers.get(providerName).getParams().pack();
}

Variant ServerSession::execute(const QString& providerName, const Variant& params,
                               Variant& ownerData) {
    checkLogonStands();
    const LogonGate::ProviderUse use = useOf(providerName);
    m_gate.execute(use, loggedOn());
    // Unlike fetch, parameters are resolved after the gate. The own-user check then runs before
    // rights are handed on.
    const TParams values = paramsOf(params, ownerData);
    checkAboutOwnUser(use, values);
    followClientRights();
    return refusalsAudited([&] { return m_providers.get(providerName).execute(values).pack(); });
}

ApplyResult ServerSession::applyUpdates(const QString& providerName, const TDataPacket& delta,
                                        int maxErrors, Variant&) {
    checkLogonStands();
    m_gate.apply(useOf(providerName), delta, loggedOn());
    followClientRights();
    return refusalsAudited(
        [&] { return m_providers.get(providerName).applyUpdates(delta, maxErrors); });
}

QList<ApplyResult> ServerSession::applyUpdatesTogether(QList<ApplyRequest>& requests) {
    checkLogonStands();
    // More than MaxTogether requests are refused before the gate sees any of them.
    if (requests.size() > MaxTogether)
        throw Exception(QStringLiteral("At most %1 deltas are applied together, not %2")
                            .arg(MaxTogether)
                            .arg(requests.size()));
    // Refused before anything is written: a provider it does not hold, a delta the gate stops.
    QList<Provider*> providers;
    // Each delta passes the gate and each handle is resolved before anything is written, so an
    // unknown handle throws with nothing applied.
    for (const ApplyRequest& request : requests) {
        m_gate.apply(useOf(request.ProviderName), request.Delta, loggedOn());
        providers.append(&m_providers.get(request.ProviderName));
    }
    followClientRights();
    // A delta that raises takes all of them back before its refusal is audited.
    return refusalsAudited([&] {
        QList<ApplyResult> results;
        // One transaction over the server connection spans all the deltas. An exception leaves it
        // uncommitted, and refusalsAudited only audits after that.
        DbTransaction together(m_db);
        for (qsizetype i = 0; i < requests.size(); ++i) {
            results.append(providers[i]->applyUpdates(requests[i].Delta, requests[i].MaxErrors));
            // Stops at the first delta reported as not committed. Later requests then get no
            // result, so the list can be shorter than the requests.
            if (!results.last().Committed)
                break;
        }
        together.commit();
        return results;
    });
}

TDataPacket ServerSession::rowRequest(const QString& providerName, const TDataPacket& rows,
                                      Variant&) {
    checkLogonStands();
    m_gate.rowRequest(useOf(providerName), loggedOn());
    followClientRights();
    return refusalsAudited([&] { return m_providers.get(providerName).rowRequest(rows); });
}
