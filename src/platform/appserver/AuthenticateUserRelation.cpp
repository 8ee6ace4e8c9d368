/*
 * Carries out the log-on relation. The user id and address pass the throttle first, the password
 * check runs in a throttle slot, and its outcome feeds the throttle's counts. Only a user returned
 * by the check logs the session on: the log-on the session holds is ended, a new one is recorded
 * in the store, and the permission codes are loaded before the single row is returned.
 */
#include "platform/appserver/AuthenticateUserRelation.h"

#include "platform/appserver/CredentialThrottle.h"
#include "platform/appserver/LogonSessions.h"
#include "platform/appserver/SecurityStore.h"
#include "platform/appserver/SessionState.h"
#include "platform/os/Clock.h"

TParams AuthenticateUserRelation::params() const {
    TParams params;
    params.CreateParam(ftString, QStringLiteral("UserID"));
    params.CreateParam(ftString, QStringLiteral("EncryptedPassword"));
    params.CreateParam(ftString, QStringLiteral("Application"));
    return params;
}

ResultColumns AuthenticateUserRelation::columns() const {
    return {{QStringLiteral("UserID"), ftString, 100, {}, {}},
            {QStringLiteral("Surname"), ftString, 100, {}, {}},
            {QStringLiteral("FirstName"), ftString, 100, {}, {}},
            {QStringLiteral("Application"), ftString, 100, {}, {}}};
}

TDataPacket AuthenticateUserRelation::fetch(NativeRelationContext& context,
                                            const TParams& params) const {
    // A missing parameter reads as an empty string, so an absent UserID is checked like an empty
    // one.
    const auto text = [&](const char* name) {
        const TParam* p = params.FindParam(QString::fromLatin1(name));
        return p ? p->AsString() : QString();
    };
    const QString application = text("Application");
    const QString userId = text("UserID");
    const QString& address = context.session.clientAddress();
    // Throws while the user id or the address is held, before any hash runs, so a refused try
    // records no failure.
    context.throttle.admit(userId, address);
    SecurityStore store(context.db);
    bool passwordMatched = false;
    // The throttle is told the outcome from passwordMatched, which authenticate sets, not from
    // whether a user came back.
    const auto user = context.throttle.run([&] {
        return store.authenticate(userId, text("EncryptedPassword"), application, &passwordMatched);
    });
    if (passwordMatched)
        context.throttle.recordSuccess(userId);
    else
        context.throttle.recordFailure(userId, address);
    TDataPacket packet(fieldDefsOf(columns()));
    // No user: an empty packet with the columns, and the session keeps the user it had.
    if (!user)
        return packet;
    // The session let in has its log-on in the store at once, before "UserLogon" gives the client
    // a token for it: a change of the password or of the account ends it like any other.
    const bool administrator =
        application.compare(SecurityStore::AdministratorsApplication, Qt::CaseInsensitive) == 0;
    const TDateTime now = Clock::instance().now();
    LogonSessions sessions(context.db);
    // Ends the log-on the session holds before it takes the new one.
    sessions.end(context.session.logonToken(), now);
    context.session.logOn(user->UserID, administrator,
                          sessions.logon(user->UserID, QString(), QString(), administrator, now),
                          false);
    // Loaded after logOn, so the session works with the new user's permission codes.
    context.session.setPermissions(store.permissionCodes(user->UserID));
    packet.appendRow({user->UserID, user->Surname, user->FirstName, application});
    return packet;
}
