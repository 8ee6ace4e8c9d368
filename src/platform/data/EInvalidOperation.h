#pragma once

#include "platform/data/Exception.h"

// An operation that conflicts with the state of what it works on.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EInvalidOperation"; }
};
