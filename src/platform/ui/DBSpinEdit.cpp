#include "DBSpinEdit.h"

#include "TField.h"

#include <QScopedValueRollback>

DBSpinEdit::DBSpinEdit(const QString& fieldName, QWidget* parent)
    : QSpinBox(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setReadOnly(true);
    connect(this, &QSpinBox::valueChanged, this, &DBSpinEdit::write);
}

void DBSpinEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBSpinEdit::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    setValue(m_link.value().hasValue() ? m_link.field()->AsInteger() : minimum());
    setReadOnly(!m_link.canModify());
}

void DBSpinEdit::write(int value) {
    if (m_showing)
        return;
    if (m_link.write(value))
        emit changed();
}
