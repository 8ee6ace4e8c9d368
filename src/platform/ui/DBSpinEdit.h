#pragma once

#include "DataFieldLink.h"

#include <QSpinBox>

// A whole number of one field of its data source's current row within the box's range; a value
// stepped or typed goes into the field at once. An empty field shows the minimum. Read-only while
// the field may not be changed.
class DBSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit DBSpinEdit(const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }

signals:
    // The user's number went into the field.
    void changed();

private:
    void refresh();
    void write(int value);

    DataFieldLink m_link;
    bool m_showing = false;
};
