#pragma once

#include "SessionState.h"

// Who may change the administrators' tables (SecurityTables) and the schema: anyone when clients
// need not log on (the in-process server), otherwise an administrator only; a user may still
// change their own name and password.
class SecurityChangeRule {
public:
    SecurityChangeRule(const SessionState& session, bool enforced)
        : m_session(session), m_enforced(enforced) {}

    bool mayChangeSecurity() const { return !m_enforced || m_session.isAdministrator(); }
    // The user whose own row may change; empty when nobody has logged on.
    const QString& user() const { return m_session.authenticatedUser(); }
    // The session's own log-on, which a change of its user's own password leaves standing.
    const QString& logonToken() const { return m_session.logonToken(); }

private:
    const SessionState& m_session;
    bool m_enforced;
};
