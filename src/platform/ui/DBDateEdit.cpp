#include "DBDateEdit.h"

#include "TField.h"

#include <QScopedValueRollback>

namespace {
const QDate kEmpty(1899, 12, 30);
}

DBDateEdit::DBDateEdit(const QString& fieldName, QWidget* parent)
    : QDateEdit(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setReadOnly(true);
    connect(this, &QDateEdit::dateChanged, this, &DBDateEdit::write);
}

void DBDateEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBDateEdit::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    setDate(m_link.value().hasValue() ? m_link.field()->AsDateTime().toDate() : kEmpty);
    setReadOnly(!m_link.canModify());
}

void DBDateEdit::write(QDate date) {
    if (m_showing)
        return;
    if (m_link.write(date == kEmpty ? Variant::null() : Variant(TDateTime::fromDate(date))))
        emit changed();
}
