/*
 * Paints and edits grid cells according to the column descriptions held per source column.
 * initStyleOption builds each cell's look in layers (sheet, alternation, row hook, search match,
 * column style) and then sets the text, icon or check box for the column's kind. paint chooses
 * between group rows, pictures, centred check boxes and cells with buttons. createEditor picks an
 * editor by kind and tags it with its cell, which indexOf, editorValue and refusal later read
 * back. Check-box cells are never edited in an editor; editorEvent toggles them. Indices may pass
 * through proxies: sourceIndex maps them down, and an invalid source index marks a group row.
 */
#include "platform/ui/GridDelegate.h"
#include "platform/ui/TypedPickCombo.h"

#include "platform/data/DelphiFormat.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/IconList.h"
#include "platform/ui/IncrementalSearch.h"
#include "platform/ui/LookupList.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>

namespace {
// The dynamic property in which createEditor stores the edited cell's persistent index; indexOf
// reads it back.
const char* const kCellProperty = "gridCell";
// Pixels added to the caption's width for an in-cell button, in both buttonRect and sizeHint.
constexpr int kButtonPadding = 12;

// Compares as strings, so an integer 1 in the cell matches an item whose value is "1". A null cell
// matches nothing, and the first match wins when items repeat. The pointer refers into
// column.imageItems.
const GridImageItem* imageItem(const GridColumn& column, const QModelIndex& index) {
    const QVariant value = index.data(Qt::EditRole);
    if (value.isNull())
        return nullptr;
    const QString text = value.toString();
    for (const GridImageItem& item : column.imageItems)
        if (item.value.toString() == text)
            return &item;
    return nullptr;
}

// "T"/"F" texts, or a Boolean field's values.
bool isChecked(const QModelIndex& index) {
    // Any value that is not Bool counts as checked only for the exact text "T"; "t", "1" or a null
    // value read as clear.
    const QVariant value = index.data(Qt::EditRole);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString() == QLatin1String("T");
}

// Keeps the cell's type: a Bool is negated, while a text becomes "F" when checked and "T"
// otherwise, a null cell included.
QVariant toggled(const QModelIndex& index) {
    if (index.data(Qt::EditRole).typeId() == QMetaType::Bool)
        return !isChecked(index);
    return isChecked(index) ? QStringLiteral("F") : QStringLiteral("T");
}

QWidget* spinBox(QWidget* parent, const GridColumn& column) {
    // Any decimals select a double spin box. Otherwise the range is cut to integers, so minimum
    // 0.5 and maximum 9.9 give 0 to 9.
    if (column.decimals > 0) {
        auto* box = new QDoubleSpinBox(parent);
        box->setDecimals(column.decimals);
        box->setRange(column.minimum, column.maximum);
        return box;
    }
    auto* box = new QSpinBox(parent);
    box->setRange(int(column.minimum), int(column.maximum));
    return box;
}

// A time, a date or both, as the column shows it; a cell without a format by its value.
QWidget* dateTimeEdit(QWidget* parent, const GridColumn& column, int valueType) {
    using Kind = DateTimeText::Kind;
    // A display format decides the kind. Without one, the value type decides, and any type other
    // than QDate or QTime, unknown included, edits as a date and time.
    const Kind kind = !column.displayFormat.isEmpty() ? DateTimeText::kindOf(column.displayFormat)
                      : valueType == QMetaType::QDate ? Kind::Date
                      : valueType == QMetaType::QTime ? Kind::Time
                                                      : Kind::DateTime;
    auto* edit = new DateTimeEdit(kind, parent);
    edit->setDisplayFormat(column.displayFormat.isEmpty() ? DateTimeText::defaultFormat(kind)
                                                          : column.displayFormat);
    // The view checks its editor itself when it is left.
    edit->setChecksWhenLeft(false);
    // Invalid (null) limit dates leave the editor's own bounds in place.
    if (column.minimumDate.isValid())
        edit->setMinimumDate(column.minimumDate);
    if (column.maximumDate.isValid())
        edit->setMaximumDate(column.maximumDate);
    return edit;
}
} // namespace

GridDelegate::GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Entry i describes source column i; each call replaces the whole previous set.
void GridDelegate::setColumns(std::vector<GridColumn> bySourceColumn) {
    m_columns = std::move(bySourceColumn);
}

// Uses the column of the index as passed, without mapping it through proxies. An invalid index, or
// a column past the list, gives nullptr.
const GridColumn* GridDelegate::column(const QModelIndex& index) const {
    const size_t c = size_t(index.column());
    return index.isValid() && c < m_columns.size() ? &m_columns[c] : nullptr;
}

// Repeats mapToSource while the index's model is a QAbstractProxyModel, reaching the bottom model.
// Where a proxy maps to nothing, the result is invalid.
QModelIndex GridDelegate::sourceIndex(const QModelIndex& index) {
    QModelIndex i = index;
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(i.model()))
        i = proxy->mapToSource(i);
    return i;
}

int GridDelegate::valueType(const QModelIndex& index) {
    // The value's own type, when it has one, is used first.
    if (const int type = index.data(Qt::EditRole).typeId(); type != QMetaType::UnknownType)
        return type;
    // An empty cell (a new row's) is typed as its field's values are.
    const QModelIndex source = sourceIndex(index);
    // Only a DataSetModel at the bottom can supply the field; any other model leaves an empty cell
    // untyped.
    const auto* rows = qobject_cast<const DataSetModel*>(source.model());
    const TField* field = rows ? rows->fieldAt(source.column()) : nullptr;
    if (!field || storageKindOf(field->DataType()) != TStorageKind::DateTime)
        return QMetaType::UnknownType;
    // ftDate gives QDate and ftTime gives QTime; any other date-time storage gives QDateTime.
    return field->DataType() == ftDate   ? QMetaType::QDate
           : field->DataType() == ftTime ? QMetaType::QTime
                                         : QMetaType::QDateTime;
}

int GridDelegate::sourceRow(const QModelIndex& index) {
    return sourceIndex(index).row();
}

// A null editor, or one createEditor did not tag, yields an invalid index.
QModelIndex GridDelegate::indexOf(QWidget* editor) {
    if (!editor)
        return {};
    return editor->property(kCellProperty).value<QPersistentModelIndex>();
}

// Scans the list's rows in order for the first key equal to the value under QVariant equality. It
// returns that row's display text in the text column. With no list, a null key or no match, the
// text is empty.
QString GridDelegate::lookupText(const GridColumn& column, const QVariant& key) const {
    const QAbstractItemModel* list = column.lookup.list;
    if (!list || key.isNull())
        return {};
    const int rows = list->rowCount();
    for (int row = 0; row < rows; ++row)
        if (list->index(row, column.lookup.keyColumn).data(Qt::EditRole) == key)
            return list->index(row, column.lookup.textColumn).data().toString();
    return {};
}

// Takes a raw value and a source column number rather than a cell. cellText wins first, then the
// lookup text for Lookup columns; any other case, including an out-of-range column, is empty.
QString GridDelegate::valueText(int column, const QVariant& value) const {
    const size_t c = size_t(column);
    if (c >= m_columns.size())
        return {};
    if (m_columns[c].cellText)
        return m_columns[c].cellText(value);
    if (m_columns[c].kind != GridColumnKind::Lookup)
        return {};
    return lookupText(m_columns[c], value);
}

// The != acts as exclusive or. For example, "F" in an inverting column gives false != true, which
// is Checked.
Qt::CheckState GridDelegate::checkStateOf(const QModelIndex& index) const {
    const GridColumn* c = column(index);
    const bool inverted = c && c->invertedCheck;
    return isChecked(index) != inverted ? Qt::Checked : Qt::Unchecked;
}

// Order of precedence: cellText, then the lookup text, the image description, a formatted date,
// and a number in the display format. Everything else, including group rows and undescribed
// columns, falls back to the model's display text.
QString GridDelegate::textOf(const QModelIndex& index) const {
    const GridColumn* c = column(index);
    if (c && sourceIndex(index).isValid()) {
        if (c->cellText)
            return c->cellText(index.data(Qt::EditRole));
        if (c->kind == GridColumnKind::Lookup)
            return lookupText(*c, index.data(Qt::EditRole));
        if (c->kind == GridColumnKind::Image) {
            const GridImageItem* item = imageItem(*c, index);
            return item ? item->description : QString();
        }
        if (c->kind == GridColumnKind::DateTime && !c->displayFormat.isEmpty()) {
            // Converted to the data layer's Variant for FormatDateTime; a null value shows as
            // empty text.
            const Variant value = DataSetModel::fromQVariant(index.data(Qt::EditRole));
            return value.hasValue()
                       ? DelphiFormat::FormatDateTime(c->displayFormat, value.toDateTime())
                       : QString();
        }
        // A non-date column with a format formats numbers only; a value that does not convert to
        // double falls through to the display text.
        if (!c->displayFormat.isEmpty()) {
            const QVariant value = index.data(Qt::EditRole);
            if (value.isNull())
                return {};
            bool number = false;
            const double n = value.toDouble(&number);
            if (number)
                return DelphiFormat::FormatFloat(c->displayFormat, n);
        }
    }
    return index.data().toString();
}

// Only the members that are set are applied, so each later call overlays earlier ones. The text
// colour is the explicit one, else one readable on the background colour; with neither, the
// palette is left alone.
void GridDelegate::apply(const GridElementStyle& style, QStyleOptionViewItem& option) {
    if (style.color)
        option.backgroundBrush = *style.color;
    if (const auto text = style.textColor ? style.textColor
                          : style.color   ? std::optional(readableTextOn(*style.color))
                                          : std::nullopt) {
        option.palette.setColor(QPalette::Text, *text);
        option.palette.setColor(QPalette::WindowText, *text);
    }
    if (style.font)
        option.font = *style.font;
}

// Layers apply in order: sheet content, even/odd, the row hook, the search match, then the
// column's cellStyle, each overriding what it sets. Group rows keep Qt's defaults.
void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QModelIndex source = sourceIndex(index);
    if (!source.isValid())
        return; // a group row
    apply(m_styles.content, *option);
    // Alternation follows the row in the view's model, while the hooks receive the source row.
    apply(index.row() % 2 == 0 ? m_styles.contentEven : m_styles.contentOdd, *option);
    if (m_rowStyle)
        apply(m_rowStyle(source.row()), *option);
    if (m_search && m_search->active() && m_search->match() == index) {
        // The match is in the current row, which is selected: mark it over the selection.
        apply(m_styles.incSearch, *option);
        // The Highlight roles are set too, because the match lies in a selected row, which is
        // drawn with the highlight colours.
        if (m_styles.incSearch.color)
            option->palette.setColor(QPalette::Highlight, *m_styles.incSearch.color);
        if (m_styles.incSearch.textColor)
            option->palette.setColor(QPalette::HighlightedText, *m_styles.incSearch.textColor);
    }
    const GridColumn* c = column(index);
    if (!c)
        return;
    // The column's own style comes last, above the row style and the search mark.
    if (c->cellStyle)
        apply(c->cellStyle(source.row()), *option);
    if (c->kind == GridColumnKind::Image) {
        const GridImageItem* item = imageItem(*c, index);
        // Without a matching item or an icon list, the icon is null and the decoration flag is
        // cleared, so no picture space is reserved.
        option->icon = item && c->images ? c->images->icon(item->imageIndex) : QIcon();
        option->features.setFlag(QStyleOptionViewItem::HasDecoration, !option->icon.isNull());
        option->text = c->showDescriptions ? textOf(index) : QString();
    } else if (c->cellText || c->kind == GridColumnKind::Lookup ||
               c->kind == GridColumnKind::DateTime || !c->displayFormat.isEmpty()) {
        option->text = textOf(index);
        // Lookup texts sit at the left unless the column's alignment below overrides it.
        if (c->kind == GridColumnKind::Lookup)
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (c->kind == GridColumnKind::CheckBox) {
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = checkStateOf(index);
        option->text.clear();
        option->displayAlignment = Qt::AlignCenter;
    }
    // An explicit alignment overrides every choice above, always centred vertically.
    if (c->alignment)
        option->displayAlignment = c->alignment | Qt::AlignVCenter;
}

// The width is the caption plus padding, but at least the row height, and the left edge never
// passes the cell's. For example, cell x 100..199, height 20, caption 30 px: width 42, left 199 -
// 42 + 1 = 158.
QRect GridDelegate::buttonRect(const QStyleOptionViewItem& option, const GridColumn& column) const {
    const int width =
        std::max(option.rect.height(),
                 option.fontMetrics.horizontalAdvance(column.buttonCaption) + kButtonPadding);
    QRect r = option.rect;
    r.setLeft(std::max(r.left(), r.right() - width + 1));
    return r;
}

void GridDelegate::paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto* view = qobject_cast<const GridTreeView*>(option.widget);
    // Without a GridTreeView that shows group captions, group cells paint as ordinary cells.
    if (!view || !view->showsGroupCaptions()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The caption, in the group row's first column, runs from the first shown column to the end.
    const QHeaderView* header = view->header();
    // Finds the first unhidden section in visual order. Cells of the group row in any other column
    // return without painting, so only one cell draws the caption.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        if (logical != index.column())
            return;
        break;
    }
    QStyleOptionViewItem caption = option;
    // Takes its style and text from column 0 of the group row, then stretches the rect to the
    // viewport's right edge.
    initStyleOption(&caption, index.siblingAtColumn(0));
    caption.rect.setRight(view->viewport()->width());
    QStyle* style = option.widget->style();
    style->drawControl(QStyle::CE_ItemViewItem, &caption, painter, option.widget);
}

// A picture without its description sits in the middle of the cell.
void GridDelegate::paintImage(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // A description to show, or no picture, goes through the default paint, which places the icon
    // at the left of the text.
    if (!cell.text.isEmpty() || cell.icon.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QIcon picture = cell.icon;
    cell.icon = QIcon();
    cell.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    // The icon mode follows the cell's state: disabled first, then selected, else normal.
    const QIcon::Mode mode = !(cell.state & QStyle::State_Enabled)   ? QIcon::Disabled
                             : (cell.state & QStyle::State_Selected) ? QIcon::Selected
                                                                     : QIcon::Normal;
    picture.paint(
        painter,
        QStyle::alignedRect(cell.direction, Qt::AlignCenter, cell.decorationSize, cell.rect),
        Qt::AlignCenter, mode);
}

// The style draws a cell's check box at its left: a centred column has it in the middle.
void GridDelegate::paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Only centred check boxes are redrawn. A column aligned elsewhere keeps the style's own
    // placement at the left.
    if (!(cell.displayAlignment & Qt::AlignHCenter)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem check = cell;
    // The cell is drawn first without its indicator. The indicator is then drawn alone, at the
    // style's indicator size, centred in the cell.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &check, option.widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &check, option.widget));
    check.rect = QStyle::alignedRect(check.direction, Qt::AlignCenter, size, check.rect);
    check.state &= ~QStyle::State_HasFocus;
    // The style's check primitive reads State_On or State_Off, so the check state is turned into
    // one of them.
    check.state |= check.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // An invalid source index means a group row.
    if (!sourceIndex(index).isValid()) {
        paintGroupRow(painter, option, index);
        return;
    }
    const GridColumn* c = column(index);
    if (c && c->kind == GridColumnKind::Image) {
        paintImage(painter, option, index);
        return;
    }
    // A check-box column with a button takes the button path, where the default paint draws the
    // check box.
    if (c && c->kind == GridColumnKind::CheckBox && !c->hasButton()) {
        paintCheckBox(painter, option, index);
        return;
    }
    if (!c || !c->hasButton()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect button = buttonRect(option, *c);
    QStyleOptionViewItem cell = option;
    // The cell's content is painted only in the part left of the button. The button is always
    // drawn raised and enabled, whatever the mouse is doing.
    cell.rect.setRight(button.left() - 1);
    QStyledItemDelegate::paint(painter, cell, index);
    QStyleOptionButton face;
    face.rect = button;
    face.text = c->buttonCaption;
    face.state = QStyle::State_Enabled | QStyle::State_Raised;
    face.fontMetrics = option.fontMetrics;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &face, painter, option.widget);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const GridColumn* c = column(index);
    // Widens by the caption plus padding, so the text beside the button keeps its own width.
    if (c && c->hasButton())
        size.rwidth() += option.fontMetrics.horizontalAdvance(c->buttonCaption) + kButtonPadding;
    return size;
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const GridColumn* c = column(index);
    // No editor for group rows or read-only columns. None for check boxes either, which
    // editorEvent toggles, or for pictures.
    if (!sourceIndex(index).isValid() ||
        (c &&
         (c->readOnly || c->kind == GridColumnKind::CheckBox || c->kind == GridColumnKind::Image)))
        return nullptr;
    QWidget* editor = nullptr;
    // A lookup column without a list falls through to the branches below: a date editor by value
    // type, or Qt's default.
    if (c && c->kind == GridColumnKind::Lookup && c->lookup.list) {
        auto* box = new TypedPickCombo(parent);
        box->setModel(c->lookup.list);
        box->setModelColumn(c->lookup.textColumn);
        if (!c->lookup.listColumns.isEmpty())
            showListColumns(*box, c->lookup.listColumns);
        if (c->lookup.dropsDownAtOnce)
            QTimer::singleShot(0, box, [box] { box->showPopup(); });
        editor = box;
    } else if (c && c->kind == GridColumnKind::Spin) {
        editor = spinBox(parent, *c);
    } else if (c && c->kind == GridColumnKind::DateTime) {
        editor = dateTimeEdit(parent, *c, valueType(index));
    } else if (c && c->kind == GridColumnKind::Masked) {
        auto* line = new QLineEdit(parent);
        if (!c->inputMask.isEmpty())
            line->setInputMask(c->inputMask);
        // An empty pattern installs no validator.
        if (!c->editRegex.pattern().isEmpty())
            line->setValidator(new QRegularExpressionValidator(c->editRegex, line));
        editor = line;
    } else if (const int type = valueType(index); type == QMetaType::QDate ||
                                                  type == QMetaType::QTime ||
                                                  type == QMetaType::QDateTime) {
        // Every date is typed the one way, whatever the column's kind.
        editor = dateTimeEdit(parent, c ? *c : GridColumn(), type);
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    if (editor)
        editor->setProperty(kCellProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const GridColumn* c = column(index);
    // Selects the combo row whose key matches, which relies on the combo's rows being the list's
    // rows in order. With no match the combo shows nothing (-1).
    if (auto* box = qobject_cast<QComboBox*>(editor); box && c && c->lookup.list) {
        const QVariant key = index.data(Qt::EditRole);
        const QAbstractItemModel* list = c->lookup.list;
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->index(row, c->lookup.keyColumn).data(Qt::EditRole) == key) {
                box->setCurrentIndex(row);
                return;
            }
        box->setCurrentIndex(-1);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

QVariant GridDelegate::editorValue(QWidget* editor) const {
    const GridColumn* c = column(indexOf(editor));
    if (auto* box = qobject_cast<QComboBox*>(editor); box && c && c->lookup.list) {
        // With no selection the value is null, so clearing the combo writes a null key.
        if (box->currentIndex() < 0)
            return {};
        return c->lookup.list->index(box->currentIndex(), c->lookup.keyColumn).data(Qt::EditRole);
    }
    // Other editors give their user property, such as a line edit's text or a spin box's value;
    // without one, an invalid value.
    const QMetaProperty user = editor->metaObject()->userProperty();
    return user.isValid() ? user.read(editor) : QVariant();
}

std::optional<QString> GridDelegate::refusal(QWidget* editor) const {
    // Checks run in order and the first reason wins: the date editor's own check, then the line
    // edit's mask or validator, then the column's validate with the source row. A cell without a
    // column description is never refused.
    const QModelIndex index = indexOf(editor);
    const GridColumn* c = column(index);
    if (!c)
        return std::nullopt;
    if (auto* date = qobject_cast<DateTimeEdit*>(editor))
        if (auto reason = date->refusal())
            return reason;
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->hasAcceptableInput())
        return tr("\"%1\" is not a valid value for %2.")
            .arg(line->text(),
                 index.model()->headerData(index.column(), Qt::Horizontal).toString());
    if (c->validate)
        return c->validate(editorValue(editor), sourceRow(index));
    return std::nullopt;
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    // Qt ignores Enter on a text that does not fit its mask; the view shows why instead.
    if (auto* line = qobject_cast<QLineEdit*>(object); line && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !line->hasAcceptableInput()) {
            // commitData is emitted so the view runs its check and shows the reason. Swallowing
            // the key stops the base filter from closing the editor.
            emit commitData(line);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    // A lookup combo writes the selected key, not the shown text.
    if (qobject_cast<QComboBox*>(editor) && column(index) && column(index)->lookup.list) {
        model->setData(index, editorValue(editor));
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The editor is kept left of the in-cell button, so the button stays visible and clickable.
    if (const GridColumn* c = column(index); c && c->hasButton()) {
        QRect r = editor->geometry();
        r.setRight(buttonRect(option, *c).left() - 1);
        editor->setGeometry(r);
    }
    // An editor with buttons beside its text (a spin box, a date, a list) reaches past a narrow
    // cell rather than cut the value typed into it; a plain text scrolls.
    if (qobject_cast<QAbstractSpinBox*>(editor) || qobject_cast<QComboBox*>(editor) ||
        qobject_cast<DateTimeEdit*>(editor)) {
        QRect r = editor->geometry();
        // The editor is widened to at least its size hint; it is never made narrower.
        r.setWidth(std::max(r.width(), editor->sizeHint().width()));
        editor->setGeometry(r);
    }
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    const GridColumn* c = column(index);
    // Undescribed columns and group rows get Qt's default handling.
    if (!c || !sourceIndex(index).isValid())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick;
    const auto* press = mouse ? static_cast<QMouseEvent*>(event) : nullptr;
    // Every mouse event over the button is consumed, so none of them reaches the cell's own
    // handling. Only a left-button release runs buttonClicked, with the source row.
    if (c->hasButton() && press && buttonRect(option, *c).contains(press->position().toPoint())) {
        if (event->type() == QEvent::MouseButtonRelease && press->button() == Qt::LeftButton)
            c->buttonClicked(sourceRow(index));
        return true;
    }
    if (c->kind != GridColumnKind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool toggle = false;
    // A double click is consumed without toggling; each release, the one after the double click
    // included, is handled as below.
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() == QEvent::MouseButtonRelease && press->button() == Qt::LeftButton)
        toggle = option.rect.contains(press->position().toPoint());
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    if (!toggle)
        return false;
    if (!(index.flags() & Qt::ItemIsEditable) || c->readOnly)
        return true;
    const QVariant value = toggled(index);
    // A refusal cancels the toggle silently: nothing is written and no reason is shown.
    if (c->validate && c->validate(value, sourceRow(index)))
        return true;
    model->setData(index, value);
    return true;
}
