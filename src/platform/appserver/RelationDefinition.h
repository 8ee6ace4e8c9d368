#pragma once

#include "platform/appserver/NativeRelation.h"

#include <QString>
#include <memory>

// One relation held by the server: SQL text with ":name" parameters, or a relation in code.
struct RelationDefinition {
    QString name;
    QString description;
    QString channel;     // the channel the client opens it on, for the catalogue
    QString sql;         // empty for a native relation
    QString keyFields;   // "A;B"; empty or "#": none
    QString updateTable; // empty: the first table after FROM
    std::shared_ptr<const NativeRelation> native;
    // The parameter naming the user a relation of the security store answers about: an ordinary
    // user's session may set it to its own user only. Empty: any user.
    QString ownUserParameter;
};
