#pragma once

#include "ResultColumn.h"
#include "TDataPacket.h"
#include "TParams.h"

class CredentialThrottle;
class DbConnection;
class SessionState;

// What a relation written in C++ works with: the session's connection, its log-on state and the
// server's limit on password checks.
struct NativeRelationContext {
    DbConnection& db;
    SessionState& session;
    CredentialThrottle& throttle;
};

// A relation the server computes in code rather than with SQL text. Its result is read whole.
class NativeRelation {
public:
    virtual ~NativeRelation() = default;

    // The parameters a fetch takes.
    virtual TParams params() const = 0;
    virtual ResultColumns columns() const = 0;
    // The rows for these parameter values, with the fields of columns().
    virtual TDataPacket fetch(NativeRelationContext& context, const TParams& params) const = 0;
};
