#pragma once

#include <QWidget>

class DBLabel;
class TDataSource;
class TGradientBox;

// An employee's brief details over a gradient: number, surname and first name on the left,
// start date, grade and department on the right, from one row of its data source.
class TEmpBriefPanel : public QWidget {
    Q_OBJECT
public:
    TEmpBriefPanel(const QString& name, TDataSource* source, QWidget* parent = nullptr);

    TGradientBox* PaintBox;
    DBLabel* EMP_NUM;
    DBLabel* START_DATE;
    DBLabel* SURNAME;
    DBLabel* DESCRIPT;
    DBLabel* FIRSTNAME;
    DBLabel* DEPT_DESC;
};
