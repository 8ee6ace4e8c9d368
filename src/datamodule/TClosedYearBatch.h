#pragma once

#include "datamodule/TOwnedDataSet.h"

#include <QSet>

class TClientDataSet;
class TDM;

// While it lives, the years the module's balances store are held here and written for several
// employees at once: the new rows' keys in one call, the rows and their audit rows in one call
// and one transaction, so that a run over many employees waits for the disk once per write,
// not once per employee. A write holds whole employees only, and a refused row leaves the whole
// write unwritten, audit rows too. For a run over many employees (a report, the year wizards);
// one batch at a time per module, a second one opened meanwhile holds nothing of its own.
class TClosedYearBatch {
public:
    explicit TClosedYearBatch(TDM& dm);
    // Writes what is still held; a failure is logged (call Write to have it raised).
    ~TClosedYearBatch();
    TClosedYearBatch(const TClosedYearBatch&) = delete;
    TClosedYearBatch& operator=(const TClosedYearBatch&) = delete;

    // Writes what is held; false when the server refused a row (nothing of the write is then
    // written, and it is dropped: the cache is worked out again when next asked). A server error
    // passes on with everything still held, for the next write.
    bool Write();
    // A balance of the employee is about to read his rows: what is held of him is written first.
    void Reading(int empHid);

private:
    friend class TClosedYearStore;
    // The rows every store of the batch works on; open once one store has read.
    TClientDataSet& Rows() { return *m_rows; }
    // The employee's stored years are whole: written once enough rows are held; false when
    // that write was refused.
    bool Stored(int empHid);
    // Takes back what an employee stored that did not end in Stored.
    void Revert(int empHid);

    TDM& m_dm;
    TOwnedDataSet<TDM> m_rows;
    QSet<int> m_held; // the employees whose years are held
    bool m_own;       // false when another batch was open before this one
};
