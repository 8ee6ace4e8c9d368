#pragma once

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

    TDM& m_dm;
    DataSetModel* m_model;
};
