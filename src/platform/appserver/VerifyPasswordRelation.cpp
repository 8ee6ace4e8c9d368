#include "VerifyPasswordRelation.h"

#include "SecurityStore.h"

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
    SecurityStore store(context.db);
    const bool valid =
        user && password && store.verifyPassword(user->AsString(), password->AsString());
    TDataPacket packet(fieldDefsOf(columns()));
    packet.appendRow({valid ? 1 : 0});
    return packet;
}
