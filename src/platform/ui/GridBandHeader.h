#pragma once

#include "platform/ui/GridHeaderStrip.h"

#include <QStringList>
#include <vector>

// The band header of a banded view: each band's caption over the columns it holds.
class GridBandHeader : public GridHeaderStrip {
    Q_OBJECT
public:
    using GridHeaderStrip::GridHeaderStrip;

    // The bands' captions and each column's band (-1: none), by logical column.
    void setBands(QStringList captions, std::vector<int> bandOfColumn);
    const QStringList& captions() const { return m_captions; }
    // Where the band stands in the strip: from its first to its last visible column.
    QRect bandRect(int band) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_captions;
    std::vector<int> m_bandOfColumn;
};
