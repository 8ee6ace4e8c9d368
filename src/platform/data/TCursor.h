#pragma once

#include "platform/data/TDataSetView.h"

#include <functional>

// A position in a cursor's view, with the marks of having run into its start or its end.
class TCursor {
public:
    // Fetches rows until the view reaches `position` or no more come.
    using FetchUpTo = std::function<void(int position)>;

    TCursor(const TDataSetView& view, FetchUpTo fetchUpTo)
        : m_view(view), m_fetchUpTo(std::move(fetchUpTo)) {}

    int position() const { return m_pos; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // The record at the position, -1 without one. Inline: every cell read asks for it.
    int record() const { return m_pos < 0 || m_pos >= m_view.size() ? -1 : m_view.record(m_pos); }
    // 1-based; -1 without a current row.
    int recNo() const { return record() < 0 ? -1 : m_pos + 1; }

    // Clamps to the rows, fetching up to `position` first when asked; without rows there is no
    // position and both marks are set.
    void moveTo(int position, bool fetch = true);
    void first();
    void last();
    // Returns the distance moved.
    int moveBy(int distance);
    void setRecNo(int recNo);
    // False when the bookmarked record is not shown.
    bool gotoBookmark(qint64 bookmark);
    bool bookmarkValid(qint64 bookmark) const;
    // On a row found or shown, at neither end.
    void moveToFound(int position);

    // No position, both marks set.
    void clear();
    // On the first row of a view just built.
    void toFirst();
    // After the view was built anew: on `record` when it is shown, else as near as it was.
    void keep(int record);
    // After the row at the position left the view.
    void rowRemoved();
    void setPosition(int position) { m_pos = position; }
    void leaveEnds() { m_bof = m_eof = false; }

private:
    const TDataSetView& m_view;
    FetchUpTo m_fetchUpTo;
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;
};
