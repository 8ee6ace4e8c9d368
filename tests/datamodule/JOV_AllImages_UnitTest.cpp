/*
 * Exercises TdmAllImages, which holds the program's image lists, style sheets and grid pop-up
 * menus. Each test builds it over a settings sandbox with a fixed clock and a TGlobals rooted in a
 * temporary home folder. The checks cover what the module sets up while it lives and restores
 * after it, what it writes to the home folder, and how its two export menus remember a folder and
 * offer it across instances. The dialogs are scripted: a test queues the save-file answer before
 * triggering an export, then reads back what was asked.
 */
#include "datamodule/JOV_AllImages_Unit.h"
#include "ServerTestDatabase.h"
#include "SettingsSandbox.h"
#include "framework/settings/zrGlobals.h"
#include "platform/os/IniFile.h"
#include "platform/os/Registry.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QToolTip>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {
// Members are built in the order declared, the sandbox first and then the home folder that
// TGlobals is rooted in, and they are torn down in reverse.
struct AllImagesTest : ::testing::Test {
    SettingsSandbox sandbox{TDateTime::encodeDate(2026, 12, 16) + 0.5};
    TempFolder home;
    TGlobals globals{home.path()};
};
} // namespace

TEST_F(AllImagesTest, TheHintStyleIsTheApplicationsWhileTheModuleLives) {
    const QColor before = QToolTip::palette().color(QPalette::ToolTipBase);
    {
        TdmAllImages images(nullptr);
        // While the module lives, the application's tooltip background is the cxGlobalHint style's
        // colour; destroying the module puts the earlier colour back.
        EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase),
                  *images.zrSR.style("cxGlobalHint")->color);
    }
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), before);
}

TEST_F(AllImagesTest, SavesTheUserStyleSheetsToTheStyleFileInTheHomeFolder) {
    TdmAllImages images(nullptr);
    // The constructor registers the new instance as the global dmAllImages.
    EXPECT_EQ(dmAllImages, &images);
    images.Save_Style_Sheets();
    const IniFile saved(home.file("zrJOV_Style.ini"));
    EXPECT_EQ(saved.ReadSections().first(), "Maple_Style");
    // Each style sheet is saved as nine sections, and the first section is Maple_Style.
    EXPECT_EQ(saved.ReadSections().size(), int(images.Get_Style_Sheets().size()) * 9);
}

TEST_F(AllImagesTest, AFailedExportIsACodedMessageAndAnExceptionLogEntry) {
    TdmAllImages images(nullptr);
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("row"));
    QTreeView grid;
    grid.setModel(&model);
    images.cxGeneralPopUp.setGrid(&grid);
    // The answer names a file in a folder that does not exist, so writing the export fails.
    sandbox.dialogs().answerSaveFileNext({true, home.file("missing/results.txt"), 4});
    images.cxGeneralPopUp.action(GridExportFormat::Text)->trigger();
    ASSERT_EQ(sandbox.dialogs().asked().size(), 1);
    EXPECT_TRUE(sandbox.dialogs().asked()[0].text.startsWith("The results could not be saved"));
    EXPECT_EQ(sandbox.dialogs().asked()[0].helpContext, GridPopupMenu::ExportFailedCode);
    // Exactly one exception log file with the zrExcept_JOV prefix must land in the home folder.
    EXPECT_TRUE(QDir(home.path()).entryList({"zrExcept_JOV*"}, QDir::Files).size() == 1);
}

TEST_F(AllImagesTest, TheFolderOfTheLastExportIsOfferedNextTimeToBothMenus) {
    QStandardItemModel model(1, 1);
    QTreeView grid;
    grid.setModel(&model);
    {
        TdmAllImages images(nullptr);
        images.cxGeneralPopUp2.setGrid(&grid);
        sandbox.dialogs().answerSaveFileNext({true, home.file("mine.xml"), 5});
        images.cxGeneralPopUp2.action(GridExportFormat::Xml)->trigger();
        // An export through the second menu also sets the folder the first menu offers, and a new
        // module reads it back for both.
        EXPECT_EQ(images.cxGeneralPopUp.folder(), home.path());
    }
    TdmAllImages again(nullptr);
    EXPECT_EQ(again.cxGeneralPopUp.folder(), home.path());
    EXPECT_EQ(again.cxGeneralPopUp2.folder(), home.path());
}

TEST_F(AllImagesTest, ExportsStartInTheDocumentsFolderElseInTheHomeFolder) {
    const QByteArray previousHome = qgetenv("HOME");
    // HOME points at an empty temporary folder and is restored when the test ends, whether it
    // passes or fails.
    const auto restore = qScopeGuard([&previousHome] { qputenv("HOME", previousHome); });
    TempFolder user;
    qputenv("HOME", user.path().toUtf8());
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("row"));
    QTreeView grid;
    grid.setModel(&model);
    {
        TdmAllImages images(nullptr); // an account without a documents folder
        EXPECT_EQ(images.cxGeneralPopUp.folder(), user.path());
        images.cxGeneralPopUp.setGrid(&grid);
        sandbox.dialogs().answerSaveFileNext({true, user.file("results.txt"), 4});
        images.cxGeneralPopUp.action(GridExportFormat::Text)->trigger();
        ASSERT_EQ(sandbox.dialogs().saveFilesAsked().size(), 1);
        EXPECT_EQ(sandbox.dialogs().saveFilesAsked()[0].fileName, user.file("results.txt"));
        // A successful export shows no message.
        EXPECT_TRUE(sandbox.dialogs().asked().isEmpty());
        EXPECT_TRUE(user.exists("results.txt"));
        // The next export goes to a folder that is gone by the next start.
        ASSERT_TRUE(QDir(user.path()).mkdir("gone"));
        sandbox.dialogs().answerSaveFileNext({true, user.file("gone/results.txt"), 4});
        images.cxGeneralPopUp.action(GridExportFormat::Text)->trigger();
    }
    // With the remembered folder gone and a Documents folder present, the next module offers
    // Documents to both menus instead of the missing folder.
    ASSERT_TRUE(QDir(user.file("gone")).removeRecursively());
    ASSERT_TRUE(QDir(user.path()).mkdir("Documents"));
    TdmAllImages again(nullptr);
    EXPECT_EQ(again.cxGeneralPopUp.folder(), user.file("Documents"));
    EXPECT_EQ(again.cxGeneralPopUp2.folder(), user.file("Documents"));
}

// Every image index the program draws has a picture: the node rows of the demo database (and the
// highlighted variants the start page shows), the shell's Back and Forward, the sheets' status
// column, the audit rows' types and the absences' states.
TEST_F(AllImagesTest, EveryImageIndexTheProgramUsesHasAPicture) {
    const ServerTestDatabase demo(ServerTestDatabase::Engine::SQLite);
    QList<int> nodeImages;
    // Collects every NodeImageIndex of the demo database's node list from a single comma-joined
    // string.
    for (const QString& index :
         demo.value("select group_concat(NodeImageIndex) from SysNodeList").toString().split(','))
        nodeImages << index.toInt();
    // Keeps a short or empty node list from letting the loops below pass while proving nothing.
    ASSERT_GE(nodeImages.size(), 20);
    TdmAllImages images(nullptr);
    struct Use {
        const char* what;
        const IconList& list;
        QList<int> indexes;
    };
    QList<int> highlighted;
    for (const int index : nodeImages)
        highlighted << index + TdmAllImages::HighlightOffset;
    const Use uses[] = {
        {"node", images.ImageList, nodeImages},
        {"highlighted node", images.ImageList, highlighted},
        {"shell menu", images.ImageList_Menu, {38, 39}},
        {"sheet status", images.ImageList_STATUS, {0, 1, 2, 3}},
        {"audit type", images.Audit_Image_List, {0, 1, 2}},
        {"absence state", images.IL_Request_status, {0, 1, 2, 3, 4, 5}},
    };
    // Each index must give a non-null icon and a non-null 16-pixel pixmap; SCOPED_TRACE names the
    // list and index of any that fail.
    for (const Use& use : uses)
        for (const int index : use.indexes) {
            SCOPED_TRACE(std::string(use.what) + " " + std::to_string(index));
            const QIcon icon = use.list.icon(index);
            EXPECT_FALSE(icon.isNull());
            EXPECT_FALSE(icon.pixmap(16).isNull());
        }
    // A node's highlighted variant is its own picture in another colour.
    const QImage plain = images.ImageList.icon(2).pixmap(16).toImage();
    const QImage lit =
        images.ImageList.icon(2 + TdmAllImages::HighlightOffset).pixmap(16).toImage();
    EXPECT_EQ(lit.size(), plain.size());
    EXPECT_NE(lit.convertToFormat(QImage::Format_ARGB32),
              plain.convertToFormat(QImage::Format_ARGB32));
    // Distinct nodes are told apart by their pictures.
    EXPECT_NE(images.ImageList.icon(0).pixmap(16).toImage(),
              images.ImageList.icon(2).pixmap(16).toImage());
}
