#pragma once

#include "platform/data/Exception.h"

// A statement the database refused, with the engine's own code (an SQLSTATE such as "23505" on
// PostgreSQL, the extended result code on SQLite).
class ESqlError : public Exception {
public:
    ESqlError(QString message, QString code)
        : Exception(std::move(message)), m_code(std::move(code)) {}
    const char* className() const noexcept override { return "ESqlError"; }
    const QString& code() const { return m_code; }

private:
    QString m_code;
};
