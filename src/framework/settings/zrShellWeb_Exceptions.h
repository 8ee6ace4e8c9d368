#pragma once

#include "platform/data/Exception.h"

// The errors of the script provider, each with a code of its own (0 wherever the provider raises
// one).
class EzrGeneral : public Exception {
public:
    explicit EzrGeneral(const QString& message, int code = 0) : Exception(message), Code(code) {}
    const char* className() const noexcept override { return "EzrGeneral"; }
    int Code;
};

// The automation object could not be made.
class EzrComInvocation : public EzrGeneral {
public:
    using EzrGeneral::EzrGeneral;
    const char* className() const noexcept override { return "EzrComInvocation"; }
};

// A method call failed.
class EzrComMethod : public EzrGeneral {
public:
    using EzrGeneral::EzrGeneral;
    const char* className() const noexcept override { return "EzrComMethod"; }
};

// A "->" call on a previous result that is no object.
class EzrComResultNotComObject : public EzrGeneral {
public:
    using EzrGeneral::EzrGeneral;
    const char* className() const noexcept override { return "EzrComResultNotComObject"; }
};
