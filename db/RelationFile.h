#pragma once

#include "platform/appserver/RelationDefinition.h"

#include <QList>
#include <QString>

// A file of relations held by the server, as under db/relations: blocks of a header of
// "-- Key: value" lines (Relation first, then Description, KeyFields, UpdateTable) and the SQL
// text, whose lines are joined with single spaces. Comment lines may stand only before the first
// block. The relations come without a channel; the caller gives them theirs.
class RelationFile {
public:
    // The relations of `text`; a malformed block raises Exception naming `source` and its line.
    static QList<RelationDefinition> parse(const QString& text, const QString& source);
    // The relations of the file (a Qt resource path will do).
    static QList<RelationDefinition> read(const QString& fileName);
};
