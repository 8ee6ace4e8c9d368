#pragma once

#include <QString>

// What the server knows of one client: whom the credential check let in last.
class SessionState {
public:
    const QString& authenticatedUser() const { return m_user; }
    bool isAuthenticated() const { return !m_user.isEmpty(); }
    void setAuthenticatedUser(const QString& userId) { m_user = userId; }
    void clearAuthentication() { m_user.clear(); }

private:
    QString m_user;
};
