#include "DBEdit.h"

#include "TField.h"

#include <QLocale>
#include <QScopedValueRollback>

DBEdit::DBEdit(const QString& fieldName, QWidget* parent)
    : QLineEdit(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setReadOnly(true);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::write);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::refresh);
}

void DBEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBEdit::refresh() {
    if (m_showing)
        return;
    const QScopedValueRollback showing(m_showing, true);
    const QString text = m_link.value().hasValue() ? m_link.field()->AsString() : QString();
    if (this->text() != text && !hasFocus())
        setText(text);
    setReadOnly(!m_link.canModify());
}

void DBEdit::write(const QString& text) {
    if (m_showing)
        return;
    const QScopedValueRollback showing(m_showing, true);
    const TField* field = m_link.field();
    if (!field)
        return;
    Variant value = Variant::null();
    if (!text.isEmpty()) {
        value = text;
        switch (field->DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint: {
            bool whole = false;
            value = QLocale::c().toLongLong(text.trimmed(), &whole);
            if (!whole)
                return;
            break;
        }
        case ftFloat:
        case ftCurrency:
        case ftBCD: {
            bool number = false;
            value = QLocale::c().toDouble(text.trimmed(), &number);
            if (!number)
                return;
            break;
        }
        default:
            break;
        }
    }
    if (m_link.write(value))
        emit changed();
}
