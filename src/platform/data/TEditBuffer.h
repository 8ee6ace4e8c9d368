#pragma once

#include "platform/data/Variant.h"

class TRecordSet;
class TRecordStore;

// The row being edited or inserted, one value per column of the rows, and what posting it, or
// deleting a row, does to the rows and their change log.
class TEditBuffer {
public:
    // Starts from the record's values.
    void edit(const TRecordStore& store, int record);
    // An empty row of `columns` values, shown at view position `position`, to be stored before
    // `beforeRecord` in natural order (-1: at the end).
    void insert(int columns, int position, int beforeRecord);
    void clear() { m_values.clear(); }

    VariantList& values() { return m_values; }
    const VariantList& values() const { return m_values; }
    int insertPosition() const { return m_insertPos; }

    // Stores the inserted row as a new record, logged as inserted; returns the record.
    int postInsert(TRecordSet& data);
    // Stores the edited row over `record`, whose before-image is kept at its first change;
    // returns the record. A row without a change whose values all stay as they are gets none.
    int postEdit(TRecordSet& data, int record);
    // An inserted record leaves the rows and the log; any other is logged as deleted.
    void remove(TRecordSet& data, int record) const;

private:
    bool holdsValuesOf(const TRecordStore& store, int record) const;
    void store(TRecordSet& data, int record);

    VariantList m_values;
    int m_insertPos = -1;    // view position of the row being inserted
    int m_insertBefore = -1; // the record it goes before in natural order, -1 at the end
};
