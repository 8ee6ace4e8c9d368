#pragma once

#include "platform/appserver/SqlColumnType.h"

#include <QList>
#include <QString>
#include <QStringList>

// The table a provider writes its deltas to, and which of its fields are columns of that table.
// Fields of joined tables and computed fields are not in `columns`, so they are never written.
struct UpdateTarget {
    struct Column {
        QString field;         // the name in the packets
        QString column;        // the table's column
        SqlColumnType type;    // as the table declares it
        bool password = false; // hashed on write, never matched, never sent back
    };

    QString table;
    QList<Column> columns;
    // Fields that find a row again: the request's key fields, else the table's primary key.
    QStringList findFields;
    // Match rows on findFields alone (the request asked for it and named key fields); otherwise
    // on every original value that is not a blob.
    bool matchOnKeys = false;

    const Column* find(const QString& field) const {
        for (const Column& c : columns)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
};
