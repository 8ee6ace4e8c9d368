#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDateTime.h"
#include "zrShell/zrShell_BaseNode.h"

class DataSetModel;
class DBDateEdit;
class DBEdit;
class DBMemo;
class Grid;
class LookupCombo;
class MandatoryStyle;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The absence request screen: the logged-in employee asks for one absence at a time, which waits
// for his approvers ("A"), and sees the year's absences and, on demand, his days or hours left.
// A stored request can e-mail the approvers and drops the employee's cached balances.
class TJOV_frmRequest_Absence : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    TJOV_frmRequest_Absence(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmRequest_Absence() override;

    void FormShow() override;
    void Refresh_ALLExecute();
    void Refresh_List();
    void New_Transaction();
    void Clear_TRN();
    void Submit_Request();
    void Save_TRANSACT();
    void Calculate_Duration();
    void dtpStartEnter();
    void dtpEndEnter();
    void dbmNotesEnter();
    void sbDays_LeftClick();

    bool DaysMode() const { return m_daysMode; }
    const MandatoryStyle& MandatoryControls() const { return *m_mandatory; }

    QWidget* panEmpBriefDetails;
    QWidget* panYear;
    QComboBox* cxActive_Year;
    Grid* cxTRANSACT_LIST;
    QWidget* panEntry;
    LookupCombo* cxTransCode;
    DBDateEdit* dtpStart;
    DBDateEdit* dtpEnd;
    LookupCombo* cxPeriod;
    QWidget* panDuration;
    DBEdit* btnDuration;
    QWidget* panHOURS;
    DBEdit* btnHOURS;
    DBMemo* dbmNotes;
    QLabel* lblDesc;
    QLabel* lblRemaining;
    QToolButton* sbDays_Left;
    QPushButton* btnSubmit;
    QPushButton* btnClear;
    QPushButton* btnPrint;
    QAction* Refresh_ALL;
    // The user's own absences of the year: the screen's own list, as the module's is the one
    // Record Absence shows for the employee chosen there.
    TClientDataSet cDS_TRANSACT_List{this, QStringLiteral("cDS_TRANSACT_List")};

protected:
    QList<TAskToSave::TPending> PendingChanges() const override;
    bool SaveChanges() override;
    bool MayLeave() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BuildList();
    QWidget* BuildEntry();
    void BindSources() override;
    void UnbindSources() override;
    void UseMode();
    void StartRow(int TRANS_HID);
    void cxActive_YearPropertiesCloseUp(int index);
    void dateEnter(DBDateEdit& entered, const DBDateEdit& other);
    QString TypeText() const;
    bool YearShown() const;

    DataSetModel* m_listModel;
    DataSetModel* m_typesModel;
    DataSetModel* m_statusModel;
    MandatoryStyle* m_mandatory;
    bool m_daysMode = true;
    bool GoToDefaultYear = true;
    bool m_bound = false;
    TDateTime TodayDate;
};
