/*
 * Lays out the submit box of the sheet entry screens on a four-column grid: the notes memo, the
 * submitted and decided rows bound to the submission source, and a row of buttons. The go-to
 * button copies a given action's text and hint, triggers the action and follows its enabled
 * changes. The submit button starts with TSubmitState::SubmitWeek, and ShowState then sets its
 * caption and enabled state.
 */
#include "screens/TSheetSubmitBox.h"

#include "platform/ui/DBLabel.h"
#include "platform/ui/DBMemo.h"
#include "screens/TSubmitState.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TSheetSubmitBox::TSheetSubmitBox(TDataSource* Submission, QAction* GoTo, const QString& SubmitHint,
                                 QWidget* parent)
    : QGroupBox(QStringLiteral("Submit Week"), parent) {
    setObjectName(QStringLiteral("GB_Submit"));
    auto* grid = new QGridLayout(this);
    subNotes = new DBMemo(QStringLiteral("NOTES"), this);
    subNotes->setObjectName(QStringLiteral("subNotes"));
    subNotes->setDataSource(Submission);
    // The height is three text lines plus 12 pixels; for example, a line spacing of 15 pixels
    // gives 57.
    subNotes->setFixedHeight(subNotes->fontMetrics().lineSpacing() * 3 + 12);
    grid->addWidget(new QLabel(QStringLiteral("Notes :"), this), 0, 0, Qt::AlignTop);
    // The memo spans columns 1 to 3, matching the date, name and stretch columns below it.
    grid->addWidget(subNotes, 0, 1, 1, 3);

    const auto bound = [this, Submission](const char* field, const char* name) {
        auto* label = new DBLabel(QString::fromLatin1(field), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setDataSource(Submission);
        return label;
    };
    submitted_date = bound("SUBMITTED_DATE", "submitted_date");
    submitted_by = bound("SUBMITTED_BY", "submitted_by");
    approved_date = bound("APPROVED_DATE", "approved_date");
    approved_by = bound("APPROVED_BY", "approved_by");
    lbA_R = new QLabel(QStringLiteral("Week Approved by :"), this);
    lbA_R->setObjectName(QStringLiteral("lbA_R"));
    // Room for the longer of its two texts.
    lbA_R->setMinimumWidth(
        lbA_R->fontMetrics().horizontalAdvance(QStringLiteral("Week Rejected by :")));
    grid->addWidget(new QLabel(QStringLiteral("Week Submitted by :"), this), 1, 0);
    grid->addWidget(submitted_date, 1, 1);
    grid->addWidget(submitted_by, 1, 2);
    grid->addWidget(lbA_R, 2, 0);
    grid->addWidget(approved_date, 2, 1);
    grid->addWidget(approved_by, 2, 2);
    // Column 3 takes all the spare width, so the dates and names keep their natural size.
    grid->setColumnStretch(3, 1);

    // The text and tooltip are copied once. After that, only changes to the action's enabled state
    // reach the button.
    btnGoTo = new QPushButton(GoTo->text(), this);
    btnGoTo->setToolTip(GoTo->toolTip());
    connect(btnGoTo, &QPushButton::clicked, GoTo, &QAction::trigger);
    connect(GoTo, &QAction::enabledChanged, btnGoTo, &QWidget::setEnabled);
    BtnSubmitWeek = new QPushButton(TSubmitState::SubmitWeek, this);
    BtnSubmitWeek->setObjectName(QStringLiteral("BtnSubmitWeek"));
    BtnSubmitWeek->setToolTip(SubmitHint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGoTo);
    buttons->addWidget(BtnSubmitWeek);
    grid->addLayout(buttons, 3, 0, 1, 4);
}

void TSheetSubmitBox::ShowState(const TSubmitState& State) {
    // The caption and the enabled state both come from the state; a week that may not be submitted
    // shows its caption greyed out.
    BtnSubmitWeek->setText(State.Caption);
    BtnSubmitWeek->setEnabled(State.MaySubmit);
}
