#pragma once

#include "platform/appserver/NativeRelation.h"

// The next employee number of the set-up record: LAST_EMP_NUMBER is moved on by one and the new
// value returned in one statement, so that two administrators adding at once are never given the
// same number, on one server or on several over one database. It moves it for a session that may
// change the set-up record.
class EmployeeNumberRelation : public NativeRelation {
public:
    TParams params() const override;
    ResultColumns columns() const override;
    TDataPacket fetch(NativeRelationContext& context, const TParams& params) const override;
};
