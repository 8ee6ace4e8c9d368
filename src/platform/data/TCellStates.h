#pragma once

#include <QtGlobal>
#include <vector>

// One column's cell states, two bits a cell (four cells a byte): a value, null or unassigned. A
// byte a cell would cost a wide row as much as its numbers.
class TCellStates {
public:
    int size() const { return m_size; }
    quint8 at(int cell) const { return (m_bits[size_t(cell) >> 2] >> shift(cell)) & 3; }
    void set(int cell, quint8 state) {
        quint8& byte = m_bits[size_t(cell) >> 2];
        byte = quint8((byte & ~(3 << shift(cell))) | (state << shift(cell)));
    }
    void push_back(quint8 state) {
        if ((m_size & 3) == 0)
            m_bits.push_back(0);
        set(m_size++, state);
    }
    // `count` more cells in `state`: whole bytes at once past the last partly used one.
    void append(int count, quint8 state) {
        for (; count > 0 && (m_size & 3) != 0; --count)
            push_back(state);
        const int whole = count / 4;
        m_bits.insert(m_bits.end(), size_t(whole), quint8(state * 0x55));
        m_size += whole * 4;
        for (count -= whole * 4; count > 0; --count)
            push_back(state);
    }
    void append(const TCellStates& other) {
        if ((m_size & 3) == 0) {
            m_bits.insert(m_bits.end(), other.m_bits.begin(), other.m_bits.end());
            m_size += other.m_size;
            return;
        }
        for (int i = 0; i < other.m_size; ++i)
            push_back(other.at(i));
    }
    void assign(int count, quint8 state) {
        clear();
        append(count, state);
    }
    void clear() {
        m_bits.clear();
        m_size = 0;
    }
    std::vector<quint8>& bytes() { return m_bits; }
    size_t capacityBytes() const { return m_bits.capacity(); }
    static size_t bytesFor(int cells) { return (size_t(cells) + 3) / 4; }

private:
    static int shift(int cell) { return (cell & 3) * 2; }

    std::vector<quint8> m_bits;
    int m_size = 0;
};
