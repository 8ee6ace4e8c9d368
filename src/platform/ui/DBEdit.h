#pragma once

#include "DataFieldLink.h"

#include <QLineEdit>

// A field of its data source's current row on one line: each change the user types goes into the
// field at once (a dataset without rows gets one); emptied, the field becomes null. A number
// field takes the text once it reads as a number: a half-typed one stays in the editor until it
// does, and leaving the editor shows the field again. Read-only while the field may not be
// changed.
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
    bool m_writing = false;
};
