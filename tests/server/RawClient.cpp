/*
 * Drives a loopback connection to the server by hand, for requests a well-behaved client never
 * sends. The send method writes raw bytes, answer gathers bytes into m_buffer until one whole
 * frame can be taken, and closedByServer waits for the server to hang up. The static helpers build
 * frames for Hello, a resuming UserLogon or any named call, or put a length header around
 * arbitrary CBOR. m_buffer outlives each call, so bytes that arrive after one answer are kept for
 * the next.
 */
#include "RawClient.h"

#include "ServerLogon.h"
#include "platform/wire/AppServerFrame.h"
#include "platform/wire/AppServerFrameReader.h"
#include "platform/wire/AppServerFrameWriter.h"

#include <QDeadlineTimer>
#include <QtEndian>

RawClient::RawClient(quint16 port, const QHostAddress& from) {
    // Binding before connecting makes the server see this address as the client's, so one test can
    // look like several clients.
    if (!from.isNull())
        m_socket.bind(from);
    // What it has not asked for stays with the server, even while the test's events run.
    m_socket.setReadBufferSize(64 * 1024);
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    m_socket.waitForConnected(10000);
}

void RawClient::send(const QByteArray& bytes) {
    m_socket.write(bytes);
    m_socket.waitForBytesWritten(10000);
}

std::optional<RawClient::Answer> RawClient::answer(int msecs) {
    const QDeadlineTimer deadline(msecs);
    for (;;) {
        // Reading first means bytes that are already buffered are tried before any wait.
        m_buffer += m_socket.readAll();
        if (auto payload = AppServerFrame::take(m_buffer, AppServerFrame::DefaultClientMaxBytes)) {
            AppServerFrameReader reader(*payload);
            Answer a{reader.name(), {}, *payload};
            if (a.name == QLatin1String("error")) {
                // An error answer carries two texts: the first is skipped and the second becomes
                // the detail.
                reader.text();
                a.detail = reader.text();
            }
            return a;
        }
        // This is checked only after a take, so a frame that arrived just before the server closed
        // is still returned.
        if (deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
            return std::nullopt;
        m_socket.waitForReadyRead(int(deadline.remainingTime()));
    }
}

bool RawClient::closedByServer(int msecs) {
    const QDeadlineTimer deadline(msecs);
    while (m_socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        m_socket.waitForReadyRead(int(deadline.remainingTime()));
        // Reading while waiting keeps the 64 KB read buffer from filling. The bytes are kept in
        // m_buffer for a later answer.
        m_buffer += m_socket.readAll();
    }
    return m_socket.state() != QAbstractSocket::ConnectedState;
}

QByteArray RawClient::hello(int version) {
    AppServerFrameWriter w(QStringLiteral("Hello"), 1);
    w << Variant(version);
    return w.frame();
}

QByteArray RawClient::resume(const QString& user, const QString& token) {
    AppServerFrameWriter w(QStringLiteral("ExecuteProcedure"), 3);
    w << Variant(QStringLiteral("UserLogon")) << ServerLogon::logonArray(user, token)
      << Variant::null();
    return w.frame();
}

QByteArray RawClient::framed(const QByteArray& cbor) {
    QByteArray header(AppServerFrame::HeaderSize, '\0');
    // The header holds the payload's length in big-endian order, and any header bytes past the
    // length stay zero. For example, 5 bytes of CBOR get a header that starts 00 00 00 05.
    qToBigEndian(quint32(cbor.size()), header.data());
    return header + cbor;
}

QByteArray RawClient::frameOf(const QString& name, const VariantList& values) {
    // The writer is told how many values follow, as each fixed call elsewhere gives its own count.
    AppServerFrameWriter w(name, int(values.size()));
    for (const Variant& v : values)
        w << v;
    return w.frame();
}
