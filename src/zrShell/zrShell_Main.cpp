/*
 * Main shell window: a header, a splitter holding the side bar, the node tree and a content panel,
 * a status bar, and a menu bar rebuilt from bar managers. Selecting a node, by tree, menu, side
 * bar or history, sets the current node at once and restarts the single-shot Timer1. When the
 * timer fires, activate() creates that node's screen on first visit, shows it in pnlContext,
 * merges its menus and toolbars, and records the history entry. The active screen is asked at most
 * once per pending move whether it may be left, using m_leaveChecked and m_leaveAllowed, which
 * activate resets. BeginUpdate/EndUpdate nest a counter that defers tree selection until the
 * outermost EndUpdate, and the layout and side bar entries are read from the registry on
 * construction and written back on destruction.
 */
#include "zrShell/zrShell_Main.h"

#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/os/Registry.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/BarPopupMenu.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditorCommit.h"
#include "platform/ui/IconList.h"
#include "platform/ui/SideBar.h"
#include "zrShell/TShellNodeTable.h"
#include "zrShell/TzrScreenRegistry.h"
#include "zrShell/TzrShellAdvancedIMPLEMENTED.h"
#include "zrShell/zrShell_Form.h"
#include "zrShell/zrShell_Layout.h"
#include "zrShell/zrShell_NodeList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

// Set early in the constructor, and cleared on a failed construction or on destruction, but only
// while it still points at this window.
TfrmzrShell_Main* frmzrShell_Main = nullptr;

namespace {

// Screen-registry class name of the extra form whose toolbars stay in the window for every node
// and whose main menu is merged after the screen's.
const QString kExtraFormClass = QStringLiteral("TfrmzrShell_Extra");
// Lower bound for the side bar and tree widths, used both as the widgets' minimum width and as the
// clamp for every stored width.
const int kMinimumPaneWidth = 25;
const int kHeaderImageSize = 32;

// Does nothing while Globals is null, so it is also safe to call during teardown.
void debugLog(const QObject* window, const QString& caption) {
    if (Globals)
        Globals->DebugLog({window}, caption, QString());
}

// The key's values in the order they are read; the first missing or non-numeric one ends the
// reading.
class LayoutReader {
public:
    explicit LayoutReader(const std::optional<RegistryKey>& key) : m_key(key) {}
    // Returns false without touching value when there is no key or an earlier read failed.
    // Example: if OutlookVisible reads "1" and TreeViewVisible is missing, every later name keeps
    // its default.
    bool next(const QString& name, int& value) {
        if (!m_key || m_stopped)
            return false;
        bool numeric = false;
        // A missing value becomes an empty string, which toInt rejects, so it stops the reading
        // just as non-numeric text does.
        const int read = m_key->readString(name).value_or(QString()).toInt(&numeric);
        m_stopped = !numeric;
        if (numeric)
            value = read;
        return numeric;
    }

private:
    // A reference, so the optional key must outlive the reader; readLayout keeps both in one
    // scope.
    const std::optional<RegistryKey>& m_key;
    bool m_stopped = false;
};

} // namespace

TfrmzrShell_Main::TfrmzrShell_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmzrShell_Main"));
    // Assigned before any component is made, so the global already points here during the rest of
    // construction.
    frmzrShell_Main = this;
    try {
        createComponents();
        createMainMenu();
        loadSideBar();
        // Defers tree selection until the EndUpdate at the end of construction, after the nodes
        // exist.
        BeginUpdate();
        // readLayout only fills members; the next four calls apply them. Visibility comes before
        // the widths because applyPaneWidths gives hidden panes zero.
        readLayout();
        ShowSideBar(m_sideBarVisible);
        ShowNodeTree(m_treeVisible);
        SetSideBarWidth(m_sideBarWidth);
        SetTreeWidth(m_treeWidth);
        // Read by buildMenu; while false the Nodes menu gets no node entries.
        m_nodesMenuVisible = false;

        // While false, activate() returns at once, so no screen is created before the node table
        // is filled.
        m_treeReady = false;
        TzrShellAdvanced::Create<TzrShellAdvancedIMPLEMENTED>();
        createShellNodes();
        m_treeReady = true;

        setWindowState(Qt::WindowMaximized);
        // LastNode holds the header text saved in closeEvent, which is a node name, so it is
        // looked up by name.
        const TShellNodeTable::Node* last =
            Globals && Globals->RemeberLastNode && !Globals->LastNode.isEmpty()
                ? RazaVoda->findByName(Globals->LastNode)
                : nullptr;
        // Falls back to the first row; with an empty table the current node becomes 0.
        if (!last && !RazaVoda->nodes().isEmpty())
            last = &RazaVoda->nodes().first();
        setCurrentNode(last ? last->UniqueID : 0);
        dxDBTreeView1->collapseAll();

        createExtraForm();
        setWindowTitle(QStringLiteral("JOV 2005"));
        EndUpdate();
    } catch (...) {
        destroyScreens();
        frmzrShell_Main = nullptr;
        throw;
    }
}

TfrmzrShell_Main::~TfrmzrShell_Main() {
    debugLog(this, QStringLiteral(" TfrmzrShell_Main.FormDestroy - start"));
    // Stopped first so a pending timeout cannot activate a screen during teardown.
    Timer1->stop();
    // The layout is written while the screen toolbars still exist, because writeLayout reads the
    // dock area of the last one.
    writeLayout();
    saveSideBar();
    destroyScreens();
    delete m_extraForm;
    m_extraForm = nullptr;
    debugLog(this, QStringLiteral(" TfrmzrShell_Main.FormDestroy - end"));
    // Another window may have taken the global since, so it is cleared only if it still points
    // here.
    if (frmzrShell_Main == this)
        frmzrShell_Main = nullptr;
}

// Without its nodes the window still opens, with an empty tree, so the user is not shut out.
void TfrmzrShell_Main::createShellNodes() {
    // With no data module or no Globals, no nodes are created at all.
    if (!dmZRMB || !Globals)
        return;
    try {
        CreateShellNodes(*dmZRMB, Globals->ApplicationName);
    } catch (const std::exception& e) {
        Globals->LogException(this, e);
        Dialogs::messageDlg(NodeListFailedText, DialogKind::Warning, DialogButton::Ok);
    }
}

void TfrmzrShell_Main::createComponents() {
    RazaVoda = new TShellNodeTable(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single-shot and restarted on each change, so a quick run of selection changes activates only
    // the last node, SelectionDelayMs after it.
    Timer1->setSingleShot(true);
    Timer1->setInterval(SelectionDelayMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmzrShell_Main::activate);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(central);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Dark);
    header->setForegroundRole(QPalette::BrightText);
    auto* headerLayout = new QHBoxLayout(header);
    Image1 = new QLabel(header);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kHeaderImageSize, kHeaderImageSize);
    lblContextHeader = new QLabel(header);
    lblContextHeader->setObjectName(QStringLiteral("lblContextHeader"));
    QFont headerFont = lblContextHeader->font();
    headerFont.setBold(true);
    // The header title is bold and one and a half times the label's default point size.
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.5);
    lblContextHeader->setFont(headerFont);
    lblUser = new QLabel(header);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    lblUser->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headerLayout->addWidget(Image1);
    headerLayout->addWidget(lblContextHeader);
    headerLayout->addStretch(1);
    headerLayout->addWidget(lblUser);
    layout->addWidget(header);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // With non-collapsible children and the minimum widths, the user cannot drag a visible pane
    // down to zero; only applyPaneWidths gives hidden panes zero.
    Splitter1->setChildrenCollapsible(false);
    // The side bar takes drops of the node MIME type, dragged from the tree, which is drag-only.
    dxOutLookBar = new SideBar(TShellNodeTable::NodeMimeType, Splitter1);
    dxOutLookBar->setObjectName(QStringLiteral("dxOutLookBar"));
    dxOutLookBar->setMinimumWidth(kMinimumPaneWidth);
    dxDBTreeView1 = new QTreeView(Splitter1);
    dxDBTreeView1->setObjectName(QStringLiteral("dxDBTreeView1"));
    dxDBTreeView1->setHeaderHidden(true);
    // A pane narrower than a node's name scrolls rather than cut the name.
    dxDBTreeView1->header()->setStretchLastSection(false);
    dxDBTreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dxDBTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    dxDBTreeView1->setDragDropMode(QAbstractItemView::DragOnly);
    dxDBTreeView1->setMinimumWidth(kMinimumPaneWidth);
    dxDBTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    dxDBTreeView1->setModel(RazaVoda);
    // The nodes' pictures come from the shared image list.
    const IconList* nodeImages = dmAllImages ? &dmAllImages->ImageList : nullptr;
    RazaVoda->setImages(nodeImages);
    dxOutLookBar->setImages(nodeImages);
    pnlContext = new QWidget(Splitter1);
    pnlContext->setObjectName(QStringLiteral("pnlContext"));
    auto* fill = new QVBoxLayout(pnlContext);
    fill->setContentsMargins(0, 0, 0, 0);
    Splitter1->addWidget(dxOutLookBar);
    Splitter1->addWidget(dxDBTreeView1);
    Splitter1->addWidget(pnlContext);
    // Only the content panel (index 2) grows or shrinks when the window resizes; the side bar and
    // tree keep their widths.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setStretchFactor(2, 1);
    layout->addWidget(Splitter1, 1);
    setCentralWidget(central);

    StatusText0 = new QLabel(this);
    StatusText0->setObjectName(QStringLiteral("StatusText0"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addWidget(StatusText0, 1);
    StatusBar1->addPermanentWidget(ProgressBar1);

    // Only the new current index is passed on; the previous one is dropped.
    connect(dxDBTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onTreeCurrentChanged(current); });
    connect(dxDBTreeView1, &QWidget::customContextMenuRequested, this,
            &TfrmzrShell_Main::onTreeContextMenu);
    // Drags of the splitter handles are written back into the stored widths that writeLayout
    // saves.
    connect(Splitter1, &QSplitter::splitterMoved, this, &TfrmzrShell_Main::keepPaneWidths);
    connect(dxOutLookBar, &SideBar::itemDropped, this, &TfrmzrShell_Main::onSideBarDrop);
    // An entry carries the node's key in data and its parent id in tag, as onSideBarDrop stores
    // them; the update bracket syncs the tree once, at the end.
    connect(dxOutLookBar, &SideBar::entryClicked, this, [this](const SideBar::Item& item) {
        BeginUpdate();
        GoToNodeByKey(item.data, item.tag);
        EndUpdate();
    });
}

void TfrmzrShell_Main::createMainMenu() {
    dxBarManager1 = new BarManager(this, QStringLiteral("dxBarManager1"));
    dxBarManager1->setImages(dmAllImages ? &dmAllImages->ImageList_Menu : nullptr);
    // The shell's own main menu bar, whose root items mergeBars always puts first in the window's
    // menu bar.
    dxBarManager1Bar1 = &dxBarManager1->addBar(QStringLiteral("Main Menu"), Bar::Kind::MainMenu, 2);
    BarItem& root = dxBarManager1Bar1->root;
    const QString menus = QStringLiteral("Menus");
    dxBarSubItemFile =
        &dxBarManager1->addSubMenu(root, QStringLiteral("dxBarSubItemFile"), "&File", menus);
    dxBarButtonClose = &dxBarManager1->addButton(
        *dxBarSubItemFile, QStringLiteral("dxBarButtonClose"), "&Close", QStringLiteral("File"));
    dxBarButtonClose->action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    dxBarSubItemView =
        &dxBarManager1->addSubMenu(root, QStringLiteral("dxBarSubItemView"), "&View", menus);
    dxBarSubItemGoTo = &dxBarManager1->addSubMenu(
        *dxBarSubItemView, QStringLiteral("dxBarSubItemGoTo"), "Go To", menus);
    dxBarButtonLayout = &dxBarManager1->addButton(
        *dxBarSubItemView, QStringLiteral("dxBarButtonLayout"), "Layout", menus);
    dxBarButtonLayout->action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    dxBarButtonRefresh = &dxBarManager1->addButton(
        *dxBarSubItemView, QStringLiteral("dxBarButtonRefresh"), "Refresh", menus);
    dxBarButtonRefresh->action->setVisible(false);
    dxBarButtonFormLayout =
        &dxBarManager1->addButton(*dxBarSubItemView, QStringLiteral("dxBarButtonFormLayout"),
                                  "Form Layout (Overall Setting)", menus);
    dxBarButtonBack =
        &dxBarManager1->addButton(root, QStringLiteral("dxBarButtonBack"), "Back", menus);
    dxBarManager1->setImageIndex(*dxBarButtonBack, 38);
    dxBarButtonBack->action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    dxBarButtonForward =
        &dxBarManager1->addButton(root, QStringLiteral("dxBarButtonForward"), "Forward", menus);
    dxBarManager1->setImageIndex(*dxBarButtonForward, 39);
    dxBarButtonForward->action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // The Go To submenu reuses the Back and Forward actions, so their shortcuts and enabled state
    // are shared; Forward is listed first.
    dxBarSubItemGoTo->addButton(dxBarButtonForward->action, dxBarButtonForward->name, menus);
    dxBarSubItemGoTo->addButton(dxBarButtonBack->action, dxBarButtonBack->name, menus);
    dxBarSubItemNodes =
        &dxBarManager1->addSubMenu(root, QStringLiteral("dxBarSubItemNodes"), "&Nodes", menus);
    // Hidden until ShowNodesMenu shows it; buildMenu makes the built menu follow this action's
    // visibility.
    dxBarSubItemNodes->action->setVisible(false);

    // The shortcuts work while the menus are hidden, too.
    addActions({dxBarButtonClose->action, dxBarButtonLayout->action, dxBarButtonBack->action,
                dxBarButtonForward->action});
    // Passes false, so closeEvent still asks every screen whether it can close.
    connect(dxBarButtonClose->action, &QAction::triggered, this, [this] { CloseShell(false); });
    connect(dxBarButtonLayout->action, &QAction::triggered, this,
            &TfrmzrShell_Main::showLayoutDialog);
    connect(dxBarButtonBack->action, &QAction::triggered, this, &TfrmzrShell_Main::goBack);
    connect(dxBarButtonForward->action, &QAction::triggered, this, &TfrmzrShell_Main::goForward);
    connect(dxBarButtonRefresh->action, &QAction::triggered, this, [this] {
        // Refreshes only when there is an active screen and the focused editor commits its pending
        // input.
        if (IzrShell* screen = Screen(m_activeNodeID); screen && EditorCommit::commitFocused())
            screen->RefreshData();
    });
    // Sets the first enabled state of Back and Forward from the history, which is still empty
    // here.
    updateBackForward();
    // First build of the menu bar, with no screen bars yet.
    mergeBars(nullptr);
}

// ---- Layout in the registry ---------------------------------------------------------------------

QString TfrmzrShell_Main::RegistryKeyPath() {
    // The key is named after the executable's base name with a fixed version of 1; for example
    // jov.exe gives a path ending in jov\Ver 1.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QStringLiteral("\\Software\\Hovak Software\\") +
           QStringLiteral("%1\\Ver %2").arg(program).arg(1);
}

void TfrmzrShell_Main::readLayout() {
    const std::optional<RegistryKey> key =
        Registry::openKey(Registry::Scope::CurrentUser, RegistryKeyPath());
    // With no key, every next() call fails and every member keeps its default.
    LayoutReader reader(key);
    int value = 0;
    if (reader.next(QStringLiteral("OutlookVisible"), value))
        m_sideBarVisible = value == 1;
    if (reader.next(QStringLiteral("TreeViewVisible"), value))
        m_treeVisible = value != 0;
    if (reader.next(QStringLiteral("OutlookWidth"), value))
        m_sideBarWidth = std::max(value, kMinimumPaneWidth);
    if (reader.next(QStringLiteral("TreeViewWidth"), value))
        m_treeWidth = std::max(value, kMinimumPaneWidth);
    // Positions are stored as the same integer styles that areaOf and styleOf convert.
    if (reader.next(QStringLiteral("menuBarPosition"), value))
        m_menuBarPosition = value;
    if (reader.next(QStringLiteral("toolBarPosition"), value))
        m_toolBarPosition = value;
}

void TfrmzrShell_Main::writeLayout() {
    // The dock area of the last screen toolbar becomes the saved default; with no screen toolbars
    // the value read earlier is kept.
    if (!m_screenToolBars.isEmpty())
        m_toolBarPosition = styleOf(m_screenToolBars.last());
    try {
        // Only Exception is caught, which turns a registry write failure into a message instead of
        // a throw out of the destructor.
        RegistryKey key = Registry::createKey(Registry::Scope::CurrentUser, RegistryKeyPath());
        // Booleans are written as "1" and "0", which match the tests in readLayout.
        const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        key.writeString(QStringLiteral("OutlookVisible"), flag(m_sideBarVisible));
        key.writeString(QStringLiteral("TreeViewVisible"), flag(m_treeVisible));
        // Widths come from the members, so a hidden pane saves the width it had before it was
        // hidden.
        key.writeString(QStringLiteral("OutlookWidth"), QString::number(SideBarWidth()));
        key.writeString(QStringLiteral("TreeViewWidth"), QString::number(TreeWidth()));
        key.writeString(QStringLiteral("menuBarPosition"), QString::number(m_menuBarPosition));
        key.writeString(QStringLiteral("toolBarPosition"), QString::number(m_toolBarPosition));
    } catch (const Exception&) {
        Dialogs::messageDlg(QStringLiteral("Error in Registry Key"), DialogKind::Information,
                            DialogButton::Ok);
    }
}

void TfrmzrShell_Main::loadSideBar() {
    // When the side bar subkey is absent, the side bar keeps its empty state.
    if (const auto key = Registry::openKey(Registry::Scope::CurrentUser,
                                           RegistryKeyPath() + QStringLiteral("\\shellSideBar")))
        dxOutLookBar->loadFrom(*key);
}

void TfrmzrShell_Main::saveSideBar() {
    try {
        RegistryKey key = Registry::createKey(Registry::Scope::CurrentUser,
                                              RegistryKeyPath() + QStringLiteral("\\shellSideBar"));
        dxOutLookBar->saveTo(key);
    } catch (const Exception&) {
        Dialogs::messageDlg(QStringLiteral("Error in Registry Key"), DialogKind::Information,
                            DialogButton::Ok);
    }
}

int TfrmzrShell_Main::SideBarWidth() const {
    return m_sideBarWidth;
}

int TfrmzrShell_Main::TreeWidth() const {
    return m_treeWidth;
}

void TfrmzrShell_Main::SetSideBarWidth(int Width) {
    // Clamps to the minimum and applies it at once; a hidden pane keeps the value but still gets
    // zero width.
    m_sideBarWidth = std::max(Width, kMinimumPaneWidth);
    applyPaneWidths();
}

void TfrmzrShell_Main::SetTreeWidth(int Width) {
    m_treeWidth = std::max(Width, kMinimumPaneWidth);
    applyPaneWidths();
}

// Hidden panes get 0 and the content panel gets the rest, at least 1. Example: at a splitter width
// of 800 with widths 120 and 200, the sizes are {120, 200, 480}; with the tree hidden they are
// {120, 0, 680}.
void TfrmzrShell_Main::applyPaneWidths() {
    const int side = dxOutLookBar->isHidden() ? 0 : m_sideBarWidth;
    const int tree = dxDBTreeView1->isHidden() ? 0 : m_treeWidth;
    Splitter1->setSizes({side, tree, std::max(Splitter1->width() - side - tree, 1)});
}

// Ignores hidden panes and zero sizes, so hiding a pane never overwrites its remembered width;
// sizes.value gives 0 for a missing index.
void TfrmzrShell_Main::keepPaneWidths() {
    const QList<int> sizes = Splitter1->sizes();
    if (!dxOutLookBar->isHidden() && sizes.value(0) > 0)
        m_sideBarWidth = std::max(sizes[0], kMinimumPaneWidth);
    if (!dxDBTreeView1->isHidden() && sizes.value(1) > 0)
        m_treeWidth = std::max(sizes[1], kMinimumPaneWidth);
}

void TfrmzrShell_Main::createExtraForm() {
    const TzrScreenRegistry::Factory* create = TzrScreenRegistry::Find(kExtraFormClass);
    // With no factory registered under that class name there is no extra form, and the menus stay
    // as they are.
    if (!create)
        return;
    // Created with no parent and no arguments, using the data module DM.
    m_extraForm = (*create)(nullptr, QString(), *DM);
    if (!m_extraForm || !m_extraForm->GetBarManager())
        return;
    // Each bar except the main menu becomes a toolbar at the saved position. These stay in
    // m_baseToolBars and mergeBars never removes them.
    for (const auto& bar : m_extraForm->GetBarManager()->bars()) {
        if (bar->kind == Bar::Kind::MainMenu)
            continue;
        auto* toolBar = new QToolBar(bar->name, this);
        toolBar->setObjectName(bar->name);
        addEntries(*toolBar, bar->root);
        addToolBar(areaOf(m_toolBarPosition), toolBar);
        m_baseToolBars << toolBar;
    }
    // Rebuilt so the extra form's main menu joins the menu bar after the shell's own menu.
    mergeBars(nullptr);
}

// ---- Cursor and leave checks --------------------------------------------------------------------

IzrShell* TfrmzrShell_Main::Screen(int NodeID) const {
    // m_screens is indexed directly by node id, so any id outside the node id range has no screen.
    return NodeID >= TzrShellAdvanced::FirstNodeID && NodeID <= TzrShellAdvanced::LastNodeID
               ? m_screens[NodeID]
               : nullptr;
}

// Changes only the current node and the header labels; the screen itself changes when Timer1 fires
// activate(). Inside an update bracket the tree is synced by the outermost EndUpdate.
void TfrmzrShell_Main::setCurrentNode(int NodeID) {
    m_currentNodeID = NodeID;
    const TShellNodeTable::Node* node = RazaVoda->find(NodeID);
    lblContextHeader->setText(node ? node->NodeName : QString());
    lblUser->setText(DM ? DM->Current_FullName : QString());
    if (m_updateCount == 0)
        syncTree();
}

void TfrmzrShell_Main::syncTree() {
    // While set, onTreeCurrentChanged ignores the selection change made here; the rollback
    // restores the flag on every exit.
    QScopedValueRollback<bool> syncing(m_syncingTree, true);
    const QModelIndex index = RazaVoda->indexOf(m_currentNodeID);
    if (index.isValid())
        dxDBTreeView1->setCurrentIndex(index);
    else
        dxDBTreeView1->selectionModel()->clearCurrentIndex();
}

void TfrmzrShell_Main::restartTimer() {
    // Stopping first makes start() restart the full delay even while the timer is already running.
    Timer1->stop();
    Timer1->start();
}

bool TfrmzrShell_Main::askCurrentScreen() {
    // Moves made while m_busy is set, and moves with no active screen, are never refused.
    if (m_busy)
        return true;
    IzrShell* screen = Screen(m_activeNodeID);
    if (!screen)
        return true;
    try {
        // Going back, forward or to a node by a menu takes no focus from the editor the user is
        // in: what he typed goes in before the screen is asked.
        return EditorCommit::commitFocused() && screen->CanLeave();
    } catch (...) {
        // A screen that throws while being asked keeps the user where he is.
        return false;
    }
}

bool TfrmzrShell_Main::leaveCheckForTreeChange() {
    // A move already allowed by a navigation check is not asked about again.
    if (m_leaveAllowed)
        return true;
    if (!askCurrentScreen()) {
        m_leaveChecked = m_leaveAllowed = false;
        return false;
    }
    // Marks this pending move as checked, so a navigation call before the next activate() does not
    // ask again.
    m_leaveChecked = true;
    return true;
}

bool TfrmzrShell_Main::leaveCheckForNavigation() {
    // Either flag from an earlier check during the same pending move lets this move through
    // without asking; activate() clears both.
    if (m_leaveChecked || m_leaveAllowed)
        return true;
    if (!askCurrentScreen()) {
        m_leaveChecked = m_leaveAllowed = false;
        return false;
    }
    // Also makes the tree-change check pass, so the tree selection a navigation causes is not
    // asked about again.
    m_leaveAllowed = true;
    return true;
}

void TfrmzrShell_Main::onTreeCurrentChanged(const QModelIndex& current) {
    if (m_syncingTree)
        return;
    const int id = RazaVoda->idOf(current);
    // Reselecting the node that is already current does nothing, which also covers the deferred
    // syncTree calls below.
    if (id == m_currentNodeID)
        return;
    // While Timer1 runs, an earlier change during the same pending move has already passed the
    // leave check, so the screen is not asked again.
    if (!Timer1->isActive() && !leaveCheckForTreeChange()) {
        // Back to the node the screen would not leave, and again once a click that made this
        // change has set its selection.
        syncTree();
        QTimer::singleShot(0, this, [this] { syncTree(); });
        return;
    }
    // The header changes now, and the screen follows when the restarted timer fires.
    setCurrentNode(id);
    restartTimer();
}

bool TfrmzrShell_Main::goToNodeByID(int NodeID) {
    // The leave check comes before the id lookup, so the screen may be asked even when the id
    // turns out to be unknown.
    if (!m_busy && !leaveCheckForNavigation())
        return false;
    if (!RazaVoda->find(NodeID))
        return false;
    setCurrentNode(NodeID);
    restartTimer();
    return true;
}

// ---- Shell services ----------------------------------------------------------------------------

bool TfrmzrShell_Main::GoToNodeByKey(const QString& Key, int ParentID) {
    // Nodes are found by key together with parent id, so one key may appear under different
    // parents.
    if (!m_busy && !leaveCheckForNavigation())
        return false;
    const TShellNodeTable::Node* node = RazaVoda->findByKey(Key, ParentID);
    if (!node)
        return false;
    setCurrentNode(node->UniqueID);
    restartTimer();
    // Focus moves to the tree after a successful move from the side bar or another caller.
    dxDBTreeView1->setFocus();
    return true;
}

void TfrmzrShell_Main::DeleteNode(const QString& Key, int ParentID) {
    // While busy, any move made during deletion skips the leave checks.
    QScopedValueRollback<bool> busy(m_busy, true);
    try {
        const TShellNodeTable::Node* node = RazaVoda->findByKey(Key, ParentID);
        if (!node)
            return;
        const int id = node->UniqueID;
        // The row index is taken by pointer difference, so it is valid only while no other change
        // to the list comes between.
        const int row = int(node - RazaVoda->nodes().constData());
        setCurrentNode(id);
        if (IzrShell* screen = Screen(id)) {
            // The screen is told it is closing, but its answer does not stop the deletion.
            screen->CanClose();
            m_screens[id] = nullptr;
            if (auto* widget = dynamic_cast<QWidget*>(screen)) {
                widget->hide();
                // deleteLater defers the deletion until control returns to the event loop, so code
                // still running inside the screen's own call stack is not cut off.
                widget->deleteLater();
            }
        }
        // Cleared so that Screen(m_activeNodeID) no longer returns the removed screen.
        if (m_activeNodeID == id)
            m_activeNodeID = 0;
        RazaVoda->remove(id);
        const QList<TShellNodeTable::Node>& rest = RazaVoda->nodes();
        // The row that takes the deleted row's place becomes current, or the last row. Example:
        // deleting row 4 of 5 leaves 4 rows, so row min(4, 3) = 3 is chosen; an empty table gives
        // 0.
        setCurrentNode(rest.isEmpty() ? 0 : rest[std::min(row, int(rest.size()) - 1)].UniqueID);
        restartTimer();
    } catch (const std::exception& e) {
        Dialogs::showMessage(QString::fromUtf8(e.what()));
    }
}

bool TfrmzrShell_Main::GoToParentNode() {
    // Returns false for an unknown current node, for a refused leave, or when the parent is not in
    // the table.
    const TShellNodeTable::Node* node = RazaVoda->find(m_currentNodeID);
    if (!node)
        return false;
    const int parent = node->NodeParent;
    return goToNodeByID(parent) && m_currentNodeID == parent;
}

int TfrmzrShell_Main::AddNode(const TNodeRecord& Node, bool CheckExists) {
    // The busy flag is cleared when this returns or throws, including through the early exit for
    // duplicates.
    QScopedValueRollback<bool> busy(m_busy, true);
    TNodeRecord added = Node;
    // A node without a key uses its name as its key.
    if (added.Keyfield.isEmpty())
        added.Keyfield = added.NodeName;
    // Returns 0 for a duplicate when CheckExists is set; without it, duplicates are appended.
    if (CheckExists && NodeExists(added))
        return 0;
    const int remembered = m_currentNodeID;
    TShellNodeTable::Node row;
    // NodeID -1 asks for the lowest free id the table finds in the node id range; an explicit id
    // is used as given.
    row.UniqueID = added.NodeID != -1 ? added.NodeID
                                      : RazaVoda->freeID(TzrShellAdvanced::FirstNodeID,
                                                         TzrShellAdvanced::LastNodeID);
    // A free-id result of 0 means the range is full, which is thrown as an Exception to the
    // caller.
    if (row.UniqueID == 0)
        throw Exception(QStringLiteral("The node \"%1\" finds no free node id").arg(Node.NodeName));
    row.NodeName = added.NodeName;
    row.NodeParent = added.ParentID;
    row.Keyfield = added.Keyfield;
    row.FormClass = added.FormClass;
    row.ImageIndex = added.ImageIndex;
    row.FormArguments = added.FormArguments;
    RazaVoda->append(row);
    // The current node stays where it was, unless there was none, in which case the new node
    // becomes current.
    setCurrentNode(remembered != 0 ? remembered : row.UniqueID);
    restartTimer();
    return row.UniqueID;
}

bool TfrmzrShell_Main::NodeExists(const TNodeRecord& Node) {
    return RazaVoda->findByKey(Node.Key(), Node.ParentID) != nullptr;
}

void TfrmzrShell_Main::RememberCurrentNode() {
    // Opens an update bracket that ReturnToRememberedNode closes; the two must be called in pairs
    // or the tree never syncs again.
    BeginUpdate();
    m_rememberedNodeID = m_currentNodeID;
}

void TfrmzrShell_Main::ReturnToRememberedNode() {
    {
        // Busy, so the return skips the leave check of whatever screen is open.
        QScopedValueRollback<bool> busy(m_busy, true);
        goToNodeByID(m_rememberedNodeID);
    }
    EndUpdate();
}

void TfrmzrShell_Main::BeginUpdate() {
    ++m_updateCount;
}

void TfrmzrShell_Main::EndUpdate() {
    // An EndUpdate with no matching BeginUpdate is ignored; the outermost one syncs the tree once.
    if (m_updateCount > 0 && --m_updateCount == 0)
        syncTree();
}

void TfrmzrShell_Main::SetStatusText(const QString& Text) {
    StatusText0->setText(Text);
    // Repainted at once so the text shows during long work that does not return to the event loop.
    StatusText0->repaint();
}

QString TfrmzrShell_Main::StatusText() const {
    return StatusText0->text();
}

void TfrmzrShell_Main::ShowMainMenus(bool Visible) {
    ShowFileMenu(Visible);
    ShowViewMenu(Visible);
}

void TfrmzrShell_Main::ShowFileMenu(bool Visible) {
    dxBarSubItemFile->action->setVisible(Visible);
}

void TfrmzrShell_Main::ShowViewMenu(bool Visible) {
    dxBarSubItemView->action->setVisible(Visible);
}

void TfrmzrShell_Main::ShowSideBar(bool Visible) {
    m_sideBarVisible = Visible;
    dxOutLookBar->setVisible(Visible);
    // Dragging from the tree is enabled only while its only drop target, the side bar, is visible.
    dxDBTreeView1->setDragEnabled(Visible);
    // The visibility flag is also what writeLayout saves.
    applyPaneWidths();
}

void TfrmzrShell_Main::ShowNodeTree(bool Visible) {
    m_treeVisible = Visible;
    dxDBTreeView1->setVisible(Visible);
    applyPaneWidths();
}

void TfrmzrShell_Main::ShowNodesMenu(bool Visible) {
    QScopedValueRollback<bool> busy(m_busy, true);
    // Read by buildMenu, so the menu bar has to be rebuilt with the active screen's bars for node
    // entries to appear or disappear.
    m_nodesMenuVisible = Visible;
    dxBarSubItemNodes->action->setVisible(Visible);
    mergeBars(Screen(m_activeNodeID) ? Screen(m_activeNodeID)->GetBarManager() : nullptr);
    // Then moves to node 1 with no leave check, because the busy flag is still set.
    goToNodeByID(1);
}

QProgressBar* TfrmzrShell_Main::ProgressBar() {
    return ProgressBar1;
}

void TfrmzrShell_Main::CloseShell(bool Force) {
    if (Force)
        m_forceClose = true;
    close();
}

// ---- Activation ---------------------------------------------------------------------------------

void TfrmzrShell_Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Key preview: every key typed in the window passes the screen before the focused control.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    // Spontaneous shows, which come from the window system rather than from a show() call, skip
    // the width and screen setup below.
    if (event->spontaneous())
        return;
    // Repeated here because the splitter has its real width only once shown.
    applyPaneWidths();
    activate();
}

void TfrmzrShell_Main::activate() {
    // Saves where the user has docked the current screen's toolbars before mergeBars replaces
    // them.
    keepToolBarStyles();
    Timer1->stop();
    if (!m_treeReady)
        return;
    // Resets the per-move leave checks, so the next move asks the new screen again.
    m_leaveChecked = m_leaveAllowed = false;
    m_treePopup = nullptr;

    const int id = m_currentNodeID;
    m_history.Add(id);
    updateBackForward();
    const TShellNodeTable::Node* found = RazaVoda->find(id);
    if (!found)
        return;
    // A copy: the screen may add nodes, which moves the rows.
    const TShellNodeTable::Node node = *found;
    m_activeNodeID = id;
    // Screens are created on a node's first visit and kept in their slot afterwards; ids outside
    // the range never get one.
    const bool hasSlot = id >= TzrShellAdvanced::FirstNodeID && id <= TzrShellAdvanced::LastNodeID;
    if (hasSlot && !m_screens[id]) {
        m_screens[id] = CreateInterface(node.FormClass, node.FormArguments);
        if (m_screens[id])
            m_screens[id]->SetNodeID(id);
    }
    IzrShell* screen = Screen(id);
    if (!screen)
        return;

    BarManager* screenBars = nullptr;
    // A screen that throws while handing out its bars is treated as having none.
    try {
        screenBars = screen->GetBarManager();
    } catch (...) {
    }
    screen->ShowInPanel(pnlContext, node.Keyfield);
    // Every other existing screen is hidden, so only the activated one is visible in the panel.
    for (IzrShell* other : m_screens)
        if (other && other != screen)
            other->SetScreenVisible(false);
    mergeBars(screenBars);
    // A screen that docks another takes in the other's bars while it is shown.
    disconnect(m_screenBarsChanged);
    // The earlier connection is dropped above, so only the active screen's bar manager triggers
    // rebuilds.
    if (screenBars)
        m_screenBarsChanged =
            connect(screenBars, &BarManager::barsChanged, this, [this, screenBars] {
                keepToolBarStyles();
                mergeBars(screenBars);
            });
    // Left null since the start of activate for nodes that end with no screen, so those nodes show
    // no tree popup.
    m_treePopup = screen->GetPopupMenu();
    m_screenKeyDown = screen->GetKeyDownHandler();
    Image1->setPixmap(RazaVoda->imageOf(node).pixmap(kHeaderImageSize));
}

void TfrmzrShell_Main::keepToolBarStyles() {
    // Grows the kept list with the default position, then records each screen toolbar's current
    // dock area by index. The next screen's toolbar at the same index starts there; for example,
    // two toolbars and an empty list give [default, default], which is then overwritten with the
    // two areas.
    for (int i = 0; i < m_screenToolBars.size(); ++i) {
        while (m_keptToolBarStyles.size() <= i)
            m_keptToolBarStyles << m_toolBarPosition;
        m_keptToolBarStyles[i] = styleOf(m_screenToolBars[i]);
    }
}

Qt::ToolBarArea TfrmzrShell_Main::areaOf(int style) const {
    // Any unknown style, dsNone included, docks at the top.
    switch (style) {
    case dsLeft:
        return Qt::LeftToolBarArea;
    case dsRight:
        return Qt::RightToolBarArea;
    case dsBottom:
        return Qt::BottomToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

int TfrmzrShell_Main::styleOf(QToolBar* bar) const {
    // A toolbar in no dock area gives dsNone.
    switch (toolBarArea(bar)) {
    case Qt::LeftToolBarArea:
        return dsLeft;
    case Qt::RightToolBarArea:
        return dsRight;
    case Qt::BottomToolBarArea:
        return dsBottom;
    case Qt::TopToolBarArea:
        return dsTop;
    default:
        return dsNone;
    }
}

void TfrmzrShell_Main::mergeBars(BarManager* screenBars) {
    // Rebuilds everything from scratch: the menus and separators of the previous build are
    // deleted, and the Go To pointer is cleared until buildMenu sets it again.
    QMenuBar* bar = menuBar();
    bar->clear();
    qDeleteAll(m_builtMenus);
    m_builtMenus.clear();
    qDeleteAll(m_builtActions);
    m_builtActions.clear();
    m_goToMenu = nullptr;

    // Order in the bar: the shell's own menus, then a separator and the screen's main menu, then a
    // separator and the extra form's main menu.
    addEntries(*bar, dxBarManager1Bar1->root);
    const auto mergeMainMenu = [this, bar](BarManager* manager) {
        const Bar* main = manager ? manager->mainMenuBar() : nullptr;
        // A missing or empty main menu adds neither a separator nor entries.
        if (!main || main->items().empty())
            return;
        m_builtActions << bar->addSeparator();
        addEntries(*bar, main->root);
    };
    mergeMainMenu(screenBars);
    if (m_extraForm)
        mergeMainMenu(m_extraForm->GetBarManager());

    // Only the screen toolbars are replaced; the extra form's base toolbars are kept.
    qDeleteAll(m_screenToolBars);
    m_screenToolBars.clear();
    if (!screenBars)
        return;
    for (const auto& screenBar : screenBars->bars()) {
        if (screenBar->kind == Bar::Kind::MainMenu)
            continue;
        const int position = int(m_screenToolBars.size());
        // Each toolbar takes the dock area saved for its index, or the saved default position for
        // new indices.
        const int style = m_keptToolBarStyles.value(position, m_toolBarPosition);
        auto* toolBar = new QToolBar(QString(), this);
        toolBar->setObjectName(screenBar->name);
        toolBar->setMovable(true);
        // Keeps these per-screen toolbars out of the window's toolbar show/hide menu.
        toolBar->toggleViewAction()->setVisible(false);
        addEntries(*toolBar, screenBar->root);
        addToolBar(areaOf(style), toolBar);
        toolBar->setVisible(screenBar->visible);
        m_screenToolBars << toolBar;
    }
}

void TfrmzrShell_Main::addEntries(QWidget& target, const BarItem& parent) {
    // Plain entries add the BarItem's own action, so a click from any menu, toolbar or popup runs
    // the same connections; submenus are built as new QMenus.
    for (const auto& entry : parent.items) {
        if (entry->kind != BarItem::Kind::SubMenu) {
            target.addAction(entry->action);
            continue;
        }
        QMenu* menu = buildMenu(*entry);
        target.addAction(menu->menuAction());
    }
}

QMenu* TfrmzrShell_Main::buildMenu(const BarItem& item) {
    // Owned by this window and listed in m_builtMenus, so the next mergeBars deletes it.
    auto* menu = new QMenu(item.action->text(), this);
    menu->setObjectName(item.name);
    m_builtMenus << menu;
    QAction* shown = menu->menuAction();
    // Copies visibility, enabled state, text and icon from the source action now and on every
    // change; this is how hiding dxBarSubItemNodes->action hides the built menu. The connection
    // ends when the menu is deleted.
    const auto follow = [shown, source = item.action] {
        shown->setVisible(source->isVisible());
        shown->setEnabled(source->isEnabled());
        shown->setText(source->text());
        shown->setIcon(source->icon());
    };
    follow();
    connect(item.action, &QAction::changed, menu, follow);
    // The Nodes menu is filled from the node table, only when the flag is set, and never from its
    // BarItem children.
    if (&item == dxBarSubItemNodes) {
        if (m_nodesMenuVisible)
            buildNodeMenu(*menu);
        return menu;
    }
    if (&item == dxBarSubItemGoTo) {
        m_goToMenu = menu;
        // Back and Forward are re-enabled from the history each time Go To opens.
        connect(menu, &QMenu::aboutToShow, this, &TfrmzrShell_Main::updateBackForward);
    }
    addEntries(*menu, item);
    return menu;
}

void TfrmzrShell_Main::buildNodeMenu(QMenu& nodes) {
    // Every node that is some row's parent becomes a submenu holding a button for itself first.
    // Parents 0 and -1 mean top level. Example: A(1, parent 0), B(2, parent 1), C(3, parent 2)
    // give submenu A at the top, submenu B inside A, and a button for C inside B.
    QSet<int> parents;
    for (const TShellNodeTable::Node& node : RazaVoda->nodes())
        parents << node.NodeParent;
    QHash<int, QMenu*> subMenus;
    const auto holderOf = [&](int parent) -> QMenu& {
        // A parent whose submenu has not been made yet, because its row comes later in the table,
        // also puts the item at the top level.
        QMenu* sub = parent == 0 || parent == -1 ? nullptr : subMenus.value(parent);
        return sub ? *sub : nodes;
    };
    const auto addButton = [&](QMenu& menu, const TShellNodeTable::Node& node) {
        QAction* button = menu.addAction(RazaVoda->imageOf(node), node.NodeName);
        const int id = node.UniqueID;
        // The id is captured by value, so the button navigates correctly after the table changes;
        // an id removed since then makes goToNodeByID return false.
        connect(button, &QAction::triggered, this, [this, id] {
            BeginUpdate();
            goToNodeByID(id);
            EndUpdate();
            dxDBTreeView1->setFocus();
        });
    };
    for (const TShellNodeTable::Node& node : RazaVoda->nodes()) {
        if (!parents.contains(node.UniqueID))
            continue;
        QMenu* sub = holderOf(node.NodeParent).addMenu(RazaVoda->imageOf(node), node.NodeName);
        subMenus.insert(node.UniqueID, sub);
        addButton(*sub, node);
    }
    // Leaf buttons are added after every submenu exists, so each one finds its parent's submenu
    // when there is one.
    for (const TShellNodeTable::Node& node : RazaVoda->nodes())
        if (!parents.contains(node.UniqueID))
            addButton(holderOf(node.NodeParent), node);
}

QList<QAction*> TfrmzrShell_Main::MainMenuActions() const {
    // These actions belong to the current build; the submenu and separator actions among them are
    // deleted by the next mergeBars.
    return menuBar()->actions();
}

// ---- Menu actions ------------------------------------------------------------------------------

void TfrmzrShell_Main::updateBackForward() {
    // Runs after every activation and each time Go To opens.
    dxBarButtonForward->action->setEnabled(m_history.CanForward());
    dxBarButtonBack->action->setEnabled(m_history.CanBack());
}

void TfrmzrShell_Main::goBack() {
    BeginUpdate();
    // A node deleted since it was visited stops the move before the history moves.
    if (m_history.CanBack() && leaveCheckForNavigation() &&
        RazaVoda->find(m_history.Item(m_history.Position() - 1)))
        goToNodeByID(m_history.Back());
    EndUpdate();
}

void TfrmzrShell_Main::goForward() {
    BeginUpdate();
    if (m_history.CanForward() && leaveCheckForNavigation() &&
        RazaVoda->find(m_history.Item(m_history.Position() + 1)))
        goToNodeByID(m_history.Forward());
    EndUpdate();
}

void TfrmzrShell_Main::showLayoutDialog() {
    // Modal and on the stack; it reads and changes this window's panes directly.
    TfrmzrShell_Layout dialog(this);
    dialog.exec();
}

void TfrmzrShell_Main::onSideBarDrop(const QMimeData& data) {
    // A drag whose id is not in the table adds no entry.
    const TShellNodeTable::Node* node = RazaVoda->find(TShellNodeTable::draggedID(data));
    if (node)
        dxOutLookBar->addEntry(
            {node->NodeName, node->ImageIndex, node->Keyfield, node->NodeParent});
}

void TfrmzrShell_Main::onTreeContextMenu(const QPoint& pos) {
    // Only nodes whose screen supplies a non-empty popup menu get one.
    if (!m_treePopup || m_treePopup->root.items.empty())
        return;
    // The previous popup is deleted before the new one is built from the screen's current items.
    delete m_treePopupMenu;
    m_treePopupMenu = new QMenu(this);
    m_treePopupMenu->setObjectName(QStringLiteral("TreePopupMenu"));
    addEntries(*m_treePopupMenu, m_treePopup->root);
    // The requested position is in viewport coordinates, so it is mapped from the viewport.
    m_treePopupMenu->popup(dxDBTreeView1->viewport()->mapToGlobal(pos));
}

bool TfrmzrShell_Main::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on this window's native handle are previewed, only while a screen key
    // handler is set, and never while a popup such as an open menu is active.
    if (event->type() == QEvent::KeyPress && watched == windowHandle() && m_screenKeyDown &&
        !QApplication::activePopupWidget())
        return previewKey(static_cast<QKeyEvent&>(*event));
    return QMainWindow::eventFilter(watched, event);
}

// A screen keeps a key from the focused control by accepting it.
bool TfrmzrShell_Main::previewKey(QKeyEvent& event) {
    const bool accepted = event.isAccepted();
    // Ignored first, so the handler has to accept the key on purpose to take it.
    event.ignore();
    // The handler may move to another node, which replaces the member.
    const TKeyEvent handler = m_screenKeyDown;
    handler(event);
    if (event.isAccepted())
        return true;
    // The key is not taken, so its original state is restored and it goes on to the focused
    // control.
    event.setAccepted(accepted);
    return false;
}

// ---- Closing ------------------------------------------------------------------------------------

void TfrmzrShell_Main::closeEvent(QCloseEvent* event) {
    // Unless forced, screens are asked in id order; the first refusal makes that node current,
    // without a leave check, and stops the close.
    debugLog(this, QStringLiteral(" TfrmzrShell_Main.FormCloseQuery - start"));
    bool agreed = true;
    if (!m_forceClose) {
        for (int id = TzrShellAdvanced::FirstNodeID; id <= TzrShellAdvanced::LastNodeID; ++id) {
            IzrShell* screen = m_screens[id];
            if (!screen)
                continue;
            bool closes = true;
            try {
                // A screen that throws while asked is treated as agreeing to close.
                closes = screen->CanClose();
            } catch (...) {
            }
            if (!closes) {
                agreed = false;
                QScopedValueRollback<bool> busy(m_busy, true);
                goToNodeByID(id);
                break;
            }
        }
    }
    if (agreed)
        event->accept();
    else
        event->ignore();
    // The current node's name is saved even when the close is refused; the constructor looks it up
    // by name.
    if (Globals)
        Globals->LastNode = lblContextHeader->text();
    debugLog(this, QStringLiteral(" TfrmzrShell_Main.FormCloseQuery - end"));
}

void TfrmzrShell_Main::destroyScreens() {
    for (IzrShell*& screen : m_screens) {
        // Screens that are widgets are deleted; every slot is set to null either way.
        delete dynamic_cast<QWidget*>(screen);
        screen = nullptr;
    }
}
