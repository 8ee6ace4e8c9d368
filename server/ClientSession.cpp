#include "server/ClientSession.h"

#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/ENotLoggedOn.h"
#include "platform/appserver/ServerSession.h"
#include "platform/data/Exception.h"
#include "platform/wire/AppServerFrame.h"
#include "platform/wire/AppServerFrameReader.h"
#include "platform/wire/AppServerFrameWriter.h"
#include "platform/wire/WireCall.h"
#include "platform/wire/WireCodec.h"
#include "server/CallDispatcher.h"
#include "server/ConnectionAdmission.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "server/SessionSocketFactory.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {

// "Hello" and its version take a few bytes: nothing larger is read before it.
constexpr qint64 MaxGreetingBytes = 1024;
// What the socket reads ahead; a frame itself is read straight into place.
constexpr qint64 SocketBufferBytes = 256 * 1024;
// A fetch's parts are cut to this share of the session's budget: the part being made, its frame
// and the part waiting for the client stay a small share beside the rest.
constexpr qint64 PartsPerBudget = 16;
// An error message longer than this is cut.
constexpr qsizetype MaxMessageLength = 1000;
// How long a closed connection waits for its client to take the last answer.
constexpr auto CloseGrace = std::chrono::seconds(1);
// How often a session waiting for its client looks whether it has to stop.
constexpr int ClientWaitSliceMsecs = 100;
// A client that has taken nothing this long is slow enough for the log.
constexpr qint64 SlowClientMsecs = 1000;

// A call's name as the log shows it: only names the server knows, never one a client made up.
QString knownName(const QString& name) {
    if (WireCalls::Hello.isNamed(name))
        return WireCalls::Hello.nameText();
    const WireCall* call = WireCalls::find(name);
    return call ? call->nameText() : QStringLiteral("unknown call");
}

} // namespace

ClientSession::ClientSession(qintptr socketDescriptor, int id, const QString& address,
                             AppServerEngine& server, const ServerSettings& settings,
                             ServerLog& log, ConnectionAdmission& admission)
    : m_descriptor(socketDescriptor), m_id(id), m_address(address), m_server(server),
      m_settings(settings), m_log(log), m_admission(admission), m_frames(MaxGreetingBytes) {}

ClientSession::~ClientSession() = default;

void ClientSession::log(const QString& text) {
    m_log.write(QStringLiteral("session %1 (%2): %3").arg(m_id).arg(m_peer, text));
}

QTimer* ClientSession::timer(int seconds, void (ClientSession::*onTimeout)()) {
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setInterval(std::chrono::seconds(seconds));
    connect(t, &QTimer::timeout, this, onTimeout);
    return t;
}

void ClientSession::start() {
    // A child of the session: it must outlive the signal handlers that end the session.
    m_socket = SessionSocketFactory(m_settings).create(this);
    if (!m_socket->setSocketDescriptor(m_descriptor)) {
        m_log.write(QStringLiteral("session %1: cannot take the connection: %2")
                        .arg(m_id)
                        .arg(m_socket->errorString()));
        end({});
        return;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->setReadBufferSize(SocketBufferBytes);
    // Room in the system for a whole part of a large fetch: what the socket does not take stays
    // in Qt's buffer until the session has read the next part, and the client waits for it.
    m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption,
                              int(m_settings.MaxResultBytesPerSession / PartsPerBudget));
    m_peer =
        QStringLiteral("%1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());
    log(QStringLiteral("connected"));
    SessionSocketFactory(m_settings).startHandshake(*m_socket, [this](const QString& why) {
        end(why);
    });
    m_helloTimer = timer(m_settings.HelloSeconds, &ClientSession::helloTimedOut);
    m_frameTimer = timer(m_settings.FrameSeconds, &ClientSession::frameTimedOut);
    m_logOnTimer = timer(m_settings.LogOnSeconds, &ClientSession::logOnTimedOut);
    m_idleTimer = timer(m_settings.SessionIdleSeconds, &ClientSession::idleTimedOut);
    connect(m_socket, &QTcpSocket::readyRead, this, &ClientSession::readFrames);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        // Whatever it sent last is not run: it could not learn the outcome any more.
        const qint64 left = m_frames.held() + m_socket->bytesAvailable();
        m_frames.clear();
        if (left > 0)
            end(QStringLiteral("went away with %1 bytes of requests not run").arg(left));
        else
            end(QStringLiteral("disconnected"));
    });
    m_helloTimer->start();
    readFrames();
}

void ClientSession::stop() {
    // The thread's loop has ended: nothing waits for the client any more.
    end(QStringLiteral("closed for the server's shut-down"));
    closed();
}

void ClientSession::helloTimedOut() {
    end(QStringLiteral("closed after %1 s without \"Hello\"").arg(m_settings.HelloSeconds));
}

void ClientSession::frameTimedOut() {
    const qint64 held = m_frames.held();
    m_frames.clear();
    end(QStringLiteral("closed after %1 s with a request of which %2 bytes came")
            .arg(m_settings.FrameSeconds)
            .arg(held));
}

void ClientSession::logOnTimedOut() {
    if (m_session && !m_session->state().isAuthenticated())
        end(QStringLiteral("closed after %1 s without logging on").arg(m_settings.LogOnSeconds));
}

void ClientSession::idleTimedOut() {
    end(QStringLiteral("closed after %1 s without a request").arg(m_settings.SessionIdleSeconds));
}

void ClientSession::readFrames() {
    // A socket waited on while a request runs signals what came meanwhile: the loop of the request
    // that is running reads it after that request.
    if (m_running)
        return;
    while (!m_ended) {
        std::optional<QByteArray> payload;
        try {
            payload = m_frames.readFrom(*m_socket);
        } catch (const EWireError& e) {
            // The rest of the stream cannot be told apart from this frame: answer and close.
            log(e.message());
            send(AppServerFrameWriter::error(QStringLiteral("EWireError"), e.message()));
            end(QStringLiteral("closed after a frame over the limit"));
            return;
        } catch (const std::exception& e) {
            log(QStringLiteral("no memory for a request (%1)").arg(QLatin1String(classNameOf(e))));
            send(AppServerFrameWriter::error(QStringLiteral("Exception"),
                                             QStringLiteral("The server cannot take a request "
                                                            "this large now; try again later")));
            end(QStringLiteral("closed after a request it could not take"));
            return;
        }
        if (!payload) {
            // What has come of a request counts against the session's budget already.
            if (m_session)
                m_session->setRequestBytes(m_frames.held());
            break;
        }
        m_frameTimer->stop();
        handle(std::move(*payload));
    }
    // The time a frame may take runs from its first byte, however slowly the rest trickles in.
    if (!m_ended && m_frames.started() && !m_frameTimer->isActive())
        m_frameTimer->start();
}

void ClientSession::handle(QByteArray payload) {
    if (!m_session) {
        greet(std::move(payload));
        return;
    }
    m_idleTimer->start();
    QString call = QStringLiteral("?");
    CallDispatcher::NextRead next;
    m_running = true;
    m_waitLogged = false;
    // Its bytes and what they decode to.
    m_session->setRequestBytes(payload.size() * 2);
    m_session->beginRequest();
    try {
        AppServerFrameReader request(std::move(payload));
        call = knownName(request.name());
        if (WireCalls::Hello.isNamed(call))
            throw Exception(QStringLiteral("\"Hello\" came twice"));
        CallDispatcher dispatcher(
            *m_session,
            [this](const QByteArray& part) {
                answer(part);
                if (m_ended)
                    throw Exception(QStringLiteral("The session has ended"));
            },
            m_settings.MaxResultBytesPerSession / PartsPerBudget,
            [this](const QString& provider) { return m_session->rowsAhead(provider); });
        answer(dispatcher.dispatch(request));
        next = dispatcher.nextRead();
    } catch (const ENotLoggedOn& e) {
        log(QStringLiteral("refused %1: not logged on").arg(call));
        send(AppServerFrameWriter::error(QLatin1String(e.className()), e.message()));
    } catch (const EWireError& e) {
        log(QStringLiteral("malformed %1 request: %2").arg(call, e.message()));
        send(AppServerFrameWriter::error(QStringLiteral("EWireError"), e.message()));
    } catch (const std::exception& e) {
        // The message goes back to the client only. It may name what the request named (a
        // provider, a relation): never at more than a message's length.
        log(QStringLiteral("%1 failed (%2)").arg(call, QLatin1String(classNameOf(e))));
        const QString message = messageOf(e).trimmed();
        send(AppServerFrameWriter::error(
            QLatin1String(classNameOf(e)),
            message.isEmpty() ? QStringLiteral("The server could not complete the call")
                              : message.left(MaxMessageLength)));
    }
    m_running = false;
    if (m_session) {
        m_session->endRequest();
        m_session->setRequestBytes(0);
    }
    if (m_ended) {
        release();
        return;
    }
    m_idleTimer->start(); // a long request is no silence
    readAhead(next);
}

void ClientSession::readAhead(const CallDispatcher::NextRead& next) {
    // While the client takes the rows and asks for the next ones; a request that came already
    // goes first.
    if (next.count <= 0 || !m_session || !m_socket || m_frames.held() > 0 ||
        m_socket->bytesAvailable() > 0)
        return;
    m_session->readAhead(next.provider, next.count,
                         m_settings.MaxResultBytesPerSession / PartsPerBudget);
}

void ClientSession::answer(const QByteArray& frame) {
    send(frame);
    if (m_socket)
        m_socket->flush(); // on its way while the next part is read
    waitForClient(frame.size());
}

qint64 ClientSession::unsentBytes() const {
    qint64 bytes = m_socket->bytesToWrite();
    if (const auto* tls = qobject_cast<const QSslSocket*>(m_socket))
        bytes += tls->encryptedBytesToWrite();
    return bytes;
}

// At most one answer waits in the server for its client, and no more than the budget leaves for
// it beside the session's half-read results: past that the session stops producing until the
// client reads.
void ClientSession::waitForClient(qint64 frameBytes) {
    if (m_ended || !m_session)
        return;
    // A request larger than the budget leaves no room: its answer waits until the client took
    // every byte before it.
    const auto room = [&] {
        return std::clamp<qint64>(m_settings.MaxResultBytesPerSession -
                                      m_session->heldResultBytes() - m_session->requestBytes(),
                                  0, frameBytes);
    };
    const auto stallLimit = std::chrono::seconds(m_settings.FrameSeconds);
    QDeadlineTimer stalled(stallLimit);
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    qint64 unsent = unsentBytes();
    while (!m_ended && m_socket->state() == QAbstractSocket::ConnectedState && unsent > room()) {
        if (sinceProgress.hasExpired(SlowClientMsecs) && !std::exchange(m_waitLogged, true))
            log(QStringLiteral("waits for its client to take %1 bytes of answers").arg(unsent));
        if (QThread::currentThread()->isInterruptionRequested()) {
            end(QStringLiteral("closed for the server's shut-down"));
            break;
        }
        m_socket->waitForBytesWritten(ClientWaitSliceMsecs);
        const qint64 now = m_socket ? unsentBytes() : 0;
        if (now < unsent) {
            stalled.setRemainingTime(stallLimit);
            sinceProgress.start();
        } else if (stalled.hasExpired()) {
            end(QStringLiteral("closed after %1 s without taking its answers")
                    .arg(m_settings.FrameSeconds));
        }
        unsent = now;
    }
}

void ClientSession::greet(QByteArray payload) {
    try {
        AppServerFrameReader hello(std::move(payload));
        if (!WireCalls::Hello.isNamed(hello.name()))
            throw Exception(QStringLiteral("\"Hello\" expected first"));
        const qint64 version = hello.integer();
        hello.finish();
        if (version != AppServerFrame::ProtocolVersion)
            throw Exception(
                QStringLiteral("This protocol version is not served; this server speaks %1")
                    .arg(AppServerFrame::ProtocolVersion));
    } catch (const std::exception& e) {
        refuse(QLatin1String(classNameOf(e)), messageOf(e),
               QStringLiteral("closed before it was greeted"));
        return;
    }
    if (!m_admission.greet()) {
        refuse(QStringLiteral("Exception"),
               QStringLiteral("The server has no room for another session; try again later"),
               QStringLiteral("closed, %1 sessions are open").arg(m_settings.MaxSessions));
        return;
    }
    m_greeted = true;
    m_helloTimer->stop();
    try {
        m_session = m_server.openSession(m_socket->peerAddress().toString());
    } catch (const std::exception& e) {
        refuse(QLatin1String(classNameOf(e)), messageOf(e),
               QStringLiteral("closed, no session could be opened"));
        return;
    }
    m_frames.setMaxBytes(m_settings.MaxFrameBytes);
    AppServerFrameWriter answer = AppServerFrameWriter::answerTo(WireCalls::Hello);
    answer << Variant(AppServerFrame::ProtocolVersion);
    send(answer.frame());
    m_logOnTimer->start();
    m_idleTimer->start();
    log(QStringLiteral("greeted"));
}

void ClientSession::refuse(const QString& errorClass, const QString& message, const QString& why) {
    log(QStringLiteral("refused: %1").arg(message));
    send(AppServerFrameWriter::error(errorClass, message));
    end(why);
}

void ClientSession::send(const QByteArray& frame) {
    if (!m_ended && m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(frame);
}

void ClientSession::end(const QString& why) {
    if (m_ended)
        return;
    m_ended = true;
    if (!why.isEmpty())
        log(why);
    for (QTimer* t : {m_helloTimer, m_frameTimer, m_logOnTimer, m_idleTimer})
        if (t)
            t->stop();
    m_frames.clear();
    // The request running on the session finishes first: handle() releases it after.
    if (!m_running)
        release();
}

void ClientSession::release() {
    if (m_released)
        return;
    m_released = true;
    m_session.reset(); // its providers and its connection to the database
    m_admission.release(m_address, m_greeted);
    if (!m_socket || m_socket->state() == QAbstractSocket::UnconnectedState) {
        closed();
        return;
    }
    // The last answer is given a moment to leave; the thread goes on serving nobody meanwhile.
    m_socket->disconnect(this);
    connect(m_socket, &QTcpSocket::disconnected, this, &ClientSession::closed);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &ClientSession::closed);
    m_closeTimer->start(CloseGrace);
    m_socket->disconnectFromHost();
}

void ClientSession::closed() {
    if (m_closed)
        return;
    m_closed = true;
    if (m_closeTimer)
        m_closeTimer->stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->flush();
        m_socket->abort();
        // Not from inside one of its own signals; deleted on this thread before it ends.
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    emit finished();
}
