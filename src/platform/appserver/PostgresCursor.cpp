/*
 * Streams the rows of an executed Qt SQL query on PostgreSQL into a TDataPacket's record store.
 * The constructor builds the result columns from the query's record and chooses, per column, how
 * its text is read. fetch pulls rows through atEnd, which moves the query one row ahead and throws
 * the driver's error when a result fails partway through. When the driver exposes libpq's
 * pg_result, each non-null value is parsed from its result text. Otherwise, or when the text does
 * not parse, the driver converts the value, and a value neither can read is left null and noted as
 * unconverted.
 */
#include "platform/appserver/PostgresCursor.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/ESqlError.h"
#include "platform/appserver/SqlColumnType.h"
#include "platform/appserver/SqlDateTime.h"
#include "platform/appserver/SqlValue.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>
#include <libpq-fe.h>
#include <limits>

namespace {

// Gives a fallback column type from the driver's value type, used when SqlColumnType maps the
// PostgreSQL type id to ftUnknown. Any type not listed here becomes a string.
TFieldType typeOfValue(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::Int:
    case QMetaType::Short:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftBlob;
    default:
        return ftString;
    }
}

// Caps how many rows one fetch reserves ahead, so a very large count does not allocate everything
// at once.
constexpr int ReservedRows = 4096;

// Succeeds only when the whole text is one number. from_chars must report no error and must stop
// exactly at the end, so "12x" fails, and so does a value too large for Number.
template <typename Number> bool parsed(const char* text, int length, Number& value) {
    const auto [end, error] = std::from_chars(text, text + length, value);
    return error == std::errc() && end == text + length;
}

} // namespace

PostgresCursor::PostgresCursor(DbConnection& connection, QSqlQuery query,
                               const QStringList& originTables)
    : m_connection(connection), m_query(std::move(query)), m_unconverted(m_columns) {
    using Domain = SqlColumnType::Domain;
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        ResultColumn column;
        column.name = field.name();
        const SqlColumnType type = SqlColumnType::fromPostgres(field.typeID(), field.length());
        column.type = type.type == ftUnknown ? typeOfValue(field.metaType()) : type.type;
        column.size = type.size;
        // value(i) gives an empty name when originTables is shorter than the column list, which
        // marks the column as computed.
        column.originTable = originTables.value(i);
        if (!column.originTable.isEmpty())
            column.originColumn = column.name;
        m_columns.append(column);
        // m_readings gets exactly one entry per column, in column order, and readText indexes it
        // by column number.
        switch (type.domain) {
        case Domain::SmallInt:
        case Domain::Integer:
        case Domain::BigInt:
            m_readings.push_back(Reading::Integer);
            break;
        case Domain::Float:
            m_readings.push_back(Reading::Number);
            break;
        case Domain::Boolean:
            m_readings.push_back(Reading::Boolean);
            break;
        case Domain::Text:
            m_readings.push_back(Reading::Text);
            break;
        case Domain::Blob:
            m_readings.push_back(Reading::Bytes);
            break;
        case Domain::Date:
        case Domain::Timestamp:
            m_readings.push_back(Reading::DateTime);
            break;
        default:
            m_readings.push_back(Reading::Driver);
        }
    }
}

bool PostgresCursor::atEnd() {
    // A row that was fetched but not yet taken stays ready, so repeated atEnd calls skip no rows.
    // Once the end is reached, next is not tried again.
    if (!m_rowReady && !m_done) {
        m_rowReady = m_query.next();
        m_done = !m_rowReady;
        // A streamed result can still fail after its first rows.
        if (m_done && m_query.lastError().isValid()) {
            const QSqlError error = m_query.lastError();
            const QString text = error.databaseText().trimmed();
            // The server's own message is preferred, and the driver's text is used when that
            // message is empty.
            throw m_connection.errorFor(text.isEmpty() ? error.text().trimmed() : text,
                                        error.nativeErrorCode());
        }
        if (m_done)
            m_query.finish();
    }
    return !m_rowReady;
}

const pg_result* PostgresCursor::currentResult() const {
    const QVariant handle = m_query.result()->handle();
    // The driver's handle is a QVariant. Only a value whose type name is pg_result* is unwrapped;
    // anything else gives null, and then every value goes through the driver.
    if (qstrcmp(handle.typeName(), "pg_result*") != 0)
        return nullptr;
    return *static_cast<pg_result* const*>(handle.constData());
}

// True when the text read as the column's value.
bool PostgresCursor::readText(TRecordStore& records, int row, int column, const char* text,
                              int length) {
    switch (m_readings[size_t(column)]) {
    case Reading::Integer: {
        qint64 value = 0;
        if (!parsed(text, length, value))
            return false;
        // A value that parses as 64 bits but does not fit a 32-bit store fails here and goes to
        // the driver. For example, 3000000000 read for an Int32 column.
        if (records.storage(column) == TStorageKind::Int32 &&
            (value < std::numeric_limits<qint32>::min() ||
             value > std::numeric_limits<qint32>::max()))
            return false;
        records.setInt(row, column, value);
        return true;
    }
    case Reading::Number: {
        double value = 0;
        if (!parsed(text, length, value))
            return false;
        records.setDouble(row, column, value);
        return true;
    }
    case Reading::Boolean:
        // libpq's text form of a boolean is the single letter t or f. Anything else goes to the
        // driver.
        if (length != 1 || (*text != 't' && *text != 'f'))
            return false;
        records.setBool(row, column, *text == 't');
        return true;
    case Reading::Text:
        records.setRawBytes(row, column, text, length);
        return true;
    case Reading::Bytes: {
        size_t size = 0;
        // The escaped bytea text is unescaped into a fresh libpq buffer, copied into the store,
        // and freed. A null return means the text could not be unescaped.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes)
            return false;
        records.setRawBytes(row, column, reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return true;
    }
    case Reading::DateTime: {
        const std::optional<TDateTime> value = SqlDateTime::fromText(QByteArrayView(text, length));
        if (!value)
            return false;
        // The value is stored as a count of days, held in a double.
        records.setDouble(row, column, value->days());
        return true;
    }
    case Reading::Driver:
        break;
    }
    // Driver columns, and any column not handled above, return false so that fetch converts them
    // through readByDriver.
    return false;
}

void PostgresCursor::readByDriver(TRecordStore& records, int row, int column) {
    const std::optional<Variant> value =
        SqlValue::fromDatabase(m_query.value(column), m_columns[column].type);
    // A failed conversion leaves the null that appendRecord set and records the column in
    // m_unconverted.
    if (value)
        records.setValue(row, column, *value);
    else
        m_unconverted.note(column);
}

int PostgresCursor::fetch(TDataPacket& packet, int count) {
    TRecordStore& records = packet.records();
    // Room for a packet's rows at once, whatever count a client asks for.
    if (count > 0)
        records.reserve(records.recordCount() + std::min(count, ReservedRows));
    const int columns = int(m_columns.size());
    int taken = 0;
    // A negative count reads to the end of the result, and zero reads nothing. For example, count
    // 10 on a result with 3 rows left returns 3.
    while ((count < 0 || taken < count) && !atEnd()) {
        const int row = records.appendRecord(TRecordStore::Null);
        const pg_result* result = currentResult();
        // Row by row from the wire, each row a result of its own; else the whole result at once.
        const int at = result && PQntuples(result) == 1 ? 0 : m_query.at();
        for (int c = 0; c < columns; ++c) {
            // An SQL null is skipped, which keeps the null the new record started with.
            if (result && PQgetisnull(result, at, c))
                continue;
            if (!result ||
                !readText(records, row, c, PQgetvalue(result, at, c), PQgetlength(result, at, c)))
                readByDriver(records, row, c);
        }
        // Clearing the flag uses up the current row, so the next atEnd moves the query forward.
        m_rowReady = false;
        ++taken;
    }
    packet.syncRowInfo();
    // Counts every row handed out, across all fetches.
    m_position += taken;
    return taken;
}
