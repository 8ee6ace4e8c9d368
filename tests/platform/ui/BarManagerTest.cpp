/*
 * Tests the bar manager, which holds named bars and the entries within them. Lookups go by exact
 * name and reach entries at any depth, and a second bar with a name already in use is refused.
 * Each entry is a QAction owned by the manager, so another menu can host it and its triggered
 * signal still reaches the screen's handler. Icons come from an image list by index, and a widget
 * control is carried by whichever tool bar shows its action. The Bars fixture builds a main menu
 * with a File sub-menu holding Save, plus a Standard tool bar holding Refresh.
 */
#include "platform/ui/BarManager.h"
#include "platform/data/Exception.h"
#include "platform/ui/IconList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A main menu with a sub-menu holding a button, and a tool bar with one button.
struct Bars {
    // Members are built in declaration order, so the manager has to come first, and each later
    // reference uses only bars and entries built before it.
    BarManager manager{nullptr, QStringLiteral("dxBarManager1")};
    Bar& mainMenu = manager.addBar(QStringLiteral("Main Menu"), Bar::Kind::MainMenu, 0);
    Bar& standard = manager.addBar(QStringLiteral("Standard"), Bar::Kind::ToolBar, 1);
    // The File sub-menu sits under the main menu's root and Save sits under File, so Save is a
    // second-level entry for the depth lookup.
    BarItem& file = manager.addSubMenu(mainMenu.root, QStringLiteral("mnuFile"),
                                       QStringLiteral("&File"), QStringLiteral("File"));
    BarItem& save = manager.addButton(file, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                      QStringLiteral("File"));
    BarItem& refresh = manager.addButton(standard.root, QStringLiteral("btnRefresh"),
                                         QStringLiteral("&Refresh"), QStringLiteral("Options"));
};

} // namespace

TEST(BarManager, FindsBarsAndEntriesByNameAtAnyDepth) {
    Bars bars;
    EXPECT_EQ(bars.manager.bar(QStringLiteral("Standard")), &bars.standard);
    EXPECT_EQ(bars.manager.bar(QStringLiteral("standard")), nullptr) << "names are exact";
    EXPECT_EQ(bars.manager.mainMenuBar(), &bars.mainMenu);
    EXPECT_EQ(bars.manager.item(QStringLiteral("btnSave")), &bars.save);
    EXPECT_EQ(bars.manager.item(QStringLiteral("btnRefresh")), &bars.refresh);
    EXPECT_EQ(bars.manager.item(QStringLiteral("btnPrint")), nullptr);
    EXPECT_EQ(bars.save.kind, BarItem::Kind::Button);
    EXPECT_EQ(bars.file.kind, BarItem::Kind::SubMenu);
    EXPECT_EQ(bars.save.category, QStringLiteral("File"));
}

TEST(BarManager, RefusesASecondBarOfTheSameName) {
    Bars bars;
    // The count still being two shows that a refused add leaves no partial bar behind.
    EXPECT_THROW(bars.manager.addBar(QStringLiteral("Standard"), Bar::Kind::ToolBar, 2), Exception);
    EXPECT_EQ(bars.manager.bars().size(), 2u);
}

TEST(BarManager, AToolBarHasNoMainMenu) {
    BarManager manager(nullptr);
    manager.addBar(QStringLiteral("Standard"), Bar::Kind::ToolBar, 0);
    EXPECT_EQ(manager.mainMenuBar(), nullptr);
}

TEST(BarManager, EntriesAreActionsTheShellCanMergeIntoItsOwnMenus) {
    Bars bars;
    bars.save.action->setVisible(false);
    EXPECT_FALSE(bars.save.visible());
    EXPECT_TRUE(bars.file.visible());

    // The shell's menu gets the entries' own QAction objects, not copies, so it shows their names
    // and texts and triggering it fires the manager's action.
    QMenuBar shellMenus;
    QMenu* menu = shellMenus.addMenu(bars.file.action->text());
    for (const auto& entry : bars.file.items)
        menu->addAction(entry->action);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->objectName(), QStringLiteral("btnSave"));
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("&Save"));

    int triggered = 0;
    QObject::connect(bars.save.action, &QAction::triggered, [&] { ++triggered; });
    menu->actions().first()->trigger();
    EXPECT_EQ(triggered, 1) << "the screen's handler runs from the shell's menu";
}

TEST(BarManager, ActionsLiveAndDieWithTheManager) {
    QPointer<QAction> action;
    {
        BarManager manager(nullptr);
        Bar& bar = manager.addBar(QStringLiteral("Standard"), Bar::Kind::ToolBar, 0);
        // The QPointer becomes null when the action is deleted, which is how the test sees the
        // manager take its actions with it.
        action = manager.addButton(bar.root, QStringLiteral("btn"), QStringLiteral("B"), QString())
                     .action;
        EXPECT_EQ(action->parent(), &manager);
    }
    EXPECT_TRUE(action.isNull());
}

TEST(BarManager, EntriesDrawThePicturesOfTheirImageIndexesFromItsList) {
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    IconList images;
    images.set(3, QIcon(red));
    images.set(7, QIcon(blue));
    Bars bars;
    QIcon own(blue);
    // Set straight on the action, with no index, so the image list must leave it alone.
    bars.file.action->setIcon(own);
    // An index given before any list exists is kept and applied once setImages supplies the list;
    // cacheKey equality shows it is the list's own icon.
    bars.manager.setImageIndex(bars.save, 3); // before the list is there
    bars.manager.setImages(&images);
    EXPECT_EQ(bars.manager.images(), &images);
    EXPECT_EQ(bars.save.action->icon().cacheKey(), images.icon(3).cacheKey());
    bars.manager.setImageIndex(bars.refresh, 7);
    EXPECT_EQ(bars.refresh.action->icon().cacheKey(), images.icon(7).cacheKey());
    // An entry without an index keeps the icon its action was given.
    EXPECT_EQ(bars.file.action->icon().cacheKey(), own.cacheKey());
    // An index the list holds nothing for, or no list, draws nothing.
    bars.manager.setImageIndex(bars.refresh, 5);
    EXPECT_TRUE(bars.refresh.action->icon().isNull());
    // Removing the list clears the icons that came from indexes but leaves File's own icon alone.
    bars.manager.setImages(nullptr);
    EXPECT_TRUE(bars.save.action->icon().isNull());
    EXPECT_EQ(bars.file.action->icon().cacheKey(), own.cacheKey());
}

// A control stands wherever its bar is shown, one bar at a time, and goes with the manager; an
// expanding one takes the bar's free room.
TEST(BarManager, AControlIsCarriedByTheBarWhereverItIsShown) {
    // Held by unique_ptr so the manager can be destroyed partway through the test by reset.
    auto bars = std::make_unique<Bars>();
    QPointer<QWidget> panel = new QWidget;
    // Expanding lets the control take the tool bar's free width, which the later check puts above
    // 300 of 600 pixels.
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    BarItem& control = bars->manager.addControl(bars->standard.root, QStringLiteral("panYear"),
                                                panel, QStringLiteral("Options"));
    EXPECT_EQ(control.kind, BarItem::Kind::Control);
    EXPECT_EQ(bars->manager.item(QStringLiteral("panYear")), &control);

    {
        QToolBar shown;
        shown.addAction(bars->refresh.action);
        // A tool bar given the control's action takes the panel in as its own child widget and
        // shows it.
        shown.addAction(control.action);
        shown.resize(600, 40);
        shown.show();
        EXPECT_EQ(panel->parentWidget(), &shown);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_GT(panel->width(), 300) << "the free room is the control's";
    }
    ASSERT_FALSE(panel.isNull()) << "a bar that goes gives the control back";
    EXPECT_FALSE(panel->isVisible());
    // The same panel moves to a second bar when that bar gets the action.
    QToolBar again;
    again.addAction(control.action);
    EXPECT_EQ(panel->parentWidget(), &again);

    // Destroying the manager deletes the panel even while the tool bar "again" still holds it.
    bars.reset();
    EXPECT_TRUE(panel.isNull());
}
