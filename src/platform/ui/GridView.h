#pragma once

#include "GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

// One way of showing a grid's dataset: its own set and order of columns, and bands above the
// column header when it is a banded view.
struct GridView {
    GridView() = default;
    explicit GridView(QString name, QStringList bands = {})
        : name(std::move(name)), bands(std::move(bands)) {}

    QString name;
    QStringList bands; // captions; empty: a table view
    QList<GridColumn> columns;
    bool readOnly = false;
    int headerHeight = 0; // pixels; 0, or less than the captions need: what they need

    bool banded() const { return !bands.isEmpty(); }
    const GridColumn* column(const QString& fieldName) const {
        for (const GridColumn& c : columns)
            if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
};
