#include "platform/ui/DBMemo.h"

#include "platform/data/TField.h"
#include "platform/ui/EditorCommit.h"

#include <QFocusEvent>
#include <QScopedValueRollback>

DBMemo::DBMemo(const QString& fieldName, QWidget* parent)
    : QPlainTextEdit(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setReadOnly(true);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::write);
    EditorCommit::install(this, [this] {
        emit editingFinished();
        return true;
    });
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // As a line edit: a context menu or another window for a moment leaves nothing.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit editingFinished();
}

void DBMemo::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBMemo::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    const QString text = m_link.value().hasValue() ? m_link.field()->AsString() : QString();
    // Setting the same text again would move the cursor to the start.
    if (toPlainText() != text)
        setPlainText(text);
    setReadOnly(!m_link.canModify());
}

void DBMemo::write() {
    if (m_showing)
        return;
    const QString text = toPlainText();
    if (m_link.write(text.isEmpty() && !m_link.value().hasValue() ? Variant::null()
                                                                  : Variant(text)))
        emit changed();
}
