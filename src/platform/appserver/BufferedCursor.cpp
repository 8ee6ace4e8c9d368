#include "BufferedCursor.h"

BufferedCursor::BufferedCursor(ResultColumns columns, TDataPacket rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

int BufferedCursor::fetch(TDataPacket& packet, int count) {
    const int available = m_rows.rowCount() - m_next;
    const int taken = count < 0 ? available : std::min(count, available);
    const int columns = std::min(packet.fieldCount(), m_rows.fieldCount());
    TRecordStore& target = packet.records();
    for (int i = 0; i < taken; ++i) {
        const int row = target.appendRecord();
        for (int c = 0; c < columns; ++c)
            target.setValue(row, c, m_rows.value(m_next + i, c));
    }
    packet.syncRowInfo();
    m_next += taken;
    m_position += taken;
    return taken;
}
