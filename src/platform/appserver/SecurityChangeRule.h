#pragma once

#include "Clock.h"
#include "SessionState.h"
#include "TableRights.h"

// Who may change what a client's statements and applies reach. The administrators' tables
// (SecurityTables) and the schema: anyone when clients need not log on (the in-process server),
// otherwise an administrator only; a user may still change their own name, and their own password
// once the session has shown the server the old one. The tables of TableRights: a session holding
// the table's permission code too.
class SecurityChangeRule {
public:
    // How long a checked old password allows its change.
    static constexpr int PasswordProofSeconds = 300;

    SecurityChangeRule(SessionState& session, bool enforced, const TableRights* tables = nullptr)
        : m_session(session), m_enforced(enforced), m_tables(tables) {}

    bool mayChangeSecurity() const { return !m_enforced || m_session.isAdministrator(); }
    // The permission code the session lacks to change the table; empty when it may.
    QString missingRightToChange(const QString& table) const {
        if (mayChangeSecurity() || !m_tables)
            return {};
        const QString code = m_tables->permissionFor(table);
        return code.isEmpty() || m_session.holds(code) ? QString() : code;
    }
    // The codes of TableRights the session holds, as "|CODE|CODE|" in upper case; empty: none.
    QString heldTableRights() const {
        QStringList held;
        if (m_tables)
            for (const auto& [table, code] : m_tables->tables())
                if (m_session.holds(code) && !held.contains(code.toUpper()))
                    held << code.toUpper();
        return held.isEmpty() ? QString() : u'|' + held.join(u'|') + u'|';
    }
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

    static QString refusal(const QString& table, const QString& permissionCode) {
        return QStringLiteral("Only a user with the right \"%1\" may change the table \"%2\"")
            .arg(permissionCode, table);
    }

private:
    SessionState& m_session;
    bool m_enforced;
    const TableRights* m_tables;
};
