#pragma once

#include "admin/TNewYearRun.h"
#include "admin/TYearWizardForm.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTime.h"

#include <memory>

class TDM;
class DataSetModel;
class Grid;
class LookupCombo;
class QCheckBox;
class DateTimeEdit;
class QLineEdit;
class QPushButton;

// The wizard that carries the system into a new leave year: it adds the next year, makes a year
// the default one, and recalculates and closes every employee's balances for it.
class TJOV_frm_Wizard_New_Year : public TYearWizardForm {
    Q_OBJECT
public:
    // Detected: opened by itself because the default year has ended, with the panel saying so.
    TJOV_frm_Wizard_New_Year(QWidget* Owner, TDM& DataModule, bool Detected,
                             std::unique_ptr<TEmployeeRunSteps> Steps = {});
    ~TJOV_frm_Wizard_New_Year() override;

    // The year after the latest: twelve months on from its start, ending the day before the
    // year after that begins, named after its start year.
    static void SuggestNextYear(TDateTime LatestStart, TDateTime& Start, TDateTime& End,
                                QString& Description);
    // Whether the start page opens the wizard by itself.
    static bool IsDue(bool MayModifyParameters, bool DontShowAgain, TDateTime DefaultYearEnd,
                      TDateTime ServerNow);

    void tb_Add_YearShow();
    void cxBtn_Add_New_YearClick();
    void tb_DefaultShow();
    void cxDefault_YearClick();
    void tb_Close_YearShow();
    void btnFinishClick();

    bool DefaultYearSet = false;
    int NewYearCode = 0;

    QWidget* tb_Add_Year;
    QWidget* tb_Default;
    QWidget* tb_Close_Year;
    Grid* cxYearsTV;
    DateTimeEdit* cxFrom;
    DateTimeEdit* cxTo;
    QLineEdit* cxDesc;
    QPushButton* cxBtn_Add_New_Year;
    LookupCombo* cxActive_Year;
    QPushButton* cxDefault_Year;
    QCheckBox* cxRecalc;
    QCheckBox* cxClose_Year;

private:
    TDM& m_dm;
    void BuildAddYear();
    void BuildDefault();
    void BuildCloseYear();
    void ShowPage(int Page);
    void Unbind();

    TDataSource dsYears;
    TDataSource dsYears_LookUP;
    DataSetModel* m_years;
    std::unique_ptr<TEmployeeRunSteps> m_steps;
    TNewYearRun m_run;
};
