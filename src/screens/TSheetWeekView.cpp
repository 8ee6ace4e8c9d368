/*
 * Builds the read-only week grid of the time-sheet screens from a few column helpers. Each column
 * is tagged with one of four bands, and the time columns show hours and minutes. The three total
 * columns take their footer text from callbacks that the caller supplies. Make orders the bands so
 * that the day band stays fixed at the left and the untitled last band at the right.
 */
#include "screens/TSheetWeekView.h"

namespace {

// The order matches the four band captions and band fixes given in Make, so a column's band is an
// index into both.
enum Band { DayOfWeek, Planned, Actual, Totals };

GridColumn column(const char* field, const QString& caption, int band) {
    GridColumn c(QString::fromLatin1(field), caption);
    c.band = band;
    return c;
}

GridColumn timeColumn(const char* field, const char* caption, int band) {
    GridColumn c = column(field, QString::fromLatin1(caption), band);
    c.kind = GridColumnKind::DateTime;
    c.displayFormat = QStringLiteral("hh:nn");
    return c;
}

GridColumn totalColumn(const char* field, const char* caption, std::function<QString()> footer) {
    GridColumn c = timeColumn(field, caption, Totals);
    c.footerSummary = GridSummaryKind::Custom;
    // The value the grid passes in is ignored; the footer is whatever the screen's callback
    // returns at that moment.
    c.summaryText = [footer = std::move(footer)](double) { return footer(); };
    return c;
}

} // namespace

GridView TSheetWeekView::Make(const QString& Name, const QString& DayCaption, Footers footers) {
    GridView week(Name, {QStringLiteral("Day of week"), QStringLiteral("Planned Time"),
                         QStringLiteral("Actual Time"), QString()});
    // There is one fix per band, in Band order: the day band is pinned left and the captionless
    // totals band pinned right.
    week.bandFixes = {GridBandFix::Left, GridBandFix::None, GridBandFix::None, GridBandFix::Right};
    week.readOnly = true;
    week.columns = {column("DayOfWeek_Name", DayCaption, DayOfWeek),
                    timeColumn("StartTime", "From", Planned),
                    timeColumn("EndTime", "To", Planned),
                    timeColumn("A_StartTime", "From", Actual),
                    timeColumn("A_EndTime", "To", Actual),
                    totalColumn("TotalTime", "Total Hours", std::move(footers.TotalTime)),
                    totalColumn("OverTime", "O/T Calc", std::move(footers.OverTime)),
                    totalColumn("Absence", "Absence", std::move(footers.Absence)),
                    column("JobType", QStringLiteral("Job"), Totals)};
    return week;
}
