#include "framework/settings/ProgramFolders.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A prefix with a program folder in it, and the user's XDG folders pointed into the temporary
// folder for the test.
class ProgramFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(prefix.file("bin"));
        qputenv("XDG_CONFIG_HOME", user.file("config").toUtf8());
        qputenv("XDG_DATA_HOME", user.file("data").toUtf8());
    }
    void TearDown() override {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    ProgramFolders folders() const { return ProgramFolders(prefix.file("bin"), started.path()); }
    // The installation's library folder, as the install lays it out beside bin/.
    QString libraryFolder() const {
        return QDir::cleanPath(prefix.file("bin/" JOV_PLUGIN_FOLDER_FROM_PROGRAM));
    }

    TempFolder prefix;
    TempFolder started;
    TempFolder user;
};

} // namespace

// Run from a folder of its own, as from the build tree, the program keeps everything in the folder
// it is started from and loads its plug-ins from beside it.
TEST_F(ProgramFoldersTest, AProgramOfItsOwnFolderWritesWhereItIsStarted) {
    const ProgramFolders program = folders();
    EXPECT_FALSE(program.installed());
    EXPECT_EQ(program.settingsFolder(), started.path());
    EXPECT_EQ(program.dataFolder(), started.path());
    EXPECT_EQ(program.pluginFolders().value(0), prefix.file("bin"));
}

// Installed, with the installation's library folder beside its own, it writes into the user's
// configuration and data folders, which it creates, and looks for its plug-ins beside itself and
// then in that library folder.
TEST_F(ProgramFoldersTest, AnInstalledProgramWritesIntoTheUsersFolders) {
    ASSERT_TRUE(QDir().mkpath(libraryFolder()));
    const ProgramFolders program = folders();
    EXPECT_TRUE(program.installed());
    EXPECT_EQ(program.settingsFolder(), user.file("config/JOV"));
    EXPECT_EQ(program.dataFolder(), user.file("data/JOV"));
    EXPECT_EQ(program.pluginFolders(), QStringList({prefix.file("bin"), libraryFolder()}));
    program.create();
    EXPECT_TRUE(QFileInfo(user.file("config/JOV")).isDir());
    EXPECT_TRUE(QFileInfo(user.file("data/JOV")).isDir());
}
