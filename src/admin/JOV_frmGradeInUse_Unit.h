#pragma once

#include <QDialog>

class DataSetModel;
class Grid;
class QPushButton;

// The employees who hold a grade, by number, so that they can be given another before the grade
// is deleted.
class TJOV_frmGradeInUse : public QDialog {
    Q_OBJECT
public:
    TJOV_frmGradeInUse(QWidget* Owner, int GradeCode);
    ~TJOV_frmGradeInUse() override;

    void done(int result) override;

    Grid* cxGrid_Employees;
    QPushButton* btnOK;

private:
    void Unbind();

    DataSetModel* m_model;
};
