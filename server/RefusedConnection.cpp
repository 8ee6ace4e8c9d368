/*
 * Takes over an accepted connection only to send it one answer and close it: what the client sends
 * is read and dropped, and the object deletes itself on disconnect or after one second at most.
 */
#include "server/RefusedConnection.h"

#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

RefusedConnection::RefusedConnection(qintptr socketDescriptor, const QByteArray& answer,
                                     QObject* parent)
    : QObject(parent), m_socket(new QTcpSocket(this)) {
    // The socket did not take the descriptor, so it is closed here directly.
    if (!m_socket->setSocketDescriptor(socketDescriptor)) {
        ::close(int(socketDescriptor));
        deleteLater();
        return;
    }
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_socket->readAll(); });
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        // Once the whole answer has left, the write side is shut so the client sees the end of the
        // stream.
        if (m_socket->bytesToWrite() == 0)
            ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    });
    QTimer::singleShot(std::chrono::seconds(1), this, [this] {
        m_socket->abort();
        deleteLater();
    });
    m_socket->write(answer);
}
