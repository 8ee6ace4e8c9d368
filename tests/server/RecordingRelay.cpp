#include "RecordingRelay.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

RecordingRelay::RecordingRelay(quint16 target)
    : m_target(target), m_server(std::make_unique<QTcpServer>()) {
    m_server->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_server.get(),
        [this] {
            QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(),
                             [this] { relay(); });
            if (m_server->listen(QHostAddress::LocalHost))
                m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

RecordingRelay::~RecordingRelay() {
    // Its connections are its children: they go with it, on the thread they live on.
    QMetaObject::invokeMethod(
        m_server.get(), [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QByteArray RecordingRelay::fromClients() const {
    QMutexLocker lock(&m_mutex);
    return m_fromClients;
}

void RecordingRelay::relay() {
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        auto* server = new QTcpSocket(client);
        QObject::connect(client, &QTcpSocket::readyRead, server, [this, client, server] {
            const QByteArray bytes = client->readAll();
            {
                QMutexLocker lock(&m_mutex);
                m_fromClients += bytes;
            }
            server->write(bytes); // held until it is connected
        });
        QObject::connect(server, &QTcpSocket::readyRead, client,
                         [client, server] { client->write(server->readAll()); });
        QObject::connect(client, &QTcpSocket::disconnected, server,
                         &QTcpSocket::disconnectFromHost);
        QObject::connect(server, &QTcpSocket::disconnected, client,
                         &QTcpSocket::disconnectFromHost);
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        server->connectToHost(QHostAddress::LocalHost, m_target);
    }
}
