#pragma once

#include "screens/TRunningClock.h"
#include "screens/TTimeClockState.h"
#include "zrShell/zrShell_BaseNode.h"

class DBLabel;
class LookupCombo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

// The time clock: the logged-in employee clocks in and out against a clock kept in step with the
// server, the button of the next event enabled, optionally booking lateness or early leave as an
// absence and into the time sheet, with the job and absence type chosen on the last action's row.
class TCLOCKIN_frmINPUT : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TCLOCKIN_frmINPUT(QWidget* Owner, const QString& Arguments, TDM& DataModule,
                      TRunningClock::Elapsed elapsed = {});
    ~TCLOCKIN_frmINPUT() override;

    bool CanLeave() override { return true; }

    void FormShow() override;
    void RefreshExecute();
    void TimerTimer();
    void btnInClick();
    void btnOutClick();
    void Update_ControlsExecute();

    // What is shown and sent as the time now.
    TDateTime Clock() const { return m_clock.Now(); }
    bool HasRecord() const { return m_hasRecord; }

    QWidget* panEmpBriefDetails;
    QLabel* lblTime;
    QLabel* lblDate;
    QGroupBox* gbClockInOut;
    QPushButton* btnIn;
    QPushButton* btnOut;
    QCheckBox* cxTC_to_TMS;
    QCheckBox* cxTC_to_ABS;
    QWidget* panABSENCE;
    QWidget* panJOBCODE;
    QWidget* panTRANSCODE;
    LookupCombo* cxLookUp_JOBCODE;
    LookupCombo* cxLookUp_TRANSCODE;
    DBLabel* lblStatus;
    QLabel* lblAt;
    DBLabel* lblWorkTime;
    QLabel* lblWorkDate;
    QAction* Refresh;
    QTimer* Timer;

protected:
private:
    void BuildLayout();
    void BuildBars();
    void BindLookups();
    void UnbindLookups();
    void Submit(const QString& Event);
    // Posts a choice made in a look-up at once, as the submission reads it from the row.
    void PostChoice();

    TRunningClock m_clock;
    bool m_hasRecord = false;
};
