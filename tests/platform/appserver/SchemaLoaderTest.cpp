/*
 * Checks how SQL scripts are cut into statements and then run against a database. The
 * parameterized SqlScriptSplit cases pass fixed text to SqlScript::split and compare two things:
 * the statement texts and the line each statement starts on. The SchemaLoaderTest fixture gives
 * each test its own SQLite file in a temporary folder, under a unique connection name. It then
 * drives SchemaLoader through applyFile and applyScript and reads the results back with count. The
 * cases expect a semicolon inside a literal, a quoted identifier or a comment not to end a
 * statement. They also expect a failing statement to be named by number and line, and none of a
 * failed script's work to remain.
 */
#include "platform/appserver/SchemaLoader.h"

#include "TempFolder.h"
#include "platform/appserver/SqlScript.h"
#include "platform/data/Exception.h"

#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// One split scenario. name becomes the test's suffix, so it must be a valid gtest name. statements
// holds the expected trimmed texts, and lines holds the 1-based line on which each statement
// begins.
struct SplitCase {
    const char* name;
    const char* script;
    QStringList statements;
    QList<int> lines;
};

class SqlScriptSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SqlScriptSplit, CutsAtSemicolonsOutsideLiteralsAndComments) {
    const SplitCase& c = GetParam();
    const QList<SqlScript::Statement> statements = SqlScript::split(QString::fromUtf8(c.script));
    QStringList texts;
    QList<int> lines;
    // Texts and lines are gathered into separate lists, so a wrong start line fails on its own
    // even when every text matches.
    for (const SqlScript::Statement& s : statements) {
        texts << s.text;
        lines << s.line;
    }
    EXPECT_EQ(texts, c.statements);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlScriptSplit,
    ::testing::Values(
        SplitCase{"Plain",
                  "create table a (x integer);\ninsert into a values (1);\n",
                  {"create table a (x integer)", "insert into a values (1)"},
                  {1, 2}},
        SplitCase{"SemicolonInLiteral",
                  "insert into a values ('x;\ny');\nselect 1;",
                  {"insert into a values ('x;\ny')", "select 1"},
                  {1, 3}},
        SplitCase{"DoubledQuote",
                  "insert into a values ('it''s; fine');",
                  {"insert into a values ('it''s; fine')"},
                  {1}},
        SplitCase{"QuotedIdentifier", "select \"a;b\" from t;", {"select \"a;b\" from t"}, {1}},
        SplitCase{"Comments",
                  "-- header; not a statement\n\n/* block;\n comment */ select 1; -- tail;\n"
                  "select 2 -- no end",
                  {"select 1", "select 2"},
                  {4, 5}},
        SplitCase{"DashesInLiteral", "select '--x' ;;\n;", {"select '--x'"}, {1}},
        SplitCase{"Empty", "  \n-- only a comment\n", {}, {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

class SchemaLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Id128 gives a UUID without braces or dashes, so each test registers a connection name
        // that no other test in Qt's process-wide connection list uses.
        m_connection = QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_folder.file(QStringLiteral("loader.db")));
        ASSERT_TRUE(db.open());
    }
    void TearDown() override {
        QSqlDatabase::database(m_connection).close();
        // Removing the name after closing lets the next SetUp register its own connection without
        // clashing.
        QSqlDatabase::removeDatabase(m_connection);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection); }
    // Returns the first column of the first row, or -1 when the query fails or yields no row, so a
    // failure never reads as a count of 0.
    int count(const QString& sql) const {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

    TempFolder m_folder;
    QString m_connection;
};

TEST_F(SchemaLoaderTest, RunsEveryStatementOfAFile) {
    m_folder.write(QStringLiteral("a.sql"), "create table t (x integer, s varchar(20));\n"
                                            "insert into t values (1, 'a;b');\n"
                                            "insert into t values (2, 'it''s');\n");
    // applyFile returns how many statements it ran. Here that is 3, including the two whose
    // literals hold a ; and a doubled quote.
    const int run = SchemaLoader(db()).applyFile(m_folder.file(QStringLiteral("a.sql")));
    EXPECT_EQ(run, 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from t where s in ('a;b', 'it''s')")), 2);
}

TEST_F(SchemaLoaderTest, FailureNamesTheStatementAndLeavesNothingBehind) {
    const QString script = QStringLiteral("create table t (x integer);\n"
                                          "insert into t values (1);\n"
                                          "\n"
                                          "insert into missing_table\n"
                                          "values (2);\n");
    try {
        SchemaLoader(db()).applyScript(script, QStringLiteral("demo.sql"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        const QString message = e.message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("demo.sql: statement 3 (line 4) failed: ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("missing_table"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("insert into missing_table ...")))
            << message.toStdString();
    }
    // The table created by statement 1 is gone as well, so a failure in any statement undoes the
    // whole script.
    EXPECT_EQ(count(QStringLiteral("select count(*) from sqlite_master where name = 't'")), 0);
}

TEST_F(SchemaLoaderTest, UnreadableFileAndClosedDatabaseRaise) {
    const QString missing = m_folder.file(QStringLiteral("none.sql"));
    try {
        SchemaLoader(db()).applyFile(missing);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot read ") + missing));
    }
    QSqlDatabase closed = db();
    closed.close();
    // A closed connection must raise an Exception rather than run the script.
    EXPECT_THROW(SchemaLoader(closed).applyScript(QStringLiteral("select 1;"), QStringLiteral("x")),
                 Exception);
}

} // namespace
