#include "AppServerEngineFactory.h"

#include "FrameworkRelations.h"

std::unique_ptr<AppServerEngine> AppServerEngineFactory::create(const DatabaseLocation& location,
                                                                ServerOptions options) {
    // Who a log-in is, as the program takes it: the employee and profile of its row.
    options.tableRights.require(QStringLiteral("JOV_USERS"), QStringLiteral("JOV_MODIFY_USERS"));
    return std::make_unique<AppServerEngine>(location, relations(), std::move(options));
}

RelationRegistry AppServerEngineFactory::relations() {
    RelationRegistry registry;
    registerFrameworkRelations(registry);
    return registry;
}
