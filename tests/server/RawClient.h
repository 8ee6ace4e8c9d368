#pragma once

#include "platform/data/Variant.h"
#include "platform/wire/AppServerFrame.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>
#include <optional>

// A client that speaks to zrmbsrv byte by byte, for the cases a well-behaved client never makes.
class RawClient {
public:
    struct Answer {
        QString name;     // "ok", "error" or "part"
        QString detail;   // an error's message
        QByteArray bytes; // the whole payload
    };

    // Connects from `from` when given (any loopback address serves as another client's).
    explicit RawClient(quint16 port, const QHostAddress& from = {});

    void send(const QByteArray& bytes);
    // The next answer; none when the server closed the connection first.
    std::optional<Answer> answer(int msecs = 10000);
    // True when the server closes the connection within the time.
    bool closedByServer(int msecs = 10000);
    void abort() { m_socket.abort(); }

    static QByteArray hello(int version = AppServerFrame::ProtocolVersion);
    // "UserLogon" with a log-on token, which makes the connection that user's session again.
    static QByteArray resume(const QString& user, const QString& token);
    // A request frame of the call with these values.
    static QByteArray frameOf(const QString& name, const VariantList& values);
    // A frame with the length header, around any CBOR bytes.
    static QByteArray framed(const QByteArray& cbor);

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};
