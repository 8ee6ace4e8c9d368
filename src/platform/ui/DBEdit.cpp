/*
 * Turns typed text into a value of the linked field's type and writes it on every edit, while
 * m_writing keeps the field's echo from rewriting the text under the cursor. A text that does not
 * read as the field's type is not written, and leaving the editor calls refresh to show the field
 * again. commitPending, installed as the pending write for posts and actions, reports such a text
 * and refuses to go on.
 */
#include "platform/ui/DBEdit.h"

#include "platform/data/Exception.h"
#include "platform/data/FieldText.h"
#include "platform/data/TField.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditorCommit.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <optional>

namespace {

// The value the text stands for in a field of this type; none while it does not read as one.
std::optional<Variant> valueOf(const QString& text, TFieldType type) {
    if (text.isEmpty())
        return Variant::null();
    bool ok = false;
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint: {
        // The text is trimmed and read in the C locale: for an integer field " 42 " gives 42,
        // while "4.2" or "1,5" gives none.
        const qlonglong whole = QLocale::c().toLongLong(text.trimmed(), &ok);
        return ok ? std::optional<Variant>(Variant(whole)) : std::nullopt;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD: {
        const double number = QLocale::c().toDouble(text.trimmed(), &ok);
        return ok ? std::optional<Variant>(Variant(number)) : std::nullopt;
    }
    default:
        // Any other field type takes the text unchanged, so it always reads.
        return Variant(text);
    }
}

} // namespace

DBEdit::DBEdit(const QString& fieldName, QWidget* parent)
    : QLineEdit(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setReadOnly(true);
    connect(this, &QLineEdit::textEdited, this, &DBEdit::write);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::refresh);
    m_link.setPendingWrite([this] { return commitPending(); });
    EditorCommit::install(this, [this] { return commitPending(); });
}

bool DBEdit::commitPending() {
    const TField* field = m_link.field();
    if (!field || isReadOnly() || valueOf(text(), field->DataType()))
        return true;
    try {
        // The text is parsed again only to get the conversion error's message for the warning; a
        // text this parse accepts is let through.
        FieldText::parse(text().trimmed(), field->DataType());
    } catch (const EConvertError& e) {
        Dialogs::messageDlg(e.message(), DialogKind::Warning, DialogButton::Ok);
        return false;
    }
    return true;
}

void DBEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBEdit::refresh() {
    // The field echoing what is being typed would rewrite it ("1.50" as "1.5") under the cursor.
    if (m_writing)
        return;
    const QString text = m_link.value().hasValue() ? m_link.field()->AsString() : QString();
    // Setting the same text again would move the cursor to the end.
    if (this->text() != text)
        setText(text);
    setReadOnly(!m_link.canModify());
}

void DBEdit::write(const QString& text) {
    const TField* field = m_link.field();
    // Without a field, the text is written as it stands.
    const std::optional<Variant> value =
        field ? valueOf(text, field->DataType()) : std::optional<Variant>(Variant(text));
    if (!value)
        return;
    bool written = false;
    {
        const QScopedValueRollback writing(m_writing, true);
        written = m_link.write(*value);
    }
    if (written)
        emit changed();
    else
        refresh();
}
