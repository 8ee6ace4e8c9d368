#include "server/ZrmbServer.h"

#include "platform/wire/AppServerFrameWriter.h"
#include "server/ClientSession.h"
#include "server/RefusedConnection.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"

#include <QHostAddress>
#include <QThread>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Before a thread is spent on it, so that the per-address limit can turn it away.
QString peerAddressOf(qintptr socketDescriptor) {
    sockaddr_storage peer = {};
    socklen_t size = sizeof peer;
    if (::getpeername(int(socketDescriptor), reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return {};
    QHostAddress address(reinterpret_cast<const sockaddr*>(&peer));
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return (isIPv4 ? QHostAddress(ipv4) : address).toString();
}

} // namespace

ZrmbServer::ZrmbServer(AppServerEngine& server, const ServerSettings& settings, ServerLog& log)
    : m_server(server), m_settings(settings), m_log(log), m_admission(settings) {}

ZrmbServer::~ZrmbServer() {
    shutDown();
}

void ZrmbServer::incomingConnection(qintptr socketDescriptor) {
    const int id = m_nextId++;
    const QString address = peerAddressOf(socketDescriptor);
    const QString refused = m_admission.admit(address);
    if (!refused.isEmpty()) {
        m_log.write(QStringLiteral("session %1 (%2): refused, %3").arg(id).arg(address, refused));
        refuse(socketDescriptor, QStringLiteral("The server has no room for another "
                                                "connection; try again later"));
        return;
    }
    auto* thread = new QThread;
    auto* session =
        new ClientSession(socketDescriptor, id, address, m_server, m_settings, m_log, m_admission);
    session->moveToThread(thread);
    connect(thread, &QThread::started, session, &ClientSession::start);
    // Called on the session's thread (quit is thread-safe), so no queued call outlives the session.
    connect(session, &ClientSession::finished, thread, &QThread::quit, Qt::DirectConnection);
    // A thread told to quit by shutDown() ends its session here, on the session's own thread.
    connect(thread, &QThread::finished, session, &ClientSession::stop, Qt::DirectConnection);
    connect(thread, &QThread::finished, session, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, id] { reap(id); });
    m_threads.insert(id, thread);
    thread->start();
}

void ZrmbServer::reap(int id) {
    QThread* thread = m_threads.take(id);
    if (!thread)
        return;
    thread->wait();
    delete thread;
}

void ZrmbServer::shutDown() {
    close();
    // Each session ends after the request it runs, all at once; then every thread is waited for.
    // A session waiting for a client that does not read looks for the interruption.
    for (QThread* thread : std::as_const(m_threads)) {
        thread->requestInterruption();
        thread->quit();
    }
    for (QThread* thread : std::as_const(m_threads)) {
        thread->wait();
        delete thread;
    }
    m_threads.clear();
}

void ZrmbServer::refuse(qintptr socketDescriptor, const QString& message) {
    // Each refused connection lingers a second at most; a flood of them is cut off at once.
    constexpr int MaxLingering = 256;
    if (findChildren<RefusedConnection*>(Qt::FindDirectChildrenOnly).size() >= MaxLingering) {
        ::close(int(socketDescriptor));
        return;
    }
    new RefusedConnection(socketDescriptor,
                          AppServerFrameWriter::error(QStringLiteral("Exception"), message), this);
}
