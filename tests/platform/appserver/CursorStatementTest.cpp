// The statements an SQLite connection keeps for its cursors: a kept statement reads the rows as
// they are now, with the values of its new run, and never lets through what a fresh preparation
// would refuse or hide.
#include "ServerTestDatabase.h"
#include "platform/appserver/DbConnection.h"
#include "platform/appserver/PasswordColumns.h"
#include "platform/appserver/ResultColumn.h"
#include "platform/appserver/SecurityChangeRule.h"
#include "platform/data/Exception.h"

#include <gtest/gtest.h>

namespace {

// Each test gets an empty SQLite database holding a two-row NOTE table, reached through one
// DbConnection that keeps its statements across reads.
class CursorStatements : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("create table NOTE (ID integer primary key, TEXT varchar(20))"));
        db.execute(QStringLiteral("insert into NOTE (ID, TEXT) values (1, 'one'), (2, 'two')"));
    }

    // Every row, each value as text, rows and values joined.
    QString read(const QString& sql, const QVariantList& values = {}) {
        // Opening the cursor binds the values; the packet's field definitions come from the
        // cursor's columns.
        const std::unique_ptr<DbCursor> cursor = db.openCursor(sql, values);
        TDataPacket packet(fieldDefsOf(cursor->columns()));
        // A count of -1 fetches every row, as the two-row result in a later test shows.
        cursor->fetch(packet, -1);
        QStringList rows;
        for (int r = 0; r < packet.rowCount(); ++r) {
            QStringList row;
            for (int f = 0; f < packet.fieldCount(); ++f)
                row << (packet.value(r, f).isNull() ? QStringLiteral("null")
                                                    : packet.value(r, f).toString());
            rows << row.join(u',');
        }
        return rows.join(u'|');
    }

    ServerTestDatabase database{ServerTestDatabase::Engine::SQLite,
                                ServerTestDatabase::Contents::Empty};
    DbConnection db{database.location()};
};

const QString kById = QStringLiteral("select * from NOTE where ID = ?");

} // namespace

TEST_F(CursorStatements, AKeptStatementReadsTheRowsAsTheyAreNowWithItsNewValues) {
    EXPECT_EQ(read(kById, {1}), "1,one");
    EXPECT_EQ(read(kById, {2}), "2,two");
    // The next read with the same text sees this update.
    db.execute(QStringLiteral("update NOTE set TEXT = 'uno' where ID = 1"));
    EXPECT_EQ(read(kById, {1}), "1,uno");
    // A changed table: the statement is prepared again and its columns described anew.
    db.execute(QStringLiteral("alter table NOTE add column SEEN integer"));
    db.execute(QStringLiteral("update NOTE set SEEN = 7"));
    // SEEN appears as a third value, so the columns were described again after the alter.
    EXPECT_EQ(read(kById, {2}), "2,two,7");
}

TEST_F(CursorStatements, AReadLeftUnfinishedDoesNotHoldItsStatementFromTheNext) {
    // This cursor is opened but not read before the same text is read to the end.
    const std::unique_ptr<DbCursor> first = db.openCursor(QStringLiteral("select ID from NOTE"));
    EXPECT_EQ(read(QStringLiteral("select ID from NOTE")), "1|2");
    TDataPacket packet(fieldDefsOf(first->columns()));
    // It still yields both rows.
    EXPECT_EQ(first->fetch(packet, -1), 2);
}

TEST_F(CursorStatements, WhatARefusedTextWouldRunIsRefusedEachTime) {
    for (int run = 0; run < 2; ++run) {
        // Each text is checked on both runs, so a second run of a statement text gets no pass that
        // the first run lacked.
        EXPECT_THROW(read(QStringLiteral("select ID from NOTE; delete from NOTE")), Exception)
            << "run " << run;
        EXPECT_THROW(read(QStringLiteral("select MISSING from NOTE")), Exception) << "run " << run;
    }
    // Two rows remain, so the delete after the semicolon never ran.
    EXPECT_EQ(read(QStringLiteral("select count(*) from NOTE")), "2");
}

TEST_F(CursorStatements, AStatementPreparedBeforeTheSealIsPreparedAgainUnderIt) {
    const QString text = QStringLiteral("select TEXT from NOTE where ID = ?");
    EXPECT_EQ(read(text, {1}), "one");
    PasswordColumns hidden;
    hidden.add(QStringLiteral("NOTE"), QStringLiteral("TEXT"));
    SessionState nobody;
    const SecurityChangeRule rule(nobody, true);
    db.sealForClients(hidden, rule);
    // After sealing, the same text reads TEXT as null, because TEXT is now listed as a password
    // column.
    EXPECT_EQ(read(text, {1}), "null");
}
