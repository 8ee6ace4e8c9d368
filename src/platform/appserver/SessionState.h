#pragma once

#include <QString>

// What the server knows of one client: whom the credential check let in last, whether that
// check was for the administrators' application, and the client's network address (empty for the
// in-process server).
class SessionState {
public:
    const QString& clientAddress() const { return m_clientAddress; }
    void setClientAddress(const QString& address) { m_clientAddress = address; }
    const QString& authenticatedUser() const { return m_user; }
    bool isAuthenticated() const { return !m_user.isEmpty(); }
    bool isAdministrator() const { return isAuthenticated() && m_administrator; }
    void setAuthenticatedUser(const QString& userId, bool administrator = false) {
        m_user = userId;
        m_administrator = administrator;
    }

private:
    QString m_clientAddress;
    QString m_user;
    bool m_administrator = false;
};
