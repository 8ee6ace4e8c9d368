/*
 * Builds the base node screen's bar manager with the shared images and four categories. It then
 * adds a main-menu bar and a "Standard" tool bar, and puts an options submenu with a test button
 * under the main menu. Both of those are created hidden.
 */
#include "zrShell/zrShell_BaseNode.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "platform/ui/BarManager.h"

#include <QAction>

TfrmzrShell_BaseNode::TfrmzrShell_BaseNode(QWidget* Owner, const QString& Arguments,
                                           TDM& DataModule)
    : TzrShellForm(Owner, Arguments, DataModule),
      dxBarManager1(new BarManager(this, QStringLiteral("dxBarManager1"))) {
    setObjectName(QStringLiteral("frmzrShell_BaseNode"));
    setWindowTitle(QStringLiteral("Shell Base Form - Readonly"));
    // dmAllImages may be null here, and the manager then gets no image list.
    dxBarManager1->setImages(dmAllImages ? &dmAllImages->ImageList : nullptr);
    dxBarManager1->Categories = {QStringLiteral("File"), QStringLiteral("Options"),
                                 QStringLiteral("Menus"), QStringLiteral("Print")};
    dxBarManager1Bar1 = &dxBarManager1->addBar(QStringLiteral("Main Menu"), Bar::Kind::MainMenu, 0);
    dxBarManager1Bar2 = &dxBarManager1->addBar(QStringLiteral("Standard"), Bar::Kind::ToolBar, 1);
    dxBarSubItemBaseOptions = &dxBarManager1->addSubMenu(
        dxBarManager1Bar1->root, QStringLiteral("dxBarSubItemBaseOptions"),
        QStringLiteral("&BaseOptions"), QStringLiteral("Menus"));
    // Hidden from the start; a screen that wants the submenu or its button has to make their
    // actions visible.
    dxBarSubItemBaseOptions->action->setVisible(false);
    dxBarButtonTest =
        &dxBarManager1->addButton(*dxBarSubItemBaseOptions, QStringLiteral("dxBarButtonTest"),
                                  QStringLiteral("Test"), QStringLiteral("Options"));
    dxBarButtonTest->action->setVisible(false);
}
