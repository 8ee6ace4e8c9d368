#pragma once

#include "platform/data/TDateTime.h"

#include <QList>
#include <QString>

// The leave years of an employee on anniversary years: each begins on the day after the one
// before it ends, the first on the start date, and lasts one calendar year less a day. A year
// that would begin on a 29 February of a year without one begins on the 28th (the month-end
// clamp), so 29 Feb 2004 - 27 Feb 2005 is followed by 28 Feb 2005 - 27 Feb 2006.
class TAnniversaryYears {
public:
    struct Year {
        int Code = 0; // 1 for the first year
        TDateTime Start;
        TDateTime End;

        friend bool operator==(const Year&, const Year&) = default;
    };

    // The year selector's years: the first when StartDate lies before Until, then more as long as
    // the last one ends before Until. None when Until is not after StartDate.
    static QList<Year> Build(TDateTime StartDate, TDateTime Until);
    // The balance's years: every year that starts on a day before Until's.
    static QList<Year> StartingBefore(TDateTime StartDate, TDateTime Until);
    // "2004 - 01/03/04-28/02/05" for "dd/mm/yy".
    static QString Description(const Year& year, const QString& dateFormat);

private:
    // The year after the last of `years`, or the first, from StartDate, when there is none.
    static Year Next(const QList<Year>& years, TDateTime StartDate);
};
