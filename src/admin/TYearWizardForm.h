#pragma once

#include "admin/TEmployeeRun.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class ProgressToken;
class ProgressView;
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
    // Shows the execution page with Finish, Back and Close out of reach until EndRun, and the
    // run's progress on it: the employee in hand and how many are done. Cancel, once confirmed,
    // cancels the progress token, which stops the run after the employee in hand.
    void BeginRun();
    // The token of the run begun.
    ProgressToken* Progress() const { return m_progress.get(); }
    // Tells how many employees were done and skipped, and where and why the run stopped when
    // it did.
    void ShowOutcome(const TEmployeeRun& Run);
    void EndRun(bool Completed);

    void closeEvent(QCloseEvent* event) override;

private:
    bool Running() const { return m_progress != nullptr; }
    void CancelClick();

    bool* m_dontShowAgain = nullptr;
    std::unique_ptr<ProgressToken> m_progress;
    std::unique_ptr<ProgressView> m_view;
};
