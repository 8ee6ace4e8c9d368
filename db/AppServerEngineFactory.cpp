/*
 * Makes the application server engine over one database. It gets a freshly filled relation
 * registry and, unless the caller's options carry a policy, the table policy read from the
 * compiled-in resource.
 */
#include "db/AppServerEngineFactory.h"

#include "db/FrameworkRelations.h"
#include "platform/data/Exception.h"

#include <QFile>

std::unique_ptr<AppServerEngine> AppServerEngineFactory::create(const DatabaseLocation& location,
                                                                ServerOptions options) {
    // A policy given by the caller is kept; only an empty one is replaced by the shared one.
    if (!options.policy)
        options.policy = policy();
    return std::make_unique<AppServerEngine>(location, relations(), std::move(options));
}

std::shared_ptr<const TablePolicy> AppServerEngineFactory::policy() {
    // Read and parsed once, on the first call. If it throws, the static stays unset, so the next
    // call tries again.
    static const std::shared_ptr<const TablePolicy> loaded = [] {
        QFile file(QStringLiteral(":/db/policy.json"));
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("The table policy is missing from the program"));
        return std::make_shared<const TablePolicy>(TablePolicy::fromJson(file.readAll()));
    }();
    return loaded;
}

RelationRegistry AppServerEngineFactory::relations() {
    RelationRegistry registry;
    registerFrameworkRelations(registry);
    return registry;
}
