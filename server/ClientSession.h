#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class AppServerEngine;
class QTcpSocket;
class QTimer;
class ServerLog;
class ServerSession;
class ServerSettings;

// One client connection of zrmbsrv, on a thread of its own: it cuts the byte stream into frames,
// greets the client, runs each request on the connection's server session and answers in order.
// A broken frame gets an error answer (or, when the stream cannot be followed any further, the
// connection is closed); the session ends with the connection, or after a silence longer than
// the settings allow, and its providers go with it. A request is only run once it has arrived
// whole, so a client that goes away in the middle of sending one leaves nothing half done.
class ClientSession : public QObject {
    Q_OBJECT
public:
    ClientSession(qintptr socketDescriptor, int id, AppServerEngine& server,
                  const ServerSettings& settings, ServerLog& log);
    ~ClientSession() override;

public slots:
    void start();

signals:
    void finished();

private:
    void readFrames();
    void handle(const QByteArray& payload);
    void greet(const QByteArray& payload);
    void send(const QByteArray& frame);
    void end(const QString& why);
    void log(const QString& text);

    qintptr m_descriptor;
    int m_id;
    AppServerEngine& m_server;
    const ServerSettings& m_settings;
    ServerLog& m_log;
    QString m_peer;
    QTcpSocket* m_socket = nullptr;
    std::unique_ptr<QTimer> m_idle;
    std::unique_ptr<ServerSession> m_session;
    QByteArray m_buffer;
    bool m_ended = false;
};
