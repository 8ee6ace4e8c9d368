/*
 * Checks PostgresDatabaseBuilder::ensureBuilt against an empty PostgreSQL database. It builds the
 * schema and demo data once and returns true only when it built something. A script that fails
 * must leave no table behind. The fixture skips when PostgreSQL is unavailable.
 */
#include "db/PostgresDatabaseBuilder.h"
#include "ServerTestDatabase.h"
#include "TempFolder.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"

#include <gtest/gtest.h>

class PostgresDatabaseBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason =
            ServerTestDatabase::unavailableReason(ServerTestDatabase::Engine::PostgreSQL);
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::PostgreSQL,
                                                  ServerTestDatabase::Contents::Empty);
    }
    // Counts tables in the current schema only, so a fresh empty database gives 0.
    int tables() const {
        return db
            ->value(QStringLiteral("select count(*) from information_schema.tables where "
                                   "table_schema = current_schema()"))
            .toInt();
    }
    std::unique_ptr<ServerTestDatabase> db;
};

TEST_F(PostgresDatabaseBuilderTest, AnEmptyDatabaseIsBuiltOnceWithTheDemoWhenAsked) {
    ASSERT_EQ(tables(), 0);
    EXPECT_TRUE(PostgresDatabaseBuilder::ensureBuilt(db->location(), true));
    EXPECT_GT(db->value(QStringLiteral("select count(*) from JOV_EMPLOYEE")).toInt(), 0);
    const int built = tables();
    // Changing a seed value shows whether the second call rebuilt or touched the data.
    db->exec(QStringLiteral("update JOV_SETUP set ROUND_ABS = 7"));
    EXPECT_FALSE(PostgresDatabaseBuilder::ensureBuilt(db->location(), true));
    EXPECT_EQ(db->value(QStringLiteral("select ROUND_ABS from JOV_SETUP")).toInt(), 7)
        << "a built database is left alone";
    EXPECT_EQ(tables(), built);
}

TEST_F(PostgresDatabaseBuilderTest, AScriptThatFailsLeavesTheDatabaseEmpty) {
    TempFolder scripts;
    scripts.write("schema.sql", "CREATE TABLE JOV_SETUP (X integer);\n");
    // The second insert names a table that does not exist, so the seed script fails after
    // schema.sql has created a table.
    scripts.write("seed.sql", "INSERT INTO JOV_SETUP (X) VALUES (1);\n"
                              "INSERT INTO NO_SUCH (X) VALUES (2);\n");
    try {
        PostgresDatabaseBuilder::ensureBuilt(db->location(), scripts.path(), false);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // PostgreSQL folds unquoted names to lower case, hence the case-insensitive search.
        EXPECT_TRUE(e.message().contains("no_such", Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    // Zero tables means the table created by schema.sql was undone as well.
    EXPECT_EQ(tables(), 0);
}
