#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/TDataPacket.h"
#include "platform/data/TReconcileError.h"

#include <vector>

class TRecordSet;

// The changes the rows of a dataset (and its clones) hold against the data they were fetched
// with: the delta sent to the provider, undoing and accepting them, and resolving the rows the
// provider refused.
class TChangeLog {
public:
    explicit TChangeLog(TRecordSet& data) : m_data(data) {}

    int count() const;
    // The record is a row with a change in the log.
    bool holds(int record) const;
    // Per change: an inserted row; a modified row after its unmodified before-image, holding
    // only the changed fields (the others unassigned); a deleted row with its original values.
    TDataPacket delta() const;
    // The changed records, in the order of their first change.
    std::vector<qint32> records() const;
    // Undoes the record's change; false when it had none.
    bool revert(int record);
    // Takes every change as the data the rows were fetched with.
    void merge();
    // Takes every change but those of the rows the provider refused as written.
    void acceptAllBut(const QList<TReconcileError>& refused);
    // Carries out what was chosen for the record the provider refused with `error`.
    void resolve(int record, const TReconcileError& error, TReconcileAction action);

private:
    TRecordSet& m_data;
};
