#pragma once

#include "platform/data/DataSetTypes.h"

#include <QtGlobal>

class TClientDataSet;

// Tells the item models over a dataset what changed in its view, unless its controls are
// disabled: then they hear nothing until the controls are enabled again and told to reset. Each
// change is counted either way, so values worked out from the rows know when they are stale.
class TViewNotifier {
public:
    explicit TViewNotifier(TClientDataSet& dataSet) : m_dataSet(dataSet) {}

    void disable() { ++m_disableCount; }
    // True when this call enables the controls again.
    bool enable();
    bool disabled() const { return m_disableCount > 0; }
    quint64 changes() const { return m_changes; }

    void rowsAboutToBeInserted(int first, int count);
    void rowsInserted(int first, int count);
    void rowsAboutToBeRemoved(int first, int count);
    void rowsRemoved(int first, int count);
    void rowChanged(int row);
    void reset();
    void currentRowChanged(int row);
    void stateChanged(TDataSetState state);
    // Told even while the controls are disabled: a view holding a field would read freed memory.
    void fieldsAboutToBeRemoved();

private:
    TClientDataSet& m_dataSet;
    int m_disableCount = 0;
    quint64 m_changes = 0;
};
