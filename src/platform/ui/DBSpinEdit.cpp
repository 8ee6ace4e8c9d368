#include "platform/ui/DBSpinEdit.h"

#include "platform/data/TField.h"
#include "platform/ui/EditorCommit.h"

#include <QLineEdit>
#include <QScopedValueRollback>

DBSpinEdit::DBSpinEdit(const QString& fieldName, double minimum, double maximum, QWidget* parent)
    : QDoubleSpinBox(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setDecimals(0);
    setRange(minimum, maximum);
    setReadOnly(true);
    connect(this, &QAbstractSpinBox::editingFinished, this, &DBSpinEdit::commit);
    m_link.setPendingWrite([this] { return commit(); });
    EditorCommit::install(this, [this] { return commit(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_typed = true;
        m_typedEmpty = text.trimmed().isEmpty();
    });
}

void DBSpinEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBSpinEdit::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    const Variant shown = m_link.value();
    m_null = !shown.hasValue();
    if (!m_null) {
        setValue(m_link.field()->AsFloat());
        // A value set again is not shown again when it did not change.
        lineEdit()->setText(textFromValue(value()));
    } else {
        // A step from an empty box starts at the bottom of the range, not at the row before.
        setValue(minimum());
        lineEdit()->clear();
    }
    m_typed = false;
    setReadOnly(!m_link.canModify());
}

QString DBSpinEdit::textFromValue(double value) const {
    if (m_null && !m_typed)
        return QString();
    return QDoubleSpinBox::textFromValue(value);
}

void DBSpinEdit::stepBy(int steps) {
    QDoubleSpinBox::stepBy(steps);
    m_typed = true;
    m_typedEmpty = false;
    commit();
}

// The spin box puts its last value back into a box left empty: an empty field passed through
// would take the value of the row shown before, and one the user emptied would keep its own.
bool DBSpinEdit::commit() {
    if (m_showing || isReadOnly())
        return true;
    if (!m_typed) {
        refresh();
        return true;
    }
    // The value follows the text only once the editing ends, or when it is asked to.
    interpretText();
    m_typed = false;
    const Variant typed = m_typedEmpty ? Variant::null() : Variant(value());
    if (typed == m_link.value()) {
        refresh();
        return true;
    }
    const bool written = m_link.write(typed);
    refresh();
    if (written)
        emit changed();
    return true;
}
