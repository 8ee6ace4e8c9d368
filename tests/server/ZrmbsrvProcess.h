#pragma once

#include "TempFolder.h"
#include "framework/server/SocketConnection.h"
#include "platform/appserver/DatabaseLocation.h"

#include <QProcess>
#include <QString>
#include <memory>

// zrmbsrv started by a test in a folder of its own, on a free loopback port, over the given
// database (an SQLite file or a PostgreSQL database). Extra settings lines are added to its
// settings file; its log is a file there. Over PostgreSQL it runs client statements as a login of
// its own, "<schema>_client", made here when the settings name none.
// A sanitizer report on its standard error fails the test that ran it.
class ZrmbsrvProcess {
public:
    explicit ZrmbsrvProcess(const QString& databaseFile, const QString& extraSettings = {});
    explicit ZrmbsrvProcess(const DatabaseLocation& database, const QString& extraSettings = {});
    ~ZrmbsrvProcess();

    quint16 port() const { return m_port; }
    QString log() const;
    // The sessions its log shows connected and not yet ended.
    int openSessions() const;
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Ends it at once, as a crash or a pulled cable would.
    void kill();
    // Kills it and starts it again on the same port and database.
    void restart();
    // Sends it the signal and waits for it to end; its exit code, -1 when it crashed or hung.
    int stop(int signalNumber);
    // Its memory in KiB from /proc: what it holds now (VmRSS) and the most it ever held (VmHWM).
    qint64 memoryKiB(const char* field = "VmRSS") const;
    // Starts VmHWM again from what it holds now.
    void resetPeakMemory() const;
    // A socket connection to it, not opened yet.
    std::unique_ptr<SocketConnection> connection() const;

    static QString program();
    // Runs zrmbsrv with these arguments to its end; returns the exit code and its output.
    static int
    run(const QStringList& arguments, QString* output,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

private:
    void start();
    QString errors() const;

    TempFolder m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};
