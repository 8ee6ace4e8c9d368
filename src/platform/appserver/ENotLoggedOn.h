#pragma once

#include "platform/data/Exception.h"

// A call a session may not make before its credential check has passed.
class ENotLoggedOn : public Exception {
public:
    explicit ENotLoggedOn(const QString& call)
        : Exception(
              QStringLiteral("Not logged on: \"%1\" is served only after a log-on").arg(call)) {}
    const char* className() const noexcept override { return "ENotLoggedOn"; }
};
