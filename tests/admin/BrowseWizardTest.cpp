#include "JOV_frmBrowse_Wizard_unit.h"

#include "BarItem.h"
#include "DataModuleFixture.h"
#include "HoverIconList.h"
#include "JOV_AllImages_Unit.h"
#include "JOV_DataModule_Unit.h"
#include "Screenshot.h"
#include "zrGlobals.h"
#include "zrShell_NodeList.h"

#include <QAction>
#include <QLabel>
#include <QTest>

TEST(BrowseWizardRules, TheItemInfoLineOfTheArgumentsDescribesTheShortcut) {
    struct Case {
        const char* arguments;
        const char* info;
    };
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
    TDateTime now() const override { return TDateTime::encodeDate(2027, 1, 5) + 0.5; }
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        images = std::make_unique<TdmAllImages>(nullptr);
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
        page.reset();
        FormRecList = savedNodes;
        images.reset();
        DataModuleTest::TearDown();
    }
    void show() {
        page = std::make_unique<TJOV_frmBrowse_Wizard>(nullptr, QString());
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

    page->lvOptions->setHoveredItem(item(2));
    EXPECT_EQ(page->lblInfo->text(), "Who changed what, and when.");
    EXPECT_EQ(HoverIconList::imageIndexOf(item(2)), 35);
    saveScreenshot(*page);

    page->lvOptions->setHoveredItem(item(1));
    EXPECT_EQ(page->lblInfo->text(), "");
    EXPECT_EQ(HoverIconList::imageIndexOf(item(2)), 15);
    EXPECT_EQ(HoverIconList::imageIndexOf(item(1)), 22);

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
        dialogs().clear();
        dm->Right_Modify_Parameters = c.right;
        globals->Wizard_New_Year = c.dontShowNewYear;
        globals->Wizard_DB_Migration = false;
        db->exec(
            QStringLiteral("update JOV_SETUP set MIGRATION = '%1'").arg(c.migration ? "T" : "F"));
        show();
        EXPECT_EQ(dialogs().modalsShown(), c.shown);
        EXPECT_EQ(page->dxWizards->action->isEnabled(), c.right);
        page.reset();
    }
}

TEST_F(BrowseWizard, CheckForUpdatesWaitsForItsAddress) {
    globals->Wizard_New_Year = true;
    show();
    EXPECT_FALSE(page->CheckForUpdates->isEnabled());
    EXPECT_FALSE(page->TutorialOption->isEnabled());
    page.reset();
    globals->Updates_URL = QStringLiteral("https://example.org/jov/releases");
    show();
    EXPECT_TRUE(page->CheckForUpdates->isEnabled());
}

TEST_F(BrowseWizard, TheAboutBoxIsShownModally) {
    globals->Wizard_New_Year = true;
    show();
    page->menuHelpAbout->trigger();
    EXPECT_EQ(dialogs().modalsShown(), QStringList({"JOV_frm_About"}));
}
