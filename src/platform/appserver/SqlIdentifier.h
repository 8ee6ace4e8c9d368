#pragma once

#include <QRegularExpression>
#include <QString>

// A plain SQL name (table, column, schema) that may be written into a statement as it is.
inline bool isSqlIdentifier(const QString& name) {
    static const QRegularExpression form(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return form.match(name).hasMatch();
}
