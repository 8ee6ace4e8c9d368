/*
 * Review of the user's expense sheets, built on TSheetReview: one right-aligned expense column
 * whose footer sums it, alternating row colours, and the expense entry node to open a week.
 */
#include "screens/JOV_frmReview_EXP_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"

TJOV_frmReview_EXP::TJOV_frmReview_EXP(QWidget* Owner, const QString& Arguments, TDM& DataModule)
    : TSheetReview(Owner, Arguments, DataModule) {
    setObjectName(QStringLiteral("JOV_frmReview_EXP"));
    GridColumn total(QStringLiteral("TOTAL_EXPENSE"), QStringLiteral("Expense"));
    total.alignment = Qt::AlignRight;
    total.displayFormat = QStringLiteral("0.00");
    total.footerSummary = GridSummaryKind::Sum;
    // The footer shows the sum with two decimals: 12.5 shows as "12.50".
    total.summaryText = [](double sum) { return QString::number(sum, 'f', 2); };
    Build({.GridName = QStringLiteral("dxReviewEXP"),
           .Totals = {total},
           .EvenRows = 16250875,
           .OddRows = 13619175,
           .LoadList = &TDM::GetReview_List_EXP,
           .EntryNode = QStringLiteral("Expense Entry")});
}
