#pragma once

#include "platform/data/TClientDataSet.h"

#include <QDialog>

class DataSetModel;
class Grid;
class QPushButton;
class TDM;

// The employees who hold a grade, by number, so that they can be given another before the grade
// is deleted.
class TJOV_frmGradeInUse : public QDialog {
    Q_OBJECT
public:
    TJOV_frmGradeInUse(QWidget* Owner, TDM& DataModule, int GradeCode);
    ~TJOV_frmGradeInUse() override;

    void done(int result) override;

    Grid* cxGrid_Employees;
    QPushButton* btnOK;

private:
    void Unbind();

    // The employees read for the dialog alone: the module's list, which other screens show, is
    // neither read again nor filtered.
    TClientDataSet cDS_Emp_list{this, QStringLiteral("cDS_Emp_list")};
    DataSetModel* m_model;
};
