/*
 * Shows, in a read-only grid, the employees whose grade code equals the one passed in. The
 * employee list is read into the dialog's own data set, a filter keeps the matching rows, and only
 * then is the model pointed at it and the grid sorted by employee number. The model is detached
 * again when the dialog closes or is destroyed.
 */
#include "admin/JOV_frmGradeInUse_Unit.h"

#include "datamodule/JOV_DataModule_Unit.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TJOV_frmGradeInUse::TJOV_frmGradeInUse(QWidget* Owner, TDM& DataModule, int GradeCode)
    : QDialog(Owner), m_model(new DataSetModel(nullptr, this)) {
    setObjectName(QStringLiteral("JOV_frmGradeInUse"));
    setWindowTitle(QStringLiteral("Employee(s) with a Grade :") + QString::number(GradeCode));

    cxGrid_Employees = new Grid(this);
    cxGrid_Employees->setObjectName(QStringLiteral("cxGrid_Employees"));
    // Two bands: an untitled one for the number and the hidden columns, and one headed Name for
    // surname and first name.
    GridView employees(QStringLiteral("cxGrid_EmployeesDBBandedTableView1"),
                       {QString(), QStringLiteral("Name")});
    employees.readOnly = true;
    const auto column = [&employees](const char* field, const char* caption, int band,
                                     bool visible = true) {
        GridColumn c(QString::fromLatin1(field), QString::fromLatin1(caption));
        c.band = band;
        c.visible = visible;
        employees.columns << c;
    };
    column("EMP_NUM", "Employee Number", 0);
    column("SURNAME", "Surname", 1);
    column("FIRSTNAME", "Firstname", 1);
    column("EMP_ACTIVE", "Active", 0, false);
    column("START_DATE", "Start Date", 0, false);
    column("END_DATE", "End Date", 0, false);
    column("GRADE_CODE", "Grade Code", 0, false);
    cxGrid_Employees->addView(std::move(employees));
    cxGrid_Employees->setModel(m_model);
    cxGrid_Employees->setIncrementalSearch(true);
    cxGrid_Employees->setFitsColumnsToContent(true);

    btnOK = new QPushButton(QStringLiteral("O.K."), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid_Employees, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    resize(520, 360);

    DataModule.Get_Employee_List(cDS_Emp_list);
    cDS_Emp_list.OnFilterRecord = [GradeCode](TClientDataSet& DataSet, bool& Accept) {
        const TField* grade = DataSet.FindField(QStringLiteral("GRADE_CODE"));
        // Rows with no GRADE_CODE field or a null value are dropped, so with grade 4 a row holding
        // 4 stays and one holding null or 5 does not.
        Accept = grade && !grade->IsNull() && grade->AsInteger() == GradeCode;
    };
    cDS_Emp_list.setFiltered(true);
    m_model->setDataSet(&cDS_Emp_list);
    // Columns follow the data set's field order, so EMP_NUM is found by name, in any case; with no
    // such field the grid stays unsorted.
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (m_model->fieldAt(column)->FieldName().compare(QLatin1String("EMP_NUM"),
                                                          Qt::CaseInsensitive) == 0)
            cxGrid_Employees->view()->sortByColumn(column, Qt::AscendingOrder);
}

TJOV_frmGradeInUse::~TJOV_frmGradeInUse() {
    Unbind();
}

void TJOV_frmGradeInUse::done(int result) {
    Unbind();
    QDialog::done(result);
}

// Called from both done and the destructor: the data set is a member that is gone once the
// destructor ends, so the model must not keep pointing at it.
void TJOV_frmGradeInUse::Unbind() {
    m_model->setDataSet(nullptr);
}
