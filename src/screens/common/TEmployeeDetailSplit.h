#pragma once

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
// over what the screen puts in the panel's layout), and the list's binding to the module's
// employees: the layout and binding the screens that keep rows per employee share.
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
    // Shows the module's employees in Order, leavers as the settings say, with the general
    // pop-up menu on the list.
    void Bind(DataSetModel& Model, const QString& Order, TDateTime Today) const;
    void Unbind(DataSetModel& Model) const;

private:
    TDM& m_dm;
    Grid* m_employees;
    QSplitter* m_splitter;
    QWidget* m_panel;
    QToolBar* m_toolBar;
    QVBoxLayout* m_detail;
};
