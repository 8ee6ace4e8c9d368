#pragma once

#include "platform/data/TCellStates.h"
#include "platform/data/TFieldType.h"
#include "platform/data/Variant.h"

#include <cstring>
#include <vector>

// Rows held column by column: fixed-width values packed in one vector per column, texts (UTF-8) and
// bytes in one arena per column, two state bits per cell. A record is an index; records are only
// ever appended, so an index stays valid for the store's life.
class TRecordStore {
public:
    enum CellState : quint8 { Value, Null, Unassigned };

    TRecordStore() = default;
    explicit TRecordStore(const std::vector<TStorageKind>& columns);

    int columnCount() const { return int(m_columns.size()); }
    int recordCount() const { return m_records; }
    TStorageKind storage(int column) const { return m_columns[column].kind; }
    void addColumn(TStorageKind kind);

    // Room for `records` records in all: exactly in an empty store, else at least twice the room
    // held (as for the room for texts below).
    void reserve(int records);
    // A new record whose cells are all in `state`.
    int appendRecord(CellState state = Null);
    // `count` of them at once; the first one's index.
    int appendRecords(int count, CellState state = Null);
    int duplicateRecord(int record);
    void copyRecord(int from, int to);
    // Appends every record of `other`, whose first columns match these; columns `other` lacks
    // are null.
    void append(const TRecordStore& other);
    // The same; into a store that holds no record the records move, and `other` is left empty.
    void append(TRecordStore&& other);
    void clear();

    CellState state(int record, int column) const {
        return CellState(m_columns[column].states.at(record));
    }
    Variant value(int record, int column) const;
    // Stores `value` converted to the column's storage (throws EConvertError when it does not fit).
    void setValue(int record, int column, const Variant& value);
    void setState(int record, int column, CellState state);

    // Typed access without a Variant, for the codec and the benchmark's hot paths.
    qint64 intValue(int record, int column) const;
    double doubleValue(int record, int column) const;
    bool boolValue(int record, int column) const;
    QByteArrayView rawBytes(int record, int column) const; // texts as UTF-8
    void setInt(int record, int column, qint64 value);
    void setDouble(int record, int column, double value);
    void setBool(int record, int column, bool value);
    void setRawBytes(int record, int column, const char* data, qsizetype size);
    // Reserves `size` bytes in the arena for the cell and returns where to write them.
    char* prepareRawBytes(int record, int column, qsizetype size);
    // The bytes a text or bytes column holds, and room for `more` of them in one allocation.
    qsizetype rawBytesHeld(int column) const { return qsizetype(m_columns[column].arena.size()); }
    void reserveRawBytes(int column, qsizetype more);
    // Gives back room reserved for texts and bytes beyond a small share of what they hold.
    void fitRawBytes();

    // One number column's cells (Boolean, Int32, Int64, Double, DateTime), its place looked up
    // once, for walks over many records; valid until records are added.
    class NumberCells {
    public:
        bool hasValue(int record) const { return m_states.at(record) == Value; }
        qint64 intAt(int record) const {
            if (m_width == 1)
                return qint64(quint8(m_fixed[record]));
            if (m_width == 4) {
                qint32 v;
                std::memcpy(&v, m_fixed + size_t(record) * 4, 4);
                return v;
            }
            qint64 v;
            std::memcpy(&v, m_fixed + size_t(record) * 8, 8);
            return v;
        }
        double doubleAt(int record) const {
            double v;
            std::memcpy(&v, m_fixed + size_t(record) * 8, 8);
            return v;
        }

    private:
        friend class TRecordStore;
        NumberCells(const TCellStates& states, const char* fixed, int width)
            : m_states(states), m_fixed(fixed), m_width(width) {}
        const TCellStates& m_states;
        const char* m_fixed;
        int m_width;
    };
    NumberCells numberCells(int column) const {
        const Column& c = m_columns[column];
        return NumberCells(c.states, c.fixed.data(), c.width);
    }

    // Heap bytes held, for the memory measurement.
    size_t memoryBytes() const;

private:
    struct Span {
        quint32 offset;
        quint32 size;
    };
    struct Column {
        TStorageKind kind = TStorageKind::Any;
        int width = 0; // bytes per cell in `fixed`
        TCellStates states;
        std::vector<char> fixed;
        std::vector<char> arena;
        std::vector<Variant> anys;
    };
    static int widthOf(TStorageKind kind);
    qint64 otherIntValue(int record, int column) const;
    // Points the cell at `size` bytes to come at the end of the column's arena.
    size_t placeRawBytes(Column& c, int record, qsizetype size);
    template <typename T> T fixedAt(const Column& c, int record) const {
        T v;
        std::memcpy(&v, c.fixed.data() + size_t(record) * sizeof(T), sizeof(T));
        return v;
    }
    template <typename T> void setFixed(Column& c, int record, T v) {
        std::memcpy(c.fixed.data() + size_t(record) * sizeof(T), &v, sizeof(T));
    }

    std::vector<Column> m_columns;
    int m_records = 0;
};

// Inline: grouping, sums and the codec read every cell of a column through these.
inline qint64 TRecordStore::intValue(int record, int column) const {
    const Column& c = m_columns[column];
    if (c.kind == TStorageKind::Int32)
        return fixedAt<qint32>(c, record);
    if (c.kind == TStorageKind::Int64)
        return fixedAt<qint64>(c, record);
    return otherIntValue(record, column);
}

inline double TRecordStore::doubleValue(int record, int column) const {
    const Column& c = m_columns[column];
    if (c.kind == TStorageKind::Double || c.kind == TStorageKind::DateTime)
        return fixedAt<double>(c, record);
    return value(record, column).toDouble();
}
