/*
 * Stores records column by column. Each column has a packed vector of cell states and either a
 * byte array of one fixed width per record, the width set by the storage kind, or a vector of
 * Variants for the Any kind. A Text or Bytes cell holds an 8-byte Span, an offset and a size, into
 * the column's arena. Setting a value only appends to that arena, so old bytes stay and copied
 * cells share them. setValue dispatches by kind to the typed setters, and each typed setter hands
 * a value of another kind back to setValue. m_records is the record count every column is sized
 * for.
 */
#include "platform/data/TRecordStore.h"

#include "platform/data/Exception.h"

#include <algorithm>
#include <limits>

TRecordStore::TRecordStore(const std::vector<TStorageKind>& columns) {
    for (TStorageKind kind : columns)
        addColumn(kind);
}

int TRecordStore::widthOf(TStorageKind kind) {
    switch (kind) {
    case TStorageKind::Boolean:
        return 1;
    case TStorageKind::Int32:
        return 4;
    case TStorageKind::Int64:
    case TStorageKind::Double:
    case TStorageKind::DateTime:
    case TStorageKind::Text:
    case TStorageKind::Bytes:
        return 8;
    case TStorageKind::Any:
        return 0;
    }
    return 0;
}

void TRecordStore::addColumn(TStorageKind kind) {
    Column c;
    c.kind = kind;
    c.width = widthOf(kind);
    // Records already stored get Null cells here: a column added to a store of 3 records gets 3
    // Null states and, for Int32, 12 zero bytes.
    c.states.assign(m_records, Null);
    if (kind == TStorageKind::Any)
        c.anys.resize(size_t(m_records));
    else
        c.fixed.assign(size_t(m_records) * size_t(c.width), 0);
    m_columns.push_back(std::move(c));
}

namespace {
// Room for `size` elements: exactly for a vector that holds none yet, else at least doubling, so
// that rows added a part at a time are not copied once per part.
template <typename T> void makeRoom(std::vector<T>& v, size_t size) {
    if (size > v.capacity())
        v.reserve(v.empty() ? size : std::max(size, v.capacity() * 2));
}
} // namespace

void TRecordStore::reserve(int records) {
    for (Column& c : m_columns) {
        makeRoom(c.states.bytes(), TCellStates::bytesFor(records));
        if (c.kind == TStorageKind::Any)
            makeRoom(c.anys, size_t(records));
        else
            makeRoom(c.fixed, size_t(records) * size_t(c.width));
    }
}

int TRecordStore::appendRecord(CellState state) {
    for (Column& c : m_columns) {
        c.states.push_back(state);
        if (c.kind == TStorageKind::Any) {
            c.anys.emplace_back();
            continue;
        }
        const size_t size = c.fixed.size() + size_t(c.width);
        // Growing through makeRoom before resize keeps the doubling, so appending one record at a
        // time does not reallocate on every record.
        makeRoom(c.fixed, size);
        c.fixed.resize(size);
    }
    return m_records++;
}

int TRecordStore::appendRecords(int count, CellState state) {
    for (Column& c : m_columns) {
        c.states.append(count, state);
        if (c.kind == TStorageKind::Any) {
            makeRoom(c.anys, c.anys.size() + size_t(count));
            c.anys.resize(c.anys.size() + size_t(count));
            continue;
        }
        const size_t size = c.fixed.size() + size_t(count) * size_t(c.width);
        makeRoom(c.fixed, size);
        c.fixed.resize(size);
    }
    const int first = m_records;
    m_records += count;
    // With 10 records and count 5 this returns 10, the new records being 10 to 14.
    return first;
}

int TRecordStore::duplicateRecord(int record) {
    const int copy = appendRecord();
    // copyRecord runs after appendRecord, so it indexes the grown arrays.
    copyRecord(record, copy);
    return copy;
}

void TRecordStore::copyRecord(int from, int to) {
    // memcpy needs ranges that do not overlap, so a record copied onto itself is left as it is.
    if (from == to)
        return;
    for (int col = 0; col < columnCount(); ++col) {
        Column& c = m_columns[col];
        c.states.set(to, c.states.at(from));
        if (c.kind == TStorageKind::Any)
            c.anys[to] = c.anys[from];
        else // a text's span then points into the same arena: texts are never changed in place
            std::memcpy(c.fixed.data() + size_t(to) * c.width,
                        c.fixed.data() + size_t(from) * c.width, size_t(c.width));
    }
}

void TRecordStore::append(const TRecordStore& other) {
    const int shared = std::min(columnCount(), other.columnCount());
    // Columns past other's count give the appended rows Null cells; columns of other past this
    // store's count are not taken.
    for (int col = 0; col < columnCount(); ++col) {
        Column& c = m_columns[col];
        if (col >= shared) {
            c.states.append(other.m_records, Null);
            if (c.kind == TStorageKind::Any)
                c.anys.resize(c.anys.size() + size_t(other.m_records));
            else
                c.fixed.resize(c.fixed.size() + size_t(other.m_records) * size_t(c.width));
            continue;
        }
        const Column& o = other.m_columns[col];
        if (o.kind != c.kind)
            throw Exception(QStringLiteral("Cannot append rows of a different structure"));
        c.states.append(o.states);
        if (c.kind == TStorageKind::Any) {
            c.anys.insert(c.anys.end(), o.anys.begin(), o.anys.end());
        } else if (c.kind == TStorageKind::Text || c.kind == TStorageKind::Bytes) {
            // other's arena goes after this one, so each copied span is moved by the old arena
            // size: with 100 bytes here, a span {5, 3} from other becomes {105, 3}. The size check
            // comes first because offsets are quint32.
            const size_t base = c.arena.size();
            if (base + o.arena.size() > std::numeric_limits<quint32>::max())
                throw Exception(QStringLiteral("Too much text in one column"));
            c.arena.insert(c.arena.end(), o.arena.begin(), o.arena.end());
            const size_t first = c.fixed.size() / 8;
            c.fixed.insert(c.fixed.end(), o.fixed.begin(), o.fixed.end());
            for (size_t r = first; r < c.fixed.size() / 8; ++r) {
                Span s;
                std::memcpy(&s, c.fixed.data() + r * 8, 8);
                s.offset += quint32(base);
                std::memcpy(c.fixed.data() + r * 8, &s, 8);
            }
        } else {
            c.fixed.insert(c.fixed.end(), o.fixed.begin(), o.fixed.end());
        }
    }
    m_records += other.m_records;
}

void TRecordStore::append(TRecordStore&& other) {
    const auto sameKinds = [&] {
        if (other.columnCount() != columnCount())
            return false;
        for (int col = 0; col < columnCount(); ++col)
            if (other.m_columns[col].kind != m_columns[col].kind)
                return false;
        return true;
    };
    // Into an empty store the rows move whole instead of being copied.
    if (m_records > 0 || !sameKinds()) {
        append(other);
        return;
    }
    // The move needs no records here and the same kinds in the same count. After the swap other
    // holds this store's empty columns and no records.
    std::swap(m_columns, other.m_columns);
    std::swap(m_records, other.m_records);
}

void TRecordStore::clear() {
    for (Column& c : m_columns) {
        // Columns and their kinds stay; only the records go.
        c.states.clear();
        c.fixed.clear();
        c.arena.clear();
        c.anys.clear();
    }
    m_records = 0;
}

Variant TRecordStore::value(int record, int column) const {
    const Column& c = m_columns[column];
    // The state is read before the kind, so a Null or Unassigned cell never reads its fixed bytes.
    switch (CellState(c.states.at(record))) {
    case Null:
        return Variant::null();
    case Unassigned:
        return Variant();
    case Value:
        break;
    }
    switch (c.kind) {
    case TStorageKind::Boolean:
        return fixedAt<quint8>(c, record) != 0;
    case TStorageKind::Int32:
        return int(fixedAt<qint32>(c, record));
    case TStorageKind::Int64:
        return fixedAt<qint64>(c, record);
    case TStorageKind::Double:
        return fixedAt<double>(c, record);
    case TStorageKind::DateTime:
        return TDateTime(fixedAt<double>(c, record));
    case TStorageKind::Text: {
        const QByteArrayView raw = rawBytes(record, column);
        return QString::fromUtf8(raw.data(), raw.size());
    }
    case TStorageKind::Bytes: {
        const QByteArrayView raw = rawBytes(record, column);
        return QByteArray(raw.data(), raw.size());
    }
    case TStorageKind::Any:
        return c.anys[record];
    }
    return {};
}

void TRecordStore::setValue(int record, int column, const Variant& value) {
    Column& c = m_columns[column];
    // Unassigned and null are caught before any conversion, so they only change the state.
    if (value.isUnassigned()) {
        setState(record, column, Unassigned);
        return;
    }
    if (value.isNull()) {
        setState(record, column, Null);
        return;
    }
    switch (c.kind) {
    case TStorageKind::Boolean:
        setBool(record, column, value.toBool());
        return;
    case TStorageKind::Int32:
        // Going through setInt, an Int32 column refuses a value outside the qint32 range with
        // EConvertError.
        setInt(record, column, value.toInt());
        return;
    case TStorageKind::Int64:
        setInt(record, column, value.toInt64());
        return;
    case TStorageKind::Double:
        setDouble(record, column, value.toDouble());
        return;
    case TStorageKind::DateTime:
        setDouble(record, column, value.toDateTime().days());
        return;
    case TStorageKind::Text: {
        const QByteArray utf8 = value.toString().toUtf8();
        setRawBytes(record, column, utf8.constData(), utf8.size());
        return;
    }
    case TStorageKind::Bytes: {
        const QByteArray bytes = value.toBytes();
        setRawBytes(record, column, bytes.constData(), bytes.size());
        return;
    }
    case TStorageKind::Any:
        // Any keeps the Variant as it is, whatever its type.
        c.anys[record] = value;
        c.states.set(record, Value);
        return;
    }
}

void TRecordStore::setState(int record, int column, CellState state) {
    Column& c = m_columns[column];
    c.states.set(record, state);
    // An Any column also resets its Variant to match the state; a fixed column keeps its old
    // bytes, which value() skips by the state.
    if (state != Value && c.kind == TStorageKind::Any)
        c.anys[record] = state == Null ? Variant::null() : Variant();
}

qint64 TRecordStore::otherIntValue(int record, int column) const {
    const Column& c = m_columns[column];
    // A Boolean column answers its stored byte, 0 or 1, directly; other kinds convert through
    // value() and Variant::toInt64.
    if (c.kind == TStorageKind::Boolean)
        return fixedAt<quint8>(c, record);
    return value(record, column).toInt64();
}

bool TRecordStore::boolValue(int record, int column) const {
    const Column& c = m_columns[column];
    if (c.kind == TStorageKind::Boolean)
        return fixedAt<quint8>(c, record) != 0;
    return value(record, column).toBool();
}

QByteArrayView TRecordStore::rawBytes(int record, int column) const {
    const Column& c = m_columns[column];
    if (c.kind != TStorageKind::Text && c.kind != TStorageKind::Bytes)
        return {};
    const Span s = fixedAt<Span>(c, record);
    return QByteArrayView(c.arena.data() + s.offset, qsizetype(s.size));
}

void TRecordStore::setInt(int record, int column, qint64 value) {
    Column& c = m_columns[column];
    switch (c.kind) {
    case TStorageKind::Boolean:
        setFixed<quint8>(c, record, value != 0);
        break;
    case TStorageKind::Int32:
        // 2147483648 is refused here and the cell is left unchanged, since the state is set only
        // after a store. A Boolean column stores any non-zero value, 5 say, as 1.
        if (value < std::numeric_limits<qint32>::min() ||
            value > std::numeric_limits<qint32>::max())
            throw EConvertError(QStringLiteral("%1 is not a valid integer value").arg(value));
        setFixed<qint32>(c, record, qint32(value));
        break;
    case TStorageKind::Int64:
        setFixed<qint64>(c, record, value);
        break;
    default:
        // setValue sets the state itself and may dispatch back by kind, such as to setDouble for a
        // Double column, so this returns without setting it.
        setValue(record, column, Variant(value));
        return;
    }
    c.states.set(record, Value);
}

void TRecordStore::setDouble(int record, int column, double value) {
    Column& c = m_columns[column];
    if (c.kind != TStorageKind::Double && c.kind != TStorageKind::DateTime) {
        // Any kind but Double and DateTime gets the value through setValue; for DateTime the
        // double is taken as a day count.
        setValue(record, column, Variant(value));
        return;
    }
    setFixed<double>(c, record, value);
    c.states.set(record, Value);
}

void TRecordStore::setBool(int record, int column, bool value) {
    Column& c = m_columns[column];
    if (c.kind != TStorageKind::Boolean) {
        setValue(record, column, Variant(value));
        return;
    }
    setFixed<quint8>(c, record, value ? 1 : 0);
    c.states.set(record, Value);
}

size_t TRecordStore::placeRawBytes(Column& c, int record, qsizetype size) {
    const size_t offset = c.arena.size();
    // Offsets and sizes are quint32, so a column's arena stays under 4294967296 bytes. This only
    // places the span and marks the cell as a value; the caller must then grow the arena by size
    // bytes at offset, as prepareRawBytes and setRawBytes do.
    if (offset + size_t(size) > std::numeric_limits<quint32>::max())
        throw Exception(QStringLiteral("Too much text in one column"));
    setFixed<Span>(c, record, Span{quint32(offset), quint32(size)});
    c.states.set(record, Value);
    return offset;
}

char* TRecordStore::prepareRawBytes(int record, int column, qsizetype size) {
    Column& c = m_columns[column];
    if (c.kind != TStorageKind::Text && c.kind != TStorageKind::Bytes)
        return nullptr;
    const size_t offset = placeRawBytes(c, record, size);
    // resize fills the new bytes with zeros. The returned pointer is for the caller to write size
    // bytes, and it holds only until the arena grows again.
    c.arena.resize(offset + size_t(size));
    return c.arena.data() + offset;
}

void TRecordStore::reserveRawBytes(int column, qsizetype more) {
    Column& c = m_columns[column];
    if (more > 0)
        makeRoom(c.arena, c.arena.size() + size_t(more));
}

void TRecordStore::fitRawBytes() {
    // Shrinks only when spare capacity is over 1/32 of the size: size 3200 with capacity 3400
    // leaves 200 spare, over 100, so it shrinks.
    for (Column& c : m_columns)
        if (c.arena.capacity() - c.arena.size() > c.arena.size() / 32)
            c.arena.shrink_to_fit();
}

void TRecordStore::setRawBytes(int record, int column, const char* data, qsizetype size) {
    Column& c = m_columns[column];
    if (c.kind != TStorageKind::Text && c.kind != TStorageKind::Bytes) {
        // Another kind takes the bytes as UTF-8 text through setValue.
        setValue(record, column, Variant(QString::fromUtf8(data, size)));
        return;
    }
    // Bytes from this column's own arena, as when one cell's text is set from another's, are
    // copied out first.
    if (data >= c.arena.data() && data < c.arena.data() + c.arena.size()) {
        const QByteArray copy(data, size); // the arena may move while it grows
        setRawBytes(record, column, copy.constData(), copy.size());
        return;
    }
    // The span is placed at the arena's current size, where insert then puts the bytes.
    placeRawBytes(c, record, size);
    c.arena.insert(c.arena.end(), data, data + size);
}

size_t TRecordStore::memoryBytes() const {
    // Counts capacities rather than sizes, and for Any columns only sizeof(Variant) per slot, not
    // what a Variant holds beyond it.
    size_t total = m_columns.capacity() * sizeof(Column);
    for (const Column& c : m_columns)
        total += c.states.capacityBytes() + c.fixed.capacity() + c.arena.capacity() +
                 c.anys.capacity() * sizeof(Variant);
    return total;
}
