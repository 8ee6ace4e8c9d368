/*
 * Makes an ApplicationServer over a database location, with a registry holding the framework's
 * relations.
 */
#include "ApplicationServerFactory.h"

#include "FrameworkRelations.h"

std::unique_ptr<ApplicationServer>
ApplicationServerFactory::create(const DatabaseLocation& location, ServerOptions options) {
    // Each server gets its own newly filled registry.
    return std::make_unique<ApplicationServer>(location, relations(), std::move(options));
}

RelationRegistry ApplicationServerFactory::relations() {
    RelationRegistry registry;
    registerFrameworkRelations(registry);
    return registry;
}
