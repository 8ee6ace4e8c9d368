#pragma once

#include "platform/ui/GridView.h"

#include <functional>

// The week grid of the time-sheet screens: the day fixed at the left, its planned and its actual
// times, and its totals and job fixed at the right. The totals' footers are the screen's own,
// worked out over the whole week rather than summed from the cells.
class TSheetWeekView {
public:
    struct Footers {
        std::function<QString()> TotalTime;
        std::function<QString()> OverTime;
        std::function<QString()> Absence;
    };
    static GridView Make(const QString& Name, const QString& DayCaption, Footers footers);
};
