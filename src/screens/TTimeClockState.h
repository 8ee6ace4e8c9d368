#pragma once

#include <QString>

// What the time clock shows for the employee's last clock action and the [TimeClock] settings:
// only the button of the next event enabled ("IN" before any action), the two check boxes and
// the job and absence-type panel as the settings allow.
class TTimeClockState {
public:
    struct Inputs {
        bool hasEmployee = true; // a log-in without an employee clocks nothing
        bool hasRecord = false;
        QString lastStatus; // "IN" or "OUT"
        bool allowToTimeSheet = false;
        bool allowToAbsence = false;
    };

    bool inEnabled = false;
    bool outEnabled = false;
    bool absencePanelVisible = false;
    bool toTimeSheetShown = false; // visible and checked
    bool toAbsenceShown = false;
    QString atText; // "at", or "No records."
    bool showsWorkDate = false;

    static TTimeClockState Of(const Inputs& inputs);
    bool operator==(const TTimeClockState&) const = default;
};
