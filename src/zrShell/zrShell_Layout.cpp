/*
 * A small modal dialog with two check boxes that show and change whether the main window's side
 * bar and node tree are visible. Each box starts from the pane's current hidden state, and apply()
 * passes both states back through ShowSideBar and ShowNodeTree. Apply changes the window and
 * leaves the dialog open, OK applies and then closes it, and Cancel closes it without applying
 * again. Changes made earlier with Apply stay in place after Cancel.
 */
#include "zrShell/zrShell_Layout.h"

#include "platform/ui/SideBar.h"
#include "zrShell/zrShell_Main.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TfrmzrShell_Layout::TfrmzrShell_Layout(TfrmzrShell_Main* Shell) : QDialog(Shell), m_shell(Shell) {
    setObjectName(QStringLiteral("frmzrShell_Layout"));
    setWindowTitle(QStringLiteral("Layout"));
    auto* label =
        new QLabel(QStringLiteral("Check the components that you wish \nto have visible."), this);
    cbOutlookBar = new QCheckBox(QStringLiteral("&Outlook Bar"), this);
    // isHidden reports the pane's own explicit state, so the box is right even while the main
    // window itself is not yet shown.
    cbOutlookBar->setChecked(!Shell->dxOutLookBar->isHidden());
    cbFolderList = new QCheckBox(QStringLiteral("Fol&der List"), this);
    cbFolderList->setChecked(!Shell->dxDBTreeView1->isHidden());
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnApply = new QPushButton(QStringLiteral("&Apply"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(cbOutlookBar);
    layout->addWidget(cbFolderList);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // apply runs before accept, so the panes have already changed by the time exec() returns to
    // the caller.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(btnApply, &QPushButton::clicked, this, &TfrmzrShell_Layout::apply);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Both states are sent on every call, even when unchanged, and each call makes the main window lay
// out its pane widths again.
void TfrmzrShell_Layout::apply() {
    m_shell->ShowSideBar(cbOutlookBar->isChecked());
    m_shell->ShowNodeTree(cbFolderList->isChecked());
}
