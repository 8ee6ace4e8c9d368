#pragma once

#include "TestRequestContext.h"
#include "db/AppServerEngineFactory.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/DatabaseLocation.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TParams.h"
#include "platform/wire/IAppServerCalls.h"

#include <QString>

// The log-on a test client makes before it may use the server, as the connection module makes it:
// the credential check relation, then "UserLogon" for a token.
namespace ServerLogon {

inline const QString AdminUser = QStringLiteral("admin");
inline const QString AdminPassword = QStringLiteral("Adm1n-Secret");

// Registers AdminUser with AdminPassword in a database that has no administrator yet.
inline void createAdministrator(const DatabaseLocation& database) {
    AppServerEngineFactory::create(database)->createAdministrator(AdminUser, AdminPassword);
}

// Runs the credential check for the application; true when it let the user in.
inline bool checkCredentials(IAppServerCalls& server, const QString& user, const QString& password,
                             const QString& application = QStringLiteral("Administrators")) {
    Variant context = requestContext();
    const QString provider = server.RequestProvider(QStringLiteral("SYS_Security_AuthenticateUser"),
                                                    QString(), QString(), Variant(), context);
    TParams params;
    params.CreateParam(ftString, QStringLiteral("UserID")).setAsString(user);
    params.CreateParam(ftString, QStringLiteral("EncryptedPassword")).setAsString(password);
    params.CreateParam(ftString, QStringLiteral("Application")).setAsString(application);
    const FetchResult result = server.getRecords(provider, -1, true, params.pack(), context);
    server.ReleaseProvider(provider);
    return result.Packet.rowCount() == 1;
}

// The log-on array of "UserLogon", with a token when it resumes a session.
inline Variant logonArray(const QString& user, const QString& token = {}) {
    Variant logon = RequestContext::create();
    logon.setAt(RequestContext::UserID, user);
    logon.setAt(RequestContext::ComputerName, QStringLiteral("test"));
    if (!token.isEmpty())
        logon.setAt(RequestContext::LogonToken, token);
    logon.setAt(RequestContext::Version, 2);
    return logon;
}

// Logs the user on and returns the session's token; throws Exception when the check fails.
inline QString logOn(IAppServerCalls& server, const QString& user = AdminUser,
                     const QString& password = AdminPassword,
                     const QString& application = QStringLiteral("Administrators")) {
    if (!checkCredentials(server, user, password, application))
        throw Exception(QStringLiteral("%1 could not log on").arg(user));
    return server.ExecuteProcedure(QStringLiteral("UserLogon"), logonArray(user), Variant::null())
        .toString();
}

// Makes the connection the session of the token's user again; throws Exception when refused.
inline void resume(IAppServerCalls& server, const QString& token, const QString& user = AdminUser) {
    server.ExecuteProcedure(QStringLiteral("UserLogon"), logonArray(user, token), Variant::null());
}

} // namespace ServerLogon
