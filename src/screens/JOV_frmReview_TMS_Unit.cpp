/*
 * Reviews the user's time sheets in a TSheetReview grid with overtime, annual leave and total time
 * columns. Their footer texts are the whole loaded list's sums, worked out in ListLoaded rather
 * than summed over the rows the grid shows. Each footer closure reads one of three members by
 * reference, and ListLoaded refills those members, so every load updates the footers.
 */
#include "screens/JOV_frmReview_TMS_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/TDurationText.h"
#include "platform/data/TField.h"
#include "screens/TSheetListColumns.h"

namespace {

// The kept sums stand in the footers, whatever the filter shows.
GridColumn totalColumn(const char* field, const char* caption, const QString& text) {
    GridColumn column =
        TSheetListColumns::Duration(QString::fromLatin1(field), QString::fromLatin1(caption));
    column.footerSummary = GridSummaryKind::Custom;
    // The sum the grid passes in is ignored. The footer shows the referenced member's text as it
    // stands when painted.
    column.summaryText = [&text](double) { return text; };
    return column;
}

} // namespace

TJOV_frmReview_TMS::TJOV_frmReview_TMS(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TSheetReview(Owner, Arguments, DataModule) {
    setObjectName(QStringLiteral("JOV_frmReview_TMS"));
    Build({.GridName = QStringLiteral("dxReviewTMS"),
           .Totals = {totalColumn("TOTAL_OT", "OverTime", m_overTime),
                      totalColumn("TOTAL_AL", "Annual Leave", m_annualLeave),
                      totalColumn("TOTAL_TIME", "Total Time", m_totalTime)},
           .EvenRows = 16514039,
           .OddRows = 15790305,
           .LoadList = &TDM::GetReview_List_TMS,
           .EntryNode = QStringLiteral("Timesheet Entry")});
}

void TJOV_frmReview_TMS::ListLoaded() {
    TClientDataSet& list = m_dm.cDS_Review_List;
    // Clears the display format of each of these duration fields that the list has. Fields the
    // list lacks are skipped.
    for (const char* name : {"TOTAL_OT", "TOTAL_AL", "SCHEDULE_TIME", "TOTAL_TIME"})
        if (TField* field = list.FindField(QString::fromLatin1(name)))
            field->setDisplayFormat(QString());
    m_totalTime = TDurationText::HoursMinutes(TSheetListColumns::TotalOf(list, "TOTAL_TIME"));
    m_overTime = TDurationText::HoursMinutes(TSheetListColumns::TotalOf(list, "TOTAL_OT"));
    m_annualLeave = TDurationText::HoursMinutes(TSheetListColumns::TotalOf(list, "TOTAL_AL"));
}
