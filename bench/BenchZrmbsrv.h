#pragma once

#include "framework/server/SocketConnection.h"
#include "platform/appserver/DatabaseLocation.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

// zrmbsrv started by a benchmark in a folder of its own, on a free loopback port, over the given
// database; extra settings lines go into its settings file. Its memory is read from /proc.
class BenchZrmbsrv {
public:
    explicit BenchZrmbsrv(const DatabaseLocation& database, const QString& extraSettings = {});
    ~BenchZrmbsrv();
    BenchZrmbsrv(const BenchZrmbsrv&) = delete;
    BenchZrmbsrv& operator=(const BenchZrmbsrv&) = delete;

    qint64 pid() const { return m_process.processId(); }
    quint16 port() const { return m_port; }
    // KiB: the peak resident set so far (VmHWM), and now (VmRSS).
    qint64 peakKiB() const;
    qint64 residentKiB() const;
    // Ends it; calls still waiting on it fail.
    void stop();

    // A socket connection to it, opened on the calling thread.
    std::unique_ptr<SocketConnection> open() const;
    // The same, logged on as the administrator ServerLogon makes.
    std::unique_ptr<SocketConnection> openLoggedOn() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};
