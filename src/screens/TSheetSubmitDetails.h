#pragma once

#include <QGroupBox>

class DBLabel;
class QLabel;
class TDataSource;

// The read-only "Submit Details :" of the sheet views: the submission's notes, who submitted and
// who decided the sheet and when.
class TSheetSubmitDetails : public QGroupBox {
    Q_OBJECT
public:
    TSheetSubmitDetails(TDataSource* Submission, QWidget* parent);

    DBLabel* subNotes;
    DBLabel* submitted_date;
    DBLabel* submitted_by;
    QLabel* lbA_R;
    DBLabel* approved_date;
    DBLabel* approved_by;
};
