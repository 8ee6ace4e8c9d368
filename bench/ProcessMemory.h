#pragma once

#include <QtGlobal>

// A process's memory as Linux reports it in /proc/<pid>/status, in KiB (0 when unreadable).
namespace ProcessMemory {

// VmHWM: the largest resident set so far.
qint64 peakKiB(qint64 pid);
// VmRSS: the resident set now.
qint64 residentKiB(qint64 pid);
// Starts the peak again from the resident set now; false when the kernel does not allow it.
bool resetPeak(qint64 pid);

} // namespace ProcessMemory
