#pragma once

#include "platform/appserver/NativeRelation.h"

// "SYS_Security_VerifyPassword": the check a password change needs. One row whose first column
// is 1 when EncryptedPassword (as typed) is the current password of UserID, else 0.
class VerifyPasswordRelation : public NativeRelation {
public:
    TParams params() const override;
    ResultColumns columns() const override;
    TDataPacket fetch(NativeRelationContext& context, const TParams& params) const override;
};
