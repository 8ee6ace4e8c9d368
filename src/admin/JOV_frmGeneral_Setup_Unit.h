/*
 * Declares a set-up screen whose pages are indexed by Page, with one Build function per page and
 * AddPageActions, which takes a page together with a load and a save callable. Widget values pass
 * to and from whatever m_store and m_modules point at, which SetStore can set, while m_dmStore
 * owns a data-module store of its own. The employee page's lookups draw on client data sets owned
 * by the screen, each paired with the data source declared beside it. Colours and Switches pair
 * widgets with TGlobals members, so one routine can copy a whole group either way.
 */
#pragma once

#include "admin/TDMGeneralSetupStore.h"
#include "admin/TSetupScreen.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TFontDescription.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"

#include <memory>
#include <optional>

class ColorList;
class DBPopupTreeEdit;
class TSecGroupTree;
class FontNameEdit;
class LookupCombo;
class NavBar;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QButtonGroup;
class TClientDataSet;
class TDataSource;

// The client settings, a few values of the server's set-up record and the active absence module,
// one page each behind a bar of links. The pages load when the screen is shown; OK stores them
// all.
class TJOV_frmGeneral_Setup : public TSetupScreen {
    Q_OBJECT
public:
    // The enumerators run from zero in page order, so PageCount, one past the last page, is the
    // number of pages: nine.
    enum Page {
        General,
        Employee,
        TimeSheet,
        Absenteeism,
        TimeClock,
        Colors,
        Email,
        Database,
        PlugIn,
        PageCount
    };

    TJOV_frmGeneral_Setup(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmGeneral_Setup() override;

    bool CanLeave() override;
    void FormShow() override;

    void Refresh_ALLExecute();
    void OKExecute();
    void PressLink(int Index);
    bool Connected() const { return m_connected; }
    // Tests put a recording store and plug-in in place of the central data module's.
    void SetStore(TGeneralSetupStore* Store, TAbsenceModuleSwitch* Modules);

    NavBar* nbSetup;
    QStackedWidget* PageControl;
    QPushButton* btnOK;
    QPushButton* btnDefault;
    QAction* Refresh_ALL;
    QList<QAction*> Loaders; // tag 5
    QList<QAction*> Savers;  // tag 8

    QButtonGroup* rgAbsenceBasedOn;
    QButtonGroup* rgSystemYearType;
    QCheckBox* cbAllowCache;
    QCheckBox* cbAddClosedYear;
    QCheckBox* cbRememberLastNode;

    QSpinBox* seEmployeeNumberLength;
    QSpinBox* seLastEmployeeNumber;
    LookupCombo* lcGrade;
    LookupCombo* lcDepartment;
    LookupCombo* lcLocation;
    LookupCombo* lcStatus;
    LookupCombo* lcJob;
    LookupCombo* lcAddressType;
    DBPopupTreeEdit* peSecurityGroup;
    TSecGroupTree* tlSecurityGroup;
    LookupCombo* lcScheme;
    LookupCombo* lcFirstDay;
    LookupCombo* lcDefaultYear;
    QCheckBox* cbIncludeExEmployees;
    FontNameEdit* feExEmployeeFont;

    QCheckBox* cbAllowTmsToAbs;
    QComboBox* cbDaysDueRoundUp;
    QCheckBox* cbAllowTcToTms;
    QCheckBox* cbAllowTcToAbs;
    QSpinBox* seRoundTC;

    ColorList* clApproved;
    ColorList* clFutureApproved;
    ColorList* clRejected;
    ColorList* clPlanned;
    ColorList* clAwaiting;
    ColorList* clNotTaken;

    QLineEdit* edSMTPHost;
    QSpinBox* seSMTPPort;
    QLineEdit* edHeloName;
    QLineEdit* edSMTPUser;
    QLineEdit* edSMTPPassword;
    QCheckBox* cbSMTPEnabled;
    QCheckBox* cbConfirmBeforeSending;
    QCheckBox* cbHTMLEmail;
    QCheckBox* cbAuthLogin;

    QSpinBox* seTimerInterval;
    QCheckBox* cbRecordDeleted;
    QCheckBox* cbLeaveNode;
    QCheckBox* cbLeaveDetail;

    QTableWidget* grdPlugins;
    // The screen's own lists: reading them again or choosing a default here moves nothing that
    // another screen shows.
    TClientDataSet cDS_Grades_List{this, QStringLiteral("cDS_Grades_List")};
    TClientDataSet cDS_SecGroup{this, QStringLiteral("cDS_SecGroup")};
    TClientDataSet cDS_Department_List{this, QStringLiteral("cDS_Department_List")};
    TClientDataSet cDS_Location_List{this, QStringLiteral("cDS_Location_List")};
    TClientDataSet cDS_STATUS_List{this, QStringLiteral("cDS_STATUS_List")};
    TClientDataSet cDS_Job_List{this, QStringLiteral("cDS_Job_List")};
    TClientDataSet cDS_ADDR_TYPE_List{this, QStringLiteral("cDS_ADDR_TYPE_List")};
    TClientDataSet cDS_DAY_List{this, QStringLiteral("cDS_DAY_List")};
    TClientDataSet cDS_SCHEMES_list{this, QStringLiteral("cDS_SCHEMES_list")};
    // Members are built in declaration order, so each data source is given the address of a list
    // that already exists, and is destroyed before that list.
    TDataSource dsGrades_List{this, QStringLiteral("dsGrades_List"), &cDS_Grades_List};
    TDataSource dsSecGroup{this, QStringLiteral("dsSecGroup"), &cDS_SecGroup};
    TDataSource dsDepartment_List{this, QStringLiteral("dsDepartment_List"), &cDS_Department_List};
    TDataSource dsLocation_List{this, QStringLiteral("dsLocation_List"), &cDS_Location_List};
    TDataSource dsStatus_List{this, QStringLiteral("dsStatus_List"), &cDS_STATUS_List};
    TDataSource dsJob_List{this, QStringLiteral("dsJob_List"), &cDS_Job_List};
    TDataSource dsADDR_TYPE_List{this, QStringLiteral("dsADDR_TYPE_List"), &cDS_ADDR_TYPE_List};
    TDataSource dsDAY_List{this, QStringLiteral("dsDAY_List"), &cDS_DAY_List};
    TDataSource dsSCHEMES_list{this, QStringLiteral("dsSCHEMES_list"), &cDS_SCHEMES_list};

private:
    // Ties a list and its key field to an int reached through setting; the struct holds only
    // pointers, so the combo, list and int must outlive any use of it.
    struct ListLookup {
        LookupCombo* combo; // null for the security group's pop-up
        TClientDataSet* list;
        QString keyField;
        int* setting;
    };

    void BuildPages();
    QWidget* AddPage(const QString& caption);
    // The load and the save are held as std::function, so a page can pass a lambda that captures
    // the screen; savesBeforeLoad is chosen per page.
    void AddPageActions(Page page, bool savesBeforeLoad, std::function<void()> load,
                        std::function<void()> save);
    QWidget* BuildGeneral();
    QWidget* BuildEmployee();
    QWidget* BuildTimeSheet();
    QWidget* BuildAbsenteeism();
    QWidget* BuildTimeClock();
    QWidget* BuildColors();
    QWidget* BuildEmail();
    QWidget* BuildDatabase();
    QWidget* BuildPlugIn();
    QList<ListLookup> EmployeeLookups();

    void RefreshLists();
    void BindLookups();
    void UnbindLookups();
    void PageShown(int Index);

    void LoadGeneral();
    void SaveGeneral();
    void LoadEmployee();
    void SaveEmployee();
    // Each pair joins a widget to a pointer to a TColor member of TGlobals, so one loop can read
    // or write every colour on any TGlobals object.
    QList<std::pair<ColorList*, TColor TGlobals::*>> Colours() const;
    // Like Colours, but for one page's tick boxes and bool members.
    QList<std::pair<QCheckBox*, bool TGlobals::*>> Switches(Page page) const;
    void LoadSwitches(Page page);
    void SaveSwitches(Page page);
    void LoadColors();
    void SaveColors();
    void LoadEmail();
    void SaveEmail();
    void LoadDatabase();
    void SaveDatabase();
    void LoadPlugIn();
    void SavePlugIn();
    void CacheToggled(bool ticked);
    // Empty when there is no year code to give, rather than a sentinel number.
    std::optional<int> CurrentYearCode() const;
    // The pop-up shows the group list's current row, or nothing.
    void ShowSecurityGroup(bool found);
    void SecurityGroupChosen();

    // The screen alone owns this list; the data source pointer beside it is not owned through its
    // type.
    std::unique_ptr<TClientDataSet> m_securityChoice;
    TDataSource* dsSecurityChoice;
    std::unique_ptr<TDMGeneralSetupStore> m_dmStore;
    TGeneralSetupStore* m_store = nullptr;
    TAbsenceModuleSwitch* m_modules = nullptr;
    bool m_connected = false;
    bool m_loading = false;
    // Stays empty until a font is held, which keeps "no font" apart from any real font
    // description.
    std::optional<TFontDescription> m_exEmployeeFont;
    QString m_loadedPassword;
};
