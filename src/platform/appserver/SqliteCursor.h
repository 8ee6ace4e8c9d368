#pragma once

#include "platform/appserver/BufferedCursor.h"
#include "platform/appserver/ConnectionReader.h"
#include "platform/appserver/DbCursor.h"
#include "platform/appserver/UnconvertedValues.h"

#include <QByteArray>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class DbConnection;

// Steps an SQLite statement with the C API, writing each value straight into the packet's
// storage. Column types come from the declared types, for computed columns from the first row.
// A stored value that does not convert to its column's type is null (see UnconvertedValues).
// When its connection needs to run another statement, the rest of the rows is read into memory
// and the statement finishes (readToMemory).
class SqliteCursor : public DbCursor, public ConnectionReader {
public:
    SqliteCursor(DbConnection& connection, sqlite3* db, const QString& sql,
                 const QVariantList& values);
    ~SqliteCursor() override;

    const ResultColumns& columns() const override { return m_columns; }
    int fetch(TDataPacket& packet, int count) override;
    bool atEnd() override;

    void readToMemory(HeldResults* held) override;
    qint64 heldBytes() const override { return m_rest ? m_rest->heldBytes() : 0; }
    QString closedReason() const override { return m_rest ? m_rest->closedReason() : QString(); }

private:
    void bind(const QVariantList& values);
    void describe();
    bool step();
    void store(TRecordStore& records, int row);
    void prepare();
    void finish();
    [[noreturn]] void fail();

    DbConnection& m_connection;
    sqlite3* m_db;
    QByteArray m_sql;
    sqlite3_stmt* m_statement = nullptr;
    bool m_rowReady = false; // the statement stands on a row not handed out yet
    ResultColumns m_columns;
    std::vector<TStorageKind> m_storage;
    UnconvertedValues m_unconverted;
    std::unique_ptr<BufferedCursor> m_rest;
};
