#pragma once

#include "platform/data/TDateTime.h"

#include <QList>
#include <QString>

// The week a week navigator shows: an ISO week (Monday to Sunday) cut to the active year, its
// caption, and the weeks of that year for the navigator's menu. A week wholly outside the year
// is refused and leaves the navigator as it was.
class TWeekNavigatorModel {
public:
    struct TWeekMenuItem {
        int Tag = 0; // the week's Monday in whole days
        QString Caption;
    };

    void SetActiveYear(TDateTime YearStart, TDateTime YearEnd);
    TDateTime YearStart() const { return m_yearStart; }
    TDateTime YearEnd() const { return m_yearEnd; }

    // False, with nothing changed, when the date's week lies wholly outside the active year.
    bool SetWeekNum(TDateTime Date);

    QString Caption() const { return m_caption; }
    // The date last taken by SetWeekNum, in whole days.
    int Tag() const { return m_tag; }
    TDateTime FromDate() const { return m_from; }
    TDateTime ToDate() const { return m_to; }

    // The dates that "Previous Week" and "Next Week" give to SetWeekNum.
    TDateTime PreviousWeekDate() const;
    TDateTime NextWeekDate() const;

    // One item per Monday from the year's first week to its last.
    QList<TWeekMenuItem> WeekMenuItems() const;

    // "27 .week"; the menu puts one blank before weeks 1 to 9 so that its captions line up.
    static QString WeekCaption(int IsoWeek);
    static QString WeekMenuCaption(int IsoWeek);

private:
    TDateTime m_yearStart;
    TDateTime m_yearEnd;
    QString m_caption;
    int m_tag = 0;
    TDateTime m_from;
    TDateTime m_to;
};
