/*
 * Edits the current record of a data source as a two-column table: a caption per field and, in the
 * value column, an editor widget chosen by the row's kind. Each InspectorRow owns a field link
 * whose callback runs refresh to show the field's value and editability, and which asks
 * commitPending for a value typed but not yet written. A write goes from an editor's
 * end-of-editing signal through commitPending, or writeText for text that needs parsing, to write,
 * which stores through the link and on refusal or error refreshes to show the stored value again.
 * m_showing keeps the editor changes that refresh itself makes from being written back.
 */
#include "platform/ui/Inspector.h"

#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"
#include "platform/data/FieldText.h"
#include "platform/data/TField.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditorCommit.h"
#include "platform/ui/LookupCombo.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

// Thousands separators and two decimals; writeText strips the commas again before parsing.
const QString CurrencyFormat = QStringLiteral("#,0.00");

// The display format follows the field type: date only, time only, or date and time; refresh
// applies it only when it differs.
QString dateFormat(TFieldType type) {
    switch (type) {
    case ftDate:
        return QStringLiteral("dd/mm/yyyy");
    case ftTime:
        return QStringLiteral("hh:nn:ss");
    default:
        return QStringLiteral("dd/mm/yyyy hh:nn");
    }
}

} // namespace

// ---- Inspector ----------------------------------------------------------------------------------

Inspector::Inspector(QWidget* parent) : QTableWidget(0, 2, parent) {
    setHorizontalHeaderLabels({tr("Field"), tr("Value")});
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells never edit themselves; all editing happens in the cell widgets of column 1.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes from one row's editor to the next, not from cell to cell.
    setTabKeyNavigation(false);
    // Fires only when the row changes, not when only the column does.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            emit focusedRowChanged();
    });
}

Inspector::~Inspector() {
    // The rows' editors are the table's cell widgets: the rows go first.
    m_rows.clear();
}

void Inspector::setDataSource(TDataSource* source) {
    m_source = source;
    for (const auto& row : m_rows)
        row->setSource(source);
}

InspectorRow& Inspector::addRow(const QString& fieldName, InspectorRowKind kind) {
    const int index = int(m_rows.size());
    // The table row must exist before the row's constructor puts its caption item and editor into
    // it.
    setRowCount(index + 1);
    m_rows.push_back(std::make_unique<InspectorRow>(*this, index, fieldName, kind));
    return *m_rows.back();
}

void Inspector::clearRows() {
    // The rows go before the table shrinks, so each row's destructor still finds and removes its
    // editor widget.
    m_rows.clear();
    setRowCount(0);
}

// Case-insensitive; the first of equal names wins, and null is returned when none matches.
InspectorRow* Inspector::rowOf(const QString& fieldName) const {
    for (const auto& row : m_rows)
        if (row->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return row.get();
    return nullptr;
}

InspectorRow* Inspector::focusedRow() const {
    const int index = currentRow();
    return index >= 0 && index < int(m_rows.size()) ? m_rows[size_t(index)].get() : nullptr;
}

void Inspector::setFocusedRow(int index) {
    // Column 1 holds the row's editor.
    setCurrentCell(index, 1);
}

void Inspector::rowFocused(const InspectorRow& row) {
    // Runs when an editor gains focus, so clicking or tabbing into an editor makes its row current
    // and, through currentCellChanged, emits focusedRowChanged.
    if (currentRow() != row.index())
        setCurrentCell(row.index(), 1);
}

// ---- InspectorRow -------------------------------------------------------------------------------

InspectorRow::InspectorRow(Inspector& inspector, int index, const QString& fieldName,
                           InspectorRowKind kind)
    : m_inspector(inspector), m_index(index), m_kind(kind),
      m_link(this, fieldName, [this] { refresh(); }) {
    // The caption can be selected but not edited.
    auto* caption = new QTableWidgetItem(fieldName);
    caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    inspector.setItem(index, 0, caption);

    switch (kind) {
    case InspectorRowKind::Check: {
        auto* box = new QCheckBox;
        // A check box has no pending state: each click writes at once, converted by shownCheck to
        // the field's storage.
        connect(box, &QCheckBox::clicked, this, [this](bool on) { write(shownCheck(on)); });
        m_editor = box;
        break;
    }
    case InspectorRowKind::Lookup:
        // Made with no key field; bindLookup swaps in a combo for the field's key fields once the
        // field is known.
        m_editor = new LookupCombo(QString());
        break;
    case InspectorRowKind::Blob: {
        auto* memo = new QPlainTextEdit;
        memo->setTabChangesFocus(true);
        // Four lines tall; Tab moves focus out of the memo instead of typing a tab.
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4);
        m_editor = memo;
        break;
    }
    case InspectorRowKind::Date: {
        auto* date = new DateTimeEdit(DateTimeEdit::Kind::DateTime);
        connect(date, &QLineEdit::editingFinished, this, [this] { commitPending(); });
        // While the editor has focus, typed text waits for editingFinished; a change without focus
        // came from the calendar and is committed at once.
        connect(date, &DateTimeEdit::valueChanged, this, [this, date] {
            if (!date->hasFocus())
                commitPending(); // a day picked from the calendar
        });
        m_editor = date;
        break;
    }
    case InspectorRowKind::Plain:
    case InspectorRowKind::Currency:
    case InspectorRowKind::Button: {
        auto* line = new QLineEdit;
        connect(line, &QLineEdit::editingFinished, this, [this] { commitPending(); });
        if (kind != InspectorRowKind::Button) {
            m_editor = line;
            break;
        }
        auto* host = new QWidget;
        auto* layout = new QHBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(line, 1);
        auto* button = new QToolButton;
        button->setText(QStringLiteral("..."));
        button->setObjectName(QStringLiteral("button"));
        // The button takes no focus, so clicking it neither ends editing of the line nor moves the
        // current row.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this,
                [this] { emit m_inspector.buttonClicked(*this); });
        layout->addWidget(button);
        // Focus goes to the line, not to its host, so the line is watched too for rowFocused.
        line->installEventFilter(this);
        m_editor = host;
        break;
    }
    }
    m_editor->setObjectName(fieldName);
    m_editor->installEventFilter(this);
    // Check and Lookup are left out: the box writes on each click, and commitPending has nothing
    // to write for a lookup.
    if (kind != InspectorRowKind::Check && kind != InspectorRowKind::Lookup)
        EditorCommit::install(m_editor, [this] { return commitPending(); });
    m_link.setPendingWrite([this] { return commitPending(); });
    inspector.setCellWidget(index, 1, m_editor);
    // Binds to the inspector's current source, so rows added after setDataSource still show data.
    setSource(inspector.dataSource());
}

InspectorRow::~InspectorRow() {
    // Removing a cell widget makes Qt delete it; the check leaves alone a cell that holds some
    // other widget.
    if (m_inspector.cellWidget(m_index, 1) == m_editor)
        m_inspector.removeCellWidget(m_index, 1);
}

QString InspectorRow::caption() const {
    return m_inspector.item(m_index, 0)->text();
}

void InspectorRow::setCaption(const QString& caption) {
    m_inspector.item(m_index, 0)->setText(caption);
}

void InspectorRow::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    refresh();
}

// A lookup's editability is the combo's own answer; every other kind needs the row not read-only
// and the link able to modify.
bool InspectorRow::editable() const {
    if (m_kind == InspectorRowKind::Lookup)
        return static_cast<const LookupCombo*>(m_editor)->canChoose();
    return !m_readOnly && m_link.canModify();
}

void InspectorRow::setSource(TDataSource* source) {
    m_link.setSource(source);
}

bool InspectorRow::eventFilter(QObject* watched, QEvent* event) {
    // Any watched widget gaining focus makes this row current.
    if (event->type() == QEvent::FocusIn)
        m_inspector.rowFocused(*this);
    // A memo has no end of editing of its own: leaving it ends it.
    if (event->type() == QEvent::FocusOut && m_kind == InspectorRowKind::Blob &&
        watched == m_editor && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        commitPending();
    // The event is never consumed.
    return QObject::eventFilter(watched, event);
}

bool InspectorRow::commitPending() {
    // m_showing is set during refresh, so editor signals raised while a value is being shown write
    // nothing. A false result only ever means the value could not be committed.
    if (m_showing || !m_editor)
        return true;
    switch (m_kind) {
    case InspectorRowKind::Plain:
    case InspectorRowKind::Currency:
    case InspectorRowKind::Button: {
        auto* line = m_kind == InspectorRowKind::Button ? m_editor->findChild<QLineEdit*>()
                                                        : static_cast<QLineEdit*>(m_editor);
        // Unmodified text means nothing was typed since the last refresh or commit; clearing the
        // flag before writing keeps a second end-of-editing call from writing the same text again.
        if (!line->isModified())
            return true;
        line->setModified(false);
        return writeText(line->text());
    }
    case InspectorRowKind::Blob: {
        auto* memo = static_cast<QPlainTextEdit*>(m_editor);
        if (memo->isReadOnly() || !memo->document()->isModified())
            return true;
        memo->document()->setModified(false);
        const QString text = memo->toPlainText();
        // An emptied memo on a null field stays null instead of becoming an empty string.
        return write(text.isEmpty() && field() && field()->IsNull() ? Variant::null()
                                                                    : Variant(text));
    }
    case InspectorRowKind::Date: {
        auto* date = static_cast<DateTimeEdit*>(m_editor);
        if (date->isReadOnly())
            return true;
        // When interpret fails, the commit fails and the typed text stays in the editor.
        if (!date->interpret())
            return false;
        const Variant typed = date->dateTime() ? Variant(*date->dateTime()) : Variant::null();
        // An unchanged value skips the write; a cleared editor writes null.
        return typed == m_link.value() || write(typed);
    }
    case InspectorRowKind::Check:
    case InspectorRowKind::Lookup:
        break;
    }
    return true;
}

Variant InspectorRow::shownCheck(bool checked) const {
    const TField* f = field();
    // Boolean fields get true or false; any other storage gets "T" or "F", which refresh reads
    // back the same way.
    if (f && storageKindOf(f->DataType()) == TStorageKind::Boolean)
        return checked;
    return checked ? QStringLiteral("T") : QStringLiteral("F");
}

QString InspectorRow::text() const {
    const TField* f = field();
    // Empty when there is no field, no current row, or a null value.
    if (!f || !m_link.hasRow() || f->IsNull())
        return {};
    switch (m_kind) {
    case InspectorRowKind::Currency:
        return DelphiFormat::FormatFloat(CurrencyFormat, f->AsFloat());
    case InspectorRowKind::Blob:
        // Byte storage shows the "(Blob)" placeholder, which refresh keeps read-only so it is
        // never written back.
        return storageKindOf(f->DataType()) == TStorageKind::Bytes ? QStringLiteral("(Blob)")
                                                                   : f->AsString();
    default:
        return f->DisplayText();
    }
}

void InspectorRow::bindLookup() {
    auto* combo = static_cast<LookupCombo*>(m_editor);
    const TField* f = field();
    // Without a lookup dataset the combo is unbound and shows nothing.
    if (!f || !f->LookupDataSet) {
        combo->setDataSource(nullptr);
        return;
    }
    // One list source per row, reused across refreshes and pointed at the field's current lookup
    // dataset.
    if (!m_lookupSource)
        m_lookupSource = std::make_unique<TDataSource>();
    m_lookupSource->setDataSet(f->LookupDataSet);
    // The combo edits the key field the lookup reads.
    if (combo->fieldName() != f->KeyFields) {
        // setCellWidget deletes the old combo, so m_editor and combo move to the replacement
        // straight away.
        auto* replacement = new LookupCombo(f->KeyFields);
        replacement->setObjectName(m_editor->objectName());
        replacement->installEventFilter(this);
        m_inspector.setCellWidget(m_index, 1, replacement);
        m_editor = replacement;
        combo = replacement;
    }
    // Rebinds only on a change, since every refresh runs this.
    if (combo->dataSource() != m_link.source())
        combo->setDataSource(m_link.source());
    if (combo->listSource() != m_lookupSource.get())
        combo->setListSource(m_lookupSource.get(), f->LookupKeyFields, f->LookupResultField);
}

void InspectorRow::refresh() {
    if (!m_editor)
        return;
    // m_showing stays true until refresh returns, however it returns.
    const QScopedValueRollback showing(m_showing, true);
    const bool canEdit = editable();
    const QString shown = text();
    switch (m_kind) {
    case InspectorRowKind::Check: {
        auto* box = static_cast<QCheckBox*>(m_editor);
        const TField* f = field();
        // Checked only when a row exists and its value is true, or "T" for non-boolean storage.
        box->setChecked(f && m_link.hasRow() && !f->IsNull() &&
                        (storageKindOf(f->DataType()) == TStorageKind::Boolean
                             ? f->AsBoolean()
                             : f->AsString() == QLatin1String("T")));
        box->setEnabled(canEdit);
        break;
    }
    case InspectorRowKind::Lookup:
        bindLookup();
        static_cast<LookupCombo*>(m_editor)->setReadOnly(m_readOnly);
        break;
    case InspectorRowKind::Blob: {
        auto* memo = static_cast<QPlainTextEdit*>(m_editor);
        // Replacing the text only when it differs keeps the cursor where it is on a refresh that
        // changes nothing.
        if (memo->toPlainText() != shown)
            memo->setPlainText(shown);
        // Cleared either way, so commitPending sees no edit in the shown value.
        memo->document()->setModified(false);
        memo->setReadOnly(!canEdit || shown == QLatin1String("(Blob)"));
        break;
    }
    case InspectorRowKind::Date: {
        auto* date = static_cast<DateTimeEdit*>(m_editor);
        const TField* f = field();
        if (f && date->displayFormat() != dateFormat(f->DataType()))
            date->setDisplayFormat(dateFormat(f->DataType()));
        date->setDateTime(f && m_link.hasRow() && !f->IsNull() ? std::optional(f->AsDateTime())
                                                               : std::nullopt);
        date->setReadOnly(!canEdit);
        break;
    }
    case InspectorRowKind::Plain:
    case InspectorRowKind::Currency:
    case InspectorRowKind::Button: {
        auto* line = m_kind == InspectorRowKind::Button ? m_editor->findChild<QLineEdit*>()
                                                        : static_cast<QLineEdit*>(m_editor);
        line->setText(shown);
        // Cleared so the shown value is not taken for a typed one.
        line->setModified(false);
        line->setReadOnly(!canEdit);
        break;
    }
    }
}

bool InspectorRow::write(const Variant& value) {
    // A read-only row stores nothing: refresh undoes the editor's change, such as a check box
    // click, and the call still counts as done.
    if (m_readOnly) {
        refresh();
        return true;
    }
    try {
        // A refused write puts the stored value back in the editor, and the call still returns
        // true.
        if (!m_link.write(value))
            refresh();
    } catch (const Exception& e) {
        // An error raised by the write restores the stored value and shows a warning; false
        // reports the failed commit.
        refresh();
        Dialogs::messageDlg(e.message(), DialogKind::Warning, DialogButton::Ok);
        return false;
    }
    return true;
}

bool InspectorRow::writeText(const QString& text) {
    const TField* f = field();
    if (!f)
        return true;
    QString typed = text;
    // "1,234.50" becomes "1234.50" before parsing.
    if (m_kind == InspectorRowKind::Currency)
        typed = typed.remove(QLatin1Char(',')).trimmed();
    Variant value;
    try {
        // On a parse failure the stored value is shown again with a warning, and false is
        // returned.
        value = FieldText::parse(typed, f->DataType());
    } catch (const Exception& e) {
        refresh();
        Dialogs::messageDlg(e.message(), DialogKind::Warning, DialogButton::Ok);
        return false;
    }
    return write(value);
}
