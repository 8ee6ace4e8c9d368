/*
 * Tests the main shell window end to end against an in-process server on a fresh SQLite demo
 * database whose SysNodeList is replaced by six nodes, one of them with an unregistered form
 * class. A separate pair of tests covers TNextPrevController, the back-and-forward history, on its
 * own. A tree selection starts a timer, and the node's screen is only made or shown again once the
 * timer stops, so most tests wait through activated() and waitUntil. The window asks the shown
 * screen before each move and every screen before closing. It merges each shown screen's menus and
 * tool bars and keeps its layout and side-bar entries in the registry. The screens it reaches
 * through the shell service answer from FakeScreen's fields.
 */
#include "Screenshot.h"
#include "ServerTestDatabase.h"
#include "SettingsSandbox.h"
#include "TempFolder.h"
#include "WaitUntil.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "db/AppServerEngineFactory.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/data/Exception.h"
#include "platform/os/Registry.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/BarPopupMenu.h"
#include "platform/ui/IconList.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/SideBar.h"
#include "zrShell/TNextPrevController.h"
#include "zrShell/TShellNodeTable.h"
#include "zrShell/TzrScreenRegistry.h"
#include "zrShell/TzrShellAdvanced.h"
#include "zrShell/zrShell_BaseNode.h"
#include "zrShell/zrShell_Layout.h"
#include "zrShell/zrShell_Main.h"
#include "zrShell/zrShell_NodeList.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Password of the administrator created in every fresh database and used to log on.
const QString kAdminPassword = QStringLiteral("Adm1n-Secret");
const QString kFakeClass = QStringLiteral("TFakeScreen");
const QString kUnknownClass = QStringLiteral("TNoSuchScreen");
// The image index given to each FakeScreen's Print button, later compared with the shared image
// list.
const int kPrintImage = 14;

// A node screen of the tests: a main-menu entry and a tool-bar button of its own, answers to the
// leave and close questions from its fields, and a shared log of the close questions.
class FakeScreen : public TfrmzrShell_BaseNode {
public:
    // Builds a caption label from its arguments, an "&Employee" submenu holding "&Refresh List" in
    // the main menu bar, and a "&Print" button in the tool bar. It adds a popup menu that reuses
    // the Refresh List action, then records itself in made.
    FakeScreen(QWidget* Owner, const QString& Arguments, TDM& DataModule)
        : TfrmzrShell_BaseNode(Owner, Arguments, DataModule) {
        setObjectName(QStringLiteral("FakeScreen"));
        auto* caption = new QLabel(ArgumentsIni.ReadString(QStringLiteral("Options"),
                                                           QStringLiteral("Caption"), QString()),
                                   this);
        caption->setObjectName(QStringLiteral("lblCaption"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(caption);
        layout->addStretch(1);
        BarItem& employee = dxBarManager1->addSubMenu(
            dxBarManager1Bar1->root, QStringLiteral("dxBarSubItemEmployee"),
            QStringLiteral("&Employee"), QStringLiteral("Menus"));
        dxBarManager1->addButton(employee, QStringLiteral("dxBarButtonRefreshList"),
                                 QStringLiteral("&Refresh List"), QStringLiteral("Options"));
        BarItem& print =
            dxBarManager1->addButton(dxBarManager1Bar2->root, QStringLiteral("dxBarButtonPrint"),
                                     QStringLiteral("&Print"), QStringLiteral("Print"));
        dxBarManager1->setImageIndex(print, kPrintImage);
        auto* popup = new BarPopupMenu(this, dxBarManager1, QStringLiteral("dxBarPopupMenu1"));
        popup->root.addButton(dxBarManager1->item("dxBarButtonRefreshList")->action,
                              QStringLiteral("dxBarButtonRefreshList"), QStringLiteral("Options"));
        made.append(this);
    }
    // Keeps made to the screens alive now, so counts in the tests exclude freed screens.
    ~FakeScreen() override { made.removeOne(this); }

    // The count rises before the throw, so a failing question is still counted.
    bool CanLeave() override {
        ++leaveAsked;
        if (leaveThrows)
            throw Exception(QStringLiteral("The screen failed"));
        return allowLeave;
    }
    // Logs the node id before answering, so the log shows the order in which the window asked and
    // where it stopped.
    bool CanClose() override {
        closeLog << NodeID;
        return allowClose;
    }

    bool allowLeave = true;
    bool leaveThrows = false;
    bool allowClose = true;
    int leaveAsked = 0;

    // Shared by every instance and empties as screens are freed; closeLog is cleared in SetUp.
    static inline QList<FakeScreen*> made;
    static inline QList<int> closeLog;
};

// One row of SysNodeList as the tests write it; parent 0 puts a node at the top of the tree.
struct NodeRow {
    int id;
    int parent;
    const char* name;
    QString formClass;
};

// Ids 1 to 6 with "Absences" under "Employees" and "Broken" on an unregistered class; addNode
// gives each the image index id + 10, so "Absences" has 13.
const QList<NodeRow> kNodes = {
    {1, 0, "Home", kFakeClass},      {2, 0, "Employees", kFakeClass},
    {3, 2, "Absences", kFakeClass},  {4, 0, "Time Sheets", kFakeClass},
    {5, 0, "Broken", kUnknownClass}, {6, 0, "Reports", kFakeClass},
};

} // namespace

// The main window over the node list of a real server on a fresh demo database, its rows replaced
// by a small tree of fake screens and one screen whose class is not registered; "admin" is logged
// on and may see every node.
class ShellMain : public ::testing::Test {
protected:
    // Every test is skipped when the SQLite server database cannot be set up, before anything else
    // is made.
    void SetUp() override {
        const QString reason =
            ServerTestDatabase::unavailableReason(ServerTestDatabase::Engine::SQLite);
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        // The sandbox holds the settings, the registry and the scripted dialogs for the test.
        sandbox = std::make_unique<SettingsSandbox>(TDateTime(46000.5));
        globals = std::make_unique<TGlobals>(home.path());
        // "JOV" names the node group read, the exception log files and the window title.
        Globals->ApplicationName = QStringLiteral("JOV");
        images = std::make_unique<TdmAllImages>(nullptr);
        connectToFreshDemoDatabase();
        // The demo's own rows are removed so only kNodes appear.
        db->exec("delete from SysNodeList");
        for (const NodeRow& node : kNodes)
            addNode(node);
        TzrScreenRegistry::Register<FakeScreen>(kFakeClass);
        FakeScreen::closeLog.clear();
    }
    // The window goes first because its screens use the data modules; dm goes before module
    // because it was built over it.
    void TearDown() override {
        window.reset();
        TzrScreenRegistry::Unregister(kFakeClass);
        FormRecList.clear();
        dm.reset();
        module.reset();
        db.reset();
        images.reset();
        globals.reset();
        sandbox.reset();
        TerminateRequest::Clear();
    }

    // "admin" logged on to a database with the demo's rows.
    void connectToFreshDemoDatabase() {
        // The old data modules are freed before the database is replaced, so none outlives the
        // database it read.
        dm.reset();
        module.reset();
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        AppServerEngineFactory::create(db->location())
            ->createAdministrator("admin", kAdminPassword);
        module = std::make_unique<TdmZRMB>(
            nullptr, std::make_unique<InProcessConnection>(db->location()), QString());
        // Log-on must succeed, or the rest of SetUp is meaningless.
        ASSERT_TRUE(module->AuthenticateUser("JOV", "admin", kAdminPassword, false));
        // The data module the shell hands its screens.
        dm = std::make_unique<TDM>(nullptr, *module);
        // The global DM the window hands its screens.
        DM = dm.get();
    }
    void addNode(const NodeRow& node) {
        // Arguments use CRLF line ends and a caption naming the node; PermissionCode is NULL on
        // every row, which the tests rely on for admin to see every node.
        db->exec("insert into SysNodeList (SystemGroup, NodeID, ParentNode, NodeName, FormClass, "
                 "NodeImageIndex, FormArguments, PermissionCode) values ('JOV', ?, ?, ?, ?, ?, ?, "
                 "NULL)",
                 {node.id, node.parent, node.name, node.formClass, node.id + 10,
                  QStringLiteral("[Options]\r\nCaption=The %1 screen").arg(node.name)});
    }

    // A window shown, with its first node activated.
    TfrmzrShell_Main& showWindow() {
        // A new window replaces any earlier one, whose destruction saves its layout.
        window = std::make_unique<TfrmzrShell_Main>();
        window->show();
        return *window;
    }
    ScriptedDialogs& dialogs() { return sandbox->dialogs(); }
    // Collects every exception log file the application wrote into the home folder.
    QByteArray exceptionLog() const {
        QByteArray entries;
        for (const QString& name : QDir(home.path()).entryList({"zrExcept_JOV*"}, QDir::Files))
            entries += home.read(name);
        return entries;
    }
    TzrShellAdvanced& shell() { return *TzrShellAdvanced::Instance(); }
    // Null when the node has no screen yet or its screen is not a FakeScreen.
    FakeScreen* screen(int id) { return dynamic_cast<FakeScreen*>(window->Screen(id)); }
    // A click in the tree, as far as the window sees it.
    void select(int id) { window->dxDBTreeView1->setCurrentIndex(window->RazaVoda->indexOf(id)); }
    // The node under the tree's cursor, which can differ from the window's current node while the
    // timer runs.
    int treeNode() { return window->RazaVoda->idOf(window->dxDBTreeView1->currentIndex()); }
    // A running timer means a selection is still waiting to be activated.
    bool activated() { return !window->Timer1->isActive(); }
    // Fails the test unless the node's screen is made and visible within the wait.
    void activate(int id) {
        select(id);
        ASSERT_TRUE(waitUntil("the node's screen shown", [&] {
            return activated() && screen(id) && screen(id)->isVisible();
        }));
    }
    // Only visible, non-separator entries count, so hidden File or View menus drop out.
    QStringList menuCaptions() {
        QStringList captions;
        for (QAction* action : window->MainMenuActions())
            if (action->isVisible() && !action->isSeparator())
                captions << action->text();
        return captions;
    }

    TempFolder home;
    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<TGlobals> globals;
    std::unique_ptr<TdmAllImages> images;
    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<TdmZRMB> module;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfrmzrShell_Main> window;
};

// After each Back or Forward the test adds the node reached, as the window does on activation, and
// that add does not grow the history. In "3 5 7 8 < < 9 >" the backs reach 7 then 5. The visit 9
// takes the entry after 5 and keeps 8 beyond it, so Forward reaches 8 and nothing is left ahead.
TEST(NextPrevController, MovesThroughTheVisitedNodes) {
    // Numbers are visits; "<" and ">" go back and forward, and the node they lead to is then
    // activated, which the history does not record again.
    struct Case {
        const char* moves;
        QList<int> reached;
        bool canBack;
        bool canForward;
    };
    const QList<Case> cases = {
        {"", {}, false, false},
        {"3", {}, false, false},
        {"3 5 7 <", {5}, true, true},
        {"3 5 7 < >", {5, 7}, true, false},
        {"3 5 7 < <", {5, 3}, false, true},
        // A visit after going back replaces the entry there and keeps the ones after it.
        {"3 5 7 8 < < 9 >", {7, 5, 8}, true, false},
        {"3 5 7 8 < < 9", {7, 5}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        TNextPrevController history(0);
        QList<int> reached;
        for (const QString& move : QString::fromLatin1(c.moves).split(u' ', Qt::SkipEmptyParts)) {
            if (move == u"<")
                reached << history.Back();
            else if (move == u">")
                reached << history.Forward();
            else {
                history.Add(move.toInt());
                continue;
            }
            // Imitates the activation that follows a move.
            history.Add(reached.last());
        }
        EXPECT_EQ(reached, c.reached);
        EXPECT_EQ(history.CanBack(), c.canBack);
        EXPECT_EQ(history.CanForward(), c.canForward);
    }
}

// The history keeps at most 100 entries, numbered from 1; the 101st visit overwrites entry 100, so
// Back from it returns 99.
TEST(NextPrevController, AHundredAndOneVisitsOverwriteTheLastEntry) {
    TNextPrevController history(0);
    for (int id = 1; id <= 101; ++id)
        history.Add(id);
    EXPECT_EQ(history.Position(), 100);
    EXPECT_EQ(history.Item(1), 1);
    EXPECT_EQ(history.Item(99), 99);
    EXPECT_EQ(history.Item(100), 101);
    EXPECT_FALSE(history.CanForward());
    EXPECT_TRUE(history.CanBack());
    EXPECT_EQ(history.Back(), 99);
}

// The first node is activated during show, without waiting for the timer, and only its screen is
// made. "Absences" is listed but is a child row, leaving five top-level rows.
TEST_F(ShellMain, ShowsThePermittedNodesAndActivatesTheFirstAtOnce) {
    TfrmzrShell_Main& w = showWindow();
    QStringList names;
    for (const TShellNodeTable::Node& node : w.RazaVoda->nodes())
        names << node.NodeName;
    EXPECT_EQ(names,
              QStringList({"Home", "Employees", "Absences", "Time Sheets", "Broken", "Reports"}));
    EXPECT_EQ(w.RazaVoda->rowCount(), 5); // "Absences" sits under "Employees"
    EXPECT_EQ(w.RazaVoda->indexOf(3).parent(), w.RazaVoda->indexOf(2));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("JOV 2005"));
    EXPECT_EQ(w.CurrentNodeID(), 1);
    EXPECT_EQ(treeNode(), 1);
    ASSERT_TRUE(screen(1));
    EXPECT_TRUE(screen(1)->isVisible());
    EXPECT_EQ(screen(1)->parentWidget(), w.pnlContext);
    EXPECT_EQ(screen(1)->NodeID, 1);
    EXPECT_EQ(screen(1)->Key, QStringLiteral("Home"));
    EXPECT_EQ(w.lblContextHeader->text(), QStringLiteral("Home"));
    // The user label stays empty here.
    EXPECT_EQ(w.lblUser->text(), QString()); // no central data module here
    EXPECT_EQ(FakeScreen::made.size(), 1);
}

// Two selections and a shell move inside one timer interval become one activation of "Reports".
// Nodes 2 and 4 never get screens, and "Home" is asked only once. The history records 1 then 6,
// and entry 3 reads 0 because it is empty.
TEST_F(ShellMain, QuickSelectionsActivateOnlyTheLastNode) {
    showWindow();
    FakeScreen* home = screen(1);
    select(2);
    select(4);
    // A screen's move while the timer runs is one more change of this navigation.
    EXPECT_TRUE(shell().GoToNodeByKey(QStringLiteral("Reports"), 0));
    EXPECT_FALSE(activated());
    ASSERT_TRUE(waitUntil("the last node activated", [&] { return activated(); }));
    EXPECT_EQ(FakeScreen::made.size(), 2);
    EXPECT_FALSE(screen(2));
    EXPECT_FALSE(screen(4));
    ASSERT_TRUE(screen(6));
    EXPECT_TRUE(screen(6)->isVisible());
    EXPECT_FALSE(home->isVisible());
    EXPECT_EQ(home->leaveAsked, 1); // once for the first change; the others came while waiting
    EXPECT_EQ(window->History().Item(1), 1);
    EXPECT_EQ(window->History().Item(2), 6);
    EXPECT_EQ(window->History().Item(3), 0);

    // Back on the first node its screen is shown again, not made anew.
    activate(1);
    EXPECT_EQ(screen(1), home);
    EXPECT_FALSE(screen(6)->isVisible());
    EXPECT_EQ(FakeScreen::made.size(), 2);
}

// The window's File, View, Back and Forward entries are followed by the shown screen's submenu.
// Its tool bar carries only that screen's Print action and is replaced, and freed, when another
// screen is shown. ShowMainMenus(false) hides File and View, and ShowViewMenu(true) brings back
// View alone.
TEST_F(ShellMain, MergesTheMenusAndToolBarsOfTheScreenShown) {
    showWindow();
    EXPECT_EQ(menuCaptions(), QStringList({"&File", "&View", "Back", "Forward", "&Employee"}));
    ASSERT_EQ(window->ScreenToolBars().size(), 1);
    EXPECT_EQ(window->ScreenToolBars()[0]->actions(),
              QList<QAction*>({screen(1)->dxBarManager1->item("dxBarButtonPrint")->action}));
    QPointer<QToolBar> first = window->ScreenToolBars()[0];

    activate(2);
    EXPECT_EQ(menuCaptions(), QStringList({"&File", "&View", "Back", "Forward", "&Employee"}));
    ASSERT_EQ(window->ScreenToolBars().size(), 1);
    EXPECT_EQ(window->ScreenToolBars()[0]->actions(),
              QList<QAction*>({screen(2)->dxBarManager1->item("dxBarButtonPrint")->action}));
    EXPECT_TRUE(first.isNull());

    shell().ShowMainMenus(false);
    EXPECT_EQ(menuCaptions(), QStringList({"Back", "Forward", "&Employee"}));
    shell().ShowViewMenu(true);
    EXPECT_EQ(menuCaptions(), QStringList({"&View", "Back", "Forward", "&Employee"}));
}

// A screen that docks another takes the other's bars in while it is shown and tells the shell.
TEST_F(ShellMain, MergesTheBarsOfTheScreenShownAgainWhenTheyChange) {
    showWindow();
    FakeScreen* home = screen(1);
    BarManager& bars = *home->dxBarManager1;
    Bar& docked = bars.addBar(QStringLiteral("Docked Standard"), Bar::Kind::ToolBar, 1);
    QAction* save = bars.addButton(docked.root, QStringLiteral("Save"), QStringLiteral("&Save"),
                                   QStringLiteral("Options"))
                        .action;
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    int saved = 0;
    QObject::connect(save, &QAction::triggered, [&saved] { ++saved; });
    // Without announceChange the window would not rebuild its bars from the manager.
    bars.announceChange();
    ASSERT_EQ(window->ScreenToolBars().size(), 2);
    EXPECT_EQ(window->ScreenToolBars()[1]->actions(), QList<QAction*>({save}));
    // The shortcut is tried with focus inside the shown screen.
    home->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved, 1) << "its shortcut reaches it";

    bars.removeBar(docked);
    bars.announceChange();
    EXPECT_EQ(window->ScreenToolBars().size(), 1);

    // A screen no longer shown changes nothing of the window's bars.
    activate(2);
    bars.addBar(QStringLiteral("Docked again"), Bar::Kind::ToolBar, 1);
    bars.announceChange();
    ASSERT_EQ(window->ScreenToolBars().size(), 1);
    EXPECT_EQ(window->ScreenToolBars()[0]->actions(),
              QList<QAction*>({screen(2)->dxBarManager1->item("dxBarButtonPrint")->action}));
}

// Each activation of the unregistered class shows one error. No screen is made, "Home" stays
// visible, and the tree keeps node 5 selected.
TEST_F(ShellMain, AnUnknownClassIsReportedAtEachActivationAndTheScreenBeforeStays) {
    showWindow();
    const QString error = QStringLiteral("CreateInterface - UNKNOWN form type: TNoSuchScreen");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        select(5);
        ASSERT_TRUE(waitUntil("the node activated", [&] { return activated(); }));
        ASSERT_EQ(dialogs().asked().size(), attempt);
        EXPECT_EQ(dialogs().asked().last().text, error);
        EXPECT_EQ(window->Screen(5), nullptr);
        EXPECT_TRUE(screen(1)->isVisible());
        EXPECT_EQ(treeNode(), 5);
        activate(1);
    }
}

// A refusing screen keeps the current node and tree cursor, and no timer starts. Back is refused
// the same way without moving the history. Through the shell service both a refusal and a throw
// return false, giving five questions in all: two selections, one Back and two shell moves.
TEST_F(ShellMain, AScreenThatWillNotBeLeftKeepsTheSelectionAndTheHistory) {
    showWindow();
    activate(2);
    FakeScreen* employees = screen(2);
    employees->allowLeave = false;
    const int position = window->History().Position();

    for (int attempt = 1; attempt <= 2; ++attempt) {
        select(4);
        EXPECT_EQ(employees->leaveAsked, attempt);
        EXPECT_EQ(window->CurrentNodeID(), 2);
        EXPECT_EQ(treeNode(), 2);
        EXPECT_TRUE(activated());
    }
    // Back asks too, and a refusal leaves the history as it was.
    window->dxBarButtonBack->action->trigger();
    EXPECT_EQ(employees->leaveAsked, 3);
    EXPECT_EQ(window->CurrentNodeID(), 2);
    EXPECT_EQ(window->History().Position(), position);
    EXPECT_TRUE(window->History().CanBack());

    // The shell services ask as well; a screen that fails refuses.
    EXPECT_FALSE(shell().GoToNodeByKey(QStringLiteral("Reports"), 0));
    employees->leaveThrows = true;
    EXPECT_FALSE(shell().GoToNodeByKey(QStringLiteral("Reports"), 0));
    EXPECT_EQ(employees->leaveAsked, 5);
    EXPECT_EQ(window->CurrentNodeID(), 2);
    EXPECT_EQ(treeNode(), 2);
    EXPECT_TRUE(activated());
}

// Between BeginUpdate and EndUpdate the tree cursor stays put and moves only when the update ends;
// the screen is asked once.
TEST_F(ShellMain, ScreensMoveTheUserByNodeNameAndAreAskedOnce) {
    showWindow();
    FakeScreen* home = screen(1);
    shell().BeginUpdate();
    EXPECT_TRUE(shell().GoToNodeByKey(QStringLiteral("Absences"), 2));
    EXPECT_EQ(treeNode(), 1); // the tree follows at the end of the update
    shell().EndUpdate();
    EXPECT_EQ(treeNode(), 3);
    ASSERT_TRUE(waitUntil("the node activated", [&] { return activated() && screen(3); }));
    EXPECT_EQ(home->leaveAsked, 1);
    EXPECT_TRUE(screen(3)->isVisible());

    // A node that is not there changes nothing; the screen is asked, as for any move.
    EXPECT_FALSE(shell().GoToNodeByKey(QStringLiteral("Nowhere"), 0));
    EXPECT_FALSE(shell().GoToNodeByKey(QStringLiteral("Absences"), 0));
    EXPECT_EQ(window->CurrentNodeID(), 3);
    EXPECT_EQ(treeNode(), 3);
    EXPECT_TRUE(activated());

    // Going to the parent sets the current node at once, before the timer activates it.
    EXPECT_TRUE(shell().GoToParentNode());
    EXPECT_EQ(window->CurrentNodeID(), 2);
    ASSERT_TRUE(waitUntil("the parent activated", [&] { return activated() && screen(2); }));

    // Back and forward through what was visited: 1, 3, 2.
    window->dxBarButtonBack->action->trigger();
    EXPECT_EQ(window->CurrentNodeID(), 3);
    ASSERT_TRUE(waitUntil("back activated", [&] { return activated(); }));
    EXPECT_TRUE(screen(3)->isVisible());
    EXPECT_TRUE(window->dxBarButtonForward->action->isEnabled());
    window->dxBarButtonForward->action->trigger();
    EXPECT_EQ(window->CurrentNodeID(), 2);
    ASSERT_TRUE(waitUntil("forward activated", [&] { return activated(); }));
    EXPECT_FALSE(window->dxBarButtonForward->action->isEnabled());
    EXPECT_EQ(window->History().Position(), 3);
}

// Remembering and returning never ask the screen, so a refusing screen does not block the return.
TEST_F(ShellMain, RemembersAndReturnsToANodeWithoutAsking) {
    showWindow();
    screen(1)->allowLeave = false;
    shell().RememberCurrentNode();
    shell().ReturnToRememberedNode();
    EXPECT_EQ(screen(1)->leaveAsked, 0);
    EXPECT_EQ(window->CurrentNodeID(), 1);
    EXPECT_EQ(treeNode(), 1);
}

TEST_F(ShellMain, AddsFindsAndDeletesNodes) {
    showWindow();
    TzrShellAdvanced& s = shell();
    TNodeRecord extra;
    extra.ParentID = 2;
    extra.NodeName = QStringLiteral("Extra");
    extra.FormClass = kFakeClass;
    // NodeExists matches on the name and parent given here.
    EXPECT_TRUE(s.NodeExists({0, {}, 1, {}, QStringLiteral("Home"), {}, -1}));
    EXPECT_FALSE(s.NodeExists(extra));
    // A node with no id takes the lowest free id, 7 here, and adding it again returns 0.
    EXPECT_EQ(s.AddNode(extra, true), 7); // the first free id
    EXPECT_TRUE(s.NodeExists(extra));
    EXPECT_EQ(s.AddNode(extra, true), 0);
    EXPECT_EQ(window->CurrentNodeID(), 1); // adding leaves the cursor where it was
    EXPECT_EQ(window->RazaVoda->indexOf(7).parent(), window->RazaVoda->indexOf(2));

    TNodeRecord keyed = extra;
    keyed.Keyfield = QStringLiteral("K");
    keyed.NodeID = 42;
    // Adding without the check keeps the given id; existence then depends on the parent.
    EXPECT_EQ(s.AddNode(keyed, false), 42);
    EXPECT_TRUE(s.NodeExists(keyed));
    keyed.ParentID = 0;
    EXPECT_FALSE(s.NodeExists(keyed));

    // Deleting asks the screen to close, then drops it with its node.
    activate(4);
    QPointer<FakeScreen> sheets = screen(4);
    s.DeleteNode(QStringLiteral("Time Sheets"), 0);
    EXPECT_EQ(FakeScreen::closeLog, QList<int>({4}));
    EXPECT_EQ(window->Screen(4), nullptr);
    EXPECT_FALSE(window->RazaVoda->find(4));
    EXPECT_FALSE(s.NodeExists({0, {}, 1, {}, QStringLiteral("Time Sheets"), {}, -1}));
    ASSERT_TRUE(waitUntil("the screen freed", [&] { return sheets.isNull(); }));

    // The cursor went on to the next node; going back to the deleted one changes nothing.
    ASSERT_TRUE(waitUntil("the next node activated", [&] { return activated(); }));
    EXPECT_EQ(window->CurrentNodeID(), 5);
    const int position = window->History().Position();
    window->dxBarButtonBack->action->trigger();
    EXPECT_EQ(window->CurrentNodeID(), 5);
    EXPECT_EQ(window->History().Position(), position);

    // Deleting an unknown name leaves the node count unchanged.
    const qsizetype before = window->RazaVoda->nodes().size();
    s.DeleteNode(QStringLiteral("Nowhere"), 0);
    EXPECT_EQ(window->RazaVoda->nodes().size(), before);
}

// The close asks the screens in node order, 1, 2, 4, 6, rather than in the order they were made.
// It stops at the first refusal and moves the tree to that screen. LastNode then records the
// current node's name, which is asked last on the second close.
TEST_F(ShellMain, ClosingAsksEveryScreenInOrderAndKeepsTheLastNode) {
    showWindow();
    activate(4);
    activate(2);
    screen(2)->allowClose = false;
    activate(6);

    EXPECT_FALSE(window->close());
    EXPECT_EQ(FakeScreen::closeLog, QList<int>({1, 2}));
    EXPECT_EQ(window->CurrentNodeID(), 2); // the tree went to the screen that stays
    EXPECT_EQ(Globals->LastNode, QStringLiteral("Employees"));

    FakeScreen::closeLog.clear();
    screen(2)->allowClose = true;
    activate(4);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(FakeScreen::closeLog, QList<int>({1, 2, 4, 6}));
    EXPECT_EQ(Globals->LastNode, QStringLiteral("Time Sheets"));
}

// A forced close hides the window without asking any screen; the screens are freed with the
// window.
TEST_F(ShellMain, AForcedCloseAsksNoScreen) {
    showWindow();
    screen(1)->allowClose = false;
    shell().CloseShell(true);
    EXPECT_TRUE(FakeScreen::closeLog.isEmpty());
    EXPECT_FALSE(window->isVisible());
    QPointer<FakeScreen> home = screen(1);
    window.reset();
    EXPECT_TRUE(home.isNull());
}

// The window starts on LastNode only when remembering is on and the name matches a node; otherwise
// it starts on node 1.
TEST_F(ShellMain, StartsOnTheLastNodeWhenItIsRemembered) {
    struct Case {
        bool remember;
        const char* lastNode;
        int startNode;
    };
    const QList<Case> cases = {
        {true, "Time Sheets", 4},
        {true, "Nowhere", 1},
        {true, "", 1},
        {false, "Time Sheets", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastNode);
        Globals->RemeberLastNode = c.remember;
        Globals->LastNode = QString::fromUtf8(c.lastNode);
        showWindow();
        EXPECT_EQ(window->CurrentNodeID(), c.startNode);
        ASSERT_TRUE(screen(c.startNode));
        EXPECT_TRUE(screen(c.startNode)->isVisible());
        window.reset();
    }
}

// Hiding and widths are written when the window is destroyed. A tree width of 10 is stored and
// read back as 25, and both bar positions are written as "2" too.
TEST_F(ShellMain, KeepsItsLayoutInTheRegistry) {
    window = std::make_unique<TfrmzrShell_Main>();
    EXPECT_TRUE(window->dxOutLookBar->isHidden()); // hidden at first
    EXPECT_FALSE(window->dxDBTreeView1->isHidden());
    window->ShowSideBar(true);
    window->ShowNodeTree(false);
    window->SetSideBarWidth(140);
    window->SetTreeWidth(10);
    window.reset();

    const auto key =
        Registry::openKey(Registry::Scope::CurrentUser, TfrmzrShell_Main::RegistryKeyPath());
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("OutlookVisible"), QStringLiteral("1"));
    EXPECT_EQ(key->readString("TreeViewVisible"), QStringLiteral("0"));
    EXPECT_EQ(key->readString("OutlookWidth"), QStringLiteral("140"));
    EXPECT_EQ(key->readString("TreeViewWidth"), QStringLiteral("25"));
    EXPECT_EQ(key->readString("menuBarPosition"), QStringLiteral("2"));
    EXPECT_EQ(key->readString("toolBarPosition"), QStringLiteral("2"));

    window = std::make_unique<TfrmzrShell_Main>();
    EXPECT_FALSE(window->dxOutLookBar->isHidden());
    EXPECT_TRUE(window->dxDBTreeView1->isHidden());
    EXPECT_EQ(window->SideBarWidth(), 140);
    EXPECT_EQ(window->TreeWidth(), 25);
}

// Values are read in order and reading stops at the first missing or non-numeric one, leaving the
// defaults for the rest. In "all", a side-bar width of 10 reads as 25 and toolBarPosition 3 puts
// the tool bars on the right. In the last case the reading stops at "wide", so toolBarPosition 4
// is never read.
TEST_F(ShellMain, ReadsTheLayoutUpToTheFirstMissingOrNonNumericValue) {
    struct Case {
        const char* name;
        QList<QPair<const char*, const char*>> values;
        bool sideBar;
        bool tree;
        int sideBarWidth;
        int treeWidth;
        Qt::ToolBarArea toolBars;
    };
    const int side = 120, tree = 200; // the defaults
    const QList<Case> cases = {
        {"all",
         {{"OutlookVisible", "1"},
          {"TreeViewVisible", "0"},
          {"OutlookWidth", "10"},
          {"TreeViewWidth", "300"},
          {"menuBarPosition", "4"},
          {"toolBarPosition", "3"}},
         true,
         false,
         25,
         300,
         Qt::RightToolBarArea},
        {"non-numeric",
         {{"OutlookVisible", "1"}, {"TreeViewVisible", "x"}, {"OutlookWidth", "300"}},
         true,
         true,
         side,
         tree,
         Qt::TopToolBarArea},
        {"missing first",
         {{"TreeViewVisible", "0"}, {"OutlookWidth", "300"}},
         false,
         true,
         side,
         tree,
         Qt::TopToolBarArea},
        {"stops at the width",
         {{"OutlookVisible", "2"},
          {"TreeViewVisible", "5"},
          {"OutlookWidth", "wide"},
          {"toolBarPosition", "4"}},
         false,
         true,
         side,
         tree,
         Qt::TopToolBarArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh key per case keeps earlier values from leaking in.
        Registry::deleteKey(Registry::Scope::CurrentUser, TfrmzrShell_Main::RegistryKeyPath());
        RegistryKey key =
            Registry::createKey(Registry::Scope::CurrentUser, TfrmzrShell_Main::RegistryKeyPath());
        for (const auto& [name, value] : c.values)
            key.writeString(name, value);
        showWindow();
        EXPECT_EQ(!window->dxOutLookBar->isHidden(), c.sideBar);
        EXPECT_EQ(!window->dxDBTreeView1->isHidden(), c.tree);
        EXPECT_EQ(window->SideBarWidth(), c.sideBarWidth);
        EXPECT_EQ(window->TreeWidth(), c.treeWidth);
        ASSERT_EQ(window->ScreenToolBars().size(), 1);
        EXPECT_EQ(window->toolBarArea(window->ScreenToolBars()[0]), c.toolBars);
        window.reset();
    }
}

// A drag from the tree to the side bar adds an entry of name, image index, key and parent, here 13
// and parent 2 for "Absences". Clicking the entry moves to that node, and the entries survive into
// the next window.
TEST_F(ShellMain, TheSideBarTakesDroppedNodesAndGoesToThem) {
    showWindow();
    shell().ShowSideBar(true);
    EXPECT_TRUE(window->dxDBTreeView1->dragEnabled());
    SideBar& bar = *window->dxOutLookBar;
    std::unique_ptr<QMimeData> drag(window->RazaVoda->mimeData({window->RazaVoda->indexOf(3)}));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar.viewport(), &drop);
    ASSERT_EQ(bar.entries(), QList<SideBar::Item>({{"Absences", 13, "Absences", 2}}));

    QTest::mouseClick(bar.viewport(), Qt::LeftButton, {}, bar.visualItemRect(bar.item(0)).center());
    EXPECT_EQ(window->CurrentNodeID(), 3);
    EXPECT_EQ(treeNode(), 3);
    ASSERT_TRUE(waitUntil("the node activated", [&] { return activated() && screen(3); }));
    window.reset();

    // The bar keeps its items in the registry.
    showWindow();
    SideBar& again = *window->dxOutLookBar;
    EXPECT_FALSE(again.isHidden());
    ASSERT_EQ(again.entries(), QList<SideBar::Item>({{"Absences", 13, "Absences", 2}}));
    const QPoint onItem = again.visualItemRect(again.item(0)).center();
    // The context menu on an entry offers its removal.
    QContextMenuEvent popup(QContextMenuEvent::Mouse, onItem,
                            again.viewport()->mapToGlobal(onItem));
    QCoreApplication::sendEvent(again.viewport(), &popup);
    EXPECT_EQ(again.removeAction()->text(), QStringLiteral("Remove from Outlook Bar"));
    again.removeAction()->trigger();
    EXPECT_TRUE(again.entries().isEmpty());
}

// Apply changes the window at once, Cancel drops an unapplied check, and OK applies the checks it
// holds.
TEST_F(ShellMain, TheLayoutDialogShowsAndHidesTheSideBarAndTree) {
    showWindow();
    TfrmzrShell_Layout dialog(window.get());
    dialog.show();
    saveScreenshot(dialog);
    EXPECT_FALSE(dialog.cbOutlookBar->isChecked());
    EXPECT_TRUE(dialog.cbFolderList->isChecked());
    dialog.cbOutlookBar->setChecked(true);
    dialog.cbFolderList->setChecked(false);
    dialog.btnApply->click();
    EXPECT_FALSE(window->dxOutLookBar->isHidden());
    EXPECT_TRUE(window->dxDBTreeView1->isHidden());
    dialog.cbFolderList->setChecked(true);
    dialog.btnCancel->click();
    EXPECT_TRUE(window->dxDBTreeView1->isHidden());
    dialog.btnOK->click();
    EXPECT_FALSE(window->dxDBTreeView1->isHidden());
}

TEST_F(ShellMain, ShowsTheNodesMenuOnRequest) {
    showWindow();
    activate(2);
    shell().ShowNodesMenu(true);
    EXPECT_EQ(window->CurrentNodeID(), 1);
    QAction* nodes = nullptr;
    for (QAction* action : window->MainMenuActions())
        if (action->text() == u"&Nodes")
            nodes = action;
    ASSERT_TRUE(nodes && nodes->isVisible() && nodes->menu());
    QStringList top;
    for (QAction* item : nodes->menu()->actions())
        top << item->text();
    // "Employees" comes first and holds a submenu; triggering its second entry goes to "Absences".
    EXPECT_EQ(top, QStringList({"Employees", "Home", "Time Sheets", "Broken", "Reports"}));
    QMenu* employees = nodes->menu()->actions()[0]->menu();
    ASSERT_TRUE(employees);
    ASSERT_EQ(employees->actions().size(), 2);
    employees->actions()[1]->trigger();
    EXPECT_EQ(window->CurrentNodeID(), 3);
}

// Node icons come from the shared list by each node's image index, and selected pixmaps exist too.
// The header shows node 2's image, 12, at 32 pixels. The screen's Print button draws kPrintImage
// from the same list.
TEST_F(ShellMain, DrawsTheSharedPicturesOfTheNodesMenusBarsAndHeader) {
    showWindow();
    activate(2);
    const IconList& nodeImages = images->ImageList;
    for (const TShellNodeTable::Node& node : window->RazaVoda->nodes()) {
        SCOPED_TRACE(node.NodeName.toStdString());
        const QIcon drawn =
            window->RazaVoda->indexOf(node.UniqueID).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn.cacheKey(), nodeImages.icon(node.ImageIndex).cacheKey());
        EXPECT_FALSE(drawn.pixmap(16, QIcon::Selected).isNull()); // as the selected node
    }
    EXPECT_EQ(window->Image1->pixmap().toImage(), nodeImages.icon(12).pixmap(32).toImage());

    // Back and Forward, in the menu bar and under "Go To".
    EXPECT_FALSE(window->dxBarButtonBack->action->icon().isNull());
    EXPECT_EQ(window->dxBarButtonBack->action->icon().cacheKey(),
              images->ImageList_Menu.icon(38).cacheKey());
    EXPECT_EQ(window->dxBarButtonForward->action->icon().cacheKey(),
              images->ImageList_Menu.icon(39).cacheKey());
    EXPECT_TRUE(window->MainMenuActions().contains(window->dxBarButtonBack->action));

    // A screen's bars draw from the shared image list.
    EXPECT_EQ(screen(2)->dxBarManager1->images(), &nodeImages);
    ASSERT_EQ(window->ScreenToolBars().size(), 1);
    EXPECT_EQ(window->ScreenToolBars()[0]->actions()[0]->icon().cacheKey(),
              nodeImages.icon(kPrintImage).cacheKey());

    shell().ShowSideBar(true);
    window->dxOutLookBar->addEntry({"Absences", 13, "Absences", 2});
    EXPECT_EQ(window->dxOutLookBar->item(0)->icon().cacheKey(), nodeImages.icon(13).cacheKey());

    shell().ShowNodesMenu(true);
    QMenu* nodes = nullptr;
    for (QAction* action : window->MainMenuActions())
        if (action->text() == u"&Nodes")
            nodes = action->menu();
    ASSERT_TRUE(nodes);
    QList<QAction*> items = nodes->actions();
    // Submenu entries are appended while looping by index, so nested entries are checked as well.
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i]->text().toStdString());
        EXPECT_FALSE(items[i]->icon().isNull());
        if (items[i]->menu())
            items << items[i]->menu()->actions();
    }
    EXPECT_GT(items.size(), kNodes.size());
}

// The demo's own node rows, each with its picture.
TEST_F(ShellMain, TheDemoNodesShowTheirPictures) {
    connectToFreshDemoDatabase();
    TzrScreenRegistry::Register<FakeScreen>(QStringLiteral("TJOV_frmBrowse_Wizard"));
    TfrmzrShell_Main& w = showWindow();
    TzrScreenRegistry::Unregister(QStringLiteral("TJOV_frmBrowse_Wizard"));
    w.setWindowState(Qt::WindowNoState);
    w.resize(900, 720);
    ASSERT_GE(w.RazaVoda->nodes().size(), 20);
    for (const TShellNodeTable::Node& node : w.RazaVoda->nodes()) {
        SCOPED_TRACE(node.NodeName.toStdString());
        EXPECT_FALSE(
            w.RazaVoda->indexOf(node.UniqueID).data(Qt::DecorationRole).value<QIcon>().isNull());
    }
    shell().ShowSideBar(true);
    // Three of the demo's nodes are put on the side bar for the screenshot.
    for (const int id : {3, 6, 15}) {
        const TShellNodeTable::Node& node = *w.RazaVoda->find(id);
        w.dxOutLookBar->addEntry({node.NodeName, node.ImageIndex, node.Keyfield, node.NodeParent});
    }
    w.dxDBTreeView1->expandAll();
    ASSERT_TRUE(waitUntil("the home screen filling the panel", [&] {
        return screen(1) && screen(1)->geometry() == w.pnlContext->rect();
    }));
    saveScreenshot(w);
}

// The progress bar the shell service returns is the window's own.
TEST_F(ShellMain, ShowsTheStatusTextAndProgress) {
    showWindow();
    shell().SetStatusText(QStringLiteral("Loading employees"));
    shell().ProgressBar()->setValue(40);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Loading employees"));
    EXPECT_EQ(window->ProgressBar1->value(), 40);
    EXPECT_EQ(shell().ProgressBar(), window->ProgressBar1);
}

// Builds a full window with a side-bar entry, an expanded tree, a second screen and status for the
// screenshot.
TEST_F(ShellMain, TfrmzrShell_Main) {
    TfrmzrShell_Main& w = showWindow();
    w.setWindowState(Qt::WindowNoState);
    w.resize(900, 560);
    shell().ShowSideBar(true);
    w.dxOutLookBar->addEntry({"Absences", 13, "Absences", 2});
    w.dxDBTreeView1->expandAll();
    activate(2);
    shell().SetStatusText(QStringLiteral("Ready"));
    w.ProgressBar1->setValue(60);
    ASSERT_TRUE(waitUntil("the screen filling the panel",
                          [&] { return screen(2)->geometry() == w.pnlContext->rect(); }));
    saveScreenshot(w);
}

// With no rows, no screen is made, the context panel stays empty, only the window's own menus
// show, and closing succeeds.
TEST_F(ShellMain, WithoutPermittedNodesTheWindowOpensEmpty) {
    db->exec("delete from SysNodeList");
    showWindow();
    EXPECT_EQ(window->RazaVoda->rowCount(), 0);
    EXPECT_EQ(window->CurrentNodeID(), 0);
    EXPECT_TRUE(FakeScreen::made.isEmpty());
    EXPECT_TRUE(window->pnlContext->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(menuCaptions(), QStringList({"&File", "&View", "Back", "Forward"}));
    EXPECT_TRUE(window->close());
}

// An id over 100 is left out of the tree, and the window still opens on node 1. A warning names
// the reason, and the same text goes to the exception log.
TEST_F(ShellMain, ANodeOutsideTheTableIsLeftOutLoggedAndReported) {
    addNode({101, 0, "Beyond", kFakeClass});
    showWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->RazaVoda->find(101));
    EXPECT_EQ(window->RazaVoda->nodes().size(), kNodes.size());
    ASSERT_TRUE(screen(1));
    EXPECT_TRUE(screen(1)->isVisible());
    const QString reason =
        QStringLiteral("The node \"Beyond\" has the id 101; node ids run from 1 to 100");
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs().asked()[0].text,
              QStringLiteral("A node is left out of the navigation tree:\r\n") + reason);
    EXPECT_TRUE(exceptionLog().contains(reason.toUtf8()));
}

// With the table gone, the window still opens, empty, warns once and logs the failure under the
// window's name.
TEST_F(ShellMain, AFailingNodeListStillOpensTheWindowAndSaysSo) {
    db->exec("drop table SysNodeList");
    showWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->RazaVoda->rowCount(), 0);
    EXPECT_TRUE(FakeScreen::made.isEmpty());
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs().asked()[0].text, TfrmzrShell_Main::NodeListFailedText);
    EXPECT_TRUE(exceptionLog().contains("frmzrShell_Main")) << exceptionLog().toStdString();
    EXPECT_TRUE(window->close());
}

// Node 2's screen is made before the swap, so only node 4's screen throws. Its throw does not stop
// the close, and it logs nothing since its CanClose is replaced.
TEST_F(ShellMain, AScreenThatFailsToCloseDoesNotStopTheClosing) {
    showWindow();
    activate(2);
    struct FailingClose : FakeScreen {
        using FakeScreen::FakeScreen;
        bool CanClose() override { throw Exception(QStringLiteral("The screen failed")); }
    };
    TzrScreenRegistry::Unregister(kFakeClass);
    TzrScreenRegistry::Register<FailingClose>(kFakeClass);
    activate(4);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(FakeScreen::closeLog, QList<int>({1, 2}));
}

// The handler is taken when a screen is shown, so node 4's later handler is never used. Showing
// node 2 again takes its handler, which hears F5 even with focus in the tree.
TEST_F(ShellMain, PassesKeysToTheHandlerOfTheScreenShown) {
    showWindow();
    activate(2);
    QList<int> keys;
    screen(2)->OnKeyDown = [&keys](QKeyEvent& event) { keys << event.key(); };
    activate(4); // the handler is taken when a screen is shown
    screen(4)->OnKeyDown = [&keys](QKeyEvent& event) { keys << -event.key(); };
    activate(2);
    window->dxDBTreeView1->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_F5);
    EXPECT_EQ(keys, QList<int>({Qt::Key_F5}));
}

// The screen's handler hears a key before the focused grid. Accepting the event keeps it from the
// grid, and a key the grid ignores is not heard a second time.
TEST_F(ShellMain, TheScreenHearsAKeyBeforeTheFocusedGridAndMayKeepItFromIt) {
    showWindow();
    FakeScreen* home = screen(1);
    QStandardItemModel rows(3, 1);
    auto* grid = new QTableView(home);
    grid->setModel(&rows);
    home->layout()->addWidget(grid);
    grid->setCurrentIndex(rows.index(0, 0));
    grid->setFocus();
    struct Heard {
        int key;
        int gridRow;
        bool operator==(const Heard&) const = default;
    };
    QList<Heard> heard;
    bool keep = false;
    home->OnKeyDown = [&](QKeyEvent& event) {
        heard << Heard{event.key(), grid->currentIndex().row()};
        if (keep)
            event.accept();
    };
    // Leaving and returning makes the window take the newly set handler.
    activate(2); // the handler is taken when the screen is shown
    activate(1);
    grid->setFocus();

    QTest::keyClick(window->windowHandle(), Qt::Key_Down);
    EXPECT_EQ(heard, QList<Heard>({{Qt::Key_Down, 0}})); // before the grid moved
    EXPECT_EQ(grid->currentIndex().row(), 1);
    keep = true;
    QTest::keyClick(window->windowHandle(), Qt::Key_Down);
    EXPECT_EQ(heard, QList<Heard>({{Qt::Key_Down, 0}, {Qt::Key_Down, 1}}));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // A key the grid leaves reaches the screen itself, which does not hear it a second time.
    keep = false;
    QTest::keyClick(window->windowHandle(), Qt::Key_F5);
    EXPECT_EQ(heard.size(), 3);
}

// A plain file in place of the folder makes the registry file unwritable, so the layout save on
// destruction shows an information box. The scope is then pointed back at the sandbox.
TEST_F(ShellMain, AnUnwritableRegistryIsReportedWhenTheLayoutIsSaved) {
    window = std::make_unique<TfrmzrShell_Main>();
    QFile blocker(home.file("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry::setScopeFile(Registry::Scope::CurrentUser, home.file("blocker/user.ini"));
    window.reset();
    Registry::setScopeFile(Registry::Scope::CurrentUser, sandbox->config().file("user.ini"));
    ASSERT_FALSE(dialogs().asked().isEmpty());
    EXPECT_EQ(dialogs().asked().first().text, QStringLiteral("Error in Registry Key"));
    EXPECT_EQ(dialogs().asked().first().kind, DialogKind::Information);
}

namespace {
// The optional form whose bars the main window carries beside every screen's.
class ExtraForm : public TfrmzrShell_BaseNode {
public:
    // Adds a "&Tools" submenu and a "&Help" tool-bar button to the base node's bars.
    ExtraForm(QWidget* Owner, const QString& Arguments, TDM& DataModule)
        : TfrmzrShell_BaseNode(Owner, Arguments, DataModule) {
        dxBarManager1->addSubMenu(dxBarManager1Bar1->root, QStringLiteral("dxBarSubItemTools"),
                                  QStringLiteral("&Tools"), QStringLiteral("Menus"));
        dxBarManager1->addButton(dxBarManager1Bar2->root, QStringLiteral("dxBarButtonHelp"),
                                 QStringLiteral("&Help"), QStringLiteral("Options"));
    }
};
} // namespace

// Registered only while the window opens, yet its bars stay beside each screen's and survive a
// change of screen.
TEST_F(ShellMain, CarriesTheBarsOfTheExtraFormWhenOneIsRegistered) {
    TzrScreenRegistry::Register<ExtraForm>(QStringLiteral("TfrmzrShell_Extra"));
    showWindow();
    TzrScreenRegistry::Unregister(QStringLiteral("TfrmzrShell_Extra"));
    EXPECT_EQ(menuCaptions(),
              QStringList({"&File", "&View", "Back", "Forward", "&Employee", "&Tools"}));
    QStringList toolBars;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->isVisible())
            for (QAction* action : bar->actions())
                toolBars << action->text();
    toolBars.sort();
    EXPECT_EQ(toolBars, QStringList({"&Help", "&Print"}));
    activate(2);
    EXPECT_EQ(menuCaptions(),
              QStringList({"&File", "&View", "Back", "Forward", "&Employee", "&Tools"}));
}

// A right-click on a tree node shows the shown screen's popup entries in the window's own popup
// menu.
TEST_F(ShellMain, TheTreeOffersThePopupMenuOfTheScreenShown) {
    showWindow();
    activate(2);
    QWidget* tree = window->dxDBTreeView1->viewport();
    const QPoint onNode = window->dxDBTreeView1->visualRect(window->RazaVoda->indexOf(2)).center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, onNode, tree->mapToGlobal(onNode));
    QCoreApplication::sendEvent(tree, &request);
    auto* popup = window->findChild<QMenu*>(QStringLiteral("TreePopupMenu"));
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->actions(),
              QList<QAction*>({screen(2)->dxBarManager1->item("dxBarButtonRefreshList")->action}));
}
