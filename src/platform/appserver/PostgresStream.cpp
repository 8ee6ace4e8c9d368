/*
 * Streams a PostgreSQL result through a PostgresCursor while registered as the connection's
 * reader, then swaps in a BufferedCursor: an empty one when the stream ends or fails (settle), or
 * one holding the rest when readToMemory runs. Either swap clears m_streaming and releases the
 * connection, so it happens at most once.
 */
#include "platform/appserver/PostgresStream.h"

#include "platform/appserver/BufferedCursor.h"
#include "platform/appserver/DbConnection.h"
#include "platform/appserver/PostgresCursor.h"

#include <utility>

PostgresStream::PostgresStream(DbConnection& connection, QSqlQuery query,
                               const QStringList& originTables)
    : m_connection(connection),
      m_rows(std::make_unique<PostgresCursor>(connection, std::move(query), originTables)),
      m_columns(m_rows->columns()) {
    m_connection.setReader(this);
}

PostgresStream::~PostgresStream() {
    if (m_streaming)
        m_connection.readerFinished(this);
}

int PostgresStream::fetch(TDataPacket& packet, int count) {
    if (m_streaming)
        m_connection.setReader(this);
    int taken = 0;
    try {
        taken = m_rows->fetch(packet, count);
    } catch (...) {
        settle();
        throw;
    }
    m_position += taken;
    // After readToMemory the kept rows come first, and the error that cut the read short is raised
    // once they run out.
    if (!m_streaming && taken == 0)
        rethrowFailure();
    return taken;
}

bool PostgresStream::atEnd() {
    if (!m_streaming) {
        if (m_rows->atEnd())
            rethrowFailure();
        return m_rows->atEnd();
    }
    m_connection.setReader(this);
    bool end = true;
    try {
        end = m_rows->atEnd();
    } catch (...) {
        settle();
        throw;
    }
    // Reaching the end releases the connection at once rather than waiting for the destructor.
    if (end)
        settle();
    return end;
}

// The query goes at once, while the connection is free: dropping a prepared statement later runs
// a statement, which would cut off whatever streams then.
void PostgresStream::settle() {
    if (!m_streaming)
        return;
    m_rows = std::make_unique<BufferedCursor>(m_columns, TDataPacket(fieldDefsOf(m_columns)));
    m_streaming = false;
    m_connection.readerFinished(this);
}

void PostgresStream::readToMemory(HeldResults* held) {
    if (!m_streaming)
        return;
    std::unique_ptr<DbCursor> rest = BufferedCursor::readRest(*m_rows, held, &m_failure);
    m_rows = std::move(rest);
    m_streaming = false;
    m_connection.readerFinished(this);
}

void PostgresStream::rethrowFailure() {
    // exchange clears the error, so it is raised only once.
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}
