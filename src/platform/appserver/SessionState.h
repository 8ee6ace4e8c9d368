#pragma once

#include "platform/data/TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// What the server knows of one client: whom the credential check let in last, whether that
// check was for the administrators' application, the log-on the store keeps for it
// (SysSessions), and the client's network address (empty for the in-process server).
class SessionState {
public:
    const QString& clientAddress() const { return m_clientAddress; }
    void setClientAddress(const QString& address) { m_clientAddress = address; }
    const QString& authenticatedUser() const { return m_user; }
    bool isAuthenticated() const { return !m_user.isEmpty(); }
    bool isAdministrator() const { return isAuthenticated() && m_administrator; }
    // The token of the store's log-on; the client holds it only once "UserLogon" gave it or
    // resumed it, before that it is the server's alone.
    const QString& logonToken() const { return m_token; }
    bool clientHoldsToken() const { return m_clientHoldsToken; }
    void logOn(const QString& userId, bool administrator, const QString& token,
               bool clientHoldsToken) {
        m_user = userId;
        m_administrator = administrator;
        m_token = token;
        m_clientHoldsToken = clientHoldsToken;
        m_passwordProvenAt.reset();
        m_permissions.clear();
        m_context = {};
        ++m_generation;
    }
    void logOff() { logOn(QString(), false, QString(), false); }
    // Counts the log-ons: what the session may do changes only with one.
    int generation() const { return m_generation; }

    // The permission codes the store gave the user at the log-on.
    void setPermissions(const QStringList& codes) { m_permissions = codes; }
    const QStringList& permissions() const { return m_permissions; }
    bool holds(const QString& permissionCode) const {
        return m_permissions.contains(permissionCode, Qt::CaseInsensitive);
    }

    // Whom the product takes the user to be, read from the database at the log-on and again when
    // it may have changed (see TablePolicy::Context): his employee and the security groups he
    // approves with every group below them.
    struct Context {
        std::optional<int> employee;
        QList<int> scopeGroups;
        bool loaded = false;
        bool operator==(const Context&) const = default;
    };
    const Context& context() const { return m_context; }
    void setContext(const Context& context) { m_context = context; }
    bool inScope(int group) const { return m_context.scopeGroups.contains(group); }

    // The session showed the server its user's current password (a password check of its own
    // user) at this time; a change of that password takes the proof, once.
    void provePassword(TDateTime at) { m_passwordProvenAt = at; }
    bool takePasswordProof(TDateTime now, int withinSeconds) {
        const std::optional<TDateTime> at = std::exchange(m_passwordProvenAt, std::nullopt);
        return at && (now.days() - at->days()) * 86400.0 <= withinSeconds;
    }

private:
    QString m_clientAddress;
    QString m_user;
    bool m_administrator = false;
    QString m_token;
    bool m_clientHoldsToken = false;
    std::optional<TDateTime> m_passwordProvenAt;
    QStringList m_permissions;
    Context m_context;
    int m_generation = 0;
};
