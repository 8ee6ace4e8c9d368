#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDateTime.h"
#include "platform/data/TField.h"

#include <QString>
#include <QStringList>

// Datasets and dates as the data-module tests compare them.

inline TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

// The text the server stores a date-time column in.
inline QString sqlDate(TDateTime date) {
    return date.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// A field's text, "~" for null or for a field the dataset lacks.
inline QString text(const TClientDataSet& ds, const QString& name) {
    const TField* field = ds.FindField(name);
    return !field || field->IsNull() ? QStringLiteral("~") : field->AsString();
}

// The named columns of every row, blank-separated, "~" for null.
inline QStringList rows(TClientDataSet& ds, const QStringList& columns) {
    QStringList result;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList row;
        for (const QString& column : columns)
            row << text(ds, column);
        result << row.join(QLatin1Char(' '));
    }
    return result;
}
