#pragma once

#include "platform/data/Exception.h"

// The server holds no provider of that name (released, given way to newer ones, or made by
// another session). A client may ask for the provider again; no other error allows that.
class EProviderNotFound : public Exception {
public:
    static constexpr char ClassName[] = "EProviderNotFound";
    using Exception::Exception;
    const char* className() const noexcept override { return ClassName; }
};
