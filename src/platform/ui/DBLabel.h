#pragma once

#include "platform/ui/DataFieldLink.h"

#include <QLabel>

// A label showing one field of its data source's current row as the field's text; empty while
// the source is disabled, the dataset closed or without rows, or the field missing.
class DBLabel : public QLabel {
    Q_OBJECT
public:
    explicit DBLabel(const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }

private:
    void refresh();

    DataFieldLink m_link;
};
