#pragma once

#include "platform/data/Exception.h"

// The application server could not be reached, or the connection to it broke during a call.
class EAppServerConnectionError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EAppServerConnectionError"; }
};
