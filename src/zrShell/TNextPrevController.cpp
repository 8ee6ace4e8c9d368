/*
 * Keeps node ids in slots 1..Capacity, with the slots around them holding the empty value. Add
 * writes after the current position. Back and Forward move the position and set a flag, so that
 * the visit they cause is not added again.
 */
#include "zrShell/TNextPrevController.h"

#include <algorithm>

TNextPrevController::TNextPrevController(int EmptyValue) : m_emptyValue(EmptyValue) {
    m_items.fill(EmptyValue);
}

void TNextPrevController::Add(int NodeID) {
    if (m_navigating) {
        m_navigating = false;
        return;
    }
    // Past Capacity, the last slot is overwritten again and again instead of the history shifting.
    m_position = std::min(m_position + 1, Capacity);
    m_items[m_position] = NodeID;
}

int TNextPrevController::Back() {
    m_navigating = true;
    // Back from position 1 lands on guard slot 0 and returns the empty value; CanBack is false
    // there.
    m_position = std::max(m_position - 1, 0);
    return m_items[m_position];
}

int TNextPrevController::Forward() {
    m_navigating = true;
    m_position = std::min(m_position + 1, Capacity + 1);
    return m_items[m_position];
}

bool TNextPrevController::CanBack() const {
    // Needs position above 1, since slot 0 is only a guard.
    return m_position > 1 && m_items[m_position - 1] != m_emptyValue;
}

bool TNextPrevController::CanForward() const {
    return m_position < Capacity && m_items[m_position + 1] != m_emptyValue;
}

int TNextPrevController::Item(int Index) const {
    return Index >= 1 && Index <= Capacity ? m_items[Index] : m_emptyValue;
}
