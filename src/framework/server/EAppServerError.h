#pragma once

#include "platform/data/Exception.h"

#include <QByteArray>

// An error the application server answered a call with, under the class name it had there.
class EAppServerError : public Exception {
public:
    EAppServerError(const QString& serverClassName, const QString& message)
        : Exception(message), m_className(serverClassName.toUtf8()) {}
    const char* className() const noexcept override { return m_className.constData(); }

private:
    QByteArray m_className;
};
