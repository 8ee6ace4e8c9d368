#pragma once

#include "platform/appserver/ResultColumn.h"
#include "platform/data/TDataPacket.h"
#include "platform/data/TParams.h"

class CredentialThrottle;
class DbConnection;
class SecurityChangeRule;
class SessionState;

// What a relation written in C++ works with: the session's connection, its log-on state, the
// server's limit on password checks, and the session's rights, which a relation that writes the
// product's tables checks itself (its statements are the server's own).
struct NativeRelationContext {
    DbConnection& db;
    SessionState& session;
    CredentialThrottle& throttle;
    const SecurityChangeRule& rights;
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
