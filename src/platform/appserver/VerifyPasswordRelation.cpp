/*
 * Provides a native relation that takes a user id and a typed password and returns one row whose
 * single integer column is 1 when the password verifies against the security store, else 0. Each
 * check goes through the credential throttle in the same way a log-on does: it is admitted first,
 * the verification runs inside the throttle, and the success or failure is recorded. A success for
 * the session's own user also stamps the session's password proof with the current time.
 */
#include "platform/appserver/VerifyPasswordRelation.h"

#include "platform/appserver/CredentialThrottle.h"
#include "platform/appserver/SecurityStore.h"
#include "platform/appserver/SessionState.h"
#include "platform/os/Clock.h"

TParams VerifyPasswordRelation::params() const {
    TParams params;
    params.CreateParam(ftString, QStringLiteral("UserID"));
    params.CreateParam(ftString, QStringLiteral("EncryptedPassword"));
    return params;
}

ResultColumns VerifyPasswordRelation::columns() const {
    return {{QStringLiteral("PasswordValid"), ftInteger, 0, {}, {}}};
}

TDataPacket VerifyPasswordRelation::fetch(NativeRelationContext& context,
                                          const TParams& params) const {
    const TParam* user = params.FindParam(QStringLiteral("UserID"));
    const TParam* password = params.FindParam(QStringLiteral("EncryptedPassword"));
    // A missing UserID becomes an empty id, so the attempt is still admitted and counted.
    const QString userId = user ? user->AsString() : QString();
    const QString& address = context.session.clientAddress();
    // A guess like any other: held back and counted as the log-on's are.
    context.throttle.admit(userId, address);
    SecurityStore store(context.db);
    // With either parameter missing the check is not run and counts as a failure.
    const bool valid = user && password && context.throttle.run([&] {
        return store.verifyPassword(userId, password->AsString());
    });
    if (valid) {
        context.throttle.recordSuccess(userId);
        // The proof the session's own password change asks for.
        if (userId.compare(context.session.authenticatedUser(), Qt::CaseInsensitive) == 0)
            context.session.provePassword(Clock::instance().now());
    } else
        context.throttle.recordFailure(userId, address);
    TDataPacket packet(fieldDefsOf(columns()));
    packet.appendRow({valid ? 1 : 0});
    return packet;
}
