#pragma once

#include "platform/ui/DataFieldLink.h"

#include <QLineEdit>

// A field of its data source's current row on one line: each change the user types goes into the
// field at once (a dataset without rows gets one); emptied, the field becomes null. A number
// field takes the text once it reads as a number: a half-typed one stays in the editor until it
// does, and leaving the editor shows the field again; an action run or a post asked meanwhile
// is refused with the reason. Read-only while the field may not be changed.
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
    // True unless the text typed is no value of the field (the user is told why).
    bool commitPending();

    DataFieldLink m_link;
    bool m_writing = false;
};
