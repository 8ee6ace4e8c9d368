#pragma once

#include <QtGlobal>

// A process's memory and processor time as Linux reports them under /proc/<pid>/ (0 when
// unreadable). Memory in KiB.
namespace ProcessUsage {

// VmHWM: the largest resident set so far.
qint64 peakKiB(qint64 pid);
// VmRSS: the resident set now.
qint64 residentKiB(qint64 pid);
// Starts the peak again from the resident set now; false when the kernel does not allow it.
bool resetPeak(qint64 pid);
// Seconds of processor time so far, user and system, over all its threads.
double cpuSeconds(qint64 pid);

} // namespace ProcessUsage
