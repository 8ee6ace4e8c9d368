#pragma once

#include "Clock.h"
#include "SessionState.h"

// Who may change the administrators' tables (SecurityTables) and the schema: anyone when clients
// need not log on (the in-process server), otherwise an administrator only; a user may still
// change their own name, and their own password once the session has shown the server the old
// one.
class SecurityChangeRule {
public:
    // How long a checked old password allows its change.
    static constexpr int PasswordProofSeconds = 300;

    SecurityChangeRule(SessionState& session, bool enforced)
        : m_session(session), m_enforced(enforced) {}

    bool mayChangeSecurity() const { return !m_enforced || m_session.isAdministrator(); }
    // The user whose own row may change; empty when nobody has logged on.
    const QString& user() const { return m_session.authenticatedUser(); }
    // The session's own log-on, which a change of its user's own password leaves standing.
    const QString& logonToken() const { return m_session.logonToken(); }
    // True once for a password check of the session's own user that passed lately.
    bool takePasswordProof() const {
        return m_session.takePasswordProof(Clock::instance().now(), PasswordProofSeconds);
    }

private:
    SessionState& m_session;
    bool m_enforced;
};
