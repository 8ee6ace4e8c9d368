#include "AppServerEngineFactory.h"

#include "FrameworkRelations.h"

std::unique_ptr<AppServerEngine> AppServerEngineFactory::create(const DatabaseLocation& location,
                                                                ServerOptions options) {
    return std::make_unique<AppServerEngine>(location, relations(), std::move(options));
}

RelationRegistry AppServerEngineFactory::relations() {
    RelationRegistry registry;
    registerFrameworkRelations(registry);
    return registry;
}
