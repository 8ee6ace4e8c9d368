#include "ReconcileErrorDialog.h"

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
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kFieldIndexRole = Qt::UserRole + 1;
}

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
    ErrorMsg->setMaximumHeight(48);

    ActionGroup = new QGroupBox(QStringLiteral(" Reconcile Action "), this);
    m_actions = new QButtonGroup(this);
    auto* actionLayout = new QVBoxLayout(ActionGroup);
    m_actionNames = content.actionNames();
    for (int i = 0; i < m_actionNames.size(); ++i) {
        auto* button = new QRadioButton(m_actionNames[i], ActionGroup);
        button->setChecked(i == 0);
        m_actions->addButton(button, i);
        actionLayout->addWidget(button);
    }
    actionLayout->addStretch();

    UpdateData = new QTableWidget(2, 4, this);
    UpdateData->verticalHeader()->hide();
    UpdateData->horizontalHeader()->setDefaultSectionSize(119);
    UpdateData->verticalHeader()->setDefaultSectionSize(
        UpdateData->fontMetrics().boundingRect(QStringLiteral("SWgjp")).height() + 7);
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
    layout->setSizeConstraint(QLayout::SetNoConstraint); // the form keeps its own size
    resize(527, 311);

    connect(m_actions, &QButtonGroup::idClicked, this, [this] { DisplayFieldValues(); });
    connect(ConflictsOnly, &QCheckBox::clicked, this, [this] { DisplayFieldValues(); });
    connect(ChangedOnly, &QCheckBox::clicked, this, [this] { DisplayFieldValues(); });
    connect(UpdateData, &QTableWidget::cellChanged, this, &ReconcileErrorDialog::cellChanged);
}

QString ReconcileErrorDialog::selectedAction() const {
    return m_actionNames.value(m_actions->checkedId());
}

void ReconcileErrorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    DisplayFieldValues();
}

void ReconcileErrorDialog::DisplayFieldValues() {
    if (!isVisible())
        return;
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
            if (c == 0)
                item->setBackground(fixed);
            else if (rows[r].fieldIndex >= 0 && m_content.isEditable(c, action))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            UpdateData->setItem(r, c, item);
        }
    if (titles.size() > 1) {
        const int width = (UpdateData->viewport()->width() - UpdateData->columnWidth(0)) /
                              int(titles.size() - 1) -
                          1;
        for (int c = 1; c < titles.size(); ++c)
            UpdateData->setColumnWidth(c, std::max(width, 20));
        UpdateData->setCurrentCell(0, 1);
    }
    m_displaying = false;
}

void ReconcileErrorDialog::cellChanged(int row, int column) {
    if (m_displaying)
        return;
    QTableWidgetItem* item = UpdateData->item(row, column);
    if (!item || !m_content.isEditable(column, selectedAction()))
        return;
    m_content.setEditValue(item->data(kFieldIndexRole).toInt(), item->text());
}
