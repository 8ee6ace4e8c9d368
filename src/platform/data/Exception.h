#pragma once

#include <QString>
#include <exception>

// The error type every layer raises: a message in English and an optional help context.
// A message of the form "number|text" is a user message (shown by the application's handler).
class Exception : public std::exception {
public:
    explicit Exception(QString message, int helpContext = 0)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_helpContext(helpContext) {}

    const QString& message() const noexcept { return m_message; }
    int helpContext() const noexcept { return m_helpContext; }
    void setHelpContext(int context) noexcept { m_helpContext = context; }

    // Name of the error's class as the logs show it.
    virtual const char* className() const noexcept { return "Exception"; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    int m_helpContext;
};

// A text that should have been a number or a date and is not.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EConvertError"; }
};

// An operation stopped on purpose, as a refusing event handler stops it: handlers say nothing.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    const char* className() const noexcept override { return "EAbort"; }
};

// A file could not be read or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EInOutError"; }
};

// The message and the class name of any error, ours or the standard library's.
inline QString messageOf(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->message();
    return QString::fromLocal8Bit(e.what());
}

inline const char* classNameOf(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->className();
    return "std::exception";
}
