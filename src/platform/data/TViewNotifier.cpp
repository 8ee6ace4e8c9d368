/*
 * Forwards each view change to the dataset's signals unless disable() calls outnumber enable()
 * calls. Completed inserts, removals, row changes and resets are counted whether or not they are
 * sent; the about-to, current-row and state notices are not counted.
 */
#include "platform/data/TViewNotifier.h"

#include "platform/data/TClientDataSet.h"

bool TViewNotifier::enable() {
    // Only the call that brings the count from one to zero returns true; an enable() with none
    // pending leaves the count at zero and returns false.
    return m_disableCount > 0 && --m_disableCount == 0;
}

void TViewNotifier::rowsAboutToBeInserted(int first, int count) {
    if (!m_disableCount)
        emit m_dataSet.rowsAboutToBeInserted(first, count);
}

void TViewNotifier::rowsInserted(int first, int count) {
    ++m_changes;
    if (!m_disableCount)
        emit m_dataSet.rowsInserted(first, count);
}

void TViewNotifier::rowsAboutToBeRemoved(int first, int count) {
    if (!m_disableCount)
        emit m_dataSet.rowsAboutToBeRemoved(first, count);
}

void TViewNotifier::rowsRemoved(int first, int count) {
    ++m_changes;
    if (!m_disableCount)
        emit m_dataSet.rowsRemoved(first, count);
}

void TViewNotifier::rowChanged(int row) {
    ++m_changes;
    if (!m_disableCount)
        emit m_dataSet.rowChanged(row);
}

void TViewNotifier::reset() {
    ++m_changes;
    if (!m_disableCount)
        emit m_dataSet.dataReset();
}

void TViewNotifier::currentRowChanged(int row) {
    if (!m_disableCount)
        emit m_dataSet.currentRowChanged(row);
}

void TViewNotifier::stateChanged(TDataSetState state) {
    if (!m_disableCount)
        emit m_dataSet.stateChanged(state);
}

void TViewNotifier::fieldsAboutToBeRemoved() {
    emit m_dataSet.fieldsAboutToBeRemoved();
}
