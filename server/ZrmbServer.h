#pragma once

#include "server/ConnectionAdmission.h"

#include <QHash>
#include <QTcpServer>

class AppServerEngine;
class QThread;
class ServerLog;
class ServerSettings;

// Accepts the clients of zrmbsrv and gives each connection a thread and a session of its own.
// A connection beyond the settings' limits is answered with an error and closed without the
// accept loop waiting for it. Every session thread ends before the server does.
class ZrmbServer : public QTcpServer {
    Q_OBJECT
public:
    ZrmbServer(AppServerEngine& server, const ServerSettings& settings, ServerLog& log);
    ~ZrmbServer() override;

    int sessions() const { return m_admission.sessions(); }
    // Stops accepting, ends every session after the request it is running and waits for their
    // threads.
    void shutDown();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void refuse(qintptr socketDescriptor, const QString& message);
    void reap(int id);

    AppServerEngine& m_server;
    const ServerSettings& m_settings;
    ServerLog& m_log;
    ConnectionAdmission m_admission;
    QHash<int, QThread*> m_threads; // by session id
    int m_nextId = 1;
};
