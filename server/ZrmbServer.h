#pragma once

#include <QTcpServer>
#include <atomic>

class AppServerEngine;
class ServerLog;
class ServerSettings;

// Accepts the clients of zrmbsrv and gives each connection a thread and a session of its own;
// beyond the settings' limit a connection is answered with an error and closed.
class ZrmbServer : public QTcpServer {
    Q_OBJECT
public:
    ZrmbServer(AppServerEngine& server, const ServerSettings& settings, ServerLog& log);
    ~ZrmbServer() override;

    int sessions() const { return m_sessions; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void refuse(qintptr socketDescriptor);

    AppServerEngine& m_server;
    const ServerSettings& m_settings;
    ServerLog& m_log;
    std::atomic<int> m_sessions{0};
    int m_nextId = 1;
};
