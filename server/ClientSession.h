#pragma once

#include "platform/wire/AppServerFrameAssembler.h"
#include "server/CallDispatcher.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class AppServerEngine;
class ConnectionAdmission;
class QTcpSocket;
class QTimer;
class ServerLog;
class ServerSession;
class ServerSettings;

// One client connection of zrmbsrv, on a thread of its own: it cuts the byte stream into frames,
// greets the client, runs each request on the connection's server session and answers in order.
// A broken frame gets an error answer (or, when the stream cannot be followed any further, the
// connection is closed). The connection is closed when it has not said "Hello" in time, when a
// frame does not arrive whole in time (its bytes are dropped), when the session has not logged
// on in time, and after a time without a whole request; the session's providers go with it. A
// request is only run once it has arrived whole, so a client that goes away in the middle of
// sending one leaves nothing half done. Answers never quote what the request carried. A client
// that does not take its answers holds up its own session, not the server's memory: the session
// waits for the client to read before it produces more, and closes the connection when the client
// takes nothing for FrameSeconds. After an answer of a count of rows that leaves more, the session
// reads as many more ahead while the client takes them, unless a request waits already.
class ClientSession : public QObject {
    Q_OBJECT
public:
    ClientSession(qintptr socketDescriptor, int id, const QString& address, AppServerEngine& server,
                  const ServerSettings& settings, ServerLog& log, ConnectionAdmission& admission);
    ~ClientSession() override;

public slots:
    void start();
    // Ends the session at once; for the end of its thread, whose loop no longer runs.
    void stop();

signals:
    // On the session's thread, once its socket and server session are gone.
    void finished();

private:
    QTimer* timer(int seconds, void (ClientSession::*onTimeout)());
    void readFrames();
    void handle(QByteArray payload);
    // After an answer of rows that leads on to `next`: its rows read while the client takes them.
    void readAhead(const CallDispatcher::NextRead& next);
    void greet(QByteArray payload);
    void send(const QByteArray& frame);
    // Sends an answer or a part of one, then waits until the client has taken enough of it.
    void answer(const QByteArray& frame);
    void waitForClient(qint64 frameBytes);
    qint64 unsentBytes() const;
    // What end() leaves for after the request that is running.
    void release();
    void refuse(const QString& errorClass, const QString& message, const QString& why);
    void end(const QString& why);
    void closed();
    void log(const QString& text);
    void helloTimedOut();
    void frameTimedOut();
    void logOnTimedOut();
    void idleTimedOut();

    qintptr m_descriptor;
    int m_id;
    QString m_address;
    AppServerEngine& m_server;
    const ServerSettings& m_settings;
    ServerLog& m_log;
    ConnectionAdmission& m_admission;
    QString m_peer;
    QTcpSocket* m_socket = nullptr;
    QTimer* m_helloTimer = nullptr;
    QTimer* m_frameTimer = nullptr;
    QTimer* m_logOnTimer = nullptr;
    QTimer* m_idleTimer = nullptr;
    QTimer* m_closeTimer = nullptr;
    std::unique_ptr<ServerSession> m_session;
    AppServerFrameAssembler m_frames;
    bool m_greeted = false;
    bool m_running = false;    // a request runs on the session
    bool m_waitLogged = false; // for the request running
    bool m_ended = false;
    bool m_released = false;
    bool m_closed = false;
};
