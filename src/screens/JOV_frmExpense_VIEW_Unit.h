#pragma once

#include "screens/TSheetView.h"

class DataSetModel;
class Grid;
class TSheetSubmitDetails;

// One employee's expense lines of a week, read-only, with who submitted and decided the sheet.
// The approval list opens it modally; it shows the lines through the common-query module's
// expense data source, pointed at the view's own lines while it is open.
class TJOV_frmExpense_View : public TSheetView {
    Q_OBJECT
public:
    TJOV_frmExpense_View(QWidget* Owner, TDM& DataModule, int EMP_HID, TDateTime FirstDay,
                         TDateTime LastDay);
    ~TJOV_frmExpense_View() override;

    void Refresh_AllExecute() override;

    Grid* DBSqlGrid;
    TSheetSubmitDetails* GB_Submit;

protected:
    void FormClose() override;

private:
    void BuildGrid();
    void OpenWideEnoughForLines();

    DataSetModel* m_model;
};
