#pragma once

#include "platform/appserver/AppServerEngine.h"

#include <memory>

// JOV's application server over one database: the server library with the relations the
// product's server holds. The in-process connection and zrmbsrv both make theirs here, so the
// two connection types serve the same relations.
class AppServerEngineFactory {
public:
    static std::unique_ptr<AppServerEngine> create(const DatabaseLocation& location,
                                                   ServerOptions options = {});
    static RelationRegistry relations();
    // The rights policy of the product's tables (db/policy.json).
    static std::shared_ptr<const TablePolicy> policy();
};
