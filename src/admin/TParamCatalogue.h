#pragma once

#include "platform/data/Variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TParamModuleOptions;

// The query of a parameters screen's catalogue: every option value travels as a parameter.
struct TParamCatalogueQuery {
    static constexpr const char* RelationName = "PARAMS_SysParameters";

    // Empty: the server's own relation.
    QString CommandText;
    QList<QPair<QString, Variant>> Params;
};

TParamCatalogueQuery CatalogueQuery(const TParamModuleOptions& Options);
// The names of a list of quoted system groups ("'A', 'B'"), each without its quotes.
QStringList SystemGroupList(const QString& Text);

// One node of the side tree, in the tree's order: a group heading, or a parameter under the
// group before it.
struct TParamTreeNode {
    QString Caption;
    QString RelationName; // empty for a group
    bool Group = false;
};

struct TParamCatalogueRow {
    QString SystemGroup;
    QString DisplayName;
    QString RelationName;
};

// A group node wherever a row's group differs from the row before it, so a group can repeat.
QList<TParamTreeNode> BuildParamTree(const QList<TParamCatalogueRow>& Rows);
