#pragma once

#include "DbCursor.h"

// A cursor over rows already in memory: a native relation's result, or the rest of a statement
// that had to give up its connection.
class BufferedCursor : public DbCursor {
public:
    BufferedCursor(ResultColumns columns, TDataPacket rows);

    const ResultColumns& columns() const override { return m_columns; }
    int fetch(TDataPacket& packet, int count) override;
    bool atEnd() override { return m_next >= m_rows.rowCount(); }

private:
    ResultColumns m_columns;
    TDataPacket m_rows;
    int m_next = 0;
};
