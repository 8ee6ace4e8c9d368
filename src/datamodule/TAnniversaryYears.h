#pragma once

#include "TDateTime.h"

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

    // The years from StartDate up to the one that holds Until; none when Until lies before
    // StartDate. Times of day are ignored.
    static QList<Year> Build(TDateTime StartDate, TDateTime Until);
    // "2004 - 01/03/04-28/02/05" for "dd/mm/yy".
    static QString Description(const Year& year, const QString& dateFormat);
};
