#pragma once

#include "platform/data/TClientDataSet.h"

#include <QPointer>
#include <QStandardItemModel>

// A read-only tree over a dataset's rows: a row hangs under the row whose key field holds its
// parent field's value. Rows whose parent is the root value, or no row's key, are top nodes. Each
// node shows one field and carries its row's key; the tree is rebuilt whenever the rows change.
class DataSetTreeModel : public QStandardItemModel {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 1;

    DataSetTreeModel(const QString& keyField, const QString& parentField, const QVariant& rootValue,
                     const QString& displayField, QObject* parent = nullptr);

    TClientDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(TClientDataSet* dataSet);

    // An invalid index when no node has the key.
    QModelIndex indexOfKey(const QVariant& key) const;

private:
    void rebuild();

    QString m_keyField;
    QString m_parentField;
    QVariant m_rootValue;
    QString m_displayField;
    QPointer<TClientDataSet> m_dataSet;
};
