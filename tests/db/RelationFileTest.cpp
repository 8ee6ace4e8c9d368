/*
 * Tests RelationFile, which turns text made of '-- Relation:' blocks into RelationDefinition
 * entries, and the shipped relation files that registerFrameworkRelations loads into a
 * RelationRegistry. The parser cases check header fields, how SQL lines are joined, defaults, and
 * the file:line: errors for malformed blocks. The shipped cases prepare every statement of each
 * SQL relation on SQLite and on PostgreSQL. They also compare the number of non-native relations
 * with the blocks found by scanning the files directly.
 */
#include "db/RelationFile.h"
#include "TempFolder.h"
#include "TestDatabase.h"
#include "db/FrameworkRelations.h"
#include "platform/appserver/RelationRegistry.h"
#include "platform/appserver/SqlScript.h"
#include "platform/data/Exception.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using Engine = TestDatabase::Engine;

TEST(RelationFile, BlocksGiveTheirHeadersAndTheirSqlJoinedBySpaces) {
    const QList<RelationDefinition> relations =
        RelationFile::parse("-- What the file holds.\n"
                            "\n"
                            "-- Relation: FIRST\n"
                            "-- Description: The first one\n"
                            "-- KeyFields: A;B\n"
                            "-- UpdateTable: T1\n"
                            "SELECT A, B\n"
                            "   FROM T1\n"
                            "\n"
                            "WHERE A = :A\n"
                            "--   Relation:  SECOND  \n"
                            "SELECT COUNT(*) AS N FROM T2\n",
                            "test.sql");
    ASSERT_EQ(relations.size(), 2);
    EXPECT_EQ(relations[0].name, "FIRST");
    EXPECT_EQ(relations[0].description, "The first one");
    EXPECT_EQ(relations[0].keyFields, "A;B");
    EXPECT_EQ(relations[0].updateTable, "T1");
    // SQL lines are trimmed, blank lines are dropped, and the rest are joined with single spaces.
    EXPECT_EQ(relations[0].sql, "SELECT A, B FROM T1 WHERE A = :A");
    EXPECT_EQ(relations[1].name, "SECOND");
    EXPECT_EQ(relations[1].description, "");
    EXPECT_EQ(relations[1].keyFields, "#") << "no key fields unless given";
    EXPECT_EQ(relations[1].updateTable, "");
    EXPECT_EQ(relations[1].sql, "SELECT COUNT(*) AS N FROM T2");
    for (const RelationDefinition& r : relations) {
        EXPECT_TRUE(r.channel.isEmpty()) << "the caller gives the channel";
        EXPECT_FALSE(r.native);
    }
}

TEST(RelationFile, AMalformedBlockIsRefusedNamingTheFileTheLineAndTheFault) {
    struct Case {
        const char* what;
        const char* text;
        const char* where;
        const char* fault;
    };
    const QList<Case> cases = {
        {"SQL before the first block", "-- intro\nSELECT 1\n",
         "bad.sql:2:", "before the first \"-- Relation:\""},
        {"a block without a name", "-- Relation:\nSELECT 1\n", "bad.sql:1:", "without a name"},
        {"a block without SQL", "-- Relation: A\n-- Description: x\n\n-- Relation: B\nSELECT 1\n",
         "bad.sql:1:", "\"A\" has no SQL"},
        {"the last block without SQL", "-- Relation: A\nSELECT 1\n-- Relation: B\n",
         "bad.sql:3:", "\"B\" has no SQL"},
        {"an unknown header", "-- Relation: A\n-- Channel: dbJOV\nSELECT 1\n",
         "bad.sql:2:", "unknown header \"Channel\""},
        {"a header given twice", "-- Relation: A\n-- KeyFields: X\n-- KeyFields: Y\nSELECT 1\n",
         "bad.sql:3:", "\"KeyFields\" given twice"},
        {"a comment in the header", "-- Relation: A\n-- reads the users\nSELECT 1\n",
         "bad.sql:2:", "a comment inside the relation \"A\""},
        {"a comment in the SQL", "-- Relation: A\nSELECT 1\n-- Description: late\nFROM T\n",
         "bad.sql:3:", "a comment inside the relation \"A\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            RelationFile::parse(QString::fromUtf8(c.text), "bad.sql");
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            // Both the file:line: prefix and the fault text must appear in the message.
            EXPECT_TRUE(e.message().startsWith(c.where)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.fault)) << e.message().toStdString();
        }
    }

    TempFolder folder;
    try {
        // Reading a file that does not exist must throw, and the message must name the file.
        RelationFile::read(folder.file("missing.sql"));
        ADD_FAILURE() << "a missing file was read";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains("missing.sql")) << e.message().toStdString();
    }
}

// The relation files as shipped, compiled in: every block, checked against a database built
// from db/.
class ShippedRelations : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        const QString reason = TestDatabase::unavailableReason(GetParam());
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        m_db = std::make_unique<TestDatabase>(GetParam());
        // The database is fully loaded, so each statement prepares against the real tables.
        m_db->loadAll();
    }

    // Counts block starts in the files as written, without the parser. The multiline pattern
    // matches '-- Relation:' at the start of any line and allows spaces around 'Relation' and the
    // colon.
    static int blocksInShippedFiles() {
        static const QRegularExpression start(QStringLiteral("^--\\s*Relation\\s*:"),
                                              QRegularExpression::MultilineOption);
        const QDir folder(RelationFolder);
        int blocks = 0;
        for (const QString& name : folder.entryList({"*.sql"}, QDir::Files)) {
            QFile file(folder.filePath(name));
            // A file that fails to open is reported, and it adds no blocks rather than ending the
            // count.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = start.globalMatch(text); it.hasNext(); it.next())
                ++blocks;
        }
        return blocks;
    }

    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(ShippedRelations, EveryBlockLoadsAndItsSqlPrepares) {
    RelationRegistry registry;
    ASSERT_NO_THROW(registerFrameworkRelations(registry));
    int sqlRelations = 0;
    for (const RelationDefinition& r : registry.all()) {
        SCOPED_TRACE(r.name.toStdString());
        // Every relation, native or not, must be on this channel.
        EXPECT_EQ(r.channel, "dbRazaVoda");
        if (r.native)
            continue;
        ++sqlRelations;
        // A relation may hold several statements, and each must prepare on its own.
        for (const SqlScript::Statement& statement : SqlScript::split(r.sql)) {
            QSqlQuery query(m_db->db());
            EXPECT_TRUE(query.prepare(statement.text)) << query.lastError().text().toStdString();
        }
    }
    EXPECT_GT(sqlRelations, 0);
    // Native relations have no block, so only SQL relations are compared with the block count.
    EXPECT_EQ(sqlRelations, blocksInShippedFiles()) << "a block was lost on the way";
    EXPECT_TRUE(registry.find("SYS_Security_AuthenticateUser"));
    EXPECT_TRUE(registry.find("SYS_Security_VerifyPassword"));
}

// Runs the shipped-relation check once per engine, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, ShippedRelations,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return std::string(engineName(info.param));
                         });

} // namespace
