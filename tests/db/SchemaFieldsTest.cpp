/*
 * Runs the build's generator of column-name headers as a separate process on small schemas in a
 * temporary folder. It then checks the headers written and the errors reported. Each run writes
 * schema.sql and passes that path, the output folder and the table names the build expects. It
 * collects the exit code and standard error. The first test also checks a constant from the header
 * generated for the product's own schema.
 */
#include "TempFolder.h"
#include "schema/JOV_TRANSACT.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the build's generator of column-name headers on a schema in a fresh folder.
class SchemaFieldsTest : public ::testing::Test {
protected:
    struct Run {
        int exitCode;
        QString errors;
    };

    // Each call overwrites schema.sql in the same folder, so a later run sees the headers that
    // earlier runs left.
    Run generate(const QByteArray& schema, const QStringList& tables) {
        folder.write(QStringLiteral("schema.sql"), schema);
        QProcess tool;
        tool.start(QStringLiteral(JOV_SCHEMA_FIELDS_GENERATOR),
                   QStringList{folder.file(QStringLiteral("schema.sql")), headers()} + tables);
        // waitForFinished gives up after its default 30 seconds and then returns false.
        EXPECT_TRUE(tool.waitForFinished()) << qPrintable(tool.errorString());
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
    }
    QString headers() const { return folder.file(QStringLiteral("schema")); }
    QString header(const QString& table) const {
        return QString::fromUtf8(folder.read(QStringLiteral("schema/%1.h").arg(table)));
    }

    TempFolder folder;
};

const QByteArray kTwoTables = "CREATE TABLE Staff (\n"
                              "    STAFF_ID integer NOT NULL,\n"
                              "    Surname varchar(40),\n"
                              "    PRIMARY KEY (STAFF_ID)\n"
                              ");\n"
                              "CREATE TABLE Rooms (ROOM_ID integer NOT NULL PRIMARY KEY);\n";

TEST_F(SchemaFieldsTest, EachColumnIsAConstantSpelledAsTheSchemaSpellsIt) {
    // A constant from the product's own generated header holds its column name exactly as spelled.
    EXPECT_STREQ(JOV_TRANSACT::START_DATE, "START_DATE");

    ASSERT_EQ(generate(kTwoTables, {"Staff", "Rooms"}).exitCode, 0);
    const QString staff = header(QStringLiteral("Staff"));
    EXPECT_TRUE(staff.contains("namespace Staff {")) << qPrintable(staff);
    EXPECT_TRUE(staff.contains("inline constexpr char STAFF_ID[] = \"STAFF_ID\";"));
    EXPECT_TRUE(staff.contains("inline constexpr char Surname[] = \"Surname\";"));
    // The table-level PRIMARY KEY clause is not a column and must yield no constant.
    EXPECT_FALSE(staff.contains("PRIMARY"));
    EXPECT_TRUE(header(QStringLiteral("Rooms")).contains("char ROOM_ID[]"));
}

TEST_F(SchemaFieldsTest, AColumnOrTableThatLeavesTheSchemaLeavesNoConstantBehind) {
    ASSERT_EQ(generate(kTwoTables, {"Staff", "Rooms"}).exitCode, 0);
    // The second run drops the Rooms table and the Surname column, so the stale header and
    // constant must disappear.
    ASSERT_EQ(generate("CREATE TABLE Staff (STAFF_ID integer NOT NULL);\n", {"Staff"}).exitCode, 0);
    EXPECT_FALSE(header(QStringLiteral("Staff")).contains("Surname"));
    EXPECT_FALSE(QFileInfo::exists(headers() + QStringLiteral("/Rooms.h")));
}

TEST_F(SchemaFieldsTest, AnUnchangedTableKeepsItsHeaderSoNothingRecompiles) {
    ASSERT_EQ(generate(kTwoTables, {"Staff", "Rooms"}).exitCode, 0);
    QFile rooms(headers() + QStringLiteral("/Rooms.h"));
    ASSERT_TRUE(rooms.open(QIODevice::ReadWrite));
    // Backdating Rooms.h by a day lets the test see whether the next run rewrites it.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    ASSERT_TRUE(rooms.setFileTime(old, QFileDevice::FileModificationTime));
    rooms.close();

    const QByteArray surnameLonger = QByteArray(kTwoTables).replace("varchar(40)", "varchar(80)");
    // Only a leading comment and a Staff column width change, and neither alters the Rooms table,
    // so Rooms.h must keep the older time.
    ASSERT_EQ(generate("-- a comment\n" + surnameLonger, {"Staff", "Rooms"}).exitCode, 0);
    EXPECT_EQ(QFileInfo(rooms.fileName()).lastModified().toUTC(), old);
}

TEST_F(SchemaFieldsTest, TheTablesMustBeThoseTheBuildExpects) {
    // The table list is compared both ways: first a table in the schema that was not passed, then
    // a name passed that is not in the schema.
    const Run missing = generate(kTwoTables, {"Staff"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.errors.contains("Rooms (in the schema only)"))
        << qPrintable(missing.errors);

    const Run extra = generate(kTwoTables, {"Staff", "Rooms", "Desks"});
    EXPECT_NE(extra.exitCode, 0);
    EXPECT_TRUE(extra.errors.contains("Desks (expected only)")) << qPrintable(extra.errors);
}

TEST_F(SchemaFieldsTest, ANameCppCannotTakeOrASchemaSQLiteRefusesIsAnError) {
    const Run keyword = generate("CREATE TABLE Staff (class integer);\n", {"Staff"});
    EXPECT_NE(keyword.exitCode, 0);
    EXPECT_TRUE(keyword.errors.contains("\"class\" cannot be a C++ name"))
        << qPrintable(keyword.errors);
    // A refused column name leaves no partial header behind.
    EXPECT_FALSE(QFileInfo::exists(headers() + QStringLiteral("/Staff.h")));

    // The trailing comma in the column list must fail with a message containing "syntax error".
    const Run broken = generate("CREATE TABLE Staff (STAFF_ID integer,);\n", {"Staff"});
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_TRUE(broken.errors.contains("syntax error")) << qPrintable(broken.errors);
}

} // namespace
