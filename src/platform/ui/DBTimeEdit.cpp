#include "DBTimeEdit.h"

#include "DelphiFormat.h"
#include "Dialogs.h"
#include "EditorCommit.h"
#include "TField.h"

#include <QEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

DBTimeEdit::DBTimeEdit(const QString& fieldName, QWidget* parent)
    : QTimeEdit(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setDisplayFormat(DelphiFormat::toQtDateTimeFormat(QStringLiteral("hh:nn")));
    setReadOnly(true);
    lineEdit()->installEventFilter(this);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { commit(); });
    m_link.setPendingWrite([this] { return commitPending(); });
    EditorCommit::install(this, [this] { return commitPending(); });
}

bool DBTimeEdit::commitPending() {
    if (m_showing || m_committing || !m_link.canModify() || time() == m_shown)
        return true;
    return commit();
}

void DBTimeEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

TDateTime DBTimeEdit::value() const {
    return TDateTime::fromTime(time());
}

void DBTimeEdit::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    const Variant v = m_link.value();
    m_shown = v.hasValue() ? v.toDateTime().toTime() : QTime(0, 0);
    setTime(m_shown);
    setReadOnly(!m_link.canModify());
}

void DBTimeEdit::focusInEvent(QFocusEvent* event) {
    QTimeEdit::focusInEvent(event);
    setSelectedSection(currentSection());
}

// The editor's text box gets the clicks.
bool DBTimeEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        !lineEdit()->hasSelectedText())
        setSelectedSection(currentSection());
    return QTimeEdit::eventFilter(watched, event);
}

bool DBTimeEdit::commit() {
    // A box shown below takes the focus away, which would commit once more.
    if (m_showing || m_committing || !m_link.canModify())
        return false;
    if (time() == m_shown)
        return true;
    const TDateTime typed = value();
    const QScopedValueRollback committing(m_committing, true);
    if (validate)
        if (const auto reason = validate(typed)) {
            Dialogs::messageDlg(*reason, DialogKind::Warning, DialogButton::Ok);
            return false;
        }
    if (!m_link.write(typed))
        return false;
    m_shown = time();
    emit changed();
    return true;
}
