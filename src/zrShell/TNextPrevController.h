#pragma once

#include <array>

// The back/forward history of the visited node ids: up to 100 entries and a position in them.
// Going back or forward marks the next visit as the one it led to, which is not recorded again.
class TNextPrevController {
public:
    static constexpr int Capacity = 100;

    explicit TNextPrevController(int EmptyValue);

    void Add(int NodeID);
    int Back();
    int Forward();
    bool CanBack() const;
    bool CanForward() const;

    int EmptyValue() const { return m_emptyValue; }
    int Position() const { return m_position; }
    // Entry 1..Capacity; the empty value outside.
    int Item(int Index) const;

private:
    int m_emptyValue;
    int m_position = 0;
    bool m_navigating = false;
    std::array<int, Capacity + 2> m_items; // 0 and Capacity + 1 stay empty as guards
};
