#pragma once

#include "platform/appserver/SessionState.h"
#include "platform/appserver/TablePolicy.h"
#include "platform/os/Clock.h"

// Who may change what a client's statements and applies reach. The administrators' tables
// (SecurityTables) and the schema: anyone when clients need not log on (the in-process server),
// otherwise an administrator only; a user may still change their own name, and their own password
// once the session has shown the server the old one. The product's tables: as the TablePolicy
// says, for every session that has logged on.
class SecurityChangeRule {
public:
    using Operation = TablePolicy::Operation;

    // How long a checked old password allows its change.
    static constexpr int PasswordProofSeconds = 300;

    SecurityChangeRule(SessionState& session, bool enforced, const TablePolicy* policy = nullptr)
        : m_session(session), m_enforced(enforced), m_policy(policy) {}

    bool mayChangeSecurity() const { return !m_enforced || m_session.isAdministrator(); }
    // The policy holds for the session: it has logged on (the in-process server's client too),
    // and the policy has rules.
    bool policyHolds() const { return m_policy && m_session.isAuthenticated(); }
    const TablePolicy* policy() const { return m_policy; }
    // Why the session may not make the operation on the table at all (no right of those that
    // let a statement through); empty when some of its rows may change.
    QString refusalOfChange(const QString& table, Operation operation) const {
        if (!policyHolds())
            return {};
        const TablePolicy::Need need = m_policy->need(table, operation);
        if (m_session.isAdministrator() && !need.administratorsToo)
            return {};
        if (need.nobody)
            return nobodyRefusal(table, operation);
        for (const QString& right : need.rights)
            if (m_session.holds(right))
                return {};
        return need.rights.isEmpty() ? QString() : refusal(table, operation, need.rights);
    }
    // The codes the session holds, as "|CODE|CODE|" in upper case; empty: none.
    QString heldCodes() const {
        QStringList held;
        for (const QString& code : m_session.permissions())
            if (!held.contains(code.toUpper()))
                held << code.toUpper();
        return held.isEmpty() ? QString() : u'|' + held.join(u'|') + u'|';
    }
    const SessionState& session() const { return m_session; }
    // What the session may do changes only when this does.
    int generation() const { return m_session.generation(); }
    // The user whose own row may change; empty when nobody has logged on.
    const QString& user() const { return m_session.authenticatedUser(); }
    // The session's own log-on, which a change of its user's own password leaves standing.
    const QString& logonToken() const { return m_session.logonToken(); }
    // True once for a password check of the session's own user that passed lately.
    bool takePasswordProof() const {
        return m_session.takePasswordProof(Clock::instance().now(), PasswordProofSeconds);
    }

    static QString verbOf(Operation operation) {
        switch (operation) {
        case Operation::Read:
            return QStringLiteral("read");
        case Operation::Insert:
            return QStringLiteral("add rows to");
        case Operation::Update:
            return QStringLiteral("change");
        case Operation::Delete:
            return QStringLiteral("delete rows of");
        }
        return {};
    }
    static QString refusal(const QString& table, Operation operation, const QStringList& rights) {
        return QStringLiteral("Only a user with the right \"%1\" may %2 the table \"%3\"")
            .arg(rights.join(QStringLiteral("\" or \"")), verbOf(operation), table);
    }
    static QString nobodyRefusal(const QString& table, Operation operation) {
        return QStringLiteral("Nobody may %1 the table \"%2\"").arg(verbOf(operation), table);
    }
    // A row the operation may not reach or write, and the rights that would reach it.
    QString rowRefusal(const QString& table, Operation operation) const {
        return rowRefusal(table, {operation}, rowVerbOf(operation));
    }
    // A row a statement may not write, by an insert or an update: the engine's own check.
    QString writtenRowRefusal(const QString& table) const {
        return rowRefusal(table, {Operation::Insert, Operation::Update},
                          QStringLiteral("write this row into"));
    }

private:
    static QString rowVerbOf(Operation operation) {
        switch (operation) {
        case Operation::Insert:
            return QStringLiteral("add this row to");
        case Operation::Delete:
            return QStringLiteral("delete this row of");
        default:
            return QStringLiteral("change this row of");
        }
    }
    QString rowRefusal(const QString& table, const QList<Operation>& operations,
                       const QString& verb) const {
        QStringList whole;
        QStringList some;
        for (const Operation operation : operations) {
            if (!m_policy)
                break;
            whole << m_policy->wholeRights(table, operation);
            some << m_policy->need(table, operation).rights;
        }
        whole.removeDuplicates();
        some.removeDuplicates();
        const QString refusal =
            QStringLiteral("The table policy does not let this user %1 the table \"%2\" (its"
                           " employee, scope or status)")
                .arg(verb, table);
        const QString quote = QStringLiteral("\" or \"");
        if (!whole.isEmpty())
            return refusal + QStringLiteral(": only the right \"%1\" reaches every row")
                                 .arg(whole.join(quote));
        if (!some.isEmpty())
            return refusal + QStringLiteral(": the right \"%1\" reaches only some of its rows")
                                 .arg(some.join(quote));
        return refusal;
    }

    SessionState& m_session;
    bool m_enforced;
    const TablePolicy* m_policy;
};
