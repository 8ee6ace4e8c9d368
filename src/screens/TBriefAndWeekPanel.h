#pragma once

#include <QWidget>

// The top of the sheet entry screens: the place of the employee's brief panel and, at its right,
// the place of the week navigator, both lent by the brief form when the screen shows.
class TBriefAndWeekPanel : public QWidget {
    Q_OBJECT
public:
    explicit TBriefAndWeekPanel(QWidget* parent);

    QWidget* panEmpBriefDetails;
    QWidget* panWeek;
};
