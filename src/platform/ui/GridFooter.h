#pragma once

#include "platform/ui/GridHeaderStrip.h"

#include <QString>
#include <functional>
#include <vector>

// The footer row of a grid: each column's summary text under it. The texts are worked out when
// they are next shown or asked for, so a burst of changes costs one pass over the rows.
class GridFooter : public GridHeaderStrip {
    Q_OBJECT
public:
    using GridHeaderStrip::GridHeaderStrip;

    // The texts by logical column; an empty text leaves the cell empty.
    void setTexts(std::function<std::vector<QString>()> texts);
    // The rows changed: the texts are out of date.
    void invalidate();
    QString text(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const std::vector<QString>& texts() const;

    std::function<std::vector<QString>()> m_source;
    mutable std::vector<QString> m_texts;
    mutable bool m_stale = true;
};
