/*
 * Encodes and decodes values, parameters, data packets, reconcile errors and fetch and apply
 * results as CBOR frames. Writing goes through writeShape templates that serve both
 * QCborStreamWriter and CborWriter, and frame() wraps each shape in a two-item array of its name
 * and the shape. Reading goes through Reader, a checking layer over CborReader that turns every
 * malformed, mistyped or truncated item into EWireError; unframe() checks the name and that
 * nothing follows the frame. A packet can be read appended to one with the same fields, its
 * records made in growing blocks as rows arrive.
 */
#include "platform/wire/WireCodec.h"

#include "platform/wire/CborReader.h"
#include "platform/wire/CborWriter.h"

#include <QCborStreamWriter>
#include <cstring>
#include <limits>

namespace {
// Bounds the nesting of arrays within a Variant, so that variant()'s recursion cannot exhaust the
// stack on a deeply nested frame.
constexpr int kMaxDepth = 64;

// Reads items with every check the codec needs; any failure throws EWireError.
class Reader {
public:
    Reader(CborReader& r, qsizetype size) : m_r(r), m_size(size) {}

    // The message carries CborReader's offset and, when it has one, its own error, as in
    // "Malformed frame at byte 12: expected a text for field name".
    [[noreturn]] void fail(const QString& what) const {
        QString detail = what;
        if (m_r.lastError() != QCborError::NoError)
            detail += QStringLiteral(" (%1)").arg(m_r.lastError().toString());
        throw EWireError(
            QStringLiteral("Malformed frame at byte %1: %2").arg(m_r.currentOffset()).arg(detail));
    }

    void check(const char* what) const {
        if (m_r.lastError() != QCborError::NoError)
            fail(QString::fromLatin1(what));
    }

    // Bytes of the frame from the current item on; an upper bound for any count or length an item
    // claims.
    qsizetype remaining() const { return m_size - qsizetype(m_r.currentOffset()); }

    void requireItem(const char* what) {
        if (!m_r.isValid() || m_r.lastError() != QCborError::NoError)
            fail(
                QStringLiteral("unexpected end of data, expected %1").arg(QLatin1StringView(what)));
    }

    // A claimed count is checked against the bytes left before the caller reserves for it: each
    // element takes at least one byte, so a count larger than the rest of the frame cannot be
    // true.
    qsizetype enterArray(const char* what) {
        requireItem(what);
        if (!m_r.isArray())
            fail(QStringLiteral("expected %1").arg(QLatin1StringView(what)));
        if (!m_r.isLengthKnown())
            fail(QStringLiteral("expected a definite length for %1").arg(QLatin1StringView(what)));
        const quint64 n = m_r.length();
        if (n > quint64(remaining()))
            fail(QStringLiteral("%1 longer than the frame").arg(QLatin1StringView(what)));
        if (!m_r.enterContainer())
            fail(QStringLiteral("cannot enter %1").arg(QLatin1StringView(what)));
        return qsizetype(n);
    }

    qsizetype enterArrayOf(qsizetype expected, const char* what) {
        const qsizetype n = enterArray(what);
        if (n != expected)
            fail(QStringLiteral("%1 has %2 elements, expected %3")
                     .arg(QLatin1StringView(what))
                     .arg(n)
                     .arg(expected));
        return n;
    }

    // An element left unread is an error rather than skipped, so every shape has exactly the items
    // it is read with.
    void leave(const char* what) {
        if (m_r.lastError() != QCborError::NoError)
            fail(QStringLiteral("in %1").arg(QLatin1StringView(what)));
        if (m_r.hasNext())
            fail(QStringLiteral("extra elements in %1").arg(QLatin1StringView(what)));
        if (!m_r.leaveContainer())
            fail(QStringLiteral("cannot leave %1").arg(QLatin1StringView(what)));
    }

    bool isInteger() const { return m_r.isUnsignedInteger() || m_r.isNegativeInteger(); }

    // toNegativeInteger gives the CBOR argument plus one, so the value is -1 - argument: argument
    // 0 gives -1, and an argument of qint64's max gives qint64's min. Anything beyond either end
    // fails.
    qint64 integerValue() {
        qint64 v;
        if (m_r.isUnsignedInteger()) {
            const quint64 u = m_r.toUnsignedInteger();
            if (u > quint64(std::numeric_limits<qint64>::max()))
                fail(QStringLiteral("integer out of range"));
            v = qint64(u);
        } else {
            const quint64 n = quint64(m_r.toNegativeInteger());
            if (n - 1 > quint64(std::numeric_limits<qint64>::max()))
                fail(QStringLiteral("integer out of range"));
            v = -qint64(n - 1) - 1;
        }
        // Stepping on may itself fail, so the reader's error is raised here rather than at the
        // next item.
        m_r.next();
        check("integer");
        return v;
    }

    qint64 integer(const char* what) {
        requireItem(what);
        if (!isInteger())
            fail(QStringLiteral("expected an integer for %1").arg(QLatin1StringView(what)));
        return integerValue();
    }

    int int32(const char* what) {
        const qint64 v = integer(what);
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            fail(QStringLiteral("%1 out of range").arg(QLatin1StringView(what)));
        return int(v);
    }

    bool boolean(const char* what) {
        requireItem(what);
        if (!m_r.isBool())
            fail(QStringLiteral("expected a boolean for %1").arg(QLatin1StringView(what)));
        const bool v = m_r.toBool();
        m_r.next();
        check(what);
        return v;
    }

    bool isFloating() const { return m_r.isDouble() || m_r.isFloat() || m_r.isFloat16(); }

    // Half and single precision are widened to double; a half goes through float, the type it
    // converts to.
    double floatingValue() {
        double v;
        if (m_r.isDouble())
            v = m_r.toDouble();
        else if (m_r.isFloat())
            v = double(m_r.toFloat());
        else
            v = double(float(m_r.toFloat16()));
        m_r.next();
        check("number");
        return v;
    }

    // Raw string bytes (UTF-8 for texts) handed to `sink(size)`, which returns where to put them.
    template <typename Sink> void stringInto(Sink&& sink) {
        QByteArrayView bytes;
        QByteArray chunks;
        if (m_r.isLengthKnown()) {
            if (m_r.length() > quint64(remaining()))
                fail(QStringLiteral("string longer than the frame"));
            if (!m_r.takeString(bytes))
                fail(QStringLiteral("bad string"));
        } else {
            if (!m_r.readIndefiniteString(chunks, remaining()))
                fail(m_r.lastError() != QCborError::NoError
                         ? QStringLiteral("bad string")
                         : QStringLiteral("string longer than the frame"));
            bytes = chunks;
        }
        char* target = sink(bytes.size());
        if (!bytes.isEmpty())
            std::memcpy(target, bytes.data(), size_t(bytes.size()));
    }

    QByteArray rawString() {
        QByteArray out;
        stringInto([&](qsizetype n) {
            out.resize(n);
            return out.data();
        });
        return out;
    }

    QString text(const char* what) {
        requireItem(what);
        if (!m_r.isString())
            fail(QStringLiteral("expected a text for %1").arg(QLatin1StringView(what)));
        return QString::fromUtf8(rawString());
    }

    QByteArray bytes(const char* what) {
        requireItem(what);
        if (!m_r.isByteArray())
            fail(QStringLiteral("expected bytes for %1").arg(QLatin1StringView(what)));
        return rawString();
    }

    // Only WireCodec::DateTimeTag is accepted, and the item it tags must be a floating number of
    // days; an integer there is rejected.
    double dateTimeValue() {
        if (m_r.toTag() != QCborTag(WireCodec::DateTimeTag))
            fail(QStringLiteral("an unknown tag"));
        m_r.next();
        requireItem("date");
        if (!isFloating())
            fail(QStringLiteral("a date must be a number of days"));
        return floatingValue();
    }

    // readVariant starts at depth 0, cells and field values at 1, and each array adds one.
    // Undefined becomes an unassigned Variant and null becomes Variant::null(), matching what
    // writeShape writes for them.
    Variant variant(int depth) {
        requireItem("value");
        if (depth > kMaxDepth)
            fail(QStringLiteral("values nested too deeply"));
        if (m_r.isUndefined()) {
            m_r.next();
            check("value");
            return {};
        }
        if (m_r.isNull()) {
            m_r.next();
            check("value");
            return Variant::null();
        }
        if (m_r.isBool())
            return boolean("value");
        if (isInteger())
            return integerValue();
        if (isFloating())
            return floatingValue();
        if (m_r.isTag())
            return TDateTime(dateTimeValue());
        if (m_r.isString())
            return QString::fromUtf8(rawString());
        if (m_r.isByteArray())
            return rawString();
        if (m_r.isArray()) {
            const qsizetype n = enterArray("array");
            VariantList list;
            list.reserve(n);
            for (qsizetype i = 0; i < n; ++i)
                list.append(variant(depth + 1));
            leave("array");
            return list;
        }
        // fail always throws, so control never runs off the end.
        fail(QStringLiteral("an unexpected item type"));
    }

    CborReader& raw() { return m_r; }

private:
    CborReader& m_r;
    qsizetype m_size;
};

// Declared ahead because writeCell writes a cell of kind Any as a Variant shape, defined further
// down.
template <typename Writer> void writeShape(Writer& w, const Variant& v);

// The state comes first: a null or unassigned cell is written as CBOR null or undefined whatever
// its column holds; only a value is written by the column's storage kind. Texts and bytes go out
// as the store holds them, with no conversion.
template <typename Writer>
void writeCell(Writer& w, const TRecordStore& store, int record, int column) {
    switch (store.state(record, column)) {
    case TRecordStore::Null:
        w.append(nullptr);
        return;
    case TRecordStore::Unassigned:
        w.append(QCborSimpleType::Undefined);
        return;
    case TRecordStore::Value:
        break;
    }
    switch (store.storage(column)) {
    case TStorageKind::Boolean:
        w.append(store.boolValue(record, column));
        return;
    case TStorageKind::Int32:
    case TStorageKind::Int64:
        w.append(store.intValue(record, column));
        return;
    case TStorageKind::Double:
        w.append(store.doubleValue(record, column));
        return;
    case TStorageKind::DateTime:
        w.append(QCborTag(WireCodec::DateTimeTag));
        w.append(store.doubleValue(record, column));
        return;
    case TStorageKind::Text: {
        const QByteArrayView raw = store.rawBytes(record, column);
        w.appendTextString(raw.data(), raw.size());
        return;
    }
    case TStorageKind::Bytes: {
        const QByteArrayView raw = store.rawBytes(record, column);
        w.appendByteString(raw.data(), raw.size());
        return;
    }
    case TStorageKind::Any:
        writeShape(w, store.value(record, column));
        return;
    }
}

// Mirrors writeCell. Null and undefined set the state for any column; any other item must match
// the column's storage kind, and a mismatch throws naming the row and the 1-based field.
void readCell(Reader& in, TRecordStore& store, int record, int column) {
    CborReader& r = in.raw();
    in.requireItem("cell");
    if (r.isNull() || r.isUndefined()) {
        store.setState(record, column, r.isNull() ? TRecordStore::Null : TRecordStore::Unassigned);
        r.next();
        in.check("cell");
        return;
    }
    const TStorageKind kind = store.storage(column);
    // Throws through Reader::fail, so no case goes on to read a value of the wrong type.
    const auto wrong = [&]() {
        in.fail(QStringLiteral("row %1, field %2: a value of the wrong type")
                    .arg(record)
                    .arg(column + 1));
    };
    switch (kind) {
    case TStorageKind::Boolean:
        if (!r.isBool())
            wrong();
        store.setBool(record, column, in.boolean("cell"));
        return;
    case TStorageKind::Int32:
    case TStorageKind::Int64: {
        if (!in.isInteger())
            wrong();
        const qint64 v = in.integerValue();
        if (kind == TStorageKind::Int32 &&
            (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()))
            wrong();
        store.setInt(record, column, v);
        return;
    }
    case TStorageKind::Double:
        if (!in.isFloating())
            wrong();
        store.setDouble(record, column, in.floatingValue());
        return;
    case TStorageKind::DateTime:
        if (!r.isTag())
            wrong();
        store.setDouble(record, column, in.dateTimeValue());
        return;
    case TStorageKind::Text:
    case TStorageKind::Bytes:
        if (kind == TStorageKind::Text ? !r.isString() : !r.isByteArray())
            wrong();
        // The bytes are copied straight into the room the store prepares, with no UTF-8 decoding
        // of texts.
        in.stringInto([&](qsizetype n) { return store.prepareRawBytes(record, column, n); });
        return;
    case TStorageKind::Any:
        store.setValue(record, column, in.variant(1));
        return;
    }
}

// Texts and bytes are gathered in one arena per column: growing it by doubling would leave every
// smaller copy behind in the heap. The rows read so far tell how much the rest will need, within
// what the frame has left.
constexpr qsizetype kSampleRows = 64;

// Each column's need is guessed from what the sample rows added: perRow plus an eighth plus one,
// times the rows left, capped by the frame bytes not yet claimed by earlier columns. With 6400
// bytes over 64 rows, perRow is 100 and 936 rows left want 113 * 936 = 105768 bytes, unless fewer
// remain. A column that did not grow is skipped and claims nothing.
void reserveTexts(const Reader& in, TRecordStore& store, const std::vector<qsizetype>& before,
                  qsizetype sampleRows, qsizetype rowsLeft) {
    qsizetype room = in.remaining();
    for (int c = 0; c < store.columnCount(); ++c) {
        const qsizetype perRow = (store.rawBytesHeld(c) - before[size_t(c)]) / sampleRows;
        const qsizetype wanted = std::min(room, (perRow + perRow / 8 + 1) * rowsLeft);
        if (perRow > 0) {
            store.reserveRawBytes(c, wanted);
            room -= wanted;
        }
    }
}

// Every frame is the array [name, shape]; finish() trims the array to the bytes written.
template <typename Shape, typename WriteFn>
QByteArray frame(const char* name, const Shape& shape, WriteFn write) {
    QByteArray out;
    CborWriter w(out);
    w.startArray(2);
    w.append(QLatin1StringView(name));
    write(w, shape);
    w.endArray();
    w.finish();
    return out;
}

// The name is read first, then the shape, with the whole frame's size as the bound; the outer
// array must then close and the reader stand exactly at the end of the bytes.
template <typename ReadFn> auto unframe(const QByteArray& bytes, const char* name, ReadFn read) {
    CborReader r(bytes);
    Reader in(r, bytes.size());
    in.enterArrayOf(2, "frame");
    const QString shape = in.text("shape name");
    if (shape != QLatin1StringView(name))
        in.fail(QStringLiteral("expected a %1 frame").arg(QLatin1StringView(name)));
    auto result = read(r, bytes.size());
    in.leave("frame");
    if (r.lastError() != QCborError::NoError || r.currentOffset() != bytes.size())
        in.fail(QStringLiteral("bytes after the frame"));
    return result;
}

// Seven items in the order writeShape writes a TReconcileError; the update kind must lie within
// ukModify..ukDelete, and each field value is [name, new, old, current].
TReconcileError readError(Reader& in) {
    in.enterArrayOf(7, "reconcile error");
    TReconcileError e;
    e.Message = in.text("message");
    e.ErrorCode = in.int32("error code");
    e.PreviousError = in.int32("previous error");
    e.Context = in.text("context");
    const int kind = in.int32("update kind");
    if (kind < ukModify || kind > ukDelete)
        in.fail(QStringLiteral("an unknown update kind"));
    e.UpdateKind = TUpdateKind(kind);
    e.RowId = in.int32("row id");
    const qsizetype n = in.enterArray("field values");
    for (qsizetype i = 0; i < n; ++i) {
        in.enterArrayOf(4, "field value");
        TReconcileError::FieldValues f;
        f.FieldName = in.text("field name");
        f.NewValue = in.variant(1);
        f.OldValue = in.variant(1);
        f.CurValue = in.variant(1);
        e.Fields.append(f);
        in.leave("field value");
    }
    in.leave("field values");
    in.leave("reconcile error");
    return e;
}
} // namespace

// ---- writing ----

namespace {

// A date-time goes out as the tag and then its days as a double; a string as UTF-8 text.
template <typename Writer> void writeShape(Writer& w, const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Unassigned:
        w.append(QCborSimpleType::Undefined);
        return;
    case Variant::Type::Null:
        w.append(nullptr);
        return;
    case Variant::Type::Boolean:
        w.append(v.toBool());
        return;
    case Variant::Type::Integer:
        w.append(v.toInt64());
        return;
    case Variant::Type::Double:
        w.append(v.toDouble());
        return;
    case Variant::Type::DateTime:
        w.append(QCborTag(WireCodec::DateTimeTag));
        w.append(v.toDateTime().days());
        return;
    case Variant::Type::String:
        w.append(QStringView(v.toString()));
        return;
    case Variant::Type::Bytes:
        w.append(v.toBytes());
        return;
    case Variant::Type::Array:
        w.startArray(quint64(v.count()));
        for (const Variant& item : v.toArray())
            writeShape(w, item);
        w.endArray();
        return;
    }
}

// Four items: field definitions, row statuses, row ids and rows. Each definition's flags carry
// Required as 1 and ReadOnly as 2, so a field that is both writes 3.
template <typename Writer> void writeShape(Writer& w, const TDataPacket& p) {
    w.startArray(4);
    w.startArray(quint64(p.fieldCount()));
    for (const TFieldDef& d : p.fieldDefs()) {
        w.startArray(4);
        w.append(QStringView(d.Name));
        w.append(qint64(d.DataType));
        w.append(qint64(d.Size));
        w.append(qint64((d.Required ? 1 : 0) | (d.ReadOnly ? 2 : 0)));
        w.endArray();
    }
    w.endArray();
    const auto& statuses = p.statuses();
    const bool plain =
        std::all_of(statuses.begin(), statuses.end(), [](quint8 s) { return s == usUnmodified; });
    // An empty byte string stands for every row unmodified, and the reader takes it so.
    if (plain)
        w.appendByteString("", 0);
    else
        w.appendByteString(reinterpret_cast<const char*>(statuses.data()),
                           qsizetype(statuses.size()));
    const auto& ids = p.rowIds();
    // Null stands for every row id being -1, and the reader takes it so.
    if (std::all_of(ids.begin(), ids.end(), [](qint32 id) { return id == -1; })) {
        w.append(nullptr);
    } else {
        w.startArray(quint64(ids.size()));
        for (qint32 id : ids)
            w.append(qint64(id));
        w.endArray();
    }
    const TRecordStore& store = p.records();
    const int columns = p.fieldCount();
    w.startArray(quint64(p.rowCount()));
    for (int r = 0; r < p.rowCount(); ++r) {
        w.startArray(quint64(columns));
        for (int c = 0; c < columns; ++c)
            writeCell(w, store, r, c);
        w.endArray();
    }
    w.endArray();
    w.endArray();
}

template <typename Writer> void writeShape(Writer& w, const TReconcileError& e) {
    w.startArray(7);
    w.append(QStringView(e.Message));
    w.append(qint64(e.ErrorCode));
    w.append(qint64(e.PreviousError));
    w.append(QStringView(e.Context));
    w.append(qint64(e.UpdateKind));
    w.append(qint64(e.RowId));
    w.startArray(quint64(e.Fields.size()));
    for (const auto& f : e.Fields) {
        w.startArray(4);
        w.append(QStringView(f.FieldName));
        writeShape(w, f.NewValue);
        writeShape(w, f.OldValue);
        writeShape(w, f.CurValue);
        w.endArray();
    }
    w.endArray();
    w.endArray();
}

template <typename Writer> void writeShape(Writer& w, const FetchResult& result) {
    w.startArray(2);
    writeShape(w, result.Packet);
    w.append(result.MoreData);
    w.endArray();
}

template <typename Writer> void writeShape(Writer& w, const ApplyResult& result) {
    w.startArray(3);
    w.append(qint64(result.ErrorCount));
    w.append(result.Committed);
    w.startArray(quint64(result.Errors.size()));
    for (const TReconcileError& e : result.Errors)
        writeShape(w, e);
    w.endArray();
    w.endArray();
}

} // namespace

// Instantiated below for both writers and all five shapes.
template <typename Writer, typename Shape> void WireCodec::write(Writer& w, const Shape& shape) {
    writeShape(w, shape);
}

template void WireCodec::write(QCborStreamWriter&, const Variant&);
template void WireCodec::write(QCborStreamWriter&, const TDataPacket&);
template void WireCodec::write(QCborStreamWriter&, const TReconcileError&);
template void WireCodec::write(QCborStreamWriter&, const FetchResult&);
template void WireCodec::write(QCborStreamWriter&, const ApplyResult&);
template void WireCodec::write(CborWriter&, const Variant&);
template void WireCodec::write(CborWriter&, const TDataPacket&);
template void WireCodec::write(CborWriter&, const TReconcileError&);
template void WireCodec::write(CborWriter&, const FetchResult&);
template void WireCodec::write(CborWriter&, const ApplyResult&);

// ---- reading ----

Variant WireCodec::readVariant(CborReader& r, qsizetype frameSize) {
    Reader in(r, frameSize);
    return in.variant(0);
}

TDataPacket WireCodec::readPacket(CborReader& r, qsizetype frameSize) {
    TDataPacket packet;
    readPacketAppending(r, frameSize, packet);
    return packet;
}

// Reads one packet into `packet`, appending its rows when the packet already has fields or rows.
void WireCodec::readPacketAppending(CborReader& r, qsizetype frameSize, TDataPacket& packet) {
    Reader in(r, frameSize);
    in.enterArrayOf(4, "data packet");
    TFieldDefs defs;
    const qsizetype fields = in.enterArray("field definitions");
    for (qsizetype i = 0; i < fields; ++i) {
        in.enterArrayOf(4, "field definition");
        TFieldDef d;
        d.Name = in.text("field name");
        const qint64 type = in.integer("field type");
        // The second test rejects a value that int would truncate onto a valid type.
        if (!isValidFieldType(int(type)) || type != qint64(int(type)))
            in.fail(QStringLiteral("an unknown field type"));
        d.DataType = TFieldType(type);
        d.Size = in.int32("field size");
        const int flags = in.int32("field flags");
        d.Required = flags & 1;
        d.ReadOnly = flags & 2;
        defs.append(d);
        in.leave("field definition");
    }
    in.leave("field definitions");
    // An empty packet takes the fields read; any other must have exactly the same definitions.
    const bool first = packet.fieldCount() == 0 && packet.rowCount() == 0;
    if (first)
        packet = TDataPacket(defs);
    else if (defs != packet.fieldDefs())
        in.fail(QStringLiteral("a part of the rows with other fields"));
    const int base = packet.rowCount();
    const QByteArray statuses = in.bytes("row statuses");
    for (char s : statuses)
        if (quint8(s) > usDeleted)
            in.fail(QStringLiteral("an unknown row status"));
    std::vector<qint32> ids;
    in.requireItem("row ids");
    if (r.isNull()) {
        r.next();
        in.check("row ids");
    } else {
        const qsizetype n = in.enterArray("row ids");
        ids.reserve(size_t(n));
        for (qsizetype i = 0; i < n; ++i)
            ids.push_back(in.int32("row id"));
        in.leave("row ids");
    }
    const qsizetype rows = in.enterArray("rows");
    // Empty statuses and absent ids mean defaults; otherwise each must have one entry per row.
    if (!statuses.isEmpty() && statuses.size() != rows)
        in.fail(QStringLiteral("%1 row statuses for %2 rows").arg(statuses.size()).arg(rows));
    if (!ids.empty() && qsizetype(ids.size()) != rows)
        in.fail(QStringLiteral("%1 row ids for %2 rows").arg(ids.size()).arg(rows));
    // Keeps base plus rows at most half of int's max.
    if (rows > std::numeric_limits<int>::max() / 2 - base)
        in.fail(QStringLiteral("too many rows"));
    TRecordStore& store = packet.records();
    // rows is already bounded by the frame's remaining bytes through enterArray.
    store.reserve(base + int(rows));
    const int columns = packet.fieldCount();
    std::vector<qsizetype> sampled(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        sampled[size_t(c)] = store.rawBytesHeld(c);
    // Records are made a block at a time, never many more than the rows read so far: a frame's
    // row count is only a claim until its rows have come.
    int made = base;
    for (qsizetype row = 0; row < rows; ++row) {
        // The estimate is made once, after 64 rows, and only when more than 128 rows are claimed.
        if (row == kSampleRows && rows > 2 * kSampleRows)
            reserveTexts(in, store, sampled, kSampleRows, rows - kSampleRows);
        in.enterArrayOf(columns, "row");
        const int record = base + int(row);
        // With base 0 and 1000 rows, blocks of 64 are made at rows 0 and 64, then 128 at row 128,
        // 256 at row 256 and 488 at row 512, so made never passes twice the rows read by more than
        // 64.
        if (record == made) {
            // Blocks as large as the rows read so far, within the rows left.
            const int block = int(std::min<qsizetype>(rows - row, std::max(64, made - base)));
            store.appendRecords(block, TRecordStore::Null);
            made += block;
        }
        for (int c = 0; c < columns; ++c)
            readCell(in, store, record, c);
        in.leave("row");
    }
    in.leave("rows");
    in.leave("data packet");
    // A whole packet keeps what its texts need; the room of parts still to come stays.
    if (first)
        store.fitRawBytes();
    // Row info is brought up to the records made, then set for the new rows from the statuses and
    // ids read.
    packet.syncRowInfo();
    for (qsizetype row = 0; row < rows; ++row)
        packet.setRowInfo(base + int(row),
                          statuses.isEmpty() ? usUnmodified : TUpdateStatus(statuses[row]),
                          ids.empty() ? -1 : ids[size_t(row)]);
}

TReconcileError WireCodec::readReconcileError(CborReader& r, qsizetype frameSize) {
    Reader in(r, frameSize);
    return readError(in);
}

FetchResult WireCodec::readFetchResult(CborReader& r, qsizetype frameSize) {
    FetchResult result;
    readFetchResultAppending(r, frameSize, result);
    return result;
}

// The packet is read with its own Reader on the same CborReader, so the outer Reader stays in step
// with it.
void WireCodec::readFetchResultAppending(CborReader& r, qsizetype frameSize, FetchResult& result) {
    Reader in(r, frameSize);
    in.enterArrayOf(2, "fetch result");
    readPacketAppending(r, frameSize, result.Packet);
    result.MoreData = in.boolean("more data");
    in.leave("fetch result");
}

ApplyResult WireCodec::readApplyResult(CborReader& r, qsizetype frameSize) {
    Reader in(r, frameSize);
    in.enterArrayOf(3, "apply result");
    ApplyResult result;
    result.ErrorCount = in.int32("error count");
    result.Committed = in.boolean("committed");
    const qsizetype n = in.enterArray("errors");
    for (qsizetype i = 0; i < n; ++i)
        result.Errors.append(readError(in));
    in.leave("errors");
    in.leave("apply result");
    return result;
}

// ---- frames ----

QByteArray WireCodec::encode(const Variant& value) {
    return frame("Variant", value, [](CborWriter& w, const Variant& v) { write(w, v); });
}

QByteArray WireCodec::encode(const TParams& params) {
    // Parameters travel as their packed Variant, read back by decodeParams.
    return frame("Params", params.pack(), [](CborWriter& w, const Variant& v) { write(w, v); });
}

QByteArray WireCodec::encode(const TDataPacket& packet) {
    return frame("DataPacket", packet, [](CborWriter& w, const TDataPacket& p) { write(w, p); });
}

QByteArray WireCodec::encode(const TReconcileError& error) {
    return frame("ReconcileError", error,
                 [](CborWriter& w, const TReconcileError& e) { write(w, e); });
}

QByteArray WireCodec::encode(const FetchResult& result) {
    return frame("FetchResult", result, [](CborWriter& w, const FetchResult& f) { write(w, f); });
}

QByteArray WireCodec::encode(const ApplyResult& result) {
    return frame("ApplyResult", result, [](CborWriter& w, const ApplyResult& a) { write(w, a); });
}

Variant WireCodec::decodeVariant(const QByteArray& bytes) {
    return unframe(bytes, "Variant", &WireCodec::readVariant);
}

// A packed value that does not unpack into parameters is reported as a malformed frame, like any
// other decoding error.
TParams WireCodec::decodeParams(const QByteArray& bytes) {
    const Variant packed = unframe(bytes, "Params", &WireCodec::readVariant);
    try {
        return TParams::unpack(packed);
    } catch (const EConvertError& e) {
        throw EWireError(QStringLiteral("Malformed frame: %1").arg(e.message()));
    }
}

TDataPacket WireCodec::decodePacket(const QByteArray& bytes) {
    return unframe(bytes, "DataPacket", &WireCodec::readPacket);
}

TReconcileError WireCodec::decodeReconcileError(const QByteArray& bytes) {
    return unframe(bytes, "ReconcileError", &WireCodec::readReconcileError);
}

FetchResult WireCodec::decodeFetchResult(const QByteArray& bytes) {
    return unframe(bytes, "FetchResult", &WireCodec::readFetchResult);
}

ApplyResult WireCodec::decodeApplyResult(const QByteArray& bytes) {
    return unframe(bytes, "ApplyResult", &WireCodec::readApplyResult);
}
