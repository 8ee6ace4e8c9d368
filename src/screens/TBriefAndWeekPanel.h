#pragma once

#include <QWidget>

class QVBoxLayout;

// The top of the sheet entry screens: the place of the employee's brief panel and, at its right,
// the place of the week navigator, both lent by the brief form when the screen shows.
class TBriefAndWeekPanel : public QWidget {
    Q_OBJECT
public:
    explicit TBriefAndWeekPanel(QWidget* parent);

    // A sheet screen's body: a new panel on top (Panel) of the column the screen fills below it.
    static QVBoxLayout* OnTopOf(QWidget* Screen, TBriefAndWeekPanel*& Panel);
    // Takes the brief form's employee panel and week navigator into their places.
    void ShowBriefAndWeek() const;

    QWidget* panEmpBriefDetails;
    QWidget* panWeek;
};
