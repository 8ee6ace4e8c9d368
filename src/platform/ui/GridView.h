#pragma once

#include "platform/ui/GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

// A band that stays at an edge of the grid while the other columns scroll sideways.
enum class GridBandFix { None, Left, Right };

// One way of showing a grid's dataset: its own set and order of columns, and bands above the
// column header when it is a banded view.
struct GridView {
    GridView() = default;
    explicit GridView(QString name, QStringList bands = {})
        : name(std::move(name)), bands(std::move(bands)) {}

    QString name;
    QStringList bands;            // captions; empty: a table view
    QList<GridBandFix> bandFixes; // by band; the bands past its end scroll
    QList<GridColumn> columns;
    bool readOnly = false;
    // The column the grid groups by stays among the columns, to be filled in and changed there;
    // otherwise it leaves them while it groups.
    bool showsGroupColumn = false;
    int headerHeight = 0; // pixels; 0, or less than the captions need: what they need

    bool banded() const { return !bands.isEmpty(); }
    GridBandFix fixOf(int band) const {
        return band >= 0 && band < bandFixes.size() ? bandFixes[band] : GridBandFix::None;
    }
    const GridColumn* column(const QString& fieldName) const {
        for (const GridColumn& c : columns)
            if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
};
