/*
 * Tests GridPopupMenu, a context menu with one Send To submenu of five export actions, over a
 * QTreeView of the grouped fixture, with ScriptedDialogs installed in SetUp and removed in
 * TearDown. Triggering an action asks for a file through Dialogs and then exports the attached
 * grid to the name answered. A cancelled dialog writes nothing; an accepted one emits folderChosen
 * with its folder, and that folder is offered next time. A failed export shows a coded warning, or
 * goes to onError when one is set.
 */
#include "platform/ui/GridPopupMenu.h"
#include "GridExportFixture.h"
#include "Screenshot.h"
#include "TempFolder.h"
#include "platform/data/Exception.h"
#include "platform/ui/GridExport.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {
struct GridPopupMenuTest : ::testing::Test {
    ScriptedDialogs* dialogs = nullptr;
    TempFolder folder;
    std::unique_ptr<QStandardItemModel> model = makeGroupedModel();
    QTreeView grid;

    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        grid.setModel(model.get());
        // The groups are collapsed, so the exports must prove they include rows the view hides.
        grid.collapseAll();
    }
    void TearDown() override { Dialogs::install(nullptr); }

    // Checks that the menu holds a single Send To item and returns its submenu's actions as
    // "objectName text".
    QStringList sendToItems(const GridPopupMenu& popup) const {
        QStringList items;
        const QList<QAction*> top = popup.menu()->actions();
        EXPECT_EQ(top.size(), 1);
        EXPECT_EQ(top[0]->text(), "&Send To ...");
        for (QAction* item : top[0]->menu()->actions())
            items.append(item->objectName() + ' ' + item->text());
        return items;
    }
};
} // namespace

TEST_F(GridPopupMenuTest, SendToOffersFiveItemsInOrderNamedForItsGrid) {
    // The second argument is appended to the menu's and the actions' object names; the first menu
    // has none.
    GridPopupMenu first("cxGeneralPopUp", "");
    GridPopupMenu second("cxGeneralPopUp2", "2");
    EXPECT_EQ(first.menu()->objectName(), "PopupMenuGrid");
    EXPECT_EQ(second.menu()->objectName(), "PopupMenuGrid2");
    EXPECT_EQ(sendToItems(first),
              QStringList({"actSendToHTML &HTML File...", "actSendToText Text File...",
                           "actSendToExcel &Excel File...", "acSendToXML &XML File",
                           "acSendToCds ClientDataset File..."}));
    EXPECT_EQ(sendToItems(second),
              QStringList({"actSendToHTML2 &HTML File...", "actSendToText2 Text File...",
                           "actSendToExcel2 &Excel File...", "acSendToXML2 &XML File",
                           "acSendToCds2 ClientDataset File..."}));
}

TEST_F(GridPopupMenuTest, EachItemAsksForItsFileAndExportsTheAttachedGridCollapsedGroupsToo) {
    GridPopupMenu popup("cxGeneralPopUp", "");
    popup.setFolder(folder.path());
    popup.setGrid(&grid);
    // Attaching a grid switches it to a custom context menu policy.
    EXPECT_EQ(grid.contextMenuPolicy(), Qt::CustomContextMenu);
    grid.resize(420, 200);
    grid.show();
    saveScreenshot(grid);

    struct Case {
        GridExportFormat format;
        const char* file;
        int filterIndex;
    };
    // filterIndex is the format's position in the filter list below, counted from 1: Excel 2, HTML
    // 3, Text 4, XML 5.
    const Case cases[] = {{GridExportFormat::Html, "results.html", 3},
                          {GridExportFormat::Text, "results.txt", 4},
                          {GridExportFormat::Excel, "results.xlsx", 2},
                          {GridExportFormat::Xml, "results.xml", 5}};
    for (const Case& c : cases) {
        const QString chosen = folder.file(QStringLiteral("chosen-") + c.file);
        // The script answers with a name other than the one offered, so the file existing proves
        // the answered name is used.
        dialogs->answerSaveFileNext({true, chosen, 1});
        popup.action(c.format)->trigger();
        const FileSaveRequest& asked = dialogs->saveFilesAsked().last();
        EXPECT_EQ(asked.title, "Save Results As");
        // The name offered is results.<extension> in the folder given with setFolder.
        EXPECT_EQ(asked.fileName, folder.file(c.file));
        EXPECT_EQ(asked.filterIndex, c.filterIndex) << c.file;
        EXPECT_EQ(asked.defaultSuffix, GridExport::extension(c.format));
        EXPECT_EQ(asked.filters,
                  QStringList({"Client Dataset File(*.cds)", "Excel (*.xlsx)", "HTML (*.html)",
                               "Text (*.txt)", "Extensible Markup Language (*.xml)"}));
        EXPECT_TRUE(QFileInfo::exists(chosen)) << c.file;
    }
    EXPECT_TRUE(folder.read("chosen-results.txt").contains("Jones")); // in the collapsed group
    // No message was shown, so every export succeeded.
    EXPECT_TRUE(dialogs->asked().isEmpty());
}

TEST_F(GridPopupMenuTest, ACancelledDialogWritesNothingAndTheFolderChosenIsOfferedNext) {
    GridPopupMenu popup("cxGeneralPopUp", "");
    popup.setFolder(folder.path());
    popup.setGrid(&grid);
    QSignalSpy chosen(&popup, &GridPopupMenu::folderChosen);
    popup.sendTo(GridExportFormat::Text); // the script is empty: cancelled
    // The cancelled dialog wrote nothing.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    // folderChosen is not emitted on a cancel.
    EXPECT_EQ(chosen.size(), 0);

    ASSERT_TRUE(QDir(folder.path()).mkdir("elsewhere"));
    dialogs->answerSaveFileNext({true, folder.file("elsewhere/mine.txt"), 4});
    popup.sendTo(GridExportFormat::Text);
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries the folder of the chosen file, not the file itself.
    EXPECT_EQ(chosen[0][0].toString(), folder.file("elsewhere"));
    popup.sendTo(GridExportFormat::Html);
    // The next dialog offers the default name inside the folder chosen last.
    EXPECT_EQ(dialogs->saveFilesAsked().last().fileName, folder.file("elsewhere/results.html"));
}

TEST_F(GridPopupMenuTest, TheSecondMenuExportsTheSecondGrid) {
    // A one-cell model whose text the first grid never shows, so each file can be traced to its
    // grid.
    QStandardItemModel otherModel(1, 1);
    otherModel.setHorizontalHeaderLabels({"Other"});
    otherModel.setItem(0, 0, new QStandardItem("second grid"));
    QTreeView other;
    other.setModel(&otherModel);
    GridPopupMenu first("cxGeneralPopUp", "");
    GridPopupMenu second("cxGeneralPopUp2", "2");
    first.setGrid(&grid);
    second.setGrid(&other);
    for (GridExportFormat format : {GridExportFormat::Html, GridExportFormat::Text,
                                    GridExportFormat::Excel, GridExportFormat::Xml}) {
        const QString file = folder.file("two." + GridExport::extension(format));
        dialogs->answerSaveFileNext({true, file, 1});
        second.action(format)->trigger();
        ASSERT_TRUE(QFileInfo::exists(file));
        // The xlsx file is compressed, so its text is not searched for the caption.
        if (format != GridExportFormat::Excel) {
            EXPECT_TRUE(folder.read(QFileInfo(file).fileName()).contains("second grid"));
        }
        EXPECT_FALSE(folder.read(QFileInfo(file).fileName()).contains("Jones"));
    }
}

TEST_F(GridPopupMenuTest, DetachingGivesTheGridItsOwnMenuBackAndLeavesNothingToExport) {
    // A policy of the grid's own, set before any menu is attached.
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
    {
        GridPopupMenu popup("cxGeneralPopUp", "");
        popup.setGrid(&grid);
        popup.setGrid(nullptr);
        // Detaching gives back the policy the grid had before it was attached.
        EXPECT_EQ(grid.contextMenuPolicy(), Qt::ActionsContextMenu);
        dialogs->answerSaveFileNext({true, folder.file("never.txt"), 4});
        popup.sendTo(GridExportFormat::Text);
        // With no grid attached, sendTo asks nothing, and the scripted answer stays unused.
        EXPECT_TRUE(dialogs->saveFilesAsked().isEmpty());
        // Attached again just before the menu is destroyed, so the destructor has to detach it.
        popup.setGrid(&grid);
    } // a menu that goes away detaches too
    EXPECT_EQ(grid.contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST_F(GridPopupMenuTest, AFailedExportShowsTheCodedMessageWithTheReasonAndLeavesNoFile) {
    GridPopupMenu popup("cxGeneralPopUp", "");
    popup.setGrid(&grid);
    // The folder does not exist, so the export fails.
    dialogs->answerSaveFileNext({true, folder.file("missing/results.html"), 3});
    popup.sendTo(GridExportFormat::Html);
    ASSERT_EQ(dialogs->asked().size(), 1);
    const MessageRequest& shown = dialogs->asked()[0];
    EXPECT_EQ(shown.kind, DialogKind::Warning);
    // The warning's help context is the menu's export failure code.
    EXPECT_EQ(shown.helpContext, GridPopupMenu::ExportFailedCode);
    EXPECT_TRUE(shown.text.startsWith("The results could not be saved to \"" +
                                      folder.file("missing/results.html") + "\": "))
        << shown.text.toStdString();
    // Some reason text follows the closing quote and colon.
    EXPECT_GT(shown.text.size(), shown.text.indexOf("\": ") + 3); // the reason follows
    EXPECT_TRUE(QDir(folder.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());

    // A hook of the program's own receives the coded text whole.
    QString handled;
    // With a hook set, the failure goes to the hook instead of a dialog, so the message count
    // stays at 1.
    popup.onError = [&](const Exception& e) { handled = e.message(); };
    dialogs->answerSaveFileNext({true, folder.file("missing/results.txt"), 4});
    popup.sendTo(GridExportFormat::Text);
    // The hook gets the coded text whole: the code, a bar, then the message.
    EXPECT_TRUE(handled.startsWith("10470|The results could not be saved to"));
    EXPECT_EQ(dialogs->asked().size(), 1);
}
