#pragma once

#include "platform/data/Exception.h"

// A dataset, field or parameter used in a way its state does not allow.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EDatabaseError"; }
};
