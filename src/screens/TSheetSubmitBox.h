#pragma once

#include <QGroupBox>

class DBLabel;
class DBMemo;
class QAction;
class QLabel;
class QPushButton;
class TDataSource;
struct TSubmitState;

// The "Submit Week" box of the sheet entry screens: the notes of the week's submission row, who
// submitted and who decided it and when, the button to the other kind of sheet and the submit
// button.
class TSheetSubmitBox : public QGroupBox {
    Q_OBJECT
public:
    // GoTo is the action to the other kind of sheet; its text and hint are the button's.
    TSheetSubmitBox(TDataSource* Submission, QAction* GoTo, const QString& SubmitHint,
                    QWidget* parent);

    // The submit button's caption and whether it may be pressed.
    void ShowState(const TSubmitState& State);

    DBMemo* subNotes;
    DBLabel* submitted_date;
    DBLabel* submitted_by;
    QLabel* lbA_R;
    DBLabel* approved_date;
    DBLabel* approved_by;
    QPushButton* btnGoTo;
    QPushButton* BtnSubmitWeek;
};
