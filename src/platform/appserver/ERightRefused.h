#pragma once

#include "platform/data/Exception.h"

// A call the session's rights do not allow: the server refused it before anything changed (and
// writes the audit row of the refusal).
class ERightRefused : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "ERightRefused"; }
};
