#pragma once

#include "platform/data/TDateTime.h"

class TAbsenceSummary;
class TClientDataSet;
class TDM;

// An employee's closed-year cache rows within a span of days, read when first needed: each year a
// balance works out is stored into them in memory, and Save writes every year stored at once (the
// new rows' keys in one call, the rows and their audit rows, one save per year, in one
// transaction), so a first balance costs what a balance costs.
class TClosedYearStore {
public:
    // `rows` holds the rows while the store lives.
    TClosedYearStore(TDM& dm, TClientDataSet& rows, int empHid, TDateTime spanStart,
                     TDateTime spanEnd)
        : m_dm(dm), m_rows(rows), m_empHid(empHid), m_spanStart(spanStart), m_spanEnd(spanEnd) {}

    // The summary's year into the row of its period (a new one when there is none): its
    // quantities, and the carry-forward unless the row is closed; CACHED set, CLOSED when
    // `close` (a closed row is never reopened). A row whose balance did not change stays as it
    // was, with the day it was worked out on. The summary takes the row's CLOSED and CACHED.
    void Store(TAbsenceSummary& summary, bool close);
    // Writes what was stored; true when the server took it, false when nothing was pending or a
    // key or a row was refused. Server errors pass to the caller.
    bool Save();

private:
    bool EnsureRead();
    bool Locate(TDateTime start, TDateTime end);
    bool KeyNewRows();

    TDM& m_dm;
    TClientDataSet& m_rows;
    int m_empHid;
    TDateTime m_spanStart;
    TDateTime m_spanEnd;
    bool m_read = false;
};
