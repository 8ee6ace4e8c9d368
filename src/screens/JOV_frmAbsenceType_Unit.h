#pragma once

#include "platform/data/TDataSource.h"

#include <QDialog>

class LookupCombo;
class TClientDataSet;
class TDM;
class QPushButton;

// The type and period of an absence booked from a time sheet: both are chosen for the current
// row of the booking's list, each choice posted at once; O.K. waits for a type. The type and
// period lists are read when the dialog is made.
class TJOV_frmAbsenceType : public QDialog {
    Q_OBJECT
public:
    TJOV_frmAbsenceType(QWidget* Owner, TDM& DataModule, TClientDataSet& Absence);
    ~TJOV_frmAbsenceType() override;

    void done(int result) override;

    LookupCombo* dblcTransCode;
    LookupCombo* dblcPeriod;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    bool TypeChosen() const;
    void EnableOK();
    void Unbind();

    TClientDataSet& m_absence;
    TDataSource dsAbsence;
};
