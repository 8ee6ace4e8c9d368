#include "TDayBalance.h"

#include "TSheetDuration.h"

TDayBalance TDayBalance::Of(double Planned, double Actual) {
    const TDateTime planned = TSheetDuration::ToMinute(Planned);
    const TDateTime actual = TSheetDuration::ToMinute(Actual);
    if (planned >= actual)
        return {TSheetDuration::ToMinute(planned - actual), TDateTime()};
    return {TDateTime(), TSheetDuration::ToMinute(actual - planned)};
}
