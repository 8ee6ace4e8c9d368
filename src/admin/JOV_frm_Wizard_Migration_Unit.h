#pragma once

#include "admin/TMigrationRun.h"
#include "admin/TYearWizardForm.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTime.h"

#include <memory>

class TDM;
class LookupCombo;
class QCheckBox;
class QSpinBox;

// The wizard run once the data has been moved into a new database: it sets the default year,
// the employee-number settings and the defaults for new employees, recalculates the employees'
// default year and clears the set-up record's migration mark. It moves no data itself.
class TJOV_frm_Wizard_Migration : public TYearWizardForm {
    Q_OBJECT
public:
    static const QString ReportText; // "Please see log file and report to Hovak-Software."

    // Detected: opened by itself while the set-up record asks for it, with the panel saying so.
    TJOV_frm_Wizard_Migration(QWidget* Owner, TDM& DataModule, bool Detected,
                              std::unique_ptr<TEmployeeRunSteps> Steps = {});
    ~TJOV_frm_Wizard_Migration() override;

    void tb_DefaultShow();
    void tb_Close_YearShow();
    void btnFinishClick();

    TDateTime WizardDate;

    QWidget* tb_Default;
    QWidget* tb_Close_Year;
    QSpinBox* cxLastEmployeeNumber;
    QSpinBox* cxEmployeeNumberLength;
    LookupCombo* cxAddress_Type;
    LookupCombo* cxWorkScheme;
    LookupCombo* cxLookup_JOB;
    LookupCombo* cxActive_Year;
    QCheckBox* cxRecalc;
    QCheckBox* cxExEmloyees;

private:
    TDM& m_dm;
    void BuildDefault();
    void BuildCloseYear();
    void ShowPage(int Page);
    void Unbind();
    void StoreDefaults();
    void ClearMigrationMark();

    TDataSource dsYears;
    TDataSource dsJob_List;
    TDataSource dsADDR_TYPE_List;
    TDataSource dsSCHEMES_list;
    std::unique_ptr<TEmployeeRunSteps> m_steps;
    TMigrationRun m_run;
    // Without employees there is no number to carry on from.
    bool m_hasEmployees = false;
};
