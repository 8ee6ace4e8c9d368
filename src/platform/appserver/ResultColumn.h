#pragma once

#include "platform/data/TFieldDef.h"
#include "platform/data/TFieldType.h"

#include <QList>
#include <QString>

// One column of a query result with where it comes from. A computed column has no origin table.
// originColumn is the table's own name of the column when the engine tells it (SQLite), else the
// result name.
struct ResultColumn {
    QString name;
    TFieldType type = ftUnknown;
    int size = 0;
    QString originTable;
    QString originColumn;
};

using ResultColumns = QList<ResultColumn>;

inline TFieldDefs fieldDefsOf(const ResultColumns& columns) {
    TFieldDefs defs;
    defs.reserve(columns.size());
    for (const ResultColumn& c : columns)
        defs.append(TFieldDef{c.name, c.type, c.size, false, false});
    return defs;
}
