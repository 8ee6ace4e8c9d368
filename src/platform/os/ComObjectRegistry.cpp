/*
 * Keeps one process-wide table from lower-cased ProgID to factory. Register adds or replaces an
 * entry, Unregister drops one, and Create calls the stored factory on each request.
 */
#include "platform/os/ComObjectRegistry.h"

#include "platform/data/Exception.h"

#include <QHash>

namespace {
QHash<QString, ComObjectRegistry::Factory>& objects() {
    static QHash<QString, ComObjectRegistry::Factory> registered;
    return registered;
}
} // namespace

void ComObjectRegistry::Register(const QString& ProgID, Factory factory) {
    if (ProgID.trimmed().isEmpty() || !factory)
        throw Exception(QStringLiteral("An automation object needs a ProgID and a factory"));
    objects().insert(ProgID.toLower(), std::move(factory));
}

void ComObjectRegistry::Unregister(const QString& ProgID) {
    objects().remove(ProgID.toLower());
}

bool ComObjectRegistry::IsRegistered(const QString& ProgID) {
    return objects().contains(ProgID.toLower());
}

// An unknown ProgID gives null rather than an exception. A found factory is never empty, because
// Register refuses one.
std::unique_ptr<QObject> ComObjectRegistry::Create(const QString& ProgID) {
    const auto found = objects().constFind(ProgID.toLower());
    return found == objects().constEnd() ? nullptr : found.value()();
}
