#pragma once

#include "DbCursor.h"
#include "UnconvertedValues.h"

#include <QSqlQuery>
#include <vector>

// The rows of an executed Qt SQL query on PostgreSQL, one column's origin table per column
// (empty for a computed one); origin columns are the result names.
// A value the driver cannot read as its type ('infinity', a year past 9999) is null (see
// UnconvertedValues).
class PostgresCursor : public DbCursor {
public:
    PostgresCursor(QSqlQuery query, const QStringList& originTables);

    const ResultColumns& columns() const override { return m_columns; }
    int fetch(TDataPacket& packet, int count) override;
    bool atEnd() override;

private:
    QSqlQuery m_query;
    ResultColumns m_columns;
    UnconvertedValues m_unconverted;
    bool m_rowReady = false;
    bool m_done = false;
};
