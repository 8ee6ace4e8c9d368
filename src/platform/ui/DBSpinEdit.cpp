#include "DBSpinEdit.h"

#include "TField.h"

#include <QLineEdit>
#include <QScopedValueRollback>

DBSpinEdit::DBSpinEdit(const QString& fieldName, double minimum, double maximum, QWidget* parent)
    : QDoubleSpinBox(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setDecimals(0);
    setRange(minimum, maximum);
    setReadOnly(true);
    connect(this, &QAbstractSpinBox::editingFinished, this, &DBSpinEdit::commit);
}

void DBSpinEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBSpinEdit::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    const Variant shown = m_link.value();
    if (shown.hasValue()) {
        setValue(m_link.field()->AsFloat());
        // A value set again is not shown again when it did not change.
        lineEdit()->setText(textFromValue(value()));
    } else {
        lineEdit()->clear();
    }
    setReadOnly(!m_link.canModify());
}

void DBSpinEdit::stepBy(int steps) {
    QDoubleSpinBox::stepBy(steps);
    commit();
}

void DBSpinEdit::commit() {
    if (m_showing || isReadOnly())
        return;
    const Variant typed = text().trimmed().isEmpty() ? Variant::null() : Variant(value());
    if (typed == m_link.value())
        return;
    if (m_link.write(typed))
        emit changed();
    else
        refresh();
}
