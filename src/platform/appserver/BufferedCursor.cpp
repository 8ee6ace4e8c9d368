/*
 * Holds a result in a TDataPacket and hands it out from m_next onward; readRest fills one from a
 * live cursor while charging its memory to HeldResults. The bytes charged are kept in m_heldBytes
 * and given back through release when the rows are closed, read through, or the cursor is
 * destroyed. A closed cursor keeps only its reason and throws EProviderNotFound on every read.
 */
#include "platform/appserver/BufferedCursor.h"

#include "platform/appserver/HeldResults.h"
#include "platform/data/EProviderNotFound.h"

namespace {

// Rows read between two looks at the memory they take.
constexpr int ReadAsideRows = 256;

} // namespace

BufferedCursor::BufferedCursor(ResultColumns columns, TDataPacket rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

BufferedCursor::~BufferedCursor() {
    release();
}

void BufferedCursor::release() {
    // std::exchange zeroes the count as it gives it back, so a second release gives nothing.
    if (m_held)
        m_held->give(std::exchange(m_heldBytes, 0));
    m_held = nullptr;
}

std::unique_ptr<BufferedCursor> BufferedCursor::readRest(DbCursor& source, HeldResults* held,
                                                         std::exception_ptr* failure) {
    TDataPacket rest(fieldDefsOf(source.columns()));
    qint64 taken = 0;
    bool fits = true;
    try {
        // Stops once a fetch returns fewer than ReadAsideRows rows (the source is done) or the
        // budget refuses more.
        for (int read = ReadAsideRows; read == ReadAsideRows && fits;) {
            read = source.fetch(rest, ReadAsideRows);
            const qint64 bytes = qint64(rest.records().memoryBytes());
            // memoryBytes is the size of the whole rest, so only the growth since the last charge
            // is asked for: 1000 bytes taken and now 1600 asks take(600). On a refusal, taken
            // stays at the last charged total.
            fits = !held || held->take(bytes - taken);
            if (fits)
                taken = bytes;
        }
    } catch (...) {
        // Without failure the error is rethrown after the bytes already taken are given back; with
        // failure, the rows read so far become the rest and stay charged.
        if (!failure) {
            if (held)
                held->give(taken);
            throw;
        }
        *failure = std::current_exception();
    }
    auto cursor = std::make_unique<BufferedCursor>(source.columns(), std::move(rest));
    cursor->m_held = held;
    cursor->m_heldBytes = taken;
    // fits can only be false when held is given; the rest is closed at once, giving back its
    // charge and keeping only HeldResults' message.
    if (!fits)
        cursor->close(held->closedMessage());
    return cursor;
}

void BufferedCursor::close(const QString& reason) {
    // Replaced by an empty packet with the same columns.
    m_rows = TDataPacket(fieldDefsOf(m_columns));
    m_next = 0;
    m_closedReason = reason;
    release();
}

bool BufferedCursor::atEnd() {
    if (!m_closedReason.isEmpty())
        throw EProviderNotFound(m_closedReason);
    return m_next >= m_rows.rowCount();
}

int BufferedCursor::fetch(TDataPacket& packet, int count) {
    if (!m_closedReason.isEmpty())
        throw EProviderNotFound(m_closedReason);
    const int available = m_rows.rowCount() - m_next;
    // A negative count asks for every remaining row.
    const int taken = count < 0 ? available : std::min(count, available);
    // Copies by position only the columns both packets have.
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
    // Rows handed out are the client's now: a rest read through holds nothing.
    if (m_held && m_next >= m_rows.rowCount()) {
        m_rows = TDataPacket(fieldDefsOf(m_columns));
        m_next = 0;
        release();
    }
    return taken;
}
