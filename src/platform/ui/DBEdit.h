#pragma once

#include "DataFieldLink.h"

#include <QLineEdit>

// A text field of its data source's current row on one line: each change the user types goes into
// the field at once (a dataset without rows gets one); emptied, the field becomes null. Read-only
// while the field may not be changed.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }

signals:
    // The user's text went into the field.
    void changed();

protected:
    virtual void refresh();

private:
    void write(const QString& text);

    DataFieldLink m_link;
};
