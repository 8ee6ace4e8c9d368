/*
 * Builds the reconcile error form from a ReconcileErrorContent. The top shows an icon, the update
 * kind and the error text; the middle holds a radio group of actions, with the first checked, next
 * to a grid of field values; the bottom has two filter check boxes and OK and Cancel. The grid is
 * filled only while the form is visible, by DisplayFieldValues, which runs on show and again on
 * each click of an action or filter box, asking the content for that action's rows. Edits go back
 * to the content through cellChanged, keyed by the field index stored in each item.
 */
#include "platform/ui/ReconcileErrorDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// The role under which each item carries its row's field index, which cellChanged reads back.
constexpr int kFieldIndexRole = Qt::UserRole + 1;
// The starting width of columns, and the least width that fitColumnsToValues gives any column.
constexpr int kDefaultColumnWidth = 119;
// The message and its context line, which most errors have; longer texts scroll.
constexpr int kErrorLinesShown = 2;
// The error edit grows to this many lines at most.
constexpr int kErrorLinesAtMost = 5;
} // namespace

ReconcileErrorDialog::ReconcileErrorDialog(ReconcileErrorContent& content, QWidget* parent)
    : QDialog(parent), m_content(content) {
    setObjectName(content.formName());
    setWindowTitle(content.caption());
    resize(527, 311);

    IconImage = new QLabel(this);
    IconImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(34, 34));
    IconImage->setFixedSize(34, 34);
    Label1 = new QLabel(QStringLiteral("Update Type:"), this);
    UpdateType = new QLabel(content.updateKindName(), this);
    QFont bold = UpdateType->font();
    bold.setBold(true);
    UpdateType->setFont(bold);
    Label3 = new QLabel(QStringLiteral("Error Message:"), this);
    ErrorMsg = new QPlainTextEdit(content.errorText(), this);
    ErrorMsg->setReadOnly(true);
    // An error with two newlines gives 3 lines; a one-line error is raised to 2, and an eight-line
    // error is cut to 5.
    const int errorLines =
        std::clamp(int(content.errorText().count(u'\n')) + 1, kErrorLinesShown, kErrorLinesAtMost);
    // The edit keeps one pixel free below its last line.
    ErrorMsg->setFixedHeight(
        ErrorMsg->fontMetrics().lineSpacing() * errorLines +
        2 * (ErrorMsg->frameWidth() + int(std::ceil(ErrorMsg->document()->documentMargin()))) + 1);

    ActionGroup = new QGroupBox(QStringLiteral(" Reconcile Action "), this);
    m_actions = new QButtonGroup(this);
    auto* actionLayout = new QVBoxLayout(ActionGroup);
    m_actionNames = content.actionNames();
    for (int i = 0; i < m_actionNames.size(); ++i) {
        auto* button = new QRadioButton(m_actionNames[i], ActionGroup);
        // With the first action checked, selectedAction names an action from the start; with no
        // actions it gives an empty string.
        button->setChecked(i == 0);
        m_actions->addButton(button, i);
        actionLayout->addWidget(button);
    }
    actionLayout->addStretch();

    UpdateData = new QTableWidget(2, 4, this);
    UpdateData->verticalHeader()->hide();
    UpdateData->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    // Each row is as tall as the text's bounding box plus 7 pixels.
    UpdateData->verticalHeader()->setDefaultSectionSize(
        UpdateData->fontMetrics().boundingRect(QStringLiteral("SWgjp")).height() + 7);
    // Every trigger starts an edit; which cells can really be edited is set by each item's flags
    // in DisplayFieldValues.
    UpdateData->setEditTriggers(QAbstractItemView::AllEditTriggers);
    UpdateData->setSelectionMode(QAbstractItemView::SingleSelection);

    ConflictsOnly = new QCheckBox(QStringLiteral("Show conflicting fields only"), this);
    ConflictsOnly->setEnabled(content.conflictsOnlyEnabled());
    ConflictsOnly->setChecked(content.conflictsOnlyChecked());
    ChangedOnly = new QCheckBox(QStringLiteral("Show changed fields only"), this);
    ChangedOnly->setEnabled(content.changedOnlyEnabled());

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(IconImage, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* kindLine = new QHBoxLayout;
    kindLine->addWidget(Label1);
    kindLine->addWidget(UpdateType);
    kindLine->addStretch();
    texts->addLayout(kindLine);
    texts->addWidget(Label3);
    texts->addWidget(ErrorMsg);
    top->addLayout(texts, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ActionGroup);
    middle->addWidget(UpdateData, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ConflictsOnly);
    bottom->addWidget(ChangedOnly);
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(527, 311); // grown by the layout where the content needs more

    // The boxes are connected on clicked, so the setChecked calls above do not refill the grid.
    connect(m_actions, &QButtonGroup::idClicked, this, [this] { DisplayFieldValues(); });
    connect(ConflictsOnly, &QCheckBox::clicked, this, [this] { DisplayFieldValues(); });
    connect(ChangedOnly, &QCheckBox::clicked, this, [this] { DisplayFieldValues(); });
    connect(UpdateData, &QTableWidget::cellChanged, this, &ReconcileErrorDialog::cellChanged);
}

QString ReconcileErrorDialog::selectedAction() const {
    // checkedId is -1 when nothing is checked, and value then returns an empty string.
    return m_actionNames.value(m_actions->checkedId());
}

void ReconcileErrorDialog::showEvent(QShowEvent* event) {
    DisplayFieldValues(); // first, so that the form is centred at the size its values need
    QDialog::showEvent(event);
}

void ReconcileErrorDialog::DisplayFieldValues() {
    // Calls made before the form is shown do nothing; showEvent fills the grid.
    if (!isVisible())
        return;
    // While set, cellChanged ignores the signals that setItem raises during the fill, so refilled
    // values are not written back as edits.
    m_displaying = true;
    const QStringList titles = m_content.columnTitles();
    const QString action = selectedAction();
    const QList<ReconcileErrorRow> rows =
        m_content.rows(action, ConflictsOnly->isChecked(), ChangedOnly->isChecked());
    UpdateData->clearContents();
    UpdateData->setColumnCount(int(titles.size()));
    UpdateData->setHorizontalHeaderLabels(titles);
    UpdateData->setRowCount(int(rows.size()));
    const QBrush fixed = palette().button();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < titles.size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r].cells.value(c));
            item->setData(kFieldIndexRole, rows[r].fieldIndex);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Column 0 is never editable and gets the button colour; a row with a negative field
            // index is read-only in every column.
            if (c == 0)
                item->setBackground(fixed);
            else if (rows[r].fieldIndex >= 0 && m_content.isEditable(c, action))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            UpdateData->setItem(r, c, item);
        }
    // With a single column there is nothing to share out and no value cell to make current.
    if (titles.size() > 1) {
        fitColumnsToValues();
        UpdateData->setCurrentCell(0, 1);
    }
    m_displaying = false;
}

// Each column is at least as wide as its title and values; the value columns share the grid's
// width equally. The grid, and so the form, grows to hold them, up to the screen's width: beyond
// it a value is cut rather than the form.
void ReconcileErrorDialog::fitColumnsToValues() {
    QHeaderView* header = UpdateData->horizontalHeader();
    const int columns = UpdateData->columnCount();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The widths are measured under Interactive mode from the titles and values, then read back
    // below.
    UpdateData->resizeColumnsToContents();
    // A first column that measures 90 gets 119, and one that measures 150 keeps 150; value is the
    // widest value column, also at least 119.
    const int first = std::max(kDefaultColumnWidth, UpdateData->columnWidth(0));
    int value = kDefaultColumnWidth;
    for (int c = 1; c < columns; ++c)
        value = std::max(value, UpdateData->columnWidth(c));
    header->resizeSection(0, first);
    // Stretch splits the grid's width equally among the value columns, and the minimum width set
    // below makes room for the widest of them in each.
    for (int c = 1; c < columns; ++c)
        header->setSectionResizeMode(c, QHeaderView::Stretch);
    const int chrome =
        2 * UpdateData->frameWidth() + UpdateData->verticalScrollBar()->sizeHint().width();
    // The grid's width plus the screen width the form does not use: a 400-pixel grid in a
    // 527-pixel form on a 1920-pixel screen gives 1793.
    const int room = UpdateData->width() + screen()->availableGeometry().width() - width();
    // A first column of 119, three value columns of 200 and chrome of 20 ask for 739, which is
    // under the room and so is used as is.
    UpdateData->setMinimumWidth(std::min(first + (columns - 1) * value + chrome, room));
    // The new minimum takes effect at once, so when called from the show the form grows before it
    // is centred.
    layout()->activate();
}

void ReconcileErrorDialog::cellChanged(int row, int column) {
    if (m_displaying)
        return;
    QTableWidgetItem* item = UpdateData->item(row, column);
    // Editability is checked again for the current action; an edit of a cell that cannot be edited
    // is dropped.
    if (!item || !m_content.isEditable(column, selectedAction()))
        return;
    // The field index comes from the item and not from the row number, because the filters change
    // which rows are shown.
    m_content.setEditValue(item->data(kFieldIndexRole).toInt(), item->text());
}
