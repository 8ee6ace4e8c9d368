/*
 * Moves a position over the rows of a view and keeps the bof and eof marks, which say whether the
 * last move ran into the start or the end. Moves past the loaded rows first ask the fetch callback
 * for more. Without rows there is no position (-1) and both marks are set. After the view is
 * rebuilt or loses a row, keep, toFirst or rowRemoved put the position back on a row.
 */
#include "platform/data/TCursor.h"

#include <algorithm>

void TCursor::moveTo(int position, bool fetch) {
    // Fetches only when the target is at or past the last loaded row; last() passes false so it
    // never fetches.
    if (fetch && position >= m_view.size())
        m_fetchUpTo(position);
    if (m_view.empty()) {
        clear();
        return;
    }
    // Example: position 10 in a view of 4 rows gives 3, and -2 gives 0.
    m_pos = std::clamp(position, 0, m_view.size() - 1);
}

void TCursor::first() {
    moveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
}

void TCursor::last() {
    // On an empty view this is moveTo(-1, false), which clears the position.
    moveTo(m_view.size() - 1, false);
    m_eof = true;
    m_bof = m_view.empty();
}

int TCursor::moveBy(int distance) {
    if (distance == 0 || m_view.empty()) {
        if (m_view.empty())
            m_bof = m_eof = true;
        return 0;
    }
    const int from = m_pos;
    const int target = from + distance;
    moveTo(target);
    // Example: at 2, moveBy(-5) targets -3, lands on 0, sets bof and returns -2; a move that fits
    // clears both marks.
    m_bof = distance < 0 && target < 0;
    m_eof = distance > 0 && target >= m_view.size();
    return m_pos - from;
}

void TCursor::setRecNo(int recNo) {
    moveTo(recNo - 1);
    leaveEnds();
}

bool TCursor::gotoBookmark(qint64 bookmark) {
    const int position = m_view.positionOf(qint32(bookmark));
    if (position < 0)
        return false;
    moveToFound(position);
    return true;
}

bool TCursor::bookmarkValid(qint64 bookmark) const {
    return bookmark >= 0 && m_view.positionOf(qint32(bookmark)) >= 0;
}

void TCursor::moveToFound(int position) {
    m_pos = position;
    leaveEnds();
}

void TCursor::clear() {
    m_pos = -1;
    m_bof = m_eof = true;
}

void TCursor::toFirst() {
    m_pos = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
}

void TCursor::keep(int record) {
    if (const int position = m_view.positionOf(record); position >= 0)
        m_pos = position;
    else
        m_pos = m_view.empty() ? -1 : std::clamp(m_pos, 0, m_view.size() - 1);
    if (m_view.empty())
        m_bof = m_eof = true;
}

void TCursor::rowRemoved() {
    const int removedAt = m_pos;
    if (m_pos >= m_view.size())
        m_pos = m_view.size() - 1;
    // The removed row was the last one when its old position is now past the end, so the cursor is
    // at the end.
    m_eof = m_view.empty() || removedAt >= m_view.size();
    m_bof = m_view.empty();
}
