#pragma once

#include "platform/data/TClientDataSet.h" // before TDataSource.h, whose inline DataSet() needs it
#include "platform/data/TDataSource.h"
#include "screens/TFrequencyRules.h"
#include "zrShell/zrShell_BaseNode.h"

class DBEdit;
class DBSpinEdit;
class DataSetModel;
class Grid;
class LookupCombo;
class QComboBox;
class QLabel;
class QRadioButton;
class QStackedWidget;

// The frequencies that recurring expense types follow: weekly or every other week on a day,
// monthly on a day of the month or on a weekday of the month, or every so many days. The kind is
// chosen with four buttons over the row's "T"/"F" flags, each kind on its own page.
class TJOV_frmExpenses_Type : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmExpenses_Type(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmExpenses_Type() override;

    bool CanLeave() override;

    void FormShow() override;
    void refresh_AllExecute();
    void action_saveExecute();
    void act_new_freqExecute();
    void act_delete_freqExecute();
    void act_showRadioExecute();
    void SetRadioGroup(TFrequencyRules::Kind Kind);
    void dbEXP_DESCEnter();
    void rDateClick();
    void rDaysClick();
    void dxmonthweekPropertiesChange(int Index);
    void ShowSummary();

    const TFrequencyRules& Rules() const { return m_rules; }

    Grid* cxExpenseGrid;
    QWidget* panDetail;
    DBEdit* dbEXP_DESC;
    QRadioButton* rPeriod;
    QRadioButton* rWeekly;
    QRadioButton* rBiweekly;
    QRadioButton* rMonthly;
    QStackedWidget* pcFrequency;
    QWidget* tab_Weekly_biWeekly;
    QWidget* tab_monthly;
    QWidget* tab_period;
    LookupCombo* cxFREQ_DAYS_w_lookup;
    QRadioButton* rDate;
    DBSpinEdit* dbFREQ_DATE;
    QRadioButton* rDays;
    QComboBox* dxmonthweek;
    LookupCombo* cxFREQ_DAYS_m_lookup;
    DBSpinEdit* dbFREQ_DATE_Period;
    QLabel* lbl_STRING;
    QAction* refresh_All;
    QAction* action_save;
    QAction* act_new_freq;
    QAction* act_delete_freq;
    TDataSource dsExp_FREQ_List{this, QStringLiteral("dsExp_FREQ_List")};
    TDataSource dsDAY_List{this, QStringLiteral("dsDAY_List")};

protected:
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    QWidget* BuildDetail();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void PostEdit();
    void Save();
    // A change of the user's pending, what leaving or moving on asks about.
    void cxExpenseGridDBTVFocusedRecordChanged();
    void EnableDelete();

    DataSetModel* m_model;
    TFrequencyRules m_rules;
    bool m_shown = false;
    bool m_showingKind = false;
};
