#include "JOV_AllImages_Unit.h"
#include "IniFile.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "SettingsSandbox.h"
#include "zrGlobals.h"

#include <QAction>
#include <QDir>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QToolTip>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {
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
        EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase),
                  *images.zrSR.style("cxGlobalHint")->color);
    }
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), before);
}

TEST_F(AllImagesTest, SavesTheUserStyleSheetsToTheStyleFileInTheHomeFolder) {
    TdmAllImages images(nullptr);
    EXPECT_EQ(dmAllImages, &images);
    images.Save_Style_Sheets();
    const IniFile saved(home.file("zrJOV_Style.ini"));
    EXPECT_EQ(saved.ReadSections().first(), "Maple_Style");
    EXPECT_EQ(saved.ReadSections().size(), int(images.Get_Style_Sheets().size()) * 9);
}

TEST_F(AllImagesTest, AFailedExportIsACodedMessageAndAnExceptionLogEntry) {
    TdmAllImages images(nullptr);
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("row"));
    QTreeView grid;
    grid.setModel(&model);
    images.cxGeneralPopUp.setGrid(&grid);
    sandbox.dialogs().answerSaveFileNext({true, home.file("missing/results.txt"), 4});
    images.cxGeneralPopUp.action(GridExportFormat::Text)->trigger();
    ASSERT_EQ(sandbox.dialogs().asked().size(), 1);
    EXPECT_TRUE(sandbox.dialogs().asked()[0].text.startsWith("The results could not be saved"));
    EXPECT_EQ(sandbox.dialogs().asked()[0].helpContext, GridPopupMenu::ExportFailedCode);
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
        EXPECT_EQ(images.cxGeneralPopUp.folder(), home.path());
    }
    TdmAllImages again(nullptr);
    EXPECT_EQ(again.cxGeneralPopUp.folder(), home.path());
    EXPECT_EQ(again.cxGeneralPopUp2.folder(), home.path());
}

TEST_F(AllImagesTest, ExportsStartInTheDocumentsFolderElseInTheHomeFolder) {
    const QByteArray previousHome = qgetenv("HOME");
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
        EXPECT_TRUE(sandbox.dialogs().asked().isEmpty());
        EXPECT_TRUE(user.exists("results.txt"));
        // The next export goes to a folder that is gone by the next start.
        ASSERT_TRUE(QDir(user.path()).mkdir("gone"));
        sandbox.dialogs().answerSaveFileNext({true, user.file("gone/results.txt"), 4});
        images.cxGeneralPopUp.action(GridExportFormat::Text)->trigger();
    }
    ASSERT_TRUE(QDir(user.file("gone")).removeRecursively());
    ASSERT_TRUE(QDir(user.path()).mkdir("Documents"));
    TdmAllImages again(nullptr);
    EXPECT_EQ(again.cxGeneralPopUp.folder(), user.file("Documents"));
    EXPECT_EQ(again.cxGeneralPopUp2.folder(), user.file("Documents"));
}
