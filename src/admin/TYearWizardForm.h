#pragma once

#include "TEmployeeRun.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class WizardFrame;

// What the new-year and migration wizards share: the title over the frame of pages, the welcome
// page with the panel telling why the wizard opened by itself, and the execution page showing a
// run over every employee: who is being done, how far it is, and how it ended.
class TYearWizardForm : public QDialog {
    Q_OBJECT
public:
    WizardFrame* cxpanBase;
    QWidget* tb_Welcome;
    QWidget* pan_detected;
    QCheckBox* cxcheck_Wiz_NY;
    QWidget* tb_Execute;
    QLabel* lblEmp_detail;
    QLabel* lblResult;
    QProgressBar* cxProgBar;
    QProgressBar* aniBusy;
    // On the execution page, in reach only while a run works.
    QPushButton* btnCancel;

    // While a run works the wizard stays open: Esc and the window's close button do nothing.
    void reject() override;

protected:
    TYearWizardForm(QWidget* Owner, const QString& Title);
    // Stores the "Don't show me this wizard again." box while the detected panel shows.
    ~TYearWizardForm() override;

    static QLabel* Wrapped(const QString& text, QWidget* parent);
    static QLabel* Heading(const QString& text, QWidget* parent);
    // What the user reads of a coded message: the text after its number.
    static QString ShownText(const QString& message);

    void BuildWelcome(const QString& Greeting, const QString& Subtitle, const QString& Detected);
    void BuildExecute(const QString& Explanation);
    // Ends the building: Finish on that page, the detected panel shown or not, and the setting
    // that the box writes at once and again when the wizard closes.
    void FinishBuilding(bool Detected, int FinishPage, bool& DontShowAgain);
    // Shows the execution page with Finish, Back and Close out of reach until EndRun; Cancel
    // asks the run to stop after the employee in hand.
    void BeginRun(TEmployeeRun& Run);
    TEmployeeRun::Progress Progress();
    // Tells how many employees were done and skipped, and where and why the run stopped when
    // it did.
    void ShowOutcome(const TEmployeeRun& Run);
    void EndRun(bool Completed);

    void closeEvent(QCloseEvent* event) override;

private:
    void CancelClick();

    bool* m_dontShowAgain = nullptr;
    TEmployeeRun* m_running = nullptr;
};
