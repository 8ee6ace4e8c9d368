#pragma once

#include <QObject>
#include <QString>
#include <type_traits>
#include <typeinfo>

// Whatever called a log writer: nothing ("N/A"), a component (a QObject, logged with its class,
// name and owners) or any other object (logged as "Not Component" in the exception log).
class LogSender {
public:
    enum class Kind { Missing, Component, NotComponent };

    LogSender() = default;
    LogSender(std::nullptr_t) {}
    LogSender(const QObject* component)
        : m_kind(component ? Kind::Component : Kind::Missing), m_component(component) {}
    template <class T>
    requires(!std::is_base_of_v<QObject, T>) LogSender(const T* object)
        : m_kind(object ? Kind::NotComponent : Kind::Missing), m_typeName(typeid(T).name()) {}

    Kind kind() const { return m_kind; }
    const QObject* component() const { return m_component; }
    // The class of a component, or the demangled C++ class of any other object.
    QString className() const;

private:
    Kind m_kind = Kind::Missing;
    const QObject* m_component = nullptr;
    const char* m_typeName = nullptr;
};
