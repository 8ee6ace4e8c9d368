#pragma once

#include "platform/appserver/DbCursor.h"
#include "platform/appserver/UnconvertedValues.h"

#include <QSqlQuery>
#include <vector>

class DbConnection;
struct pg_result;

// The rows of an executed Qt SQL query on PostgreSQL, one column's origin table per column
// (empty for a computed one); origin columns are the result names.
// The values of the common types are read from the driver's result text straight into the
// packet; the rest (and a text of a common type that does not read) go through the driver's own
// conversion. A value the driver cannot read as its type ('infinity', a year past 9999) is null
// (see UnconvertedValues).
class PostgresCursor : public DbCursor {
public:
    PostgresCursor(DbConnection& connection, QSqlQuery query, const QStringList& originTables);

    const ResultColumns& columns() const override { return m_columns; }
    int fetch(TDataPacket& packet, int count) override;
    bool atEnd() override;

private:
    // How a column's result text becomes its stored value.
    enum class Reading { Integer, Number, Boolean, Text, Bytes, DateTime, Driver };

    const pg_result* currentResult() const;
    bool readText(TRecordStore& records, int row, int column, const char* text, int length);
    void readByDriver(TRecordStore& records, int row, int column);

    DbConnection& m_connection;
    QSqlQuery m_query;
    ResultColumns m_columns;
    std::vector<Reading> m_readings;
    UnconvertedValues m_unconverted;
    bool m_rowReady = false;
    bool m_done = false;
};
