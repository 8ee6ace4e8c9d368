/*
 * Pairs the Clock's date-time stamps with a QElapsedTimer: Start resets both, and Stop freezes the
 * elapsed milliseconds so ElapsedMSecs stops advancing until the next Start.
 */
#include "framework/settings/zrStopWatch.h"

#include "platform/os/Clock.h"

TzrStopWatch::TzrStopWatch() {
    Start();
}

void TzrStopWatch::Start() {
    StartTime = Clock::instance().now();
    Stopped = false;
    m_timer.start();
}

double TzrStopWatch::Stop() {
    StopTime = Clock::instance().now();
    m_stoppedMSecs = m_timer.elapsed();
    Stopped = true;
    // Gives a fraction of a day, the unit TDateTime counts in: 43200000 ms gives 0.5.
    return double(m_stoppedMSecs) / double(TDateTime::MSecsPerDay);
}

qint64 TzrStopWatch::ElapsedMSecs() const {
    return Stopped ? m_stoppedMSecs : m_timer.elapsed();
}

double TzrStopWatch::Elapsed() const {
    return double(ElapsedMSecs()) / double(TDateTime::MSecsPerDay);
}

QString TzrStopWatch::FormatElapsed(qint64 msecs) {
    // Example: 90061005 ms drops one day (86400000) and leaves 3661005, so h=1, m=1, s=1, ms=5,
    // which gives "1:1:1:05".
    msecs %= TDateTime::MSecsPerDay;
    const qint64 ms = msecs % 1000;
    const qint64 s = msecs / 1000 % 60;
    const qint64 m = msecs / 60000 % 60;
    const qint64 h = msecs / 3600000;
    // One pass: the debug log asks for this around every request.
    return QString::number(h) + u':' + QString::number(m) + u':' + QString::number(s) + u':' +
           (ms < 100 ? QStringLiteral("0") : QString()) + QString::number(ms);
}
