/*
 * Tests the base screen framework against the RecordingShell singleton and scripted dialogs.
 * Screens are made by the registry factory CreateInterface from a class name and an argument text,
 * then checked for how that text is parsed, how they embed in a panel, which bars they offer, how
 * keys and save questions reach them, and which node ids the shell accepts. The fixture registers
 * TTestScreen once per suite. Before every test it installs a fresh ScriptedDialogs and clears the
 * shell's records, and after each test it removes the dialogs again. The shell singleton is
 * whichever type is asked for first, and SetUp asks for RecordingShell before any test body runs.
 */
#include "RecordingShell.h"
#include "Screenshot.h"
#include "UnconnectedDataModule.h"
#include "platform/data/Exception.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/ScriptedDialogs.h"
#include "zrShell/TzrScreenRegistry.h"
#include "zrShell/zrShell_BaseNode.h"
#include "zrShell/zrShell_NodeList.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

namespace {

// A trivial screen: its caption comes from its node's arguments, read while it is made, and it
// keeps unsaved changes that it offers to save when it is left.
class TTestScreen : public TfrmzrShell_BaseNode {
public:
    // The base constructor must have parsed the arguments into ArgumentsIni before this body runs,
    // because the caption is read here and never again; a missing section or key gives "(none)".
    TTestScreen(QWidget* Owner, const QString& Arguments, TDM& DataModule)
        : TfrmzrShell_BaseNode(Owner, Arguments, DataModule) {
        caption = ArgumentsIni.ReadString(QStringLiteral("Options"), QStringLiteral("Caption"),
                                          QStringLiteral("(none)"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(caption, this));
    }
    // Counts a save only when there are changes and AskSaveChanges reports a yes answer, as the
    // Yes-then-No test shows with one save from two questions; it returns true in every case, so
    // this screen never blocks leaving.
    bool CanLeave() override {
        if (changed && AskSaveChanges())
            ++saves;
        return true;
    }

    // Fixed once at construction, so later SetArguments calls do not change it.
    QString caption;
    // Set by the tests to make CanLeave ask its question.
    bool changed = false;
    int saves = 0;
};

// The exact name the factory matches; the lower-case "ttestscreen" is reported as unknown.
const QString kTestScreen = QStringLiteral("TTestScreen");

class ScreenFramework : public ::testing::Test {
protected:
    // Registered once for the whole suite, because registering the same name a second time throws.
    static void SetUpTestSuite() { TzrScreenRegistry::Register<TTestScreen>(kTestScreen); }
    static void TearDownTestSuite() { TzrScreenRegistry::Unregister(kTestScreen); }
    // The dialogs go in before anything can ask a question; the fixture keeps only a raw pointer
    // while Dialogs owns the object.
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        RecordingShell::instance().reset();
    }
    // After this the fixture's raw dialogs pointer no longer refers to an installed object.
    void TearDown() override { Dialogs::install(nullptr); }

    // The factory returns an interface pointer with no owner, so the caller takes ownership; a
    // screen of another type comes back as null from the cast.
    std::unique_ptr<TTestScreen> create(const QString& arguments) {
        IzrShell* screen = CreateInterface(kTestScreen, arguments);
        return std::unique_ptr<TTestScreen>(dynamic_cast<TTestScreen*>(screen));
    }

    ScriptedDialogs* dialogs = nullptr;
    // Gives screens built directly with a constructor their data module.
    UnconnectedDataModule data;
};

// Any other kind of shell service, to show that the first one made stays the one.
class OtherShell : public RecordingShell {};

} // namespace

// Each case is made through the factory. Lines split on LF or CRLF with a final break dropped, and
// sections are read from those lines. A key before any section heading is kept as a line but
// belongs to no section, so the caption falls back to "(none)".
TEST_F(ScreenFramework, TheArgumentTextIsReadAsIniLinesBeforeTheScreenIsMade) {
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
        QStringList sections;
        QString caption;
    };
    const QList<Case> cases = {
        {"two lines",
         "[Options]\nCaption=Grades",
         {"[Options]", "Caption=Grades"},
         {"Options"},
         "Grades"},
        {"Windows line ends and a final break",
         "[Options]\r\nCaption=Grades\r\n",
         {"[Options]", "Caption=Grades"},
         {"Options"},
         "Grades"},
        {"empty", "", {}, {}, "(none)"},
        {"a key outside any section", "Caption=Grades", {"Caption=Grades"}, {}, "(none)"},
    };
    // SCOPED_TRACE names the failing case in the output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TTestScreen> screen = create(c.text);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetArguments(), c.lines);
        EXPECT_EQ(screen->ArgumentsIni.ReadSections(), c.sections);
        EXPECT_EQ(screen->caption, c.caption);
        EXPECT_EQ(screen->parent(), nullptr) << "the factory gives no owner";
        // A screen only counts as embedded once it is shown in a panel.
        EXPECT_FALSE(screen->Embedded);
    }
}

// SetArguments replaces the line list but leaves the parsed INI alone, so the caption key still
// reads "Grades".
TEST_F(ScreenFramework, NewArgumentsLeaveTheIniAsTheScreenWasMadeWith) {
    std::unique_ptr<TTestScreen> screen = create("[Options]\nCaption=Grades");
    screen->SetArguments({"[Options]", "Caption=Years"});
    EXPECT_EQ(screen->GetArguments(), QStringList({"[Options]", "Caption=Years"}));
    EXPECT_EQ(screen->ArgumentsIni.ReadString("Options", "Caption", ""), QStringLiteral("Grades"));
}

// The base CanClose answers yes and drops both the lines and the parsed INI, yet SetArguments
// still works afterwards.
TEST_F(ScreenFramework, ClosingGivesUpTheArgumentsButTheScreenStaysUsable) {
    std::unique_ptr<TTestScreen> screen = create("[Options]\nCaption=Grades");
    EXPECT_TRUE(screen->CanClose());
    EXPECT_TRUE(screen->GetArguments().isEmpty());
    EXPECT_EQ(screen->ArgumentsIni.ReadString("Options", "Caption", "gone"),
              QStringLiteral("gone"));
    screen->SetArguments({"A=1"});
    EXPECT_EQ(screen->GetArguments(), QStringList({"A=1"}));
}

TEST_F(ScreenFramework, IsEmbeddedOnceFillingThePanelAndShownOnEveryCall) {
    RecordingShell& shell = RecordingShell::instance();
    QWidget window;
    window.resize(640, 420);
    auto* panel = new QWidget(&window);
    panel->setGeometry(0, 0, 640, 420);
    QWidget otherPanel;
    std::unique_ptr<TTestScreen> owned = create("[Options]\nCaption=Grades");
    // ShowInPanel makes the panel the screen's parent, so the unique_ptr gives up ownership; the
    // QPointer turns null when the panel deletes it.
    QPointer<TTestScreen> screen = owned.release(); // the panel frees it from now on
    // Driven through the interface, as the main window drives it.
    IzrShell& driven = *screen;

    driven.SetNodeID(7);
    EXPECT_EQ(driven.GetNodeID(), 7);
    // The screen only attaches to the shell service when it is shown.
    EXPECT_EQ(screen->ShellAdvanced, nullptr);
    driven.ShowInPanel(panel, QStringLiteral("Grades"));
    window.show();
    // Forces the layout to run now so the screen's geometry already fills the panel.
    panel->layout()->activate();
    EXPECT_TRUE(screen->Embedded);
    EXPECT_EQ(screen->parentWidget(), panel);
    EXPECT_FALSE(screen->isWindow()) << "no border of its own";
    EXPECT_EQ(screen->geometry(), panel->rect());
    EXPECT_EQ(screen->ShellAdvanced, &shell);
    EXPECT_TRUE(screen->isVisible());
    saveScreenshot(window);

    // A second ShowInPanel only shows the screen again: it neither moves it to the other panel nor
    // changes its key.
    driven.SetScreenVisible(false);
    EXPECT_FALSE(screen->isVisible());
    driven.ShowInPanel(&otherPanel, QStringLiteral("Other"));
    EXPECT_EQ(screen->parentWidget(), panel);
    EXPECT_EQ(screen->Key, QStringLiteral("Grades"));
    EXPECT_TRUE(screen->isVisible());

    // Deleting the parent panel deletes the screen with it.
    delete panel;
    EXPECT_TRUE(screen.isNull());
}

// Without arguments the base node still builds its bar manager with four categories, a main menu
// holding a hidden "&BaseOptions" submenu with a hidden "Test" item, and an empty "Standard" tool
// bar on dock row 1.
TEST_F(ScreenFramework, TheBaseNodeOffersAMainMenuAndAnEmptyStandardToolBar) {
    std::unique_ptr<TTestScreen> screen = create("");
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Shell Base Form - Readonly"));
    BarManager* bars = screen->GetBarManager();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars, screen->dxBarManager1);
    EXPECT_EQ(bars->Categories, QStringList({"File", "Options", "Menus", "Print"}));
    ASSERT_EQ(bars->bars().size(), 2u);

    const Bar& mainMenu = *bars->bars()[0];
    EXPECT_EQ(mainMenu.name, QStringLiteral("Main Menu"));
    EXPECT_EQ(mainMenu.kind, Bar::Kind::MainMenu);
    EXPECT_EQ(mainMenu.dockRow, 0);
    ASSERT_EQ(mainMenu.items().size(), 1u);
    const BarItem& options = *mainMenu.items()[0];
    EXPECT_EQ(options.kind, BarItem::Kind::SubMenu);
    EXPECT_EQ(options.action->text(), QStringLiteral("&BaseOptions"));
    EXPECT_FALSE(options.visible());
    ASSERT_EQ(options.items.size(), 1u);
    EXPECT_EQ(options.items[0]->action->text(), QStringLiteral("Test"));
    EXPECT_FALSE(options.items[0]->visible());

    const Bar& standard = *bars->bars()[1];
    EXPECT_EQ(standard.name, QStringLiteral("Standard"));
    EXPECT_EQ(standard.kind, Bar::Kind::ToolBar);
    EXPECT_EQ(standard.dockRow, 1);
    EXPECT_TRUE(standard.items().empty());
    EXPECT_EQ(screen->GetPopupMenu(), nullptr);
}

// A plain TzrShellForm has no bars and answers yes to leaving and closing without showing any
// dialog.
TEST_F(ScreenFramework, ABareScreenHasNoBarsAndAnsweredYesToClosingAndLeaving) {
    TzrShellForm screen(nullptr, QString(), data.dm());
    EXPECT_EQ(screen.GetBarManager(), nullptr);
    EXPECT_EQ(screen.GetPopupMenu(), nullptr);
    EXPECT_TRUE(screen.CanLeave());
    EXPECT_TRUE(screen.CanClose());
    EXPECT_TRUE(dialogs->asked().isEmpty());
}

// A screen made with an owner still builds its own bar manager, and the host's stays null.
TEST_F(ScreenFramework, TheBarManagerOfAHostedScreenIsNotTheHosts) {
    TzrShellForm host(nullptr, QString(), data.dm());
    auto* hosted = new TTestScreen(&host, QString(), data.dm());
    EXPECT_NE(hosted->GetBarManager(), nullptr);
    EXPECT_EQ(host.GetBarManager(), nullptr);
}

// The handler is empty until OnKeyDown is set; afterwards both a direct call and a key event sent
// to the screen reach it, in that order.
TEST_F(ScreenFramework, TheShellForwardsKeysToTheScreensHandler) {
    std::unique_ptr<TTestScreen> screen = create("");
    EXPECT_FALSE(screen->GetKeyDownHandler());
    QList<int> keys;
    screen->OnKeyDown = [&](QKeyEvent& event) { keys << event.key(); };
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    screen->GetKeyDownHandler()(f5);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(screen.get(), &enter);
    EXPECT_EQ(keys, QList<int>({Qt::Key_F5, Qt::Key_Return}));
}

// Two CanLeave calls with changes pending take the scripted Yes and then No, so both questions are
// asked but only one save is counted.
TEST_F(ScreenFramework, AScreenLeftWithChangesAsksWhetherToSaveThem) {
    std::unique_ptr<TTestScreen> screen = create("");
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(dialogs->asked().isEmpty()) << "nothing to save, nothing asked";

    screen->changed = true;
    dialogs->answerNext(DialogButton::Yes);
    dialogs->answerNext(DialogButton::No);
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_EQ(screen->saves, 1);
    ASSERT_EQ(dialogs->asked().size(), 2);
    const MessageRequest& question = dialogs->asked().first();
    EXPECT_EQ(question.text, QStringLiteral("Would you like to save changes?"));
    EXPECT_EQ(question.kind, DialogKind::Confirmation);
    EXPECT_EQ(question.buttons, DialogButton::Yes | DialogButton::No);
}

// Blank or all-space class names return null without a message, while an unknown name gives an
// error box and a beep on each call.
TEST_F(ScreenFramework, TheFactoryMakesRegisteredClassesByTheirExactName) {
    for (const QString& blank : {QString(), QStringLiteral("   ")})
        EXPECT_EQ(CreateInterface(blank, QString()), nullptr);
    EXPECT_TRUE(dialogs->asked().isEmpty()) << "a blank class is no error";
    EXPECT_EQ(dialogs->beeps(), 0);

    for (int activation = 1; activation <= 2; ++activation)
        EXPECT_EQ(CreateInterface(QStringLiteral("ttestscreen"), QString()), nullptr);
    ASSERT_EQ(dialogs->asked().size(), 2) << "one box per activation";
    EXPECT_EQ(dialogs->beeps(), 2);
    EXPECT_EQ(dialogs->asked().first().text,
              QStringLiteral("CreateInterface - UNKNOWN form type: ttestscreen"));
    EXPECT_EQ(dialogs->asked().first().kind, DialogKind::Error);
    EXPECT_EQ(dialogs->asked().first().buttons, DialogButton::Ok);
}

// Registering an existing name or a blank one throws.
TEST_F(ScreenFramework, AScreenClassIsRegisteredOnce) {
    EXPECT_THROW(TzrScreenRegistry::Register<TTestScreen>(kTestScreen), Exception);
    EXPECT_THROW(TzrScreenRegistry::Register<TTestScreen>(QStringLiteral(" ")), Exception);
}

// Create with another type returns the singleton already made and makes nothing new.
TEST_F(ScreenFramework, TheFirstShellServiceMadeIsTheOnlyOne) {
    TzrShellAdvanced& first = RecordingShell::instance();
    TzrShellAdvanced& second = TzrShellAdvanced::Create<OtherShell>();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(dynamic_cast<OtherShell*>(&second), nullptr);
    EXPECT_EQ(TzrShellAdvanced::Instance(), &first);
}

// Ids 1 to 100 and -1 are added; 0, 101 and -2 throw with a message naming the node and its id.
TEST_F(ScreenFramework, NodeIdsOutsideOneToAHundredAreRefused) {
    RecordingShell& shell = RecordingShell::instance();
    struct Case {
        int id;
        bool added;
    };
    for (const Case& c : {Case{-1, true}, Case{1, true}, Case{100, true}, Case{0, false},
                          Case{101, false}, Case{-2, false}}) {
        SCOPED_TRACE(c.id);
        TNodeRecord node;
        node.NodeName = QStringLiteral("Node %1").arg(c.id);
        node.NodeID = c.id;
        if (c.added) {
            EXPECT_NO_THROW(shell.AddNode(node, true));
        } else {
            try {
                shell.AddNode(node, true);
                ADD_FAILURE() << "added";
            } catch (const Exception& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                          QStringLiteral("The node \"Node %1\" has the id %1; node ids run from "
                                         "1 to 100")
                              .arg(c.id));
            }
        }
    }
    // Only the three accepted nodes reached DoAddNode.
    EXPECT_EQ(shell.nodes.size(), 3);
}
