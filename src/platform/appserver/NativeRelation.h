#pragma once

#include "ResultColumn.h"
#include "TDataPacket.h"
#include "TParams.h"

class DbConnection;
class SessionState;

// What a relation written in C++ works with: the session's connection and its log-on state.
struct NativeRelationContext {
    DbConnection& db;
    SessionState& session;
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
