#include "DBEdit.h"

#include "TField.h"

DBEdit::DBEdit(const QString& fieldName, QWidget* parent)
    : QLineEdit(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setReadOnly(true);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::write);
}

void DBEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBEdit::refresh() {
    const QString text = m_link.value().hasValue() ? m_link.field()->AsString() : QString();
    // Setting the same text again would move the cursor to the end.
    if (this->text() != text)
        setText(text);
    setReadOnly(!m_link.canModify());
}

void DBEdit::write(const QString& text) {
    if (m_link.write(text.isEmpty() ? Variant::null() : Variant(text)))
        emit changed();
    else
        refresh();
}
