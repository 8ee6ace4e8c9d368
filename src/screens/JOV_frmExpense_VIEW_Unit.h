#pragma once

#include "TDateTime.h"

#include <QDialog>

class DataSetModel;
class Grid;
class QLabel;
class QPushButton;
class TSheetSubmitDetails;

// One employee's expense lines of a week, read-only, with who submitted and decided the sheet.
// The approval list opens it modally; it shows the lines through the common-query module's
// expense data source, pointed at the view's own lines while it is open.
class TJOV_frmExpense_View : public QDialog {
    Q_OBJECT
public:
    TJOV_frmExpense_View(QWidget* Owner, int EMP_HID, TDateTime FirstDay, TDateTime LastDay);
    ~TJOV_frmExpense_View() override;

    void FormShow();
    void Refresh_AllExecute();
    void BtnSubmitWeekClick();

    QWidget* panEmpBriefDetails;
    QLabel* lbSTART_DATE;
    QLabel* lbEND_DATE;
    QLabel* lbWeek_num;
    Grid* DBSqlGrid;
    TSheetSubmitDetails* GB_Submit;
    QPushButton* BtnSubmitWeek;
    QAction* Refresh_All;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void BuildGrid();
    void FormClose();

    int m_EMP_HID;
    TDateTime m_firstDay;
    TDateTime m_lastDay;
    DataSetModel* m_model;
    bool m_closed = false;
};
