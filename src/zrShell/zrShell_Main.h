#pragma once

#include "zrShell/TNextPrevController.h"
#include "zrShell/TNodeRecord.h"
#include "zrShell/zrShell_Intf.h"

#include <QMainWindow>
#include <array>

struct Bar;
class BarManager;
class BarPopupMenu;
class QKeyEvent;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeView;
class SideBar;
class TShellNodeTable;
class TzrShellForm;
struct BarItem;

// The shell's main window: the navigation tree and side bar of the permitted nodes beside the
// content panel that shows the selected node's screen. A node's screen is made the first time the
// node is activated and kept until the window goes; the window's menus and tool bars carry those
// of the screen shown. It gives the shell services to the screens.
class TfrmzrShell_Main : public QMainWindow {
    Q_OBJECT
public:
    // How long a selection must stay before its node is activated.
    static constexpr int SelectionDelayMs = 350;
    static inline const QString NodeListFailedText =
        QStringLiteral("The navigation nodes could not be read, so the tree is empty.\r\n"
                       "The exception log holds the details.");
    // Docking styles of the bars as the registry holds them.
    enum DockingStyle { dsNone = 0, dsLeft = 1, dsTop = 2, dsRight = 3, dsBottom = 4 };

    explicit TfrmzrShell_Main(QWidget* parent = nullptr);
    ~TfrmzrShell_Main() override;

    // The shell services.
    bool GoToNodeByKey(const QString& Key, int ParentID);
    void DeleteNode(const QString& Key, int ParentID);
    bool GoToParentNode();
    int AddNode(const TNodeRecord& Node, bool CheckExists);
    bool NodeExists(const TNodeRecord& Node);
    void RememberCurrentNode();
    void ReturnToRememberedNode();
    void BeginUpdate();
    void EndUpdate();
    void SetStatusText(const QString& Text);
    void ShowMainMenus(bool Visible);
    void ShowFileMenu(bool Visible);
    void ShowViewMenu(bool Visible);
    void ShowSideBar(bool Visible);
    void ShowNodeTree(bool Visible);
    void ShowNodesMenu(bool Visible);
    QProgressBar* ProgressBar();
    void CloseShell(bool Force);

    // The registry key of the layout, under the current user.
    static QString RegistryKeyPath();

    int CurrentNodeID() const { return m_currentNodeID; }
    // Null outside 1..100 and for a node that has none.
    IzrShell* Screen(int NodeID) const;
    const TNextPrevController& History() const { return m_history; }
    QString StatusText() const;
    // The window's menu-bar entries as shown, after the merge of the screen's.
    QList<QAction*> MainMenuActions() const;
    // The tool bars of the screen shown.
    QList<QToolBar*> ScreenToolBars() const { return m_screenToolBars; }
    int SideBarWidth() const;
    int TreeWidth() const;
    void SetSideBarWidth(int Width);
    void SetTreeWidth(int Width);

    QTreeView* dxDBTreeView1;
    SideBar* dxOutLookBar;
    QSplitter* Splitter1;
    QWidget* pnlContext;
    QLabel* Image1;
    QLabel* lblContextHeader;
    QLabel* lblUser;
    QStatusBar* StatusBar1;
    QLabel* StatusText0;
    QProgressBar* ProgressBar1;
    BarManager* dxBarManager1;
    Bar* dxBarManager1Bar1; // "Main Menu"
    BarItem* dxBarSubItemFile;
    BarItem* dxBarButtonClose;
    BarItem* dxBarSubItemView;
    BarItem* dxBarSubItemGoTo;
    BarItem* dxBarButtonLayout;
    BarItem* dxBarButtonRefresh;
    BarItem* dxBarButtonFormLayout;
    BarItem* dxBarButtonBack;
    BarItem* dxBarButtonForward;
    BarItem* dxBarSubItemNodes;
    TShellNodeTable* RazaVoda;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool previewKey(QKeyEvent& event);
    void createComponents();
    void createShellNodes();
    void createMainMenu();
    void readLayout();
    void writeLayout();
    void loadSideBar();
    void saveSideBar();
    void createExtraForm();
    void applyPaneWidths();
    // The widths the user gave the panes by moving the splitter.
    void keepPaneWidths();

    void onTreeCurrentChanged(const QModelIndex& current);
    void onSideBarDrop(const QMimeData& data);
    void onTreeContextMenu(const QPoint& pos);
    void activate();
    void showLayoutDialog();
    void goBack();
    void goForward();
    void updateBackForward();

    // Moves the cursor; the tree follows unless an update is running.
    void setCurrentNode(int NodeID);
    void syncTree();
    void restartTimer();
    bool goToNodeByID(int NodeID);
    bool askCurrentScreen();
    bool leaveCheckForTreeChange();
    bool leaveCheckForNavigation();

    void mergeBars(BarManager* screenBars);
    QMenu* buildMenu(const BarItem& item);
    void addEntries(QWidget& target, const BarItem& parent);
    void buildNodeMenu(QMenu& nodes);
    void keepToolBarStyles();
    Qt::ToolBarArea areaOf(int style) const;
    int styleOf(QToolBar* bar) const;
    void destroyScreens();

    std::array<IzrShell*, 101> m_screens{};
    TNextPrevController m_history{0};
    bool m_leaveChecked = true;
    bool m_leaveAllowed = true;
    bool m_busy = false;
    bool m_treeReady = false;
    bool m_syncingTree = false;
    bool m_forceClose = false;
    int m_updateCount = 0;
    int m_currentNodeID = 0;
    int m_activeNodeID = 0;
    int m_rememberedNodeID = 0;
    bool m_sideBarVisible = false;
    bool m_treeVisible = true;
    bool m_nodesMenuVisible = false;
    int m_sideBarWidth = 120;
    int m_treeWidth = 200;
    int m_toolBarPosition = dsTop;
    int m_menuBarPosition = dsTop;
    QList<int> m_keptToolBarStyles;
    QList<QToolBar*> m_baseToolBars;
    QList<QToolBar*> m_screenToolBars;
    QList<QMenu*> m_builtMenus;
    QList<QAction*> m_builtActions;
    QMenu* m_goToMenu = nullptr;
    TKeyEvent m_screenKeyDown;
    BarPopupMenu* m_treePopup = nullptr;
    QMenu* m_treePopupMenu = nullptr;
    TzrShellForm* m_extraForm = nullptr;
    // The shown screen's bars merged again when they change.
    QMetaObject::Connection m_screenBarsChanged;
};

// The main window while it exists.
extern TfrmzrShell_Main* frmzrShell_Main;
