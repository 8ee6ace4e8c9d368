#pragma once

#include "platform/data/TDateTime.h"
#include "platform/ui/GridColumn.h"

#include <QList>

class TClientDataSet;

// The columns that the time-sheet lists share: status picture, week number, first and last day,
// who submitted and decided a sheet and when; and the totals, durations shown as hours past 24
// ("153:45"), with the sums of such durations that the sheet screens show in their footers.
class TSheetListColumns {
public:
    static QList<GridColumn> Sheet();
    static GridColumn Duration(const QString& FieldName, const QString& Caption);
    // The duration a cell holds, as a date-time value; day 0 for none.
    static TDateTime DurationOf(const QVariant& value);
    // The durations of a field summed over every row of the dataset (nulls count nothing).
    static TDateTime TotalOf(const TClientDataSet& dataSet, const char* FieldName);
};
