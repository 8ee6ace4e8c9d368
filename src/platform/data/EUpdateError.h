#pragma once

#include "platform/data/EDatabaseError.h"

// An apply of a dataset's changes that the server refused.
class EUpdateError : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    const char* className() const noexcept override { return "EUpdateError"; }
};
