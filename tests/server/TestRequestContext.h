#pragma once

#include "platform/data/RequestContext.h"
#include "platform/data/Variant.h"

#include <QString>

// The request context a test client sends with its provider calls; "#" asks for no key fields.
inline Variant requestContext(const QString& keyFields = QStringLiteral("#")) {
    Variant c = RequestContext::create();
    c.setAt(RequestContext::KeyFields, keyFields);
    c.setAt(RequestContext::Version, 2);
    return c;
}
