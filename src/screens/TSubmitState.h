#pragma once

#include "platform/data/TDateTime.h"

#include <QString>

// Whether the period shown may be submitted and how the submit button reads. Only a whole ISO
// week may go, or the cut week at either end of the active year; an open period of any other
// length is refused with a message. A locked period is never submitted and shows no message.
struct TSubmitState {
    // The message of a period that is no whole week, for the sheet named ("TimeSheet").
    static QString WholeWeekMessage(const char* SheetName);
    static const QString WholeWeekOnly; // of time sheets
    static const QString SubmitWeek;    // "&Submit Week"
    static const QString SubmitPeriod;  // "&Submit Period"

    bool MaySubmit = false;
    bool ShowMessage = false;
    QString Caption;

    static bool WholeWeek(TDateTime PeriodStart, TDateTime PeriodEnd);
    static TSubmitState Of(TDateTime PeriodStart, TDateTime PeriodEnd, TDateTime YearStart,
                           TDateTime YearEnd, bool Open);
};
