#pragma once

#include "screens/TSheetReview.h"

// The review of one's own time sheets; a double-click opens the week in the time-sheet entry
// screen. The totals' footers are the year's sums, whatever the filter shows.
class TJOV_frmReview_TMS : public TSheetReview {
    Q_OBJECT
public:
    TJOV_frmReview_TMS(QWidget* Owner, const QString& Arguments, TDM& DataModule);

    // The footers' texts, worked out over the year's sheets when the list is loaded.
    const QString& TotalTimeText() const { return m_totalTime; }
    const QString& OverTimeText() const { return m_overTime; }
    const QString& AnnualLeaveText() const { return m_annualLeave; }

    Grid*& dxReviewTMS = dxReview;

protected:
    void ListLoaded() override;

private:
    QString m_totalTime;
    QString m_overTime;
    QString m_annualLeave;
};
