#pragma once

#include "GridHeaderStrip.h"

#include <QString>
#include <vector>

// The footer row of a grid: each column's summary text under it.
class GridFooter : public GridHeaderStrip {
    Q_OBJECT
public:
    using GridHeaderStrip::GridHeaderStrip;

    // By logical column; an empty text leaves the cell empty.
    void setTexts(std::vector<QString> texts);
    QString text(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QString> m_texts;
};
