#pragma once

#include "admin/TSetupScreen.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"

class DBDateEdit;
class DBEdit;
class DBRadioGroup;
class DBSpinEdit;
class DataSetModel;
class Grid;
class LookupCombo;
class MandatoryStyle;
class MaskEdit;
class QAction;
class QGroupBox;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;

// The grades: each grade's leave entitlements in days or in hours, its work scheme and its
// service years. A changed entitlement keeps the grade's previous version as a history row; a
// grade that employees hold is never deleted.
class TJOV_frmParams_Grades : public TSetupScreen {
    Q_OBJECT
public:
    TJOV_frmParams_Grades(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmParams_Grades() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Refresh_detailExecute();
    void add_GradeExecute();
    void delete_GradeExecute();
    // False when the save was stopped or refused.
    bool save_GradeExecute();
    void View_AllExecute();
    void add_ServiceDayExecute();
    void delete_ServiceDayExecute();
    void save_ServiceDayExecute();

    int ShownGrade() const;
    MandatoryStyle& MandatoryControls() const { return *m_mandatory; }

    QSplitter* cxSplitter1;
    Grid* cxGrid_Grades;
    QTabWidget* cxPageControl1;
    QWidget* tsGeneral;
    QWidget* tsService;
    QWidget* tsWorkScheme;
    DBEdit* cxDESCRIPT;
    DBEdit* cxABBREVIATE;
    DBRadioGroup* cxDAYS_SYSTEM;
    DBSpinEdit* cxANNUAL;
    DBSpinEdit* cxCARRYFWD;
    DBSpinEdit* cxUNSICK;
    DBSpinEdit* cxWORK_HRS;
    QGroupBox* panHours;
    DBSpinEdit* cxANNUALHRS;
    MaskEdit* cxHoursText;
    DBSpinEdit* cxCFHRS;
    DBSpinEdit* cxUNSICKHRS;
    QGroupBox* gbAdvanced;
    DBDateEdit* cxSTART_DATE;
    DBDateEdit* cxEND_DATE;
    LookupCombo* cxPARENT_GRADE_CODE;
    LookupCombo* cxSCHEME_CODE;
    QPushButton* btnAddService;
    QPushButton* btnDeleteService;
    QPushButton* btnSaveService;
    Grid* cxGrid_ServiceYears;
    QTimer* Timer;
    QAction* Refresh_ALL;
    QAction* add_Grade;
    QAction* delete_Grade;
    QAction* save_Grade;
    QAction* View_All;
    QAction* add_ServiceDay;
    QAction* delete_ServiceDay;
    QAction* save_ServiceDay;

private:
    void BuildLayout();
    QWidget* BuildGeneralPage();
    QWidget* BuildServicePage();
    QWidget* BuildSchemePage();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void cxGrid_GradesFocusedRecordChanged();
    void ShowRecordingMode(bool Hours);
    void cxDAYS_SYSTEMChanged();
    void cxANNUALHRSChanged();
    void cxHoursTextAccepted(const QString& text);
    void cxHoursTextRefused(const QString& message);
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;
    bool ViewAll() const;

    // The schemes a grade may work, the screen's own: reading them again or picking the default
    // here moves nothing the work schemes screen shows.
    TClientDataSet cDS_SCHEMES_list{this, QStringLiteral("cDS_SCHEMES_list")};
    TDataSource dsGrades_Detail;
    TDataSource dsServiceYears;
    TDataSource dsSchemes;
    TDataSource dsGradeParents;
    DataSetModel* m_listModel;
    DataSetModel* m_serviceModel;
    MandatoryStyle* m_mandatory;
    int LastRecNo = -1;
    bool m_connected = false;
};
