#pragma once

#include <QString>

class RelationRegistry;

// Adds the relations of the server framework: the credential check and the password check of a
// password change (code of the security store), then every relation of the files under
// db/relations, compiled in under RelationFolder. All are opened on the channel "dbRazaVoda".
void registerFrameworkRelations(RelationRegistry& registry);

// Where the relation files are: a Qt resource folder.
inline const QString RelationFolder = QStringLiteral(":/db/relations");
