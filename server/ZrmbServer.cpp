#include "ZrmbServer.h"

#include "AppServerFrameWriter.h"
#include "ClientSession.h"
#include "ServerLog.h"
#include "ServerSettings.h"

#include <QTcpSocket>
#include <QThread>

ZrmbServer::ZrmbServer(AppServerEngine& server, const ServerSettings& settings, ServerLog& log)
    : m_server(server), m_settings(settings), m_log(log) {}

ZrmbServer::~ZrmbServer() {
    close();
}

void ZrmbServer::incomingConnection(qintptr socketDescriptor) {
    const int id = m_nextId++;
    if (m_sessions >= m_settings.MaxSessions) {
        m_log.write(QStringLiteral("session %1: refused, %2 sessions are open")
                        .arg(id)
                        .arg(m_settings.MaxSessions));
        refuse(socketDescriptor);
        return;
    }
    ++m_sessions;
    auto* thread = new QThread;
    auto* session = new ClientSession(socketDescriptor, id, m_server, m_settings, m_log);
    session->moveToThread(thread);
    connect(thread, &QThread::started, session, &ClientSession::start);
    // Called on the session's thread (quit is thread-safe), so no queued call outlives the session.
    connect(session, &ClientSession::finished, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, session, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this] { --m_sessions; });
    thread->start();
}

void ZrmbServer::refuse(qintptr socketDescriptor) {
    QTcpSocket socket;
    if (!socket.setSocketDescriptor(socketDescriptor))
        return;
    socket.write(AppServerFrameWriter::error(QStringLiteral("Exception"),
                                             QStringLiteral("The server has no room for another "
                                                            "session; try again later")));
    socket.flush();
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
}
