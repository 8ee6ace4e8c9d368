#pragma once

#include "platform/data/Variant.h"

class TClientDataSet;

// Works out a dataset's calculated, lookup and internally calculated fields for one record, or for
// the row being edited: their values cleared, the lookups resolved, then OnCalcFields. While it
// runs the dataset is in its calc state and the fields read and write the row being calculated.
class TCalcFields {
public:
    explicit TCalcFields(TClientDataSet& dataSet) : m_dataSet(dataSet) {}

    // The dataset has fields to calculate.
    bool any() const;
    void calculate(int record);
    // `record` is the row being edited, -1 for a new one. Does nothing while the buffer is
    // already being calculated, so a value set by OnCalcFields does not start it again.
    void calculateBuffer(VariantList& buffer, int record);
    // The row being edited while it is calculated, null otherwise.
    VariantList* buffer() const { return m_buffer; }

private:
    void run();
    void resolveLookups();

    // A friend: calculating takes the dataset's state, its rows and the record its fields read.
    TClientDataSet& m_dataSet;
    VariantList* m_buffer = nullptr;
};
