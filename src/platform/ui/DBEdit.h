#pragma once

#include "DataFieldLink.h"

#include <QLineEdit>

// One field of its data source's current row as a line of text; each change typed goes into the
// field at once, unless the field cannot take the text yet (a number half typed): that stays in
// the editor until it can. Read-only while the field may not be changed.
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

private:
    void refresh();
    void write(const QString& text);

    DataFieldLink m_link;
    bool m_showing = false;
};
