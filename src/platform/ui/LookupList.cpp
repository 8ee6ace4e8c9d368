#include "LookupList.h"

#include "TClientDataSet.h"
#include "TField.h"

#include <QStandardItemModel>

void FillLookupList(QStandardItemModel& list, const TClientDataSet& dataSet,
                    const QString& keyField, const QStringList& shownFields) {
    list.clear();
    if (!dataSet.Active())
        return;
    const TField* key = dataSet.FieldByName(keyField);
    QList<const TField*> shown;
    QStringList labels = {key->DisplayLabel()};
    for (const QString& name : shownFields) {
        shown << dataSet.FieldByName(name);
        labels << shown.last()->DisplayLabel();
    }
    list.setHorizontalHeaderLabels(labels);
    for (int row = 0; row < dataSet.rowCount(); ++row) {
        auto* keyItem = new QStandardItem;
        keyItem->setData(dataSet.valueAt(row, *key).toInt(), Qt::EditRole);
        QList<QStandardItem*> items = {keyItem};
        for (const TField* field : shown)
            items << new QStandardItem(dataSet.valueAt(row, *field).toString());
        list.appendRow(items);
    }
}
