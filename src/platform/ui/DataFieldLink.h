#pragma once

#include "platform/data/Variant.h"
#include "platform/ui/DataSourceLink.h"

#include <QPointer>
#include <functional>

class TField;

// A data-aware control's hold on one field of its data source: tells the control whenever what it
// shows, or whether it may edit, may have changed, and writes the control's value into the current
// row.
class DataFieldLink {
public:
    DataFieldLink(QObject* owner, QString fieldName, std::function<void()> refresh);
    ~DataFieldLink();
    DataFieldLink(const DataFieldLink&) = delete;
    DataFieldLink& operator=(const DataFieldLink&) = delete;

    TDataSource* source() const { return m_source.source(); }
    void setSource(TDataSource* source);
    const QString& fieldName() const { return m_fieldName; }
    // Follows another field of the same source from now on.
    void setFieldName(const QString& fieldName);
    TClientDataSet* dataSet() const { return m_dataSet; }

    // The field while the source is enabled and its dataset open; null otherwise or when the
    // dataset has no such field.
    TField* field() const;
    // The field has a current row to show: the dataset's current one or the one being inserted.
    bool hasRow() const;
    // The field's value in the current row; null as well without a current row.
    Variant value() const;
    // The control may change the field: a field of an open dataset, neither of them read-only, and
    // the dataset editing already or its source allowed to start editing.
    bool canModify() const;
    // Puts the dataset into edit (insert when it has no rows) and writes the value, unless it is
    // the value already there. False when the field may not be changed.
    bool write(const Variant& value);
    // How the control writes a value the user typed and it holds still: its dataset asks it
    // before it posts, applies or scrolls (TClientDataSet::UpdateRecord). False refuses it.
    void setPendingWrite(std::function<bool()> write);

private:
    void bind();

    QObject* m_owner;
    QString m_fieldName;
    std::function<void()> m_refresh;
    DataSourceLink m_source;
    QPointer<TClientDataSet> m_dataSet;
    std::function<bool()> m_pendingWrite;
    bool m_writing = false;
};
