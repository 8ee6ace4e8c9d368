#pragma once

#include "screens/TSheetReview.h"

// The review of one's own expense sheets with the total of each; a double-click opens the week in
// the expense entry screen.
class TJOV_frmReview_EXP : public TSheetReview {
    Q_OBJECT
public:
    TJOV_frmReview_EXP(QWidget* Owner, const QString& Arguments, TDM& DataModule);
};
