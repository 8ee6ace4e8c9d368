/*
 * Builds the catalogue query of a parameters screen from its options, and turns the rows it
 * returns into the side tree. CatalogueQuery picks one of three SQL texts by ParameterMode and
 * binds every option value as a named parameter, never pasting it into the text. Mode 2 first
 * splits the SystemGroup option with SystemGroupList into one parameter per group. BuildParamTree
 * takes the rows in the order the query sorted them and puts a group heading wherever the group
 * changes.
 */
#include "admin/TParamCatalogue.h"

#include "admin/Parameters_Extend.h"

namespace {

// Inner join: a parameter with no relation matching by ID or by name is left out of the list.
const QString Joined =
    QStringLiteral("SELECT p.*, r.RelationDescription, r.ConnectionName FROM SysParameters p "
                   "INNER JOIN SysRelations r ON (r.RelationID = p.RelationID OR r.RelationName = "
                   "p.RelationName)");
// Left join on the name alone, so a parameter keeps its row even when no relation has that name;
// its relation columns are then null.
const QString ByName =
    QStringLiteral("SELECT p.*, r.RelationDescription, r.ConnectionName FROM SysParameters p "
                   "LEFT JOIN SysRelations r ON r.RelationName = p.RelationName");
const QString ByDisplayName = QStringLiteral(" ORDER BY p.DisplayName, r.RelationDescription");

} // namespace

QStringList SystemGroupList(const QString& Text) {
    QStringList groups;
    // Each end loses one quote on its own: the ini reader may already have taken the quotes
    // around the whole list ("'A','B'" reads as A','B).
    const auto isQuote = [](QChar c) { return c == QLatin1Char('\'') || c == QLatin1Char('"'); };
    // Example: "'A', 'B'" splits into 'A' and  'B', is trimmed, and loses one quote at each end,
    // giving A and B. A piece made only of quotes, such as '', ends up empty and is dropped.
    for (QString name : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        name = name.trimmed();
        if (!name.isEmpty() && isQuote(name.front()))
            name.remove(0, 1);
        if (!name.isEmpty() && isQuote(name.back()))
            name.chop(1);
        if (!name.isEmpty())
            groups << name;
    }
    return groups;
}

TParamCatalogueQuery CatalogueQuery(const TParamModuleOptions& Options) {
    TParamCatalogueQuery query;
    switch (Options.ParameterMode) {
    case 0:
        // Mode 0 narrows by system group only when one is given, and also by parameter group
        // unless ParamGroup is -1.
        if (Options.SystemGroup.isEmpty()) {
            query.CommandText = Joined + ByDisplayName;
        } else if (Options.ParamGroup == -1) {
            query.CommandText =
                Joined + QStringLiteral(" WHERE p.SystemGroup = :SystemGroup") + ByDisplayName;
            query.Params = {{QStringLiteral("SystemGroup"), Options.SystemGroup}};
        } else {
            query.CommandText = Joined +
                                QStringLiteral(" WHERE p.SystemGroup = :SystemGroup AND "
                                               "p.ParamGroup = :ParamGroup") +
                                ByDisplayName;
            query.Params = {{QStringLiteral("SystemGroup"), Options.SystemGroup},
                            {QStringLiteral("ParamGroup"), Options.ParamGroup}};
        }
        break;
    case 1:
        // Mode 1 selects a single parameter by name and has no ORDER BY.
        query.CommandText = Joined + QStringLiteral(" WHERE p.ParameterName = :ParameterName");
        query.Params = {{QStringLiteral("ParameterName"), Options.ParameterName}};
        break;
    case 2: {
        const QStringList groups = SystemGroupList(Options.SystemGroup);
        QStringList names;
        // Each group gets its own numbered placeholder; groups A and B give :SystemGroup1 and
        // :SystemGroup2, bound to A and B.
        for (int i = 0; i < groups.size(); ++i) {
            const QString name = QStringLiteral("SystemGroup%1").arg(i + 1);
            names << QLatin1Char(':') + name;
            query.Params.append({name, groups[i]});
        }
        // With no groups, WHERE 1 = 0 keeps the text valid and returns no rows, because an empty
        // IN list is not valid SQL.
        query.CommandText = ByName +
                            (names.isEmpty() ? QStringLiteral(" WHERE 1 = 0")
                                             : QStringLiteral(" WHERE p.SystemGroup IN (%1)")
                                                   .arg(names.join(QStringLiteral(", ")))) +
                            QStringLiteral(" ORDER BY p.SystemGroup, p.DisplayName");
        break;
    }
    // Any other mode leaves CommandText empty, which the header reads as the server's own
    // relation.
    default:
        break;
    }
    return query;
}

QList<TParamTreeNode> BuildParamTree(const QList<TParamCatalogueRow>& Rows) {
    QList<TParamTreeNode> nodes;
    for (int i = 0; i < Rows.size(); ++i) {
        // Rows must arrive sorted by group, as mode 2's ORDER BY gives them. Rows A, A, B yield an
        // A heading, two parameters, a B heading and one parameter.
        if (i == 0 || Rows[i].SystemGroup != Rows[i - 1].SystemGroup)
            nodes.append({Rows[i].SystemGroup, QString(), true});
        nodes.append({Rows[i].DisplayName, Rows[i].RelationName, false});
    }
    return nodes;
}
