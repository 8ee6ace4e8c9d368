#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTime.h"
#include "zrShell/TAskToSave.h"
#include "zrShell/zrShell_BaseNode.h"

#include <QString>
#include <memory>

class DataSetModel;
class DBDateEdit;
class DBEdit;
class DBHyperLinkEdit;
class DBMemo;
class DBPopupTreeEdit;
class DBRadioGroup;
class Grid;
class LookupCombo;
class MandatoryStyle;
class QComboBox;
class QSplitter;
class QTabWidget;
class QTimer;
class TClientDataSet;
class TEmployeeDetailPage;
class TEmployeeEmploymentPage;
class TEmployeeEntitlementsPage;
class TEmployeeExtraPage;
class TGradientBox;

// The employees screen: the employees the user may see above the focused employee's record, its
// address of the chosen type, security group and recording modes. It keeps no data of its own:
// its sources show the central data module's datasets while it is shown, and a change of
// employee, a refresh or leaving the screen first asks to save what is pending.
class TJOV_frmPersons : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmPersons(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmPersons() override;

    void FormShow() override;
    void refresh_ALLExecute();
    void Refresh_List();
    void ShowDetail_Detail();
    void ShowDetail_Employee_Address();
    void INSERT_EMPLOYEE_DETAILExecute();
    // The employee and every page with changes; false when the screen may not reload.
    bool Save();
    void DELETE_EMPLOYEE_DETAILExecute();
    void cxGroup_IDPropertiesCloseUp();
    void Save_Address();
    void ShowDetail_EMAIL();
    void cxCBFormatClick();
    void cxGridFIELDSTVDblClick();
    void dbmEmailFormatExit();
    void Save_EmailFormat();

    // The editors the save will not leave empty, in the order the check names them.
    MandatoryStyle& MandatoryControls() const { return *m_mandatory; }
    void MandatoryEvent(QWidget* Editor);
    void MandatoryKeyUp(QWidget* Editor, int Key);

    bool IsNewEmployee() const { return NewEmployee; }
    TDateTime Today() const { return TodayDate; }
    // The employee whose details are shown; 0 before the first detail load.
    int ShownEmployee() const;

    Grid* cxEmp_List;
    QSplitter* cxSplitterMain;
    QWidget* panPersonal_Details;
    TGradientBox* panDetails;
    DBEdit* cxEMP_NUM;
    DBEdit* cxSurname;
    DBEdit* cxFirstName;
    DBDateEdit* cxSTART_DATE;
    LookupCombo* cxGRADE_CODE;
    LookupCombo* cxDEPT_CODE;
    DBDateEdit* cxEND_DATE;
    QTabWidget* pcPerson;
    QWidget* tsDetails;
    TEmployeeEntitlementsPage* tsEntitlements;
    TEmployeeEmploymentPage* tsEmployment;
    TEmployeeExtraPage* tsExtra;
    QWidget* tsSystem;
    QWidget* tsEmailTemplates;
    QComboBox* cxCBFormat;
    DBMemo* dbmEmailFormat;
    Grid* cxGridFIELDS;
    LookupCombo* cxAddressType_DBLookup;
    QWidget* panKin_Name;
    DBHyperLinkEdit* cxEMAIL;
    DBPopupTreeEdit* cxGroup_ID;
    DBRadioGroup* cxRecording_Mode;
    DBRadioGroup* cxYears_Mode;
    QAction* INSERT_EMPLOYEE_DETAIL;
    QAction* SAVE_EMPLOYEE_DETAIL;
    QAction* DELETE_EMPLOYEE_DETAIL;
    QAction* refresh_ALL;
    QAction* Print;
    QAction* ENABLE_EMPLOYEE_DETAIL;
    QAction* DISABLE_EMPLOYEE_DETAIL;
    QAction* ClearSearch;
    QTimer* Timer;

    // The screen's sources, on the data module's datasets while bound.
    TDataSource dsEmp_List{this, QStringLiteral("dsEmp_List")};
    TDataSource dsEmp_Details{this, QStringLiteral("dsEmp_Details")};
    TDataSource dsAddressType{this, QStringLiteral("dsAddressType")};
    TDataSource dsAddress_detail{this, QStringLiteral("dsAddress_detail")};
    TDataSource dsSecGroup{this, QStringLiteral("dsSecGroup")};
    // The screen's own grades: reading them again here moves nothing the grades screen shows.
    TClientDataSet cDS_Grades_List{this, QStringLiteral("cDS_Grades_List")};
    TDataSource dsGrades_List{this, QStringLiteral("dsGrades_List")};
    TDataSource dsDepartment_List{this, QStringLiteral("dsDepartment_List")};
    TDataSource dsLocation_List{this, QStringLiteral("dsLocation_List")};
    TDataSource dsStatus_List{this, QStringLiteral("dsStatus_List")};
    TDataSource dsJob_List{this, QStringLiteral("dsJob_List")};
    TDataSource dsTitles_List{this, QStringLiteral("dsTitles_List")};
    TDataSource dsMarital_List{this, QStringLiteral("dsMarital_List")};
    TDataSource dsSex_List{this, QStringLiteral("dsSex_List")};
    TDataSource dsADDR_TYPE_List{this, QStringLiteral("dsADDR_TYPE_List")};
    TDataSource dsEMAIL_FORMAT{this, QStringLiteral("dsEMAIL_FORMAT")};
    TDataSource dsEMFIELD{this, QStringLiteral("dsEMFIELD")};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TSourceBinding {
        TDataSource* Source;
        TClientDataSet* DataSet;
    };

    void BuildLayout();
    void BuildEmployeeGrid();
    QWidget* BuildHeader();
    QWidget* BuildDetailsPage();
    QWidget* BuildSystemPage();
    QWidget* BuildEmailTemplatesPage();
    void ShowPage();
    QList<TEmployeeDetailPage*> Pages() const;
    void BuildBars();
    void OpenDetailPanel();
    QList<TSourceBinding> Sources();
    void BindSources() override;
    void UnbindSources() override;
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;
    void RunAskToSave(TAskToSave::TCaller Caller);
    void BuildMandatoryControls();
    void SetEmployeeDefaults();
    bool CheckMandatory();
    bool CheckRecordingMode();
    // A new employee keeping the proposed number gets the next one the server gives out; false,
    // with the message, when his number is held by another employee.
    bool TakeEmployeeNumber();
    // False, with the message, when another employee holds the number.
    bool CheckEmployeeNumber();
    // Applies the new employee, then what only exists once it does; the rows the server refused.
    int InsertNewEmployee();
    void AddClosedYear(TDateTime StartDate);
    void AddSchedulerResource();
    void cxEMP_NUMEnter();
    void cxEmployee_List_TVFocusedRecordChanged();
    void TimerTimer();
    void cxRecording_ModePropertiesEditValueChanged();
    bool LoadEmployeeList();

    DataSetModel* m_empModel;
    MandatoryStyle* m_mandatory;
    bool NewEmployee = false;
    bool m_bound = false;
    bool m_emailLoaded = false;
    bool m_watchRecordingMode = false;
    QString m_proposedNumber; // the number a new employee was given, until he is saved
    int LastEmployeeRecNo = -1;
    TDateTime TodayDate;
};
