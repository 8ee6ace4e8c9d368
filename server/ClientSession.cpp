#include "ClientSession.h"

#include "AppServerEngine.h"
#include "AppServerFrame.h"
#include "AppServerFrameReader.h"
#include "AppServerFrameWriter.h"
#include "CallDispatcher.h"
#include "ENotLoggedOn.h"
#include "Exception.h"
#include "ServerLog.h"
#include "ServerSession.h"
#include "ServerSettings.h"
#include "WireCall.h"
#include "WireCodec.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

ClientSession::ClientSession(qintptr socketDescriptor, int id, AppServerEngine& server,
                             const ServerSettings& settings, ServerLog& log)
    : m_descriptor(socketDescriptor), m_id(id), m_server(server), m_settings(settings), m_log(log) {
}

ClientSession::~ClientSession() = default;

void ClientSession::log(const QString& text) {
    m_log.write(QStringLiteral("session %1 (%2): %3").arg(m_id).arg(m_peer, text));
}

void ClientSession::start() {
    // A child of the session: it must outlive the signal handlers that end the session.
    m_socket = new QTcpSocket(this);
    if (!m_socket->setSocketDescriptor(m_descriptor)) {
        m_log.write(QStringLiteral("session %1: cannot take the connection: %2")
                        .arg(m_id)
                        .arg(m_socket->errorString()));
        end({});
        return;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_peer =
        QStringLiteral("%1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());
    log(QStringLiteral("connected"));
    m_idle = std::make_unique<QTimer>();
    m_idle->setSingleShot(true);
    m_idle->setInterval(std::chrono::seconds(m_settings.SessionIdleSeconds));
    connect(m_idle.get(), &QTimer::timeout, this, [this] {
        end(QStringLiteral("closed after %1 s without a request")
                .arg(m_settings.SessionIdleSeconds));
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &ClientSession::readFrames);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        // Whatever it sent last is not run: it could not learn the outcome any more.
        m_buffer.append(m_socket->readAll());
        if (!m_buffer.isEmpty())
            end(QStringLiteral("went away with %1 bytes of requests not run").arg(m_buffer.size()));
        else
            end(QStringLiteral("disconnected"));
    });
    m_idle->start();
    readFrames();
}

void ClientSession::readFrames() {
    if (m_ended)
        return;
    m_idle->start();
    m_buffer.append(m_socket->readAll());
    for (;;) {
        std::optional<QByteArray> payload;
        try {
            payload = AppServerFrame::take(m_buffer, m_settings.MaxFrameBytes);
        } catch (const EWireError& e) {
            // The rest of the stream cannot be told apart from this frame: answer and close.
            log(e.message());
            send(AppServerFrameWriter::error(QStringLiteral("EWireError"), e.message()));
            end(QStringLiteral("closed after a frame over the limit"));
            return;
        }
        if (!payload)
            return;
        handle(*payload);
        if (m_ended)
            return;
    }
}

void ClientSession::handle(const QByteArray& payload) {
    if (!m_session) {
        greet(payload);
        return;
    }
    QString call = QStringLiteral("?");
    QElapsedTimer took;
    took.start();
    try {
        AppServerFrameReader request(payload);
        call = request.name().left(40);
        if (WireCalls::Hello.isNamed(call))
            throw Exception(QStringLiteral("\"Hello\" came twice"));
        CallDispatcher dispatcher(*m_session, [this](const QByteArray& part) {
            send(part);
            m_socket->flush(); // on its way while the next part is read
        });
        send(dispatcher.dispatch(request));
    } catch (const ENotLoggedOn& e) {
        log(QStringLiteral("refused %1: not logged on").arg(call));
        send(AppServerFrameWriter::error(QLatin1String(e.className()), e.message()));
    } catch (const EWireError& e) {
        log(QStringLiteral("malformed %1 request: %2").arg(call, e.message()));
        send(AppServerFrameWriter::error(QStringLiteral("EWireError"), e.message()));
    } catch (const std::exception& e) {
        // The message goes back to the client only: it may quote the values it was given.
        log(QStringLiteral("%1 failed (%2)").arg(call, QLatin1String(classNameOf(e))));
        send(AppServerFrameWriter::error(QLatin1String(classNameOf(e)), messageOf(e)));
    }
}

void ClientSession::greet(const QByteArray& payload) {
    try {
        AppServerFrameReader hello(payload);
        if (!WireCalls::Hello.isNamed(hello.name()))
            throw Exception(
                QStringLiteral("\"Hello\" expected before \"%1\"").arg(hello.name().left(40)));
        const qint64 version = hello.integer();
        hello.finish();
        if (version != AppServerFrame::ProtocolVersion)
            throw Exception(
                QStringLiteral("Protocol version %1 is not served; this server speaks %2")
                    .arg(version)
                    .arg(AppServerFrame::ProtocolVersion));
        m_session = m_server.openSession(m_socket->peerAddress().toString());
    } catch (const std::exception& e) {
        const QString message = messageOf(e);
        log(QStringLiteral("refused: %1").arg(message));
        send(AppServerFrameWriter::error(QLatin1String(classNameOf(e)), message));
        end(QStringLiteral("closed before it was greeted"));
        return;
    }
    AppServerFrameWriter answer = AppServerFrameWriter::answerTo(WireCalls::Hello);
    answer << Variant(AppServerFrame::ProtocolVersion);
    send(answer.frame());
    log(QStringLiteral("greeted"));
}

void ClientSession::send(const QByteArray& frame) {
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(frame);
}

void ClientSession::end(const QString& why) {
    if (m_ended)
        return;
    m_ended = true;
    if (!why.isEmpty())
        log(why);
    if (m_idle)
        m_idle->stop();
    m_session.reset(); // its providers and its connection to the database
    if (m_socket) {
        m_socket->disconnect(this);
        if (m_socket->state() == QAbstractSocket::ConnectedState) {
            m_socket->flush();
            m_socket->disconnectFromHost();
            if (m_socket->state() != QAbstractSocket::UnconnectedState)
                m_socket->waitForDisconnected(1000);
        }
    }
    emit finished();
}
