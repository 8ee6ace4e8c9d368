#pragma once

class RelationRegistry;

// Adds the relations of the server framework: the security store's relations (the credential
// check, users, their rights, permission registration, the counts, the password check of a
// password change), the node list, the virtual fields and the parameter catalogue. All work on
// the framework's Sys tables.
void registerFrameworkRelations(RelationRegistry& registry);
