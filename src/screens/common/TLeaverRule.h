#pragma once

#include "platform/data/TDateTime.h"
#include "platform/data/TFontDescription.h"

class Grid;
class TClientDataSet;
class Variant;

// Which employees a list of employees shows, and how: without IncludeEx_Employees only those
// without an end date; with it every one, those whose end date has passed in the ex-employee font.
class TLeaverRule {
public:
    // With the settings of TGlobals.
    static void Apply(TClientDataSet& List, Grid& View, TDateTime Today);
    static void Apply(TClientDataSet& List, Grid& View, TDateTime Today, bool IncludeLeavers,
                      const TFontDescription& LeaverFont);
    // Takes the filter off the list and the font hook off the grid.
    static void Remove(TClientDataSet& List, Grid& View);
    // An end date before today; an empty one never is.
    static bool HasLeft(const Variant& EndDate, TDateTime Today);
};
