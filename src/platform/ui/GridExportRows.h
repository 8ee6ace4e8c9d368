#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractItemView;

// Which of a model's columns an export writes, in which order, and the text of each cell. Empty
// columns mean every column of the model; without a text, a cell's display text.
struct GridExportColumns {
    std::vector<int> columns;
    std::function<QString(const QModelIndex&)> text;

    // What the view shows: its visible columns in its order, with the texts its grid cells
    // paint (a lookup's text rather than its key).
    static GridExportColumns shownBy(const QAbstractItemView& view);
};

// Every row of a model as an export sees it: depth first, children after their parent, rows not
// yet fetched fetched first, so a collapsed group or a row the view has not scrolled to is there.
class GridExportRows {
public:
    explicit GridExportRows(QAbstractItemModel& model, GridExportColumns columns = {});

    QAbstractItemModel& model() const { return m_model; }
    int columnCount() const { return int(m_columns.columns.size()); }
    QStringList headers() const;

    // Called once per row: the index of its first cell, its depth (0 for a top-level row) and
    // whether it has rows below it (a group row).
    using Visit = std::function<void(const QModelIndex& row, int depth, bool group)>;
    // A visit with a leave: called after a group's last child, for formats that nest.
    using Leave = std::function<void(const QModelIndex& row, int depth)>;
    void forEach(const Visit& visit, const Leave& leave = {}) const;

    // The text of the row's column-th exported cell; a null text for a cell without a value. A
    // group row's caption stands in its first cell.
    QString text(const QModelIndex& row, int column) const;
    // The cell's value as the model edits it, for formats that keep numbers; the text shown when
    // that is not the value's own text (a lookup's).
    QVariant value(const QModelIndex& row, int column) const;

private:
    void walk(const QModelIndex& parent, int depth, const Visit& visit, const Leave& leave) const;
    QModelIndex cell(const QModelIndex& row, int column) const;
    static QString displayText(const QModelIndex& cell);

    QAbstractItemModel& m_model;
    GridExportColumns m_columns;
    bool m_displayTexts = false; // the texts are the cells' display texts
};
