#pragma once

#include <QByteArray>
#include <QThread>
#include <mutex>

class QTcpServer;

// A man in the middle on loopback: passes each connection on to the target port unchanged, on a
// thread of its own (the socket connection waits for its answers on the caller's), and keeps
// what the clients sent, as it crossed the wire.
class RecordingRelay {
public:
    explicit RecordingRelay(quint16 target);
    ~RecordingRelay();

    quint16 port() const { return m_port; }
    QByteArray fromClients() const;

private:
    void relay();

    quint16 m_target;
    quint16 m_port = 0;
    QThread m_thread;
    QTcpServer* m_server; // lives on m_thread, and goes when it finishes
    // A standard mutex, not a QMutex: ThreadSanitizer sees it.
    mutable std::mutex m_mutex;
    QByteArray m_fromClients;
};
