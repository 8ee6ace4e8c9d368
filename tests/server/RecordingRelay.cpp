/*
 * Runs a loopback listener on its own thread. For each accepted client it opens a socket to the
 * target port and copies bytes both ways, adding what clients send to m_fromClients under m_mutex.
 * The constructor connects the signal, listens, and moves the server to the thread before starting
 * it. The destructor stops the thread, whose finished signal deletes the server.
 */
#include "RecordingRelay.h"

#include <QTcpServer>
#include <QTcpSocket>

// Everything is set up before the thread starts, so nothing is handed over to it later.
RecordingRelay::RecordingRelay(quint16 target) : m_target(target), m_server(new QTcpServer) {
    QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { relay(); });
    // When listening fails, m_port stays 0.
    if (m_server->listen(QHostAddress::LocalHost))
        m_port = m_server->serverPort();
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_server->moveToThread(&m_thread);
    m_thread.start();
}

RecordingRelay::~RecordingRelay() {
    m_thread.quit();
    m_thread.wait();
}

QByteArray RecordingRelay::fromClients() const {
    std::lock_guard lock(m_mutex);
    return m_fromClients;
}

void RecordingRelay::relay() {
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        // The outgoing socket is the client's child, so deleting the client on disconnect deletes
        // it too.
        auto* server = new QTcpSocket(client);
        QObject::connect(client, &QTcpSocket::readyRead, server, [this, client, server] {
            const QByteArray bytes = client->readAll();
            {
                // Only the append is locked, so fromClients on the test's thread waits no longer
                // than that.
                std::lock_guard lock(m_mutex);
                m_fromClients += bytes;
            }
            server->write(bytes); // held until it is connected
        });
        QObject::connect(server, &QTcpSocket::readyRead, client,
                         [client, server] { client->write(server->readAll()); });
        // When either side disconnects, the other is closed as well.
        QObject::connect(client, &QTcpSocket::disconnected, server,
                         &QTcpSocket::disconnectFromHost);
        QObject::connect(server, &QTcpSocket::disconnected, client,
                         &QTcpSocket::disconnectFromHost);
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        server->connectToHost(QHostAddress::LocalHost, m_target);
    }
}
