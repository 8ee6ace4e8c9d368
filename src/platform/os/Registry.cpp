/*
 * Maps registry scopes onto files held by RegistryStore. scopeFile picks the file for a scope, and
 * segmentsOf turns a backslash path into key segments. Each call opens a new RegistryStore over
 * that file, so nothing is kept between calls. ClassesRoot shares the local machine file, under
 * SOFTWARE\Classes.
 */
#include "platform/os/Registry.h"

#include "platform/os/RegistryStore.h"

#include <QStandardPaths>

namespace {

struct ScopeFiles {
    QString currentUser;
    QString localMachine;
};

ScopeFiles& overrides() {
    static ScopeFiles files;
    return files;
}

// Empty parts are dropped, so "\\A\\\\B\\" gives A and B. ClassesRoot gets SOFTWARE and Classes in
// front.
QStringList segmentsOf(Registry::Scope scope, const QString& path) {
    QStringList segments;
    if (scope == Registry::Scope::ClassesRoot)
        segments = {QStringLiteral("SOFTWARE"), QStringLiteral("Classes")};
    segments += path.split(u'\\', Qt::SkipEmptyParts);
    return segments;
}

} // namespace

// setScopeFile wins over the environment variable, which wins over the default path. Every scope
// other than CurrentUser takes the machine file.
QString Registry::scopeFile(Scope scope) {
    if (scope == Scope::CurrentUser) {
        if (!overrides().currentUser.isEmpty())
            return overrides().currentUser;
        const QString fromEnvironment = qEnvironmentVariable("JOV_REGISTRY_USER");
        if (!fromEnvironment.isEmpty())
            return fromEnvironment;
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/JOV/registry-user.ini");
    }
    if (!overrides().localMachine.isEmpty())
        return overrides().localMachine;
    const QString fromEnvironment = qEnvironmentVariable("JOV_REGISTRY_MACHINE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral("/etc/JOV/registry-machine.ini");
}

void Registry::setScopeFile(Scope scope, const QString& fileName) {
    (scope == Scope::CurrentUser ? overrides().currentUser : overrides().localMachine) = fileName;
}

std::optional<RegistryKey> Registry::openKey(Scope scope, const QString& path) {
    RegistryStore store(scopeFile(scope));
    const auto stored = store.find(segmentsOf(scope, path));
    if (!stored)
        return std::nullopt;
    return RegistryKey(store.fileName(), *stored);
}

// An existing key is returned as find gives it. Otherwise the segments go through spell before
// create, and the key is returned under that spelled form.
RegistryKey Registry::createKey(Scope scope, const QString& path) {
    RegistryStore store(scopeFile(scope));
    const QStringList segments = segmentsOf(scope, path);
    if (const auto stored = store.find(segments))
        return RegistryKey(store.fileName(), *stored);
    const QStringList spelled = store.spell(segments);
    store.create(spelled);
    return RegistryKey(store.fileName(), spelled);
}

bool Registry::keyExists(Scope scope, const QString& path) {
    return openKey(scope, path).has_value();
}

// A missing key gives false without calling removeKey; otherwise the result is removeKey's.
bool Registry::deleteKey(Scope scope, const QString& path) {
    RegistryStore store(scopeFile(scope));
    const auto stored = store.find(segmentsOf(scope, path));
    return stored && store.removeKey(*stored);
}
