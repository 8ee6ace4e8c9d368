/*
 * Provides the shared frame of the modal sheet views and runs their show and close steps. A
 * derived view calls BuildFrame, adds its content and then calls AddOkButton. Each non-spontaneous
 * show fills the period labels and week number, lends the brief panel and runs the view's
 * Refresh_AllExecute, which F5 also triggers. Every way of closing goes through done, which runs
 * FormClose once before the dialog ends.
 */
#include "screens/TSheetView.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/settings/JOV_weekNum.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/DelphiFormat.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TSheetView::TSheetView(QWidget* Owner, TDM& DataModule, int EMP_HID, TDateTime FirstDay,
                       TDateTime LastDay)
    : QDialog(Owner), m_dm(DataModule), m_EMP_HID(EMP_HID), m_firstDay(FirstDay),
      m_lastDay(LastDay) {
    setSizeGripEnabled(true);
    Refresh_All = new QAction(QStringLiteral("Refresh"), this);
    Refresh_All->setObjectName(QStringLiteral("Refresh_All"));
    Refresh_All->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(Refresh_All);
    // The action belongs to the dialog, so F5 works while the dialog has focus. The refresh runs
    // inside Globals->Guarded, as the show and close steps do.
    connect(Refresh_All, &QAction::triggered, this,
            [this] { Globals->Guarded(this, [this] { Refresh_AllExecute(); }); });
}

QVBoxLayout* TSheetView::BuildFrame() {
    auto* body = new QVBoxLayout(this);
    panEmpBriefDetails = new QWidget(this);
    panEmpBriefDetails->setObjectName(QStringLiteral("panEmpBriefDetails"));
    body->addWidget(panEmpBriefDetails);

    auto* period = new QHBoxLayout;
    const auto periodLabel = [this, period](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        period->addWidget(label);
        return label;
    };
    lbSTART_DATE = periodLabel("lbSTART_DATE");
    period->addWidget(new QLabel(QStringLiteral("-"), this));
    lbEND_DATE = periodLabel("lbEND_DATE");
    period->addWidget(new QLabel(QStringLiteral(". Week : "), this));
    lbWeek_num = periodLabel("lbWeek_num");
    period->addStretch();
    body->addLayout(period);
    return body;
}

void TSheetView::AddOkButton(QVBoxLayout* body) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSubmitWeek = new QPushButton(QStringLiteral("&OK"), this);
    BtnSubmitWeek->setObjectName(QStringLiteral("BtnSubmitWeek"));
    BtnSubmitWeek->setToolTip(QStringLiteral("Close View."));
    BtnSubmitWeek->setDefault(true);
    connect(BtnSubmitWeek, &QPushButton::clicked, this, &TSheetView::BtnSubmitWeekClick);
    buttons->addWidget(BtnSubmitWeek);
    body->addLayout(buttons);
}

void TSheetView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window, and
    // do not refill the view; only shows that the program requests do.
    if (!event->spontaneous())
        Globals->Guarded(this, [this] { FormShow(); });
}

void TSheetView::FormShow() {
    // This is a Delphi-style pattern in which mm stands for the month.
    const QString dateFormat = QStringLiteral("dd/mm/yyyy");
    lbSTART_DATE->setText(DelphiFormat::FormatDateTime(dateFormat, m_firstDay));
    lbEND_DATE->setText(DelphiFormat::FormatDateTime(dateFormat, m_lastDay));
    // The week number is that of the period's first day.
    lbWeek_num->setText(QString::number(getWeekNumEU(m_firstDay)));
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->ShowPanel2(panEmpBriefDetails);
    Refresh_AllExecute();
}

void TSheetView::BtnSubmitWeekClick() {
    accept();
}

void TSheetView::done(int result) {
    // accept, reject and Esc all end up in done. m_closed keeps FormClose from running again when
    // done is reached a second time.
    if (!m_closed)
        Globals->Guarded(this, [this] { FormClose(); });
    QDialog::done(result);
}

void TSheetView::FormClose() {
    m_closed = true;
    // FormClose closes cDS_LOC_SPEC and gives the brief panel back. A derived view releases its
    // own data first and then calls this.
    m_dm.cDS_LOC_SPEC.Close();
    if (JOV_frmEmpBriefDetail)
        JOV_frmEmpBriefDetail->HidePanel(panEmpBriefDetails);
}
