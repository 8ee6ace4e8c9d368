#pragma once

#include "zrShell/zrShell_BaseNode.h"

#include <QStringList>

class DataSetModel;
class Grid;
class QActionGroup;
class QComboBox;

// The audit trail of one leave year, newest first: who did what and when in the brief mode, the
// changed column with its old and new values as well in the full mode. It only reads.
class TJOV_frmAudit : public TfrmzrShell_BaseNode {
    Q_OBJECT
public:
    // The columns only the full mode shows, in grid order.
    static const QStringList FullAuditFields;

    TJOV_frmAudit(QWidget* Owner, const QString& Arguments, TDM& DataModule);
    ~TJOV_frmAudit() override;

    bool CanLeave() override;

    void FormShow() override;
    void Refresh_All();
    void Refresh_List();
    void FULL_AUDITClick();
    void Brief_AUDITClick();
    // The year picked in the selector, as the selector's close-up tells it.
    void cxActive_YearPropertiesCloseUp(int index);

    QWidget* panEmpBriefDetails;
    QWidget* pan_DET_TOP_RIGHT_Year;
    QComboBox* cxActive_Year;
    Grid* cxAudit;
    QAction* Brief_AUDIT;
    QAction* FULL_AUDIT;
    QAction* Refresh;

protected:
private:
    void BuildGrid();
    void BuildBars();
    void BindSources() override;
    void UnbindSources() override;
    void ShowFullColumns(bool Visible);

    DataSetModel* m_model;
    QActionGroup* m_modes;
    bool GoToDefaultYear = true;
};
