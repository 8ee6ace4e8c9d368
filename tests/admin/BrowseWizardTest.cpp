/*
 * Tests the start page and logging on again from it. A table test checks how ItemInfo picks its
 * line out of node arguments. The BrowseWizard fixture fixes the clock and swaps FormRecList for
 * three nodes, so the page's shortcuts, hover images, automatic wizards, update and tutorial
 * options, help window and about box can each be checked on their own. The BrowseWizardLogOn
 * fixture registers the demo logins, logs the demo administrator on and builds a full main window.
 * Scripted answers to the splash then drive a change of user and a failed attempt followed by
 * cancel, and the fixture also checks child-node shortcuts and how the page resizes.
 */
#include "admin/JOV_frmBrowse_Wizard_unit.h"

#include "framework/settings/TUserGuide.h"
#include "platform/ui/HelpBrowser.h"

#include "DataModuleFixture.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "db/AppServerEngineFactory.h"
#include "db/DemoLogins.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/TUserGuide.h"
#include "framework/settings/zrGlobals.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/DbConnection.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/HelpBrowser.h"
#include "platform/ui/HoverIconList.h"
#include "screens/JOV_frmAudit_Unit.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "zrShell/TShellNodeTable.h"
#include "zrShell/TzrScreenRegistry.h"
#include "zrShell/zrShell_Main.h"
#include "zrShell/zrShell_NodeList.h"
#include "zrShell/zrShell_Splash.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeView>
#include <QUrl>

TEST(BrowseWizardRules, TheItemInfoLineOfTheArgumentsDescribesTheShortcut) {
    struct Case {
        const char* arguments;
        const char* info;
    };
    // The line may stand alone or sit between others joined by CR LF; a missing line and empty
    // arguments both give an empty description.
    const Case cases[] = {
        {"ItemInfo=Weeks still to be submitted.", "Weeks still to be submitted."},
        {"Mode=1\r\nItemInfo=Second line\r\nOther=2", "Second line"},
        {"Mode=1", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(TJOV_frmBrowse_Wizard::ItemInfo(QString::fromLatin1(c.arguments)), c.info);
    }
}

namespace {

// The start page over the demo database early in 2027, when the default year 2026 has ended,
// with three nodes to offer.
class BrowseWizard : public DataModuleTest {
protected:
    // Half a day added to the encoded date puts the clock at noon.
    TDateTime now() const override { return TDateTime::encodeDate(2027, 1, 5) + 0.5; }
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        images = std::make_unique<TdmAllImages>(nullptr);
        // The page reads its shortcuts from FormRecList, so the real list is saved here and put
        // back in TearDown.
        savedNodes = FormRecList;
        FormRecList = {
            {.NodeName = "Home",
             .FormClass = "TJOV_frmBrowse_Wizard",
             .NodeImageIndex = 0,
             .FormArguments = "ItemInfo=Start page.",
             .NodeID = 1},
            {.NodeName = "Employees",
             .FormClass = "TJOV_frmPersons",
             .NodeImageIndex = 2,
             .FormArguments = "",
             .NodeID = 3},
            {.NodeName = "Audit",
             .FormClass = "TJOV_frmAudit",
             .NodeImageIndex = 15,
             .FormArguments = "ItemInfo=Who changed what, and when.",
             .NodeID = 16},
        };
    }
    void TearDown() override {
        // The page goes first, before the list and images it uses are restored or freed.
        page.reset();
        FormRecList = savedNodes;
        images.reset();
        DataModuleTest::TearDown();
    }
    void show() {
        // A page with no arguments over the test's data module; each call replaces any page built
        // before.
        page = std::make_unique<TJOV_frmBrowse_Wizard>(nullptr, QString(), *dm);
        page->resize(800, 560);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    QListWidgetItem* item(int row) const { return page->lvOptions->item(row); }

    std::unique_ptr<TdmAllImages> images;
    QList<FormRec> savedNodes;
    std::unique_ptr<TJOV_frmBrowse_Wizard> page;
};

} // namespace

TEST_F(BrowseWizard, HoveringMovesTheHighlightAndTheDescription) {
    globals->Wizard_New_Year = true;
    show();
    ASSERT_EQ(page->lvOptions->count(), 3);
    EXPECT_EQ(item(2)->text(), "Audit");

    // Hovering Audit shows its ItemInfo and changes its image from 15 to 35; for Employees below,
    // 2 becomes 22, so in both cases the hovered image is the node's own plus 20.
    page->lvOptions->setHoveredItem(item(2));
    EXPECT_EQ(page->lblInfo->text(), "Who changed what, and when.");
    EXPECT_EQ(HoverIconList::imageIndexOf(item(2)), 35);
    saveScreenshot(*page);

    // The Employees row has no ItemInfo, so the text clears, and Audit gets its own image back.
    page->lvOptions->setHoveredItem(item(1));
    EXPECT_EQ(page->lblInfo->text(), "");
    EXPECT_EQ(HoverIconList::imageIndexOf(item(2)), 15);
    EXPECT_EQ(HoverIconList::imageIndexOf(item(1)), 22);

    // Leaving the page drops the highlight: the hovered row gets its own image back and the
    // description stays empty.
    EXPECT_TRUE(page->CanLeave());
    EXPECT_EQ(HoverIconList::imageIndexOf(item(1)), 2);
    EXPECT_EQ(page->lblInfo->text(), "");
}

TEST_F(BrowseWizard, TheWizardsOpenByThemselvesOnlyWhenDueForAParameterSetter) {
    struct Case {
        const char* what;
        bool right;
        bool dontShowNewYear;
        bool migration;
        QStringList shown;
    };
    // A true new-year flag means "told not to show it". A user with the right sees the new-year
    // wizard, followed by the migration wizard when JOV_SETUP says a migration is pending. Without
    // the right, nothing opens even with a migration pending.
    const Case cases[] = {
        {"the year has ended", true, false, false, {"JOV_frm_Wizard_New_Year"}},
        {"told not to show it", true, true, false, {}},
        {"no right", false, false, true, {}},
        {"a migration pending too",
         true,
         false,
         true,
         {"JOV_frm_Wizard_New_Year", "JOV_frm_Wizard_Migration"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record of shown dialogs is cleared, so modalsShown lists only this case's dialogs.
        dialogs().clear();
        dm->Right_Modify_Parameters = c.right;
        globals->Wizard_New_Year = c.dontShowNewYear;
        // Held false in every case, so only the database column differs between the migration
        // cases.
        globals->Wizard_DB_Migration = false;
        db->exec(
            QStringLiteral("update JOV_SETUP set MIGRATION = '%1'").arg(c.migration ? "T" : "F"));
        show();
        EXPECT_EQ(dialogs().modalsShown(), c.shown);
        EXPECT_EQ(page->dxWizards->action->isEnabled(), c.right);
        // Freed before the next case, so show() builds a new page that runs its start-up checks
        // again.
        page.reset();
    }
}

TEST_F(BrowseWizard, CheckForUpdatesWaitsForItsAddress) {
    // Set so that the year-end wizard does not open over the page.
    globals->Wizard_New_Year = true;
    show();
    // With no updates address set, the update and tutorial options both start disabled.
    EXPECT_FALSE(page->CheckForUpdates->isEnabled());
    EXPECT_FALSE(page->TutorialOption->isEnabled());
    page.reset();
    // The address is read when a page is built, so a fresh page is needed to see the option
    // enabled.
    globals->Updates_URL = QStringLiteral("https://example.org/jov/releases");
    show();
    EXPECT_TRUE(page->CheckForUpdates->isEnabled());
}

TEST_F(BrowseWizard, HelpContentsAndIndexOpenTheUserGuide) {
    show();
    page->ShowHelp->trigger();
    HelpBrowser* help = HelpBrowser::instance();
    ASSERT_NE(help, nullptr);
    // The help window is deleted however the test ends, so later tests start without one.
    const auto closeHelp = qScopeGuard([] {
        if (HelpBrowser* open = HelpBrowser::instance())
            delete open;
    });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTextBrowser& text = *help->browser();
    EXPECT_EQ(help->windowTitle(), "JOV User Guide");
    // The guide is a local HTML file, and the contents are its start.
    EXPECT_TRUE(text.source().toLocalFile().endsWith("/doc/user-guide.html"));
    const QString guide = text.toPlainText();
    for (const char* topic :
         {"Logging in", "Requesting leave", "Approving leave", "Time sheets", "Expenses",
          "The time clock", "Reports", "The administrator's set-up"})
        EXPECT_TRUE(guide.contains(QLatin1String(topic))) << topic;
    saveScreenshot(*help, "contents");

    // The guide's anchors, which the links of the contents and the index go to.
    QStringList anchors;
    QStringList links;
    // Walks every text fragment of the shown document, adding its anchor names to names and any
    // non-empty link target to hrefs.
    const auto readLinks = [&text](QStringList& names, QStringList& hrefs) {
        for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                names << format.anchorNames();
                if (format.isAnchor() && !format.anchorHref().isEmpty())
                    hrefs << format.anchorHref();
            }
    };
    QStringList contentsLinks;
    readLinks(anchors, contentsLinks);
    // Each in-page link of the contents must name an anchor found in the same document.
    for (const QString& link : contentsLinks) {
        if (link.startsWith('#')) {
            EXPECT_TRUE(anchors.contains(link.mid(1))) << qPrintable(link);
        }
    }

    // The index replaces the document in the same window; its links point at the contents page, so
    // they are checked against the anchors collected earlier.
    page->menuHelpIndex->trigger();
    EXPECT_EQ(HelpBrowser::instance(), help) << "one help window";
    EXPECT_EQ(help->windowTitle(), "JOV User Guide: Index");
    QStringList none;
    // The index's own anchors go into none and are ignored; only its links are checked.
    readLinks(none, links);
    ASSERT_GT(links.size(), 20);
    for (const QString& link : links) {
        SCOPED_TRACE(qPrintable(link));
        const QUrl target = QUrl(link);
        EXPECT_EQ(target.path(), TUserGuide::ContentsPage);
        EXPECT_TRUE(anchors.contains(target.fragment()));
    }
    // A link followed goes to the guide's section.
    text.setSource(text.source().resolved(QUrl(links.first())));
    // The first index link, resolved against the index's source, is followed as a click would
    // follow it, and the title goes back to the contents' title.
    EXPECT_EQ(help->windowTitle(), "JOV User Guide");
}

TEST_F(BrowseWizard, TheAboutBoxIsShownModally) {
    globals->Wizard_New_Year = true;
    show();
    page->menuHelpAbout->trigger();
    // modalsShown records the about box by object name, and only one modal is expected.
    EXPECT_EQ(dialogs().modalsShown(), QStringList({"JOV_frm_About"}));
}

namespace {

// Shared by the server administrator and every demo login registered in SetUp.
const QString kDemoPassword = QStringLiteral("Dem0-Logins");

// The shell over the demo database, its nodes those of the demo logged on as Murphy Mary (an
// administrator), with the start page and the audit viewer as the screens they name.
class BrowseWizardLogOn : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        // An application-server administrator is created first, because registering the demo
        // logins needs its credentials.
        AppServerEngineFactory::create(db->location())->createAdministrator("admin", kDemoPassword);
        DbConnection connection(db->location());
        DemoLogins::registerAll(connection, "admin", kDemoPassword);
        // With no pending migration and the new-year wizard suppressed, the start page opens
        // without any modal wizard.
        db->exec("update JOV_SETUP set MIGRATION = 'F'");
        globals->Wizard_New_Year = true;
        images = std::make_unique<TdmAllImages>(nullptr);
        brief = std::make_unique<TJOV_frmEmpBriefDetail>(*dm);
        // Registered only for this fixture and removed in TearDown; the other nodes' classes have
        // no factory here.
        TzrScreenRegistry::Register<TJOV_frmBrowse_Wizard>("TJOV_frmBrowse_Wizard");
        TzrScreenRegistry::Register<TJOV_frmAudit>("TJOV_frmAudit");
        // The user logs on before the window is built, so the window's tree holds that user's
        // nodes.
        ASSERT_TRUE(module->AuthenticateUser("JOV", "mmurphy", kDemoPassword, false));
        dm->SetGlobalUserSettingByUser("mmurphy");
        window = std::make_unique<TfrmzrShell_Main>();
        window->show();
        // Node 1 is the start page; its screen is made on first activation and then fetched from
        // the window.
        activate(1);
        page = dynamic_cast<TJOV_frmBrowse_Wizard*>(window->Screen(1));
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        window.reset();
        TzrScreenRegistry::Unregister("TJOV_frmBrowse_Wizard");
        TzrScreenRegistry::Unregister("TJOV_frmAudit");
        FormRecList.clear();
        brief.reset();
        images.reset();
        DataModuleTest::TearDown();
    }
    void activate(int id) {
        // Selecting the tree index starts the window's selection delay. Waiting until the timer
        // has stopped and the screen is visible covers both the delay and the screen's creation.
        window->dxDBTreeView1->setCurrentIndex(window->RazaVoda->indexOf(id));
        ASSERT_TRUE(waitUntil("the node's screen shown", [&] {
            auto* screen = dynamic_cast<QWidget*>(window->Screen(id));
            return !window->Timer1->isActive() && screen && screen->isVisible();
        }));
    }
    // The splash confirmed with what the user typed, or cancelled.
    void typeNext(const QString& user, const QString& password) {
        // Queues the answer to the next modal: the splash is filled in and accepted. Answers are
        // used in the order queued, so two calls script two attempts.
        dialogs().answerModalNext([user, password](QObject& form) {
            auto& splash = dynamic_cast<TfrmZRShell_Splash&>(form);
            // When logging on again from a running shell, the alias cannot be changed.
            EXPECT_FALSE(splash.cb_Alias->isEnabled());
            splash.edUserID->setText(user);
            splash.edPassword->setText(password);
            return int(QDialog::Accepted);
        });
    }
    void cancelNext() {
        dialogs().answerModalNext([](QObject&) { return int(QDialog::Rejected); });
    }
    QStringList treeNodes() const {
        QStringList names;
        for (const TShellNodeTable::Node& node : window->RazaVoda->nodes())
            names << node.NodeName;
        return names;
    }
    QStringList shortcuts() const {
        QStringList names;
        for (int row = 0; row < page->lvOptions->count(); ++row)
            names << page->lvOptions->item(row)->text();
        return names;
    }
    // Counts the audit rows a failed attempt leaves: type S, action Login, source Login Dialog,
    // with the user id in the description.
    int failedAttempts(const char* user) const {
        return count("select count(*) from JOV_AUDIT where ATYPE = 'S' and AACTION = 'Login' "
                     "and ASOURCE = 'Login Dialog' and ADESC = ?",
                     {QStringLiteral("(%1) Invalid Login Attempt").arg(user)});
    }
    // Counts the messages whose text is the invalid-log-on warning.
    int warnings() const {
        return int(std::count_if(dialogs().asked().begin(), dialogs().asked().end(),
                                 [](const MessageRequest& r) {
                                     return r.text == TfrmZRShell_Splash::InvalidLogonText;
                                 }));
    }

    std::unique_ptr<TdmAllImages> images;
    std::unique_ptr<TJOV_frmEmpBriefDetail> brief;
    std::unique_ptr<TfrmzrShell_Main> window;
    TJOV_frmBrowse_Wizard* page = nullptr;
};

} // namespace

// The administrator's tree holds nodes that the second user lacks; the audit viewer is opened so
// that its disposal can be checked afterwards.
TEST_F(BrowseWizardLogOn, AnotherUsersLogOnClosesThePreviousScreensAndBuildsTheirNodes) {
    EXPECT_TRUE(treeNodes().contains("Audit"));
    EXPECT_TRUE(treeNodes().contains("Grades"));
    activate(16);
    const QPointer<QWidget> audit = dynamic_cast<QWidget*>(window->Screen(16));
    activate(1);

    // The first scripted attempt fails, leaving one warning and one audit row; the second
    // succeeds.
    typeNext("skelly", "wrong");
    typeNext("skelly", kDemoPassword);
    page->Log_On->trigger();
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(failedAttempts("skelly"), 1);

    EXPECT_EQ(module->UserID, "skelly");
    EXPECT_EQ(dm->Current_FullName, "Kelly Sean");
    EXPECT_EQ(window->lblUser->text(), "Kelly Sean");
    EXPECT_EQ(globals->LastKnownUser, "skelly");
    // The previous user's screens leave the window and are deleted later; flushing the deferred
    // deletes lets the QPointer show it.
    EXPECT_EQ(window->Screen(16), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(audit.isNull()) << "the audit viewer of the previous user is freed";

    QStringList permitted;
    for (const FormRec& node : FormRecList)
        permitted << node.NodeName;
    // The tree and the page's shortcuts both match the reloaded FormRecList, in the same order.
    EXPECT_EQ(treeNodes(), permitted);
    EXPECT_EQ(shortcuts(), permitted);
    EXPECT_EQ(permitted.value(0), "Home");
    for (const char* refused : {"Audit", "Employees", "Setup", "Grades", "Record Absence"})
        EXPECT_FALSE(permitted.contains(refused)) << refused;
    for (const char* given : {"Request Absence", "Timesheet Entry", "Expense Entry"})
        EXPECT_TRUE(permitted.contains(given)) << given;
    // The start page survives the change of user as the same object.
    EXPECT_EQ(window->Screen(1), page) << "the start page stays";
    window->resize(1100, 700);
    saveScreenshot(*window);
}

TEST_F(BrowseWizardLogOn, TheShortcutsGrowWithTheWindowSoEveryOneIsSeen) {
    // The administrator has at least 25 shortcuts, enough that a small window must scroll.
    ASSERT_GE(page->lvOptions->count(), 25) << "an administrator's shortcuts";
    const auto allSeen = [this] {
        const QRect seen = page->lvOptions->viewport()->rect();
        for (int row = 0; row < page->lvOptions->count(); ++row)
            if (!seen.contains(page->lvOptions->visualItemRect(page->lvOptions->item(row))))
                return false;
        return !page->lvOptions->verticalScrollBar()->isVisible();
    };
    // The offscreen screen is 800 pixels high.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // At 1280 by 780 every shortcut must fit in the viewport with no scroll bar.
    window->resize(1280, 780);
    ASSERT_TRUE(waitUntil("the window resized", [&] { return window->width() == 1280; }))
        << window->width() << "x" << window->height();
    EXPECT_TRUE(waitUntil("every shortcut seen", allSeen));
    saveScreenshot(*window, "1280x780");
    // Centred, within the page.
    EXPECT_TRUE(page->rect().contains(page->panBase->geometry()));
    // The base panel is centred to within one pixel and is wider than 560.
    EXPECT_LE(std::abs(page->panBase->geometry().center().x() - page->rect().center().x()), 1);
    EXPECT_GT(page->panBase->width(), 560);

    // Smaller again, it shrinks with the window and the rest scroll.
    window->resize(800, 600);
    // At 800 by 600, some shortcut falls outside the viewport again, yet the panel stays within
    // the page.
    EXPECT_TRUE(waitUntil("the page laid out", [&] { return !allSeen(); }));
    EXPECT_TRUE(page->rect().contains(page->panBase->geometry()));
}

// A wrong password followed by a cancel keeps the first user's session, rights, tree, shortcuts
// and open screens.
TEST_F(BrowseWizardLogOn, AWrongPasswordThenACancelLeavesTheUserWorking) {
    const QStringList before = treeNodes();
    activate(16);
    const QPointer<QWidget> audit = dynamic_cast<QWidget*>(window->Screen(16));
    activate(1);

    typeNext("swalsh", "wrong");
    cancelNext();
    page->Log_On->trigger();
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(failedAttempts("swalsh"), 1);
    EXPECT_EQ(module->UserID, "mmurphy");
    EXPECT_EQ(dm->Current_FullName, "Murphy Mary");
    EXPECT_TRUE(dm->Right_Modify_Parameters);
    EXPECT_TRUE(module->HasPermission("JOV_AUDIT"));
    EXPECT_EQ(treeNodes(), before);
    EXPECT_EQ(shortcuts().size(), before.size());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(audit.isNull());
    EXPECT_EQ(dynamic_cast<QWidget*>(window->Screen(16)), audit.data());
    // The session still serves the user who stayed.
    EXPECT_EQ(dm->Audit_Message("I", "Murphy Mary", "still here", "test", "test"), 0);
}

TEST_F(BrowseWizardLogOn, AShortcutOfAChildNodeOpensIt) {
    // row is the Grades node's index in FormRecList; the shortcut list is in the same order, so
    // the same row picks its shortcut.
    const int row = int(std::find_if(FormRecList.begin(), FormRecList.end(),
                                     [](const FormRec& n) { return n.NodeName == "Grades"; }) -
                        FormRecList.begin());
    ASSERT_LT(row, FormRecList.size());
    // Grades must be a child node, or the test would not exercise a child's shortcut.
    ASSERT_NE(FormRecList[row].ParentNode, 0);
    page->Goto_NODEExecute(page->lvOptions->item(row));
    EXPECT_EQ(window->CurrentNodeID(), FormRecList[row].NodeID);
}

TEST_F(BrowseWizardLogOn, TheHiddenSqlExplorerOpensTheDataProviderWindow) {
    // The SQL explorer action is hidden but can still be triggered, and it opens the data-provider
    // form modally.
    EXPECT_FALSE(page->act_sql_explorer->isVisible());
    page->act_sql_explorer->trigger();
    EXPECT_EQ(dialogs().modalsShown().value(0), "DataProviderForm");
}
