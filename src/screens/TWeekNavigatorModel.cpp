/*
 * Keeps the week a navigator shows, cut to the active year, and gives the dates for stepping and
 * the menu of the year's weeks. SetActiveYear must come before SetWeekNum, because the cut and the
 * refusal use the stored year bounds.
 */
#include "screens/TWeekNavigatorModel.h"

#include "framework/settings/JOV_weekNum.h"

#include <algorithm>

void TWeekNavigatorModel::SetActiveYear(TDateTime YearStart, TDateTime YearEnd) {
    m_yearStart = YearStart;
    m_yearEnd = YearEnd;
}

bool TWeekNavigatorModel::SetWeekNum(TDateTime Date) {
    const TDateTime monday = getFirstDayofWeek(Date);
    const TDateTime sunday = monday + 6;
    // Only a week that lies wholly before the year's start or after its end is refused; any
    // overlap is accepted.
    if (m_yearStart > sunday || m_yearEnd < monday)
        return false;
    // For example, a year starting on a Wednesday shows its first week from that Wednesday to the
    // Sunday.
    m_from = std::max(monday, m_yearStart);
    m_to = std::min(sunday, m_yearEnd);
    m_caption = WeekCaption(getWeekNumEU(Date));
    // The tag is the date given, not its Monday, so Next Week keeps the weekday.
    m_tag = int(Date.dayNumber());
    return true;
}

TDateTime TWeekNavigatorModel::PreviousWeekDate() const {
    // Goes back seven days and snaps to that week's Monday; Next Week instead keeps the weekday.
    // Both land in the neighbouring ISO week.
    return getFirstDayofWeek(TDateTime(m_tag - 7));
}

TDateTime TWeekNavigatorModel::NextWeekDate() const {
    return TDateTime(m_tag + 7);
}

QList<TWeekNavigatorModel::TWeekMenuItem> TWeekNavigatorModel::WeekMenuItems() const {
    QList<TWeekMenuItem> items;
    const TDateTime lastMonday = getFirstDayofWeek(m_yearEnd);
    // Starts at the Monday of the year's first week, which may lie before YearStart, and stops
    // after the Monday of the week that holds YearEnd.
    for (TDateTime monday = getFirstDayofWeek(m_yearStart); monday <= lastMonday;
         monday = monday + 7)
        items.append({int(monday.dayNumber()), WeekMenuCaption(getWeekNumEU(monday))});
    return items;
}

QString TWeekNavigatorModel::WeekCaption(int IsoWeek) {
    return QString::number(IsoWeek) + QStringLiteral(" .week");
}

QString TWeekNavigatorModel::WeekMenuCaption(int IsoWeek) {
    // For example, week 7 reads " 7 .week" and week 27 reads "27 .week".
    return (IsoWeek < 10 ? QStringLiteral(" ") : QString()) + WeekCaption(IsoWeek);
}
