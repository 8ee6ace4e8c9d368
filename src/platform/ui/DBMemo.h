#pragma once

#include "platform/ui/DataFieldLink.h"

#include <QPlainTextEdit>

// A text field of its data source's current row, edited as plain text: each change the user types
// goes into the field at once (a dataset without rows gets one). The editing ends when the memo
// is left or an action runs while it has the focus. Read-only while the field may not be
// changed.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }
    void setFieldName(const QString& fieldName) { m_link.setFieldName(fieldName); }

signals:
    // The user's text went into the field.
    void changed();
    // The user left the memo, or an action runs while he is in it.
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    void write();

    DataFieldLink m_link;
    bool m_showing = false;
};
