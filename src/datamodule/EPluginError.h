#pragma once

#include "platform/data/Exception.h"

// A plug-in library that cannot be loaded or lacks the entries every plug-in library exports.
class EPluginError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EPluginError"; }
};
