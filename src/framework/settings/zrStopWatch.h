#pragma once

#include "platform/data/TDateTime.h"

#include <QElapsedTimer>
#include <QString>

// Times data methods for the debug log. Start and stop moments are the clock's date-times; the
// elapsed time itself is measured on a steady clock, so a change of the system time cannot make
// it negative.
class TzrStopWatch {
public:
    TzrStopWatch();

    void Start();
    void Restart() { Start(); }
    // Returns the elapsed time as a fraction of a day.
    double Stop();
    double Elapsed() const;
    QString ElapsedText() const { return FormatElapsed(ElapsedMSecs()); }

    qint64 ElapsedMSecs() const;
    // "h:m:s:ms": no padding, but one "0" before milliseconds below 100; whole days dropped.
    static QString FormatElapsed(qint64 msecs);

    TDateTime StartTime;
    TDateTime StopTime;
    bool Stopped = false;

private:
    QElapsedTimer m_timer;
    qint64 m_stoppedMSecs = 0;
};
