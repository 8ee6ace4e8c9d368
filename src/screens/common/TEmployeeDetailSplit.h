#pragma once

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDateTime.h"

#include <QString>

class DataSetModel;
class Grid;
class QSplitter;
class QToolBar;
class QVBoxLayout;
class QWidget;
class TDM;

// The list of employees above the panel of the chosen employee's rows (their tool bar "tbDetail"
// over what the screen puts in the panel's layout), and the list's binding to the screen's own
// employees: the layout and binding the screens that keep rows per employee share. An employee
// chosen on one such screen moves nothing on another.
class TEmployeeDetailSplit {
public:
    TEmployeeDetailSplit(TDM& DataModule, QWidget* Parent, const QString& SplitterName,
                         Grid* Employees);

    QSplitter* Splitter() const { return m_splitter; }
    QWidget* Panel() const { return m_panel; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QVBoxLayout* Detail() const { return m_detail; }

    // The detail takes two fifths of a body of Height, counted as 400 pixels at the least.
    void ShareHeight(int Height) const;
    // The screen's own employees.
    TClientDataSet& Employees() { return m_list; }
    // Reads them again as TEmployeeList does; true when rows came.
    bool Load();

    // Shows the screen's employees in Order, leavers as the settings say, with the general
    // pop-up menu on the list.
    void Bind(DataSetModel& Model, const QString& Order, TDateTime Today);
    void Unbind(DataSetModel& Model);

private:
    TDM& m_dm;
    TClientDataSet m_list{nullptr, QStringLiteral("cDS_Emp_list")};
    Grid* m_employees;
    QSplitter* m_splitter;
    QWidget* m_panel;
    QToolBar* m_toolBar;
    QVBoxLayout* m_detail;
};
