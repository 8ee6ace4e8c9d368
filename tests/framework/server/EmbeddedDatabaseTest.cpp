/*
 * Tests where the embedded SQLite file lives and how it is built. CreateDCOM builds jov.db with
 * demo data on first use and reuses the file on later starts. defaultLocation reads the Database
 * key of zrmb.ini: a relative path resolves against the data folder, a connection string gives a
 * non-SQLite location, and a missing key falls back to jov.db. A failed build leaves no file
 * behind and no open connection.
 */
#include "framework/server/EmbeddedDatabase.h"
#include "TempFolder.h"
#include "db/SqliteDatabaseBuilder.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(EmbeddedDatabase, TheDcomConnectionBuildsItsDatabaseInTheHomeFolderOnFirstUse) {
    TempFolder home;
    // The globals take the temporary folder as home, which is where the test expects jov.db.
    TGlobals globals(home.path());
    Dialogs::install(std::make_unique<ScriptedDialogs>());
    {
        std::unique_ptr<TdmZRMB> module(TdmZRMB::CreateDCOM(nullptr, "127.0.0.1", "default"));
        auto* connection = dynamic_cast<InProcessConnection*>(module->Connection());
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->location().fileName(), home.file("jov.db"));
        EXPECT_EQ(connection->computerName(), "127.0.0.1");
        QString version;
        module->ReadSystemSetting("RAZAVODA", "RAZAVODA_ODS_VERSION", version);
        EXPECT_EQ(version, "5.0");
    }
    ASSERT_TRUE(home.exists("jov.db"));
    DbConnection db(DatabaseLocation::sqliteFile(home.file("jov.db")));
    EXPECT_GT(db.selectValue("select count(*) from JOV_EMPLOYEE").toInt(), 0) << "with demo data";
    // No leftover file matching *.partial* may remain after a successful build.
    EXPECT_EQ(QDir(home.path()).entryList({"*.partial*"}, QDir::Files), QStringList());

    // A second start uses the file as it is.
    db.execute("update SysSystemSettings set SettingValue = '5.1' where "
               "SettingName = 'RAZAVODA_ODS_VERSION'");
    std::unique_ptr<TdmZRMB> again(TdmZRMB::CreateDCOM(nullptr, "", ""));
    QString version;
    again->ReadSystemSetting("RAZAVODA", "RAZAVODA_ODS_VERSION", version);
    EXPECT_EQ(version, "5.1");
    Dialogs::install(nullptr);
}

TEST(EmbeddedDatabase, TheLocationComesFromZrmbIniWhenSet) {
    TempFolder home;
    // The relative path resolves against the home folder.
    home.write("zrmb.ini", "[DCOM_Configuration]\r\nDatabase=data/own.db\r\n");
    EXPECT_EQ(EmbeddedDatabase::defaultLocation(home.path()).fileName(),
              QDir(home.path()).filePath("data/own.db"));
    home.write("zrmb.ini", "[DCOM_Configuration]\r\nDatabase=host=127.0.0.1 dbname=jov\r\n");
    EXPECT_FALSE(EmbeddedDatabase::defaultLocation(home.path()).isSQLite());
    // With no Database key, the default jov.db is used.
    home.write("zrmb.ini", "[DCOM_Configuration]\r\nAppServer_ComputerName=pc1\r\n");
    EXPECT_EQ(EmbeddedDatabase::defaultLocation(home.path()).fileName(), home.file("jov.db"));
}

// An installed program reads zrmb.ini among the user's settings and keeps the database file among
// his data.
TEST(EmbeddedDatabase, TheFileLiesInTheDataFolderApartFromTheSettings) {
    TempFolder settings;
    TempFolder data;
    EXPECT_EQ(EmbeddedDatabase::defaultLocation(settings.path(), data.path()).fileName(),
              data.file("jov.db"));
    // A relative name from the settings folder resolves against the data folder.
    settings.write("zrmb.ini", "[DCOM_Configuration]\r\nDatabase=own.db\r\n");
    EXPECT_EQ(EmbeddedDatabase::defaultLocation(settings.path(), data.path()).fileName(),
              data.file("own.db"));
}

TEST(EmbeddedDatabase, AFailedBuildLeavesNoFileBehind) {
    TempFolder scripts;
    scripts.write("schema.sql", "CREATE TABLE A (X integer);\n");
    // The first insert succeeds and the second fails on a missing table, so the test covers a
    // build that fails partway.
    scripts.write("seed.sql",
                  "INSERT INTO A (X) VALUES (1);\nINSERT INTO NO_SUCH (X) VALUES (2);\n");
    TempFolder built;
    try {
        SqliteDatabaseBuilder::ensureExists(built.file("jov.db"), scripts.path(), false);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains("NO_SUCH")) << e.message().toStdString();
    }
    // Neither a partial nor a final file may be left.
    EXPECT_EQ(QDir(built.path()).entryList(QDir::Files), QStringList());

    TempFolder home;
    // A file named blocker takes the place of the folder the target needs.
    home.write("blocker", "a file where a folder should be");
    const QString target = home.file("blocker/jov.db");
    EXPECT_THROW(SqliteDatabaseBuilder::ensureExists(target), Exception);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList({"blocker"}));

    // Opening a connection on that same unreachable location must throw and stay disconnected.
    InProcessConnection connection(DatabaseLocation::sqliteFile(target));
    EXPECT_THROW(connection.Open(), Exception);
    EXPECT_FALSE(connection.Connected());
}
