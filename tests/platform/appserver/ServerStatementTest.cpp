// The server's own statements on an SQLite connection, kept prepared: each run takes its new
// values, a refused run leaves the statement usable and no lock held, and a write the engine
// ends the transaction for is seen as such.
#include "ServerTestDatabase.h"
#include "platform/appserver/DbConnection.h"
#include "platform/appserver/ESqlError.h"

#include <gtest/gtest.h>

namespace {

class ServerStatements : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("create table NOTE (ID integer primary key, TEXT varchar(20))"));
    }
    QString texts() {
        QStringList all;
        for (const QVariantList& row :
             db.select(QStringLiteral("select TEXT from NOTE order by ID")))
            all << row.value(0).toString();
        return all.join(u',');
    }

    ServerTestDatabase database{ServerTestDatabase::Engine::SQLite,
                                ServerTestDatabase::Contents::Empty};
    DbConnection db{database.location()};
};

const QString kInsert = QStringLiteral("insert into NOTE (ID, TEXT) values (?, ?)");

} // namespace

TEST_F(ServerStatements, AKeptStatementRunsWithEachNewValueAndAfterTheTableChanged) {
    EXPECT_EQ(db.execute(kInsert, {1, QStringLiteral("one")}), 1);
    EXPECT_THROW(db.execute(kInsert, {1, QStringLiteral("again")}), ESqlError);
    EXPECT_EQ(db.execute(kInsert, {2, QStringLiteral("two")}), 1);
    db.execute(QStringLiteral("alter table NOTE add column SEEN integer"));
    EXPECT_EQ(db.execute(kInsert, {3, QVariant()}), 1);
    EXPECT_EQ(texts(), "one,two,");
    // The refused run kept no lock: another connection writes at once.
    DbConnection other(database.location());
    EXPECT_TRUE(other.executeUnlessLocked(kInsert, {4, QStringLiteral("four")}));
    EXPECT_THROW(db.execute(QStringLiteral("select 1; select 2")), ESqlError);
}

TEST_F(ServerStatements, ATableNotFoundIsFoundOnceItIsThere) {
    EXPECT_TRUE(db.tableColumns(QStringLiteral("LATER")).isEmpty());
    EXPECT_TRUE(db.primaryKey(QStringLiteral("LATER")).isEmpty());
    db.execute(QStringLiteral("create table LATER (ID integer primary key, TEXT varchar(20))"));
    EXPECT_EQ(db.tableColumns(QStringLiteral("LATER")), QStringList({"ID", "TEXT"}));
    EXPECT_EQ(db.primaryKey(QStringLiteral("LATER")), QStringList({"ID"}));
}

TEST_F(ServerStatements, AWriteCancelledForItsTimeEndsTheTransactionAndTakesItsRowsWithIt) {
    db.setStatementSeconds(1);
    db.begin();
    db.execute(kInsert, {1, QStringLiteral("one")});
    EXPECT_FALSE(db.transactionLost());
    EXPECT_THROW(db.execute(QStringLiteral("insert into NOTE (ID, TEXT) with recursive n(i) as "
                                           "(select 10 union all select i + 1 from n) "
                                           "select i, 'x' from n where i < ?"),
                            {QVariant(qint64(1) << 40)}),
                 ESqlError);
    EXPECT_TRUE(db.transactionLost());
    try {
        db.rollback();
    } catch (const Exception&) {
        // nothing left to roll back
    }
    EXPECT_EQ(texts(), "");
}
