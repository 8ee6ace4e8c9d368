#pragma once

#include "platform/data/Exception.h"

// A security-store operation called with a missing or unregistered argument.
class EInvalidParameter : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EInvalidParameter"; }
};
