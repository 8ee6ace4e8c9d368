#pragma once

#include <QString>

// What the server knows of one client: whom the credential check let in last, and the token of
// its log-on.
class SessionState {
public:
    const QString& authenticatedUser() const { return m_user; }
    bool isAuthenticated() const { return !m_user.isEmpty(); }
    void setAuthenticatedUser(const QString& userId) { m_user = userId; }
    void clearAuthentication() {
        m_user.clear();
        m_token.clear();
    }

    const QString& logonToken() const { return m_token; }
    void setLogonToken(const QString& token) { m_token = token; }

private:
    QString m_user;
    QString m_token;
};
