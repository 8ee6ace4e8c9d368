#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <functional>

// Every row of a model as an export sees it: depth first, children after their parent, rows not
// yet fetched fetched first, so a collapsed group or a row the view has not scrolled to is there.
class GridExportRows {
public:
    explicit GridExportRows(QAbstractItemModel& model) : m_model(model) {}

    QAbstractItemModel& model() const { return m_model; }
    int columnCount() const { return m_model.columnCount(); }
    QStringList headers() const;

    // Called once per row: the index of its first cell, its depth (0 for a top-level row) and
    // whether it has rows below it (a group row).
    using Visit = std::function<void(const QModelIndex& row, int depth, bool group)>;
    // A visit with a leave: called after a group's last child, for formats that nest.
    using Leave = std::function<void(const QModelIndex& row, int depth)>;
    void forEach(const Visit& visit, const Leave& leave = {}) const;

    // The cell's text; a null text for a cell without a value.
    QString text(const QModelIndex& row, int column) const;
    // The cell's value as the model edits it, for formats that keep numbers.
    QVariant value(const QModelIndex& row, int column) const;

private:
    void walk(const QModelIndex& parent, int depth, const Visit& visit, const Leave& leave) const;

    QAbstractItemModel& m_model;
};
