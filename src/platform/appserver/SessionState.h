#pragma once

#include <QString>

// What the server knows of one client: whom the credential check let in last, and whether that
// check was for the administrators' application.
class SessionState {
public:
    const QString& authenticatedUser() const { return m_user; }
    bool isAuthenticated() const { return !m_user.isEmpty(); }
    bool isAdministrator() const { return isAuthenticated() && m_administrator; }
    void setAuthenticatedUser(const QString& userId, bool administrator = false) {
        m_user = userId;
        m_administrator = administrator;
    }
    void clearAuthentication() {
        m_user.clear();
        m_administrator = false;
    }

private:
    QString m_user;
    bool m_administrator = false;
};
