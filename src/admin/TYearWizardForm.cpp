/*
 * Builds the shared wizard dialog and drives its execution page through one run. Subclasses add
 * pages with BuildWelcome and then BuildExecute, and end with FinishBuilding, which needs the
 * widgets BuildWelcome creates. A run goes BeginRun, then the work with Progress() handed to it,
 * then ShowOutcome and EndRun. Whether m_progress is set is the shared state that marks a run as
 * under way: while it is set the dialog refuses to close, and Cancel can stop the run.
 */
#include "admin/TYearWizardForm.h"

#include "platform/os/ProgressToken.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/WizardFrame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TYearWizardForm::TYearWizardForm(QWidget* Owner, const QString& Title) : QDialog(Owner) {
    cxpanBase = new WizardFrame(this);
    cxpanBase->setObjectName(QStringLiteral("cxpanBase"));
    cxpanBase->btnBack->setText(QStringLiteral("  &Back"));
    cxpanBase->btnNext->setText(QStringLiteral("&Next  "));
    cxpanBase->btnFinish->setText(QStringLiteral("Finish"));
    cxpanBase->btnClose->setText(QStringLiteral("&Close"));
    // Close stays hidden until BeginRun shows it; the pageShown handler hides it again whenever an
    // earlier page is shown.
    cxpanBase->btnClose->hide();
    auto* layout = new QVBoxLayout(this);
    auto* title = Heading(Title, this);
    QFont big = title->font();
    // The title is drawn half again as large as the dialog's font, and bold through Heading.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    layout->addWidget(title);
    layout->addWidget(cxpanBase, 1);
    // Close ends the dialog as accepted, while Esc goes through reject.
    connect(cxpanBase, &WizardFrame::closeClicked, this, &QDialog::accept);
    // Close belongs to the execution page, the last.
    connect(cxpanBase, &WizardFrame::pageShown, this, [this](int page) {
        if (page < cxpanBase->pageCount() - 1)
            cxpanBase->btnClose->hide();
    });
}

TYearWizardForm::~TYearWizardForm() {
    // m_dontShowAgain is null when FinishBuilding never ran; a hidden detected panel leaves the
    // setting as it was.
    if (m_dontShowAgain && !pan_detected->isHidden())
        *m_dontShowAgain = cxcheck_Wiz_NY->isChecked();
}

void TYearWizardForm::FinishBuilding(bool Detected, int FinishPage, bool& DontShowAgain) {
    // pan_detected and cxcheck_Wiz_NY must already exist here, so BuildWelcome has to run first.
    pan_detected->setVisible(Detected);
    cxpanBase->setFinishPage(FinishPage);
    // The caller's bool must outlive the dialog, since both the box's click handler and the
    // destructor write through this pointer.
    m_dontShowAgain = &DontShowAgain;
    connect(cxcheck_Wiz_NY, &QCheckBox::clicked, this,
            [this] { *m_dontShowAgain = cxcheck_Wiz_NY->isChecked(); });
    // At least 520 by 400 pixels, and larger when the pages need it.
    resize(std::max(sizeHint().width(), 520), std::max(sizeHint().height(), 400));
}

QString TYearWizardForm::ShownText(const QString& message) {
    // Example: "12|Disk full" shows as "Disk full"; a message without a bar shows whole. Only the
    // first bar splits.
    const int bar = message.indexOf(QLatin1Char('|'));
    return bar < 0 ? message : message.mid(bar + 1);
}

QLabel* TYearWizardForm::Wrapped(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* TYearWizardForm::Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void TYearWizardForm::BuildWelcome(const QString& Greeting, const QString& Subtitle,
                                   const QString& Detected) {
    tb_Welcome = new QWidget(this);
    tb_Welcome->setObjectName(QStringLiteral("tb_Welcome"));
    pan_detected = new QWidget(tb_Welcome);
    pan_detected->setObjectName(QStringLiteral("pan_detected"));
    cxcheck_Wiz_NY =
        new QCheckBox(QStringLiteral("Don't show me this wizard again."), pan_detected);
    cxcheck_Wiz_NY->setObjectName(QStringLiteral("cxcheck_Wiz_NY"));
    auto* detected = new QVBoxLayout(pan_detected);
    detected->setContentsMargins(0, 0, 0, 0);
    detected->addWidget(Wrapped(Detected, pan_detected));
    detected->addWidget(
        Wrapped(QStringLiteral("You can always come back and update your JOV."), pan_detected));
    detected->addWidget(cxcheck_Wiz_NY);
    auto* layout = new QVBoxLayout(tb_Welcome);
    layout->addWidget(Heading(Greeting, tb_Welcome));
    layout->addWidget(new QLabel(Subtitle, tb_Welcome));
    layout->addStretch(1);
    layout->addWidget(pan_detected);
    cxpanBase->addPage(tb_Welcome);
}

void TYearWizardForm::BuildExecute(const QString& Explanation) {
    tb_Execute = new QWidget(this);
    tb_Execute->setObjectName(QStringLiteral("tb_Execute"));
    lblEmp_detail = new QLabel(QStringLiteral("---"), tb_Execute);
    lblEmp_detail->setObjectName(QStringLiteral("lblEmp_detail"));
    lblEmp_detail->hide();
    lblResult = Wrapped(QString(), tb_Execute);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    cxProgBar = new QProgressBar(tb_Execute);
    cxProgBar->setObjectName(QStringLiteral("cxProgBar"));
    // The bar runs from 0 to 500; BeginRun hands it to ProgressView, and EndRun fills it when the
    // run completed.
    cxProgBar->setRange(0, 500);
    cxProgBar->setValue(0);
    // A bar without a range is Qt's busy animation.
    aniBusy = new QProgressBar(tb_Execute);
    aniBusy->setObjectName(QStringLiteral("aniBusy"));
    aniBusy->setRange(0, 0);
    aniBusy->setTextVisible(false);
    aniBusy->hide();
    auto* layout = new QVBoxLayout(tb_Execute);
    layout->addWidget(Heading(QStringLiteral(" Wizard execution step"), tb_Execute));
    layout->addWidget(Wrapped(Explanation, tb_Execute));
    layout->addWidget(new QLabel(QStringLiteral("Progress :"), tb_Execute));
    layout->addWidget(lblEmp_detail);
    layout->addWidget(cxProgBar);
    layout->addWidget(aniBusy);
    layout->addWidget(lblResult);
    layout->addStretch(1);
    // Cancel sits only on the execution page and is enabled only between BeginRun and EndRun.
    const int page = cxpanBase->addPage(tb_Execute);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), cxpanBase);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setEnabled(false);
    cxpanBase->addPageButton(page, btnCancel);
    connect(btnCancel, &QPushButton::clicked, this, &TYearWizardForm::CancelClick);
}

void TYearWizardForm::reject() {
    if (!Running())
        QDialog::reject();
}

void TYearWizardForm::closeEvent(QCloseEvent* event) {
    if (Running()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TYearWizardForm::CancelClick() {
    if (!Running())
        return;
    // Running is checked again after the question, because the run may have ended while the box
    // was open.
    if (Dialogs::messageDlg(QStringLiteral("Stop the wizard after the employee in hand?\r\nWhat "
                                           "is done is kept; Finish goes on from the next "
                                           "employee."),
                            DialogKind::Confirmation,
                            DialogButton::Yes | DialogButton::No) == DialogButton::Yes &&
        Running())
        m_progress->Cancel();
}

void TYearWizardForm::BeginRun() {
    // Each run gets a fresh token. Running tests its presence, so from here on reject, closeEvent
    // and CancelClick treat the run as under way.
    m_progress = std::make_unique<ProgressToken>();
    // The callback shows the name of the employee in hand and hides the label when the name is
    // empty.
    m_view = std::make_unique<ProgressView>(*m_progress, cxProgBar, [this](const QString& name) {
        lblEmp_detail->setText(name);
        lblEmp_detail->setVisible(!name.isEmpty());
    });
    cxpanBase->setCurrentPage(cxpanBase->pageCount() - 1);
    btnCancel->setEnabled(true);
    cxpanBase->btnFinish->setEnabled(false);
    cxpanBase->btnClose->setVisible(true);
    cxpanBase->btnClose->setEnabled(false);
    cxpanBase->btnBack->setEnabled(false);
    lblResult->clear();
    aniBusy->show();
    // Lets the page change and the disabled buttons paint before the caller starts the run.
    QCoreApplication::processEvents();
}

void TYearWizardForm::ShowOutcome(const TEmployeeRun& Run) {
    // The wizards skip only ex-employees.
    const QString skipped = Run.Skipped() > 0
                                ? QStringLiteral(", %1 ex-employees skipped").arg(Run.Skipped())
                                : QString();
    // Cancelled is tested before Stopped. Example: 40 of 120 done, 2 skipped, then cancelled,
    // reads "40 of 120 employees done, 2 ex-employees skipped. Cancelled: Finish goes on from
    // <StoppedAt>."
    if (Run.Cancelled())
        lblResult->setText(QStringLiteral("%1 of %2 employees done%3. Cancelled: Finish goes on "
                                          "from %4.")
                               .arg(Run.Done())
                               .arg(Run.Count())
                               .arg(skipped, Run.StoppedAt()));
    else if (Run.Stopped())
        lblResult->setText(QStringLiteral("%1 of %2 employees done%3. Stopped at %4: %5")
                               .arg(Run.Done())
                               .arg(Run.Count())
                               .arg(skipped, Run.StoppedAt(), ShownText(Run.Reason())));
    else
        lblResult->setText(QStringLiteral("%1 employees done%2.").arg(Run.Done()).arg(skipped));
}

void TYearWizardForm::EndRun(bool Completed) {
    // Pending events are handled while the view still exists.
    QCoreApplication::processEvents();
    // The view goes before the token it watches; once the token is gone, Running is false and the
    // dialog may close again.
    m_view.reset();
    m_progress.reset();
    btnCancel->setEnabled(false);
    // A run that did not complete leaves the bar where it stopped. Finish stays disabled, since
    // only BeginRun touches it.
    if (Completed)
        cxProgBar->setValue(cxProgBar->maximum());
    aniBusy->hide();
    lblEmp_detail->hide();
    cxpanBase->btnClose->setEnabled(true);
    cxpanBase->btnBack->setEnabled(true);
}
