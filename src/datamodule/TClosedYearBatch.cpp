#include "datamodule/TClosedYearBatch.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/TClosedYearStore.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"

namespace {

// Changed rows held before a write, so that a call stays well within what a server takes in
// one request (each row brings about thirty audit rows).
constexpr int kRowsPerWrite = 160;

} // namespace

TClosedYearBatch::TClosedYearBatch(TDM& dm)
    : m_dm(dm), m_rows(dm, dm.NewDataSet(QStringLiteral("cDS_Closed_Year_Detail"))),
      m_own(dm.ClosedYearBatch() == nullptr) {
    if (m_own)
        dm.setClosedYearBatch(this);
}

TClosedYearBatch::~TClosedYearBatch() {
    if (!m_own)
        return;
    try {
        Write();
    } catch (const std::exception& e) {
        Globals->LogException(LogSender(&m_dm), e);
    }
    m_dm.setClosedYearBatch(nullptr);
}

bool TClosedYearBatch::Stored(int empHid) {
    m_held.insert(empHid);
    return m_rows->ChangeCount() < kRowsPerWrite || Write();
}

void TClosedYearBatch::Reading(int empHid) {
    if (m_held.contains(empHid))
        Write();
}

void TClosedYearBatch::Revert(int empHid) {
    TClientDataSet& rows = *m_rows;
    if (!rows.Active())
        return;
    rows.Cancel();
    const TField& emp = *rows.FieldByName(QStringLiteral("EMP_HID"));
    QList<int> changed;
    for (rows.First(); !rows.Eof(); rows.Next())
        if (emp.AsInteger() == empHid && rows.UpdateStatus() != usUnmodified)
            changed.append(rows.RecNo());
    // From the last, so that an inserted row taken out moves none of those before it.
    for (auto it = changed.crbegin(); it != changed.crend(); ++it) {
        rows.setRecNo(*it);
        rows.RevertRecord();
    }
}

bool TClosedYearBatch::Write() {
    TClientDataSet& rows = *m_rows;
    if (!rows.Active() || rows.ChangeCount() == 0) {
        m_held.clear();
        return true;
    }
    if (!TClosedYearStore::KeyNewRows(m_dm, rows, false))
        return false; // still held, for the next write
    const bool written =
        m_dm.Audit_ApplyRowUpdatesTogether(&rows, QStringLiteral("Close year")) == 0;
    if (!written)
        rows.CancelUpdates(); // a row refused: none of the write is written
    // What was written is read again by the next balance that asks: nothing needs keeping.
    rows.EmptyDataSet();
    m_held.clear();
    return written;
}
