/*
 * Holds the screen factories in one map keyed by exact class name, built on first use as a
 * function-local static. Register fills the map, Unregister drops an entry, and Find returns a
 * pointer into the map.
 */
#include "zrShell/TzrScreenRegistry.h"

#include "platform/data/Exception.h"

#include <QHash>

namespace {
QHash<QString, TzrScreenRegistry::Factory>& classes() {
    static QHash<QString, TzrScreenRegistry::Factory> registered;
    return registered;
}
} // namespace

void TzrScreenRegistry::Register(const QString& ClassName, Factory factory) {
    if (ClassName.trimmed().isEmpty() || !factory)
        throw Exception(QStringLiteral("A screen class needs a name and a factory"));
    // A second registration under the same name raises instead of replacing the first factory.
    if (classes().contains(ClassName))
        throw Exception(QStringLiteral("The screen class %1 is registered twice").arg(ClassName));
    classes().insert(ClassName, std::move(factory));
}

void TzrScreenRegistry::Unregister(const QString& ClassName) {
    classes().remove(ClassName);
}

const TzrScreenRegistry::Factory* TzrScreenRegistry::Find(const QString& ClassName) {
    const auto found = classes().constFind(ClassName);
    return found == classes().constEnd() ? nullptr : &found.value();
}
