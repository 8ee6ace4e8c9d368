/*
 * Displays the linked date field and writes it back through commit. commit runs when editing
 * finishes, when a calendar pick changes the value without focus, and when Delete empties the
 * editor. It also runs as the pending write that the link and EditorCommit call before a post or
 * an action.
 */
#include "platform/ui/DBDateEdit.h"

#include "platform/data/TField.h"
#include "platform/ui/EditorCommit.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

DBDateEdit::DBDateEdit(const QString& fieldName, QWidget* parent)
    : DateTimeEdit(Kind::Date, parent), m_link(this, fieldName, [this] { refresh(); }) {
    setReadOnly(true);
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
    connect(this, &DateTimeEdit::valueChanged, this, [this] {
        if (!hasFocus())
            commit(); // a day picked from the calendar
    });
    // Returning true lets the post or action go on; only a commit that refuses the text stops it.
    const auto pending = [this] { return m_showing || !m_link.canModify() || commit(); };
    m_link.setPendingWrite(pending);
    EditorCommit::install(this, pending);
}

void DBDateEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

Variant DBDateEdit::value() const {
    const std::optional<TDateTime> shown = dateTime();
    return shown ? Variant(*shown) : Variant::null();
}

void DBDateEdit::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    m_shown = m_link.value();
    setDateTime(m_shown.hasValue() ? std::optional(m_shown.toDateTime()) : std::nullopt);
    setReadOnly(!m_link.canModify());
}

bool DBDateEdit::commit() {
    if (m_showing || !m_link.canModify() || !interpret())
        return false;
    const Variant typed = value();
    // An unchanged date writes nothing and still counts as committed.
    if (typed == m_shown)
        return true;
    if (!m_link.write(typed))
        return false;
    // Remembering the written value keeps the next commit of the same text from writing again.
    m_shown = typed;
    emit changed();
    return true;
}

void DBDateEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        clear();
        commit();
        return;
    }
    DateTimeEdit::keyPressEvent(event);
}
