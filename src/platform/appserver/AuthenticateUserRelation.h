#pragma once

#include "platform/appserver/NativeRelation.h"

// "SYS_Security_AuthenticateUser": one row (the user's id and names) when UserID and
// EncryptedPassword (the password as typed) are valid for Application, else none. A row makes
// the session's user that one; no row, or a check the throttle holds back, leaves the session
// with the user it had, so that a user who fails to log on as another keeps working.
class AuthenticateUserRelation : public NativeRelation {
public:
    TParams params() const override;
    ResultColumns columns() const override;
    TDataPacket fetch(NativeRelationContext& context, const TParams& params) const override;
};
