#include "platform/appserver/Provider.h"

#include "platform/appserver/BufferedCursor.h"
#include "platform/appserver/HeldResults.h"
#include "platform/data/Exception.h"

#include <algorithm>

void Provider::skipTo(qint64 pagingState) {
    TDataPacket skipped(fieldDefsOf(m_cursor->columns()));
    while (m_cursor->position() < pagingState && !m_cursor->atEnd()) {
        skipped.records().clear();
        m_cursor->fetch(skipped, int(std::min<qint64>(pagingState - m_cursor->position(), 1000)));
    }
}

Provider::Ahead::Ahead(TDataPacket r, HeldResults& h, qint64 b)
    : rows(std::move(r)), held(h), bytes(b) {}

Provider::Ahead::~Ahead() {
    held.give(bytes);
}

void Provider::readAhead(int count, qint64 maxBytes, HeldResults& held) {
    if (m_ahead || !m_cursor || m_structureOnly || count <= 0 || maxBytes <= 0)
        return;
    TDataPacket rows(fieldDefsOf(m_cursor->columns()));
    // The rows read so far tell how wide they are, and so how many more fit: about maxBytes at
    // most, one row past it at the worst.
    constexpr int MostRowsAtOnce = 256;
    constexpr int ReservedRows = 4096;
    rows.records().reserve(std::min(count, ReservedRows));
    int next = 1;
    qint64 bytes = 0;
    try {
        while (next > 0 && !m_cursor->atEnd() && m_cursor->fetch(rows, next) > 0) {
            bytes = qint64(rows.records().memoryBytes());
            const qint64 rowBytes = std::max<qint64>(1, bytes / rows.rowCount());
            next = int(std::clamp<qint64>((maxBytes - bytes) / rowBytes, 0,
                                          std::min(MostRowsAtOnce, count - rows.rowCount())));
        }
    } catch (const Exception& e) {
        // The rows before the error are gone with it: the next fetch is told, never short.
        closeResult(e.message());
        return;
    }
    if (rows.rowCount() == 0)
        return;
    mask(rows);
    if (!held.take(bytes)) {
        // As a rest read aside that does not fit: the client is told to read it again.
        closeResult(held.closedMessage());
        return;
    }
    m_ahead.emplace(std::move(rows), held, bytes);
}

TDataPacket Provider::takeAhead(int count) {
    if (count < 0 || count >= m_ahead->rows.rowCount()) {
        TDataPacket rows = std::move(m_ahead->rows);
        m_ahead.reset();
        return rows;
    }
    const TDataPacket& ahead = m_ahead->rows;
    TDataPacket taken(ahead.fieldDefs());
    TDataPacket rest(ahead.fieldDefs());
    for (int r = 0; r < ahead.rowCount(); ++r)
        (r < count ? taken : rest).appendRow(ahead.row(r), usUnmodified, -1);
    m_ahead->rows = std::move(rest);
    return taken;
}

void Provider::closeResult(const QString& reason) {
    m_ahead.reset();
    if (!m_cursor)
        return;
    auto closed = std::make_unique<BufferedCursor>(m_cursor->columns(),
                                                   TDataPacket(fieldDefsOf(m_cursor->columns())));
    closed->close(reason);
    m_cursor = std::move(closed);
}

QList<int> Provider::maskedColumns(const ResultColumns&) const {
    return {};
}

void Provider::mask(TDataPacket& packet) const {
    for (int c : m_masked)
        for (int r = 0; r < packet.rowCount(); ++r)
            packet.records().setState(r, c, TRecordStore::Null);
}

FetchResult Provider::getRecords(int count, bool reset, const TParams& params, qint64 pagingState) {
    if (reset || !m_cursor) {
        // The cursor before goes first: a half-read one would be read into memory to free the
        // connection for the new one.
        m_ahead.reset();
        m_cursor.reset();
        m_lastParams = params;
        m_structureOnly = count == 0;
        if (m_structureOnly) {
            // Nothing stays open for a fetch of the field definitions.
            const ResultColumns columns = openStructure(m_lastParams)->columns();
            m_cursor = std::make_unique<BufferedCursor>(columns, TDataPacket(fieldDefsOf(columns)));
        } else {
            m_cursor = open(m_lastParams);
            // A provider made again for a client that had fetched from its predecessor goes on
            // where that one stopped.
            if (!reset && pagingState > 0)
                skipTo(pagingState);
        }
        m_masked = maskedColumns(m_cursor->columns());
    } else if (m_structureOnly && count != 0) {
        m_structureOnly = false;
        m_cursor.reset();
        m_cursor = open(m_lastParams);
    } else if (pagingState >= 0 && pagingState != position()) {
        m_ahead.reset();
        m_cursor.reset();
        m_cursor = open(m_lastParams);
        skipTo(pagingState);
    }
    FetchResult result;
    if (m_ahead && count != 0) {
        result.Packet = takeAhead(count);
        const int left = count < 0 ? -1 : count - result.Packet.rowCount();
        if (left != 0 && !m_ahead) {
            m_cursor->fetch(result.Packet, left);
            mask(result.Packet);
        }
    } else {
        result.Packet = TDataPacket(fieldDefsOf(m_cursor->columns()));
        if (count != 0) {
            m_cursor->fetch(result.Packet, count);
            mask(result.Packet);
        }
    }
    result.MoreData = m_ahead || !m_cursor->atEnd();
    return result;
}

TDataPacket Provider::rowRequest(const TDataPacket& rows) {
    std::unique_ptr<DbCursor> cursor = open(m_lastParams);
    const ResultColumns& columns = cursor->columns();
    TDataPacket current(fieldDefsOf(columns));
    cursor->fetch(current, -1);
    const QList<int> masked = maskedColumns(columns);
    // Pairs of (column of the current rows, column of the asked rows) to compare.
    QList<QPair<int, int>> compared;
    for (int c = 0; c < columns.size(); ++c) {
        const int asked = rows.fieldIndex(columns[c].name);
        if (asked < 0 || masked.contains(c))
            continue;
        const bool isKey = keyFields().contains(columns[c].name, Qt::CaseInsensitive);
        if (keyFields().isEmpty() ? !isBlobFieldType(columns[c].type) : isKey)
            compared.append({c, asked});
    }
    TDataPacket answer(fieldDefsOf(columns));
    for (int want = 0; want < rows.rowCount(); ++want) {
        for (int have = 0; have < current.rowCount(); ++have) {
            bool match = !compared.isEmpty();
            for (const auto& [mine, theirs] : compared)
                match = match &&
                        Variant::sameValue(current.value(have, mine), rows.value(want, theirs));
            if (!match)
                continue;
            const int row = answer.appendRow(current.row(have), usUnmodified, rows.rowId(want));
            for (int c : masked)
                answer.records().setState(row, c, TRecordStore::Null);
            break;
        }
    }
    return answer;
}
