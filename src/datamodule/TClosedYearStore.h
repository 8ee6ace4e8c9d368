#pragma once

#include "platform/data/TDataPacket.h"
#include "platform/data/TDateTime.h"

class TAbsenceSummary;
class TClientDataSet;
class TClosedYearBatch;
class TDM;

// An employee's closed-year cache rows within a span of days, read when first needed: each year a
// balance works out is stored into them in memory, and Save writes every year stored at once (the
// new rows' keys in one call, the rows and their audit rows, one save per year, in one
// transaction), so a first balance costs what a balance costs. While the module has a
// TClosedYearBatch open, the rows are read into the batch's and Save leaves them to it.
class TClosedYearStore {
public:
    // `rows` holds the rows while the store lives (outside a batch).
    TClosedYearStore(TDM& dm, TClientDataSet& rows, int empHid, TDateTime spanStart,
                     TDateTime spanEnd);
    // In a batch, what was stored and not saved is taken back: a batch holds whole employees.
    ~TClosedYearStore();
    TClosedYearStore(const TClosedYearStore&) = delete;
    TClosedYearStore& operator=(const TClosedYearStore&) = delete;

    // The summary's year into the row of its period (a new one when there is none): its
    // quantities, and the carry-forward unless the row is closed; CACHED set, CLOSED when
    // `close` (a closed row is never reopened). A row whose balance did not change stays as it
    // was, with the day it was worked out on. The summary takes the row's CLOSED and CACHED.
    void Store(TAbsenceSummary& summary, bool close);
    // The employee's rows of the span, read already by the caller with the store's own query:
    // a batch holding rows takes them as they are instead of reading them again.
    void Read(const TDataPacket& rows);
    // Writes what was stored with its audit rows, both or neither; true when the server took it
    // (in a batch: when the batch holds it to write), false when nothing was pending or a key or
    // a row was refused. Server errors pass to the caller.
    bool Save();

    // The new rows' keys, in the order the rows were stored, from one call; false when the
    // server gave none, and then, when `dropOnFailure`, nothing is left pending either.
    static bool KeyNewRows(TDM& dm, TClientDataSet& rows, bool dropOnFailure);

private:
    bool EnsureRead();
    bool Locate(TDateTime start, TDateTime end);

    TDM& m_dm;
    TClosedYearBatch* m_batch;
    TClientDataSet& m_given; // what the employee's rows are read into
    TClientDataSet& m_rows;  // what they are stored in: the batch's in a batch
    int m_empHid;
    TDateTime m_spanStart;
    TDateTime m_spanEnd;
    bool m_read = false;
    bool m_changed = false; // a year was stored that differs from its row
    bool m_saved = false;
};
