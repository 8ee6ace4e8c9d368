/*
 * Builds the Info dialog: version label, logo, OK and Details buttons, and a hidden two-column
 * tree. Details toggles the tree and the window height between the two fixed heights. Opening the
 * tree refills it each time from the details source, which defaults to the live globals and
 * computer facts. The window then widens only when the content needs it.
 */
#include "zrShell/JOV_frm_About_Unit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Recurses so each node's children hang under its own item, to any depth.
void addNode(QTreeWidgetItem* parent, const TJOV_AboutNode& node) {
    auto* item = new QTreeWidgetItem(parent, {node.Name, node.Value});
    for (const TJOV_AboutNode& child : node.Children)
        addNode(item, child);
}

} // namespace

TJOV_frm_About::TJOV_frm_About(QWidget* parent, DetailsSource details)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lbVersion(new QLabel), imgLogo(new QLabel), btnOK(new QPushButton(tr("&O.K."))),
      btnDetails(new QPushButton(tr("&Details"))), cxTWInfo(new QTreeWidget),
      m_details(std::move(details)) {
    setObjectName(QStringLiteral("JOV_frm_About"));
    setWindowTitle(tr("Info"));
    if (!m_details)
        m_details = [] {
            return JOV_AboutTree(TJOV_AboutSettings::fromGlobals(*Globals),
                                 TJOV_SystemFacts::current());
        };

    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setText(Globals->VersionInfo.FileVersion);
    imgLogo->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnDetails->setObjectName(QStringLiteral("btnDetails"));

    cxTWInfo->setObjectName(QStringLiteral("cxTWInfo"));
    cxTWInfo->setColumnCount(2);
    cxTWInfo->setHeaderHidden(true);
    cxTWInfo->setSelectionMode(QAbstractItemView::NoSelection);
    cxTWInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxTWInfo->setSortingEnabled(true);
    // With sorting on, the siblings under each parent are ordered by their value text, not in the
    // order the tree was built.
    cxTWInfo->sortByColumn(1, Qt::AscendingOrder);
    cxTWInfo->setVisible(false);

    auto* version = new QHBoxLayout;
    version->addWidget(new QLabel(tr("Version :")));
    version->addWidget(lbVersion);
    version->addStretch();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnDetails);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(imgLogo, 0, Qt::AlignTop);
    top->addLayout(version, 1);
    top->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxTWInfo, 1);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnDetails, &QPushButton::clicked, this, &TJOV_frm_About::btnDetailsClick);
    Expanded = false;
    // The collapsed window is at least 420 pixels wide; only the height changes when toggling.
    resize(qMax(sizeHint().width(), 420), CollapsedHeight);
}

void TJOV_frm_About::btnDetailsClick() {
    if (Expanded) {
        cxTWInfo->setVisible(false);
        resize(width(), CollapsedHeight);
    } else {
        // The tree is refilled before it is shown, so a second opening reflects the current
        // settings.
        FillInfo();
        cxTWInfo->setVisible(true);
        resize(width(), ExpandedHeight);
    }
    Expanded = !Expanded;
}

void TJOV_frm_About::FillInfo() {
    cxTWInfo->clear();
    for (const TJOV_AboutNode& node : m_details())
        addNode(cxTWInfo->invisibleRootItem(), node);
    cxTWInfo->expandAll();
    // A zero minimum lets the columns fit their contents; the floors of 140 and 120 below then
    // apply.
    cxTWInfo->header()->setMinimumSectionSize(0);
    for (int column = 0; column < 2; ++column)
        cxTWInfo->resizeColumnToContents(column);
    cxTWInfo->setColumnWidth(0, qMax(cxTWInfo->columnWidth(0), 140));
    cxTWInfo->setColumnWidth(1, qMax(cxTWInfo->columnWidth(1), 120));
    // The widest row shows whole.
    const int wanted = cxTWInfo->columnWidth(0) + cxTWInfo->columnWidth(1) + 40;
    if (width() < wanted)
        resize(wanted, height());
}
