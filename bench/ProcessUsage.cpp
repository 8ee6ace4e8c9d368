/*
 * Reads a process's memory and processor time from the Linux /proc files. Each call opens and
 * reads its file afresh, and an unreadable file or missing key gives 0.
 */
#include "ProcessUsage.h"

#include <QFile>
#include <unistd.h>

namespace {

QString statusFile(qint64 pid) {
    return QStringLiteral("/proc/%1/status").arg(pid);
}

// Finds the line starting "key:" and returns the first number after it. For example, "VmHWM:
// 123456 kB" gives 123456.
qint64 statusValue(qint64 pid, const QByteArray& key) {
    QFile file(statusFile(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

namespace ProcessUsage {

qint64 peakKiB(qint64 pid) {
    return statusValue(pid, "VmHWM");
}

qint64 residentKiB(qint64 pid) {
    return statusValue(pid, "VmRSS");
}

bool resetPeak(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    // Writing "5" to clear_refs resets the peak resident set. True only when the file opened and
    // its one byte was written.
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

double cpuSeconds(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The name in parentheses may hold spaces; utime and stime are the 12th and 13th fields
    // after it.
    const QByteArray stat = file.readAll();
    // The split starts two bytes past the last ')', so fields[0] is the state. utime and stime are
    // then fields[11] and fields[12], in clock ticks.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    // Converts ticks to seconds. For example, 250 plus 50 ticks at 100 ticks a second is 3.0 s.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace ProcessUsage
