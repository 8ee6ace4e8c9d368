#pragma once

#include <QFile>
#include <QMutex>
#include <QString>

// zrmbsrv's log: one time-stamped line per event, from any thread. Callers write what happened
// to whom; parameter values and passwords are never handed to it.
class ServerLog {
public:
    // An empty file name writes to standard error. Throws Exception when the file cannot be
    // opened.
    explicit ServerLog(const QString& fileName = {});

    void write(const QString& line);

private:
    QMutex m_mutex;
    QFile m_file;
};
