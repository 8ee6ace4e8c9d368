#pragma once

#include "platform/ui/DataFieldLink.h"
#include "platform/ui/LookupList.h"
#include "platform/ui/TypedPickCombo.h"

#include <QKeySequence>

class DataSetModel;

// A key field of its data source's current row, chosen by name from a list: the rows of the list
// source's dataset, each shown by its list field and standing for its key field's value. Disabled
// while the field may not be changed. Made without a field name, it shows and moves the list's
// current row instead.
class LookupCombo : public TypedPickCombo {
    Q_OBJECT
public:
    explicit LookupCombo(const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }
    void setListSource(TDataSource* list, const QString& keyField, const QString& listField);
    TDataSource* listSource() const { return m_list.source(); }
    // The list's fields its drop-down shows side by side, each under its caption (empty: the
    // field's label); none: the list field alone.
    void setListColumns(const QList<ListLookupColumn>& columns);
    // Delete, or Escape, empties the field.
    void setClearsOnDelete(bool on) { m_clearsOnDelete = on; }
    // Another key that empties the field (Alt+C).
    void setClearKey(const QKeySequence& key) { m_clearKey = key; }
    // Read-only: disabled whatever the field allows.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // The user may choose: not read-only and the field may be changed.
    bool canChoose() const { return !m_readOnly && m_link.canModify(); }

    // The key of the list row shown; null when none is.
    Variant key() const;

    void showPopup() override;

signals:
    // The user's choice went into the field.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Without a field the choice is the list's current row.
    bool movesList() const;
    void bindList();
    void layOutListColumns();
    void refresh();
    void choose();
    int rowOf(const Variant& key) const;

    DataFieldLink m_link;
    DataSourceLink m_list;
    DataSetModel* m_listModel;
    QString m_keyField;
    QString m_listField;
    QStringList m_listColumns;
    bool m_clearsOnDelete = false;
    QKeySequence m_clearKey;
    bool m_readOnly = false;
    bool m_showing = false;
};
