/*
 * Splits planned and actual durations, each passed through ToMinute, into a shortfall or an
 * excess; equal lengths take the first branch and give an absence of zero.
 */
#include "screens/TDayBalance.h"

#include "framework/settings/TDurationText.h"

TDayBalance TDayBalance::Of(double Planned, double Actual) {
    const TDateTime planned = TDurationText::ToMinute(Planned);
    const TDateTime actual = TDurationText::ToMinute(Actual);
    if (planned >= actual)
        return {TDurationText::ToMinute(planned - actual), TDateTime()};
    return {TDateTime(), TDurationText::ToMinute(actual - planned)};
}
