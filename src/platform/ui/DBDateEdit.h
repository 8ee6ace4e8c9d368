#pragma once

#include "DataFieldLink.h"

#include <QDateEdit>

// A date of one field of its data source's current row, picked from a calendar or typed; a date
// changed goes into the field at once, and the box's first day (30/12/1899) stands for an empty
// field, shown blank. Read-only while the field may not be changed.
class DBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }

signals:
    // The user's date went into the field.
    void changed();

private:
    void refresh();
    void write(QDate date);

    DataFieldLink m_link;
    bool m_showing = false;
};
