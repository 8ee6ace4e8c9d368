#pragma once

#include "platform/appserver/ConnectionReader.h"
#include "platform/appserver/DbCursor.h"

#include <QSqlQuery>
#include <QStringList>
#include <exception>
#include <memory>

class DbConnection;

// A PostgreSQL result streamed row by row while it is its connection's only statement, so a
// fetch holds a packet in memory, not the result. Qt's driver drops the rest of a streamed result
// when the connection runs another statement, so before that the rest is read into memory.
// A server-side cursor would keep the rows on the database instead, but needs a transaction
// open across requests (or WITH HOLD, which reads the whole result before the first row), and
// cannot wrap the driver's prepared statements.
class PostgresStream : public DbCursor, public ConnectionReader {
public:
    PostgresStream(DbConnection& connection, QSqlQuery query, const QStringList& originTables);
    ~PostgresStream() override;

    const ResultColumns& columns() const override { return m_columns; }
    int fetch(TDataPacket& packet, int count) override;
    bool atEnd() override;

    void readToMemory(HeldResults* held) override;
    qint64 heldBytes() const override { return m_streaming ? 0 : m_rows->heldBytes(); }
    QString closedReason() const override {
        return m_streaming ? QString() : m_rows->closedReason();
    }

private:
    void settle();
    void rethrowFailure();

    DbConnection& m_connection;
    std::unique_ptr<DbCursor> m_rows;
    // Its own, as the rows change hands while callers hold on to the columns.
    ResultColumns m_columns;
    bool m_streaming = true;
    // The error that ended the stream while it was read into memory, for this cursor's reader.
    std::exception_ptr m_failure;
};
