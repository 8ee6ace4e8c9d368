#include "DBDateEdit.h"

#include "DelphiFormat.h"
#include "EditorCommit.h"
#include "TField.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace {

// The editor's lowest date stands for an empty field, shown as an empty text.
const QDate kEmpty(1752, 9, 14);

} // namespace

DBDateEdit::DBDateEdit(const QString& fieldName, QWidget* parent)
    : QDateEdit(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setDisplayFormat(DelphiFormat::toQtDateTimeFormat(QStringLiteral("dd/mm/yyyy")));
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    setReadOnly(true);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { commit(); });
    const auto pending = [this] { return m_showing || !m_link.canModify() || commit(); };
    m_link.setPendingWrite(pending);
    EditorCommit::install(this, pending);
}

void DBDateEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

Variant DBDateEdit::value() const {
    if (isEmpty())
        return Variant::null();
    const qint64 time = m_shown.hasValue() ? m_shown.toDateTime().msecsOfDay() : 0;
    return Variant(TDateTime::fromDayAndMSecs(TDateTime::fromDate(date()).dayNumber(), time));
}

void DBDateEdit::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    m_shown = m_link.value();
    setDate(m_shown.hasValue() ? m_shown.toDateTime().toDate() : kEmpty);
    setReadOnly(!m_link.canModify());
}

bool DBDateEdit::commit() {
    if (m_showing || !m_link.canModify())
        return false;
    const Variant typed = value();
    if (typed == m_shown)
        return true;
    if (!m_link.write(typed))
        return false;
    m_shown = typed;
    emit changed();
    return true;
}

void DBDateEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        setDate(kEmpty);
        commit();
        return;
    }
    QDateEdit::keyPressEvent(event);
}
