#include "PostgresCursor.h"

#include "DbConnection.h"
#include "ESqlError.h"
#include "SqlColumnType.h"
#include "SqlValue.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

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

} // namespace

PostgresCursor::PostgresCursor(QSqlQuery query, const QStringList& originTables)
    : m_query(std::move(query)), m_unconverted(m_columns) {
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        ResultColumn column;
        column.name = field.name();
        const SqlColumnType type = SqlColumnType::fromPostgres(field.typeID(), field.length());
        column.type = type.type == ftUnknown ? typeOfValue(field.metaType()) : type.type;
        column.size = type.size;
        column.originTable = originTables.value(i);
        if (!column.originTable.isEmpty())
            column.originColumn = column.name;
        m_columns.append(column);
    }
}

bool PostgresCursor::atEnd() {
    if (!m_rowReady && !m_done) {
        m_rowReady = m_query.next();
        m_done = !m_rowReady;
        // A streamed result can still fail after its first rows.
        if (m_done && m_query.lastError().isValid()) {
            const QSqlError error = m_query.lastError();
            throw ESqlError(error.databaseText().trimmed(), error.nativeErrorCode());
        }
        if (m_done)
            m_query.finish();
    }
    return !m_rowReady;
}

int PostgresCursor::fetch(TDataPacket& packet, int count) {
    TRecordStore& records = packet.records();
    int taken = 0;
    while ((count < 0 || taken < count) && !atEnd()) {
        const int row = records.appendRecord(TRecordStore::Null);
        for (int c = 0; c < m_columns.size(); ++c) {
            const std::optional<Variant> value =
                SqlValue::fromDatabase(m_query.value(c), m_columns[c].type);
            if (value)
                records.setValue(row, c, *value);
            else
                m_unconverted.note(c);
        }
        m_rowReady = false;
        ++taken;
    }
    packet.syncRowInfo();
    m_position += taken;
    return taken;
}
