/*
 * Runs one SQLite statement for a client cursor. The constructor reuses a cached statement
 * prepared from the same SQL, or prepares one. It then binds the values, becomes the connection's
 * reader and works out the column types. atEnd steps lazily, and fetch has store write each value
 * into the packet, converted by its column's storage kind. When the statement ends, fails or is
 * read to memory, finish returns it to the connection's statement cache and releases the reader.
 * After readToMemory, fetch and atEnd serve rows from the buffered rest.
 */
#include "platform/appserver/SqliteCursor.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/ESqlError.h"
#include "platform/appserver/SqlColumnType.h"
#include "platform/appserver/SqlDateTime.h"
#include "platform/appserver/SqliteBinding.h"
#include "platform/data/Convert.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace {

// Caps the rows reserved ahead in one fetch, so a huge count does not allocate at once.
constexpr int ReservedRows = 4096;

// Stored integers are taken directly, and anything else through its text. A value outside qint32
// in an Int32 column, such as 3000000000, gives nothing.
std::optional<qint64> storedInteger(sqlite3_stmt* statement, int c, int type, TStorageKind kind) {
    std::optional<qint64> number;
    if (type == SQLITE_INTEGER)
        number = sqlite3_column_int64(statement, c);
    else
        number = Convert::tryStrToInt64(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c))));
    if (number && kind == TStorageKind::Int32 &&
        (*number < std::numeric_limits<qint32>::min() ||
         *number > std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return number;
}

std::optional<double> storedNumber(sqlite3_stmt* statement, int c, int type) {
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_column_double(statement, c);
    return Convert::tryStrToFloat(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c))));
}

// Stored numbers are the day count. Text is parsed from its UTF-8 bytes with their exact length.
std::optional<double> storedDateTime(sqlite3_stmt* statement, int c, int type) {
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_column_double(statement, c);
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
    const auto value =
        SqlDateTime::fromText(QByteArrayView(text, sqlite3_column_bytes(statement, c)));
    if (!value)
        return std::nullopt;
    return value->days();
}

// Numbers go through sqlite3_column_int64, so a stored 0.5 reads as 0 and is false. Text accepts
// true or false in any case, T or F, and 1 or 0 after trimming; anything else gives nothing.
std::optional<bool> storedBoolean(sqlite3_stmt* statement, int c, int type) {
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_column_int64(statement, c) != 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)))
            .trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"T" || text == u"1")
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text == u"F" || text == u"0")
        return false;
    return std::nullopt;
}

} // namespace

// m_unconverted is handed m_columns, which is declared before it and so already constructed.
SqliteCursor::SqliteCursor(DbConnection& connection, sqlite3* db, const QString& sql,
                           const QVariantList& values)
    : m_connection(connection), m_db(db), m_sql(sql.toUtf8()), m_unconverted(m_columns) {
    // Only the client's relations and commands read through cursors.
    const DbConnection::Scope client(m_connection, DbConnection::StatementOwner::Client);
    m_connection.statementStarts();
    // Takes a cached statement prepared from the same SQL if there is one, and otherwise prepares
    // it.
    m_statement = m_connection.cursorStatements().take(m_db, m_sql);
    if (!m_statement)
        prepare();
    try {
        bind(values);
        m_connection.setReader(this);
        // describe may step the statement to its end and drop it, hence the null check before the
        // write test.
        describe();
        // A write holds the write lock until it finishes: it runs to its end at once, not at
        // the pace its reader fetches.
        if (m_statement && !sqlite3_stmt_readonly(m_statement))
            readToMemory(m_connection.heldResults());
    } catch (...) {
        // Returns the statement to the cache and releases the reader before the error propagates.
        finish();
        throw;
    }
}

void SqliteCursor::prepare() {
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, m_sql.constData(), int(m_sql.size()), &m_statement, &tail) !=
        SQLITE_OK)
        fail();
    if (!m_statement)
        throw Exception(QStringLiteral("The command is empty"));
    // Anything but whitespace after the first statement, as in "SELECT 1; SELECT 2", is refused.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(m_statement); // never lent out as if it were the whole text
        m_statement = nullptr;
        finish();
        throw Exception(QStringLiteral("A command may hold only one statement"));
    }
}

SqliteCursor::~SqliteCursor() {
    finish();
}

void SqliteCursor::fail() {
    // The message and code are copied before finalize, which can change what the connection
    // reports.
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    const QString code = QString::number(sqlite3_extended_errcode(m_db));
    // A failed statement keeps no lock, and is not used again.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    finish();
    throw m_connection.errorFor(text, code);
}

void SqliteCursor::finish() {
    // Only a statement still held goes back to the cache. fail and prepare clear a finalized one
    // first, and repeated calls give nothing back twice.
    if (m_statement) {
        m_connection.cursorStatements().give(m_sql, m_statement);
        m_statement = nullptr;
    }
    m_rowReady = false;
    m_connection.readerFinished(this);
}

void SqliteCursor::bind(const QVariantList& values) {
    if (SqliteBinding::bind(m_statement, values) != SQLITE_OK)
        fail();
}

void SqliteCursor::describe() {
    const int count = sqlite3_column_count(m_statement);
    bool needRow = false;
    for (int c = 0; c < count; ++c) {
        ResultColumn column;
        column.name = QString::fromUtf8(sqlite3_column_name(m_statement, c));
        if (const char* table = sqlite3_column_table_name(m_statement, c))
            column.originTable = QString::fromUtf8(table);
        if (const char* origin = sqlite3_column_origin_name(m_statement, c))
            column.originColumn = QString::fromUtf8(origin);
        if (const char* declared = sqlite3_column_decltype(m_statement, c)) {
            const SqlColumnType type = SqlColumnType::fromDeclaration(QString::fromUtf8(declared));
            column.type = type.type;
            column.size = type.size;
        }
        // A column with no declared type, or one fromDeclaration leaves as ftUnknown, needs a row
        // to be typed.
        needRow = needRow || column.type == ftUnknown;
        m_columns.append(column);
    }
    // A computed column takes the type of its first value.
    if (needRow)
        m_rowReady = step();
    // The row stepped above stays ready in m_rowReady, so the first fetch hands it out rather than
    // stepping past it.
    for (int c = 0; c < count; ++c) {
        ResultColumn& column = m_columns[c];
        if (column.type == ftUnknown) {
            // With no row, an untyped column becomes text. Otherwise the first value decides, so a
            // count(*) whose value is SQLITE_INTEGER becomes ftLargeint.
            switch (m_rowReady ? sqlite3_column_type(m_statement, c) : SQLITE_TEXT) {
            case SQLITE_INTEGER:
                column.type = ftLargeint;
                break;
            case SQLITE_FLOAT:
                column.type = ftFloat;
                break;
            case SQLITE_BLOB:
                column.type = ftBlob;
                break;
            default:
                column.type = ftString;
                break;
            }
        }
        // m_storage is indexed like m_columns and tells store how to convert each value.
        m_storage.push_back(storageKindOf(column.type));
    }
}

bool SqliteCursor::step() {
    const DbConnection::Scope client(m_connection, DbConnection::StatementOwner::Client);
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE ends the rows and releases the statement; any other code throws through fail.
    if (rc != SQLITE_DONE)
        fail();
    finish();
    return false;
}

bool SqliteCursor::atEnd() {
    if (m_rest)
        return m_rest->atEnd();
    // Steps only when no row is waiting and the statement is still held. setReader comes first so
    // the connection knows this cursor occupies it.
    if (!m_rowReady && m_statement) {
        m_connection.setReader(this);
        m_rowReady = step();
    }
    return !m_rowReady;
}

int SqliteCursor::fetch(TDataPacket& packet, int count) {
    m_connection.statementStarts();
    // After readToMemory, the buffered rest serves the rows, and they are still counted in
    // m_position.
    if (m_rest) {
        const int taken = m_rest->fetch(packet, count);
        m_position += taken;
        return taken;
    }
    // A count of 10000 reserves room for 4096 more rows; zero or a negative count reserves none.
    TRecordStore& records = packet.records();
    // Room for a packet's rows at once, whatever count a client asks for.
    if (count > 0)
        records.reserve(records.recordCount() + std::min(count, ReservedRows));
    int taken = 0;
    // A negative count reads to the end. Clearing m_rowReady after each row makes the next atEnd
    // step again.
    while ((count < 0 || taken < count) && !atEnd()) {
        store(records, records.appendRecord(TRecordStore::Null));
        m_rowReady = false;
        ++taken;
    }
    packet.syncRowInfo();
    m_position += taken;
    return taken;
}

void SqliteCursor::readToMemory(HeldResults* held) {
    if (m_rest)
        return;
    // readRest pulls the remaining rows through this cursor's own fetch, which advances
    // m_position. The position is restored so those rows count only when they are handed out
    // later.
    const qint64 position = m_position;
    std::unique_ptr<BufferedCursor> rest = BufferedCursor::readRest(*this, held);
    m_position = position;
    // m_rest is set only after reading, because while it is set, fetch and atEnd read from it
    // instead of the statement.
    m_rest = std::move(rest);
    // Releases the statement, and with it its lock, now that nothing more is read from it.
    finish();
}

void SqliteCursor::store(TRecordStore& records, int row) {
    for (int c = 0; c < int(m_storage.size()); ++c) {
        // A NULL needs no write, since the record was appended all null.
        const int type = sqlite3_column_type(m_statement, c);
        if (type == SQLITE_NULL)
            continue;
        const TStorageKind kind = m_storage[size_t(c)];
        bool converted = true;
        switch (kind) {
        case TStorageKind::Int32:
        case TStorageKind::Int64:
            if (const auto number = storedInteger(m_statement, c, type, kind))
                records.setInt(row, c, *number);
            else
                converted = false;
            break;
        case TStorageKind::Double:
            if (const auto number = storedNumber(m_statement, c, type))
                records.setDouble(row, c, *number);
            else
                converted = false;
            break;
        case TStorageKind::DateTime:
            if (const auto days = storedDateTime(m_statement, c, type))
                records.setDouble(row, c, *days);
            else
                converted = false;
            break;
        case TStorageKind::Boolean:
            if (const auto value = storedBoolean(m_statement, c, type))
                records.setBool(row, c, *value);
            else
                converted = false;
            break;
        case TStorageKind::Bytes: {
            const void* blob = sqlite3_column_blob(m_statement, c);
            records.setRawBytes(row, c, static_cast<const char*>(blob),
                                sqlite3_column_bytes(m_statement, c));
            break;
        }
        case TStorageKind::Text:
        case TStorageKind::Any: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, c));
            records.setRawBytes(row, c, text, sqlite3_column_bytes(m_statement, c));
            break;
        }
        }
        // A value that did not convert stays null, and its column is noted.
        if (!converted)
            m_unconverted.note(c);
    }
}
