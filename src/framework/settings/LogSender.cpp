/*
 * Names the class of the object that wrote a log entry. Components ask Component. Any other object
 * demangles the type name that the template constructor recorded and keeps only the part after the
 * last '::'.
 */
#include "framework/settings/LogSender.h"

#include "platform/os/Component.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

QString LogSender::className() const {
    switch (m_kind) {
    case Kind::Missing:
        return QStringLiteral("N/A");
    case Kind::Component:
        return Component::className(m_component);
    case Kind::NotComponent:
        break;
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(m_typeName, nullptr, nullptr, &status), &std::free);
    // If demangling fails, the raw mangled name is used.
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : m_typeName);
    const int colons = name.lastIndexOf(QStringLiteral("::"));
    // "app::TForm" gives "TForm".
    return colons < 0 ? name : name.mid(colons + 2);
}
