#pragma once

#include <QObject>

class QTcpSocket;

// A connection zrmbsrv turns away. It is told why and closed without anyone waiting for it: the
// answer is written, the sending side shut, and the connection dropped once the client closes
// its end or a second has passed. The client's own bytes are read and thrown away, so it gets
// the answer instead of a reset.
class RefusedConnection : public QObject {
    Q_OBJECT
public:
    RefusedConnection(qintptr socketDescriptor, const QByteArray& answer, QObject* parent);

private:
    QTcpSocket* m_socket;
};
