/*
 * Builds the grouped model the export tests share: two group items with child rows, then one
 * top-level row, each row made of a name, a note and an amount item.
 */
#include "GridExportFixture.h"

namespace {
QList<QStandardItem*> row(const QVariant& name, const QVariant& note, const QVariant& amount) {
    QList<QStandardItem*> items;
    for (const QVariant& value : {name, note, amount}) {
        auto* item = new QStandardItem;
        // An invalid QVariant leaves the item with no display data, which the exports write as a
        // null cell rather than as an empty text.
        if (value.isValid())
            item->setData(value, Qt::DisplayRole);
        items.append(item);
    }
    return items;
}
} // namespace

std::unique_ptr<QStandardItemModel> makeGroupedModel() {
    auto model = std::make_unique<QStandardItemModel>(0, 3);
    model->setHorizontalHeaderLabels({"Name", "Note <b>", "Amount"});
    auto* dept = new QStandardItem("Dept & Co");
    dept->appendRow(row("Smith", "a|b", 12.5));
    dept->appendRow(row("O<Neil", "   ", QVariant()));
    model->appendRow(dept);
    auto* sales = new QStandardItem("Sales");
    sales->appendRow(row("Jones", "say \"hi\"", 3));
    model->appendRow(sales);
    // QString("") is a valid value, so Solo's note is an empty text, unlike O<Neil's amount, which
    // is missing.
    model->appendRow(row("Solo", QString(""), 7));
    return model;
}
