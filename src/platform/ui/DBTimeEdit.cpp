/*
 * Edits a time field. Typed text is parsed by DateTimeEdit and written by commit when editing
 * finishes. The same write is registered as the dataset's pending write and as the editor commit,
 * through commitPending, so that a post or an action takes up a time typed but not yet left.
 * m_shown holds the field's last known time so that an unchanged time is not written again.
 */
#include "platform/ui/DBTimeEdit.h"

#include "platform/data/TField.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditorCommit.h"

#include <QScopedValueRollback>

DBTimeEdit::DBTimeEdit(const QString& fieldName, QWidget* parent)
    : DateTimeEdit(Kind::Time, parent), m_link(this, fieldName, [this] { refresh(); }) {
    setReadOnly(true);
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
    // commitPending returns true where commit would return false (while showing, while committing,
    // or while the field is locked), so those cases never refuse the dataset's post.
    m_link.setPendingWrite([this] { return commitPending(); });
    EditorCommit::install(this, [this] { return commitPending(); });
}

bool DBTimeEdit::commitPending() {
    if (m_showing || m_committing || !m_link.canModify())
        return true;
    return commit();
}

void DBTimeEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

TDateTime DBTimeEdit::value() const {
    // A time that is not valid is reported as midnight.
    return TDateTime::fromTime(time().isValid() ? time() : QTime(0, 0));
}

void DBTimeEdit::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    const Variant v = m_link.value();
    // A null field shows 00:00, and m_shown is also 00:00, so leaving the box untouched writes
    // nothing.
    m_shown = v.hasValue() ? v.toDateTime().toTime() : QTime(0, 0);
    setTime(m_shown);
    setReadOnly(!m_link.canModify());
}

bool DBTimeEdit::commit() {
    // A box shown below takes the focus away, which would commit once more.
    if (m_showing || m_committing || !m_link.canModify())
        return false;
    // The flag holds for the whole commit, so focus moving to the warning dialog cannot start a
    // second commit.
    const QScopedValueRollback committing(m_committing, true);
    if (!interpret())
        return false;
    // An unchanged time counts as written without touching the field.
    if (time() == m_shown)
        return true;
    const TDateTime typed = value();
    if (validate)
        if (const auto reason = validate(typed)) {
            Dialogs::messageDlg(*reason, DialogKind::Warning, DialogButton::Ok);
            return false;
        }
    if (!m_link.write(typed))
        return false;
    // The link suppresses refresh during its own write, so m_shown is updated here.
    m_shown = time();
    emit changed();
    return true;
}
