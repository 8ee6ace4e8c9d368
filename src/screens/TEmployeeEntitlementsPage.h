#pragma once

#include "screens/TEmployeeDetailPage.h"

#include <QString>
#include <functional>

class DataSetModel;
class Grid;
class QAction;
class QComboBox;
class QSplitter;
class QWidget;
class TClientDataSet;

// The "Entit&lements" page of the employees screen: the entitlement timeline of the chosen leave
// year (individual rows and, in red, the rows derived from the grade) above the stored individual
// entitlement of the focused row, in days or in hours (minutes beside their "hh:mm" text).
class TEmployeeEntitlementsPage : public TEmployeeDetailPage {
    Q_OBJECT
public:
    // IsNewEmployee: whether the employee shown is still being added.
    TEmployeeEntitlementsPage(TDM& DataModule, std::function<bool()> IsNewEmployee,
                              QWidget* parent);
    ~TEmployeeEntitlementsPage() override;

    void ShowDetail_Entitlement_List();
    void ShowDetail_Entitlement_Detail();
    void ADD_ENTExecute();
    void DEL_ENTExecute();
    // Applies the individual entitlement; unless the employee is new its cached years go first.
    void SAVE_ENTExecute();
    void act_HRS_MINExecute();
    void SB_RefreshClick();
    void cxActive_YearPropertiesCloseUp(int index);
    void Unbind() override;

    // The timeline shown; null when none was built.
    TClientDataSet* EntitlementList() const { return m_list; }
    bool GoToDefaultYear = true;

    QAction* SB_Refresh;
    QAction* act_HRS_MIN;
    QAction* ADD_ENT;
    QAction* DEL_ENT;
    QAction* SAVE_ENT;
    QWidget* panYear;
    QComboBox* cxActive_Year;
    QSplitter* cxSplitter;
    Grid* cxEntitlement_LIST;
    Grid* cxEntitlement_Detail;

protected:
    void Load() override;

private:
    void BuildGrids();
    void cxEnt_ListFocusedRecordChanged();
    void FreeList();
    void LinkHourFields();
    // The detail's year column as wide as the list's, so their columns line up.
    void MatchYearWidths();
    bool DaysMode() const;

    std::function<bool()> m_isNewEmployee;
    DataSetModel* m_listModel;
    DataSetModel* m_detailModel;
    TClientDataSet* m_list = nullptr;
    int LastEntitlementRecNo = -1;
    bool m_showingMinutes = true;
};
