#include "platform/data/TRecordStore.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
using State = TRecordStore::CellState;

// A state for each record and column, in a pattern that never repeats every four records.
State stateOf(int record, int column) {
    const State states[] = {TRecordStore::Value, TRecordStore::Null, TRecordStore::Unassigned};
    return states[(record * 5 + column + record / 3) % 3];
}

// Records made one at a time, or `block` at a time before their cells are set.
void fill(TRecordStore& store, int records, int first, int block = 1) {
    const int base = store.recordCount();
    for (int r = 0; r < records; r += block)
        if (block == 1)
            store.appendRecord();
        else
            store.appendRecords(std::min(block, records - r));
    for (int r = 0; r < records; ++r) {
        const int record = base + r;
        for (int c = 0; c < store.columnCount(); ++c) {
            if (stateOf(first + r, c) != TRecordStore::Value)
                store.setState(record, c, stateOf(first + r, c));
            else if (store.storage(c) == TStorageKind::Text)
                store.setValue(record, c, QString::number(first + r));
            else
                store.setValue(record, c, first + r);
        }
    }
}

void expectStates(const TRecordStore& store, int records) {
    for (int r = 0; r < records; ++r)
        for (int c = 0; c < store.columnCount(); ++c) {
            EXPECT_EQ(store.state(r, c), stateOf(r, c)) << "record " << r << ", column " << c;
            if (stateOf(r, c) == TRecordStore::Value) {
                EXPECT_EQ(store.value(r, c).toInt(), r);
            }
        }
}
} // namespace

// Four cells share a byte of states: rows that come in at any offset, one or several at a time,
// copied or moved from another store, keep each its own.
TEST(TRecordStore, EveryCellKeepsItsStateHoweverTheRowsComeIn) {
    for (const int before : {0, 1, 3, 4, 7})
        for (const int block : {1, 5})
            for (const bool moved : {false, true}) {
                SCOPED_TRACE(testing::Message() << before << " before, blocks of " << block
                                                << (moved ? ", moved" : ", copied"));
                TRecordStore store({TStorageKind::Int32, TStorageKind::Text, TStorageKind::Any});
                fill(store, before, 0, block);
                TRecordStore more({TStorageKind::Int32, TStorageKind::Text, TStorageKind::Any});
                fill(more, 9, before, block);
                if (moved) {
                    store.append(std::move(more));
                    if (before == 0) {
                        EXPECT_EQ(more.recordCount(), 0);
                    }
                } else {
                    store.append(more);
                }
                expectStates(store, before + 9);

                // A copy over a record and a duplicate take its states; other cells keep theirs.
                const int last = store.recordCount() - 1;
                store.copyRecord(2, last);
                const int copy = store.duplicateRecord(1);
                for (int c = 0; c < store.columnCount(); ++c) {
                    EXPECT_EQ(store.state(last, c), stateOf(2, c));
                    EXPECT_EQ(store.state(copy, c), stateOf(1, c));
                    EXPECT_EQ(store.state(last - 1, c), stateOf(last - 1, c));
                }
            }
}

TEST(TRecordStore, AColumnAddedLaterIsNullInEveryRecordItFinds) {
    TRecordStore store({TStorageKind::Int64});
    fill(store, 6, 0);
    store.addColumn(TStorageKind::Double);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(store.state(r, 1), TRecordStore::Null);
    store.setValue(5, 1, 2.5);
    EXPECT_EQ(store.state(5, 1), TRecordStore::Value);
    EXPECT_EQ(store.state(4, 1), TRecordStore::Null);
    TRecordStore fewer({TStorageKind::Int64});
    fill(fewer, 3, 6);
    store.append(fewer);
    for (int r = 6; r < 9; ++r)
        EXPECT_EQ(store.state(r, 1), TRecordStore::Null) << r;
}
