/*
 * Talks to a remote application server over TCP, with TLS when configured, one request frame and
 * one answer at a time. Open connects and exchanges a Hello carrying the protocol version. Each
 * call then writes a frame, gathers bytes in m_buffer until a whole answer frame is there, and
 * reads it through call and readAnswer with a per-call lambda; part frames before the answer go to
 * an optional callback. Transport and framing failures end in lost, which closes the socket, while
 * error answers from the server raise with the connection kept.
 */
#include "framework/server/SocketConnection.h"

#include "framework/server/EAppServerConnectionError.h"
#include "framework/server/EAppServerError.h"
#include "platform/data/EProviderNotFound.h"
#include "platform/data/Exception.h"
#include "platform/wire/AppServerFrame.h"
#include "platform/wire/AppServerFrameReader.h"
#include "platform/wire/AppServerFrameWriter.h"
#include "platform/wire/WireCall.h"
#include "platform/wire/WireCodec.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

SocketConnection::SocketConnection() = default;

SocketConnection::~SocketConnection() {
    Close();
}

// connectMSecs bounds connecting and the TLS handshake; answerMSecs bounds sending a request and,
// separately, waiting for its answer.
void SocketConnection::setTimeouts(int connectMSecs, int answerMSecs) {
    m_connectMSecs = connectMSecs;
    m_answerMSecs = answerMSecs;
}

// The host is preferred over the address: host "srv" and port 211 give "srv:211".
QString SocketConnection::serverName() const {
    return QStringLiteral("%1:%2").arg(m_host.isEmpty() ? m_address : m_host).arg(m_port);
}

// Sends the request, then reads frames until the final answer. A part frame with exactly one value
// goes to part, when one is given, and the loop waits for the next frame. Without a part callback,
// that frame falls to readAnswer, which rejects it. An EWireError from reading, from read itself
// or from readAnswer goes to lost, which always throws, so the loop never repeats after it.
template <typename Read>
auto SocketConnection::call(const WireCall& shape, AppServerFrameWriter& request, Read read,
                            const std::function<void(AppServerFrameReader&)>& part) {
    sendRequest(request.frame());
    for (;;) {
        const QByteArray payload = receiveAnswer();
        try {
            AppServerFrameReader answer(payload);
            if (part && answer.name() == AppServerFrame::PartName && answer.values() == 1) {
                part(answer);
                answer.finish();
                continue;
            }
            return readAnswer(answer, shape, read);
        } catch (const EWireError& e) {
            // An answer we cannot read leaves the stream at an unknown place.
            lost(e.message());
        }
    }
}

// Reads an answer's result with `read`, then the provider's OwnerData that follows it.
template <typename Read> auto SocketConnection::withOwnerData(Variant& ownerData, Read read) {
    // Captures ownerData by reference, which works because call runs the reader before returning.
    // The result is read before OwnerData, in the order the answers carry them.
    return [&ownerData, read](AppServerFrameReader& a) {
        auto result = read(a);
        ownerData = a.variant();
        return result;
    };
}

template <typename Read>
auto SocketConnection::readAnswer(AppServerFrameReader& answer, const WireCall& shape, Read read) {
    // An error answer holds the server's class name and then the message. Both are read and the
    // frame finished before throwing, so the connection stays usable.
    if (answer.name() == QLatin1String(AppServerFrame::ErrorName)) {
        const QString errorClass = answer.text();
        const QString message = answer.text();
        answer.finish();
        // The one error a caller recovers from by its class.
        if (errorClass == QLatin1String(EProviderNotFound::ClassName))
            throw EProviderNotFound(message);
        throw EAppServerError(errorClass, message);
    }
    // Anything but Ok, or Ok with a value count this call's shape does not give, is a wire error,
    // which call turns into a lost connection.
    if (answer.name() != QLatin1String(AppServerFrame::OkName) || !shape.gives(answer.values()))
        throw EWireError(QStringLiteral("Unexpected answer \"%1\" with %2 values")
                             .arg(answer.name())
                             .arg(answer.values()));
    auto result = read(answer);
    answer.finish();
    return result;
}

// False both with no socket and with one whose peer has gone, so Open reconnects in either case.
bool SocketConnection::Connected() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void SocketConnection::Open() {
    if (Connected())
        return;
    // Drops a dead socket and any leftover buffered bytes before connecting anew.
    Close();
    const QString target = m_host.isEmpty() ? m_address : m_host;
    if (target.trimmed().isEmpty())
        throw EAppServerConnectionError(
            QStringLiteral("No address is set for the application server"));
    if (m_tls.UseTLS)
        connectEncrypted(target);
    else
        connectPlain(target);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    AppServerFrameWriter hello(WireCalls::Hello);
    hello << Variant(AppServerFrame::ProtocolVersion);
    try {
        call(WireCalls::Hello, hello, [](AppServerFrameReader& a) { return a.integer(); });
    } catch (const EAppServerConnectionError&) {
        throw;
    } catch (const Exception& e) {
        Close();
        throw EAppServerConnectionError(
            QStringLiteral("The application server at %1 refused the connection: %2")
                .arg(serverName(), e.message()));
    }
}

// On failure the socket is dropped after its error text is taken, so Connected stays false.
void SocketConnection::connectPlain(const QString& target) {
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(target, m_port);
    if (!m_socket->waitForConnected(m_connectMSecs)) {
        const QString reason = m_socket->errorString();
        m_socket.reset();
        throw EAppServerConnectionError(
            QStringLiteral("Cannot connect to the application server at %1: %2")
                .arg(serverName(), reason));
    }
}

// Starts from the default configuration, so the default authorities apply when there is no CA
// file. The CA path is taken literally, not as a wildcard. A file that yields no PEM certificate
// fails before any socket is made.
QSslConfiguration SocketConnection::tlsConfiguration() const {
    if (!QSslSocket::supportsSsl())
        throw EAppServerConnectionError(
            QStringLiteral("TLS is asked for the application server at %1, but it is not "
                           "available here (OpenSSL or Qt's TLS backend is missing)")
                .arg(serverName()));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!m_tls.CAFile.isEmpty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(
            m_tls.CAFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        if (authorities.isEmpty())
            throw EAppServerConnectionError(
                QStringLiteral("The CA file for the application server at %1 holds no PEM "
                               "certificate or cannot be read: %2")
                    .arg(serverName(), m_tls.CAFile));
        // These certificates replace the default authorities. When a pin is also set, the chain is
        // still verified against them and the pin is checked afterwards.
        tls.setCaCertificates(authorities);
    }
    // A pinned certificate alone is the whole trust: no chain and no name to check.
    tls.setPeerVerifyMode(!m_tls.PinnedCertificate.isEmpty() && m_tls.CAFile.isEmpty()
                              ? QSslSocket::VerifyNone
                              : QSslSocket::VerifyPeer);
    return tls;
}

// The socket stays local until every check passes, so a failed attempt leaves m_socket empty and
// Connected false.
void SocketConnection::connectEncrypted(const QString& target) {
    auto socket = std::make_unique<QSslSocket>();
    socket->setSslConfiguration(tlsConfiguration());
    socket->connectToHostEncrypted(target, m_port);
    if (!socket->waitForEncrypted(m_connectMSecs)) {
        // Handshake errors name the verification problem, so they are reported in preference to
        // the socket's generic error text.
        QStringList problems;
        for (const QSslError& error : socket->sslHandshakeErrors())
            problems.append(error.errorString());
        if (!problems.isEmpty())
            throw EAppServerConnectionError(
                QStringLiteral("The application server at %1 failed TLS verification: %2")
                    .arg(serverName(), problems.join(QStringLiteral("; "))));
        throw EAppServerConnectionError(
            QStringLiteral("Cannot make a TLS connection to the application server at %1: %2")
                .arg(serverName(), socket->errorString()));
    }
    // Compares the SHA-256 digest of the peer's certificate with the pin. The handshake has
    // already succeeded here, so the socket is aborted before throwing.
    if (!m_tls.PinnedCertificate.isEmpty() &&
        socket->peerCertificate().digest(QCryptographicHash::Sha256) != m_tls.PinnedCertificate) {
        socket->abort();
        throw EAppServerConnectionError(
            QStringLiteral("The application server at %1 failed TLS verification: its "
                           "certificate is not the pinned one")
                .arg(serverName()));
    }
    m_socket = std::move(socket);
}

// Can be called any number of times. Clearing the buffer keeps a partial frame from the old
// connection from being read as the start of a new answer.
void SocketConnection::Close() {
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    m_buffer.clear();
}

// Always throws, after closing; callers rely on it never returning.
void SocketConnection::lost(const QString& reason) {
    Close();
    throw EAppServerConnectionError(
        QStringLiteral("The connection to the application server at %1 was lost: %2")
            .arg(serverName(), reason));
}

// Grows m_buffer by the available count, then shrinks it to what read returned, with a failed read
// counting as 0. With 10 bytes held, 100 available and 60 read, the buffer ends at 70.
void SocketConnection::receiveAvailable() {
    const qint64 available = m_socket->bytesAvailable();
    if (available <= 0)
        return;
    const qsizetype held = m_buffer.size();
    m_buffer.resize(held + available);
    const qint64 got = m_socket->read(m_buffer.data() + held, available);
    m_buffer.resize(held + std::max<qint64>(got, 0));
    // Room for the whole answer at once, so a large one is not copied as it grows.
    const qint64 announced = AppServerFrame::announcedLength(m_buffer);
    // A length not yet known, or one above the client maximum, reserves nothing.
    if (announced >= 0 && announced <= AppServerFrame::DefaultClientMaxBytes)
        m_buffer.reserve(AppServerFrame::HeaderSize + announced);
}

// One deadline from the answer timeout covers the whole write, however many waits it takes. A
// write that stalls past it, or a socket error, goes to lost.
void SocketConnection::sendRequest(const QByteArray& request) {
    if (!Connected())
        throw EAppServerConnectionError(
            QStringLiteral("Not connected to the application server at %1").arg(serverName()));
    m_socket->write(request);
    const QDeadlineTimer deadline(m_answerMSecs);
    while (m_socket->bytesToWrite() > 0)
        if (!m_socket->waitForBytesWritten(int(deadline.remainingTime())))
            lost(m_socket->errorString());
}

// Each pass first takes in buffered bytes and tries to take a whole frame, and only then checks
// for a dropped socket or an expired deadline. That way an answer that arrived in full just before
// the server closed is still returned.
QByteArray SocketConnection::receiveAnswer() {
    const QDeadlineTimer deadline(m_answerMSecs);
    for (;;) {
        receiveAvailable();
        try {
            if (auto payload =
                    AppServerFrame::take(m_buffer, AppServerFrame::DefaultClientMaxBytes))
                return *payload;
        } catch (const EWireError& e) {
            lost(e.message());
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            lost(m_socket->errorString());
        // The message counts whole seconds, so 2500 ms reads as 2.
        if (deadline.hasExpired())
            lost(QStringLiteral("no answer within %1 seconds").arg(m_answerMSecs / 1000));
        // A failed wait that still left bytes to read loops back to take them. Otherwise the
        // socket's state tells a timeout from a disconnect.
        if (!m_socket->waitForReadyRead(int(deadline.remainingTime())) &&
            m_socket->bytesAvailable() == 0)
            lost(m_socket->state() == QAbstractSocket::ConnectedState
                     ? QStringLiteral("no answer within %1 seconds").arg(m_answerMSecs / 1000)
                     : m_socket->errorString());
    }
}

// OwnerData is sent with the request and replaced by the one in the answer.
QString SocketConnection::RequestProvider(const QString& RelationName, const QString& CommandText,
                                          const QString& ChannelName, const Variant& ParamLines,
                                          Variant& OwnerData) {
    AppServerFrameWriter request(WireCalls::RequestProvider);
    request << Variant(RelationName) << Variant(CommandText) << Variant(ChannelName) << ParamLines
            << OwnerData;
    return call(WireCalls::RequestProvider, request,
                withOwnerData(OwnerData, [](AppServerFrameReader& a) { return a.text(); }));
}

Variant SocketConnection::GenerateUniqueID(const QString& GeneratorName, int Increment) {
    AppServerFrameWriter request(WireCalls::GenerateUniqueID);
    request << Variant(GeneratorName) << Variant(Increment);
    return call(WireCalls::GenerateUniqueID, request,
                [](AppServerFrameReader& a) { return a.variant(); });
}

void SocketConnection::ExecuteSQL(const QString& ChannelName, const QString& SQL) {
    AppServerFrameWriter request(WireCalls::ExecuteSQL);
    request << Variant(ChannelName) << Variant(SQL);
    // The reader reads nothing and returns true only to give call a result type.
    call(WireCalls::ExecuteSQL, request, [](AppServerFrameReader&) { return true; });
}

Variant SocketConnection::ExecuteProcedure(const QString& ProcedureName, const Variant& Param1,
                                           const Variant& Param2) {
    AppServerFrameWriter request(WireCalls::ExecuteProcedure);
    request << Variant(ProcedureName) << Param1 << Param2;
    return call(WireCalls::ExecuteProcedure, request,
                [](AppServerFrameReader& a) { return a.variant(); });
}

int SocketConnection::GetRelationID(const QString& RelationName) {
    AppServerFrameWriter request(WireCalls::GetRelationID);
    request << Variant(RelationName);
    return int(call(WireCalls::GetRelationID, request,
                    [](AppServerFrameReader& a) { return a.integer(); }));
}

// While closed, this answers false without sending. Any Exception, including a lost connection
// that has already closed the socket, also becomes false.
bool SocketConnection::ReleaseProvider(const QString& ProviderName) {
    if (!Connected())
        return false;
    try {
        AppServerFrameWriter request(WireCalls::ReleaseProvider);
        request << Variant(ProviderName);
        return call(WireCalls::ReleaseProvider, request,
                    [](AppServerFrameReader& a) { return a.boolean(); });
    } catch (const Exception&) {
        // Freeing is a courtesy to the server; its failure changes nothing here.
        return false;
    }
}

// The request goes through fetch, so a large answer may arrive in part frames.
FetchResult SocketConnection::getRecords(const QString& providerName, int count, bool reset,
                                         const Variant& params, Variant& ownerData) {
    AppServerFrameWriter request(WireCalls::GetRecords);
    request << Variant(providerName) << Variant(count) << Variant(reset) << params << ownerData;
    return fetch(WireCalls::GetRecords, request, ownerData);
}

// result lives here and is shared by reference by both readers. Each part frame appends its packet
// data to result.Packet. The final answer then appends the rest of the fetch result and OwnerData,
// and result is moved out.
FetchResult SocketConnection::fetch(const WireCall& shape, AppServerFrameWriter& request,
                                    Variant& ownerData) {
    FetchResult result;
    return call(
        shape, request,
        [&](AppServerFrameReader& a) {
            a.fetchResultAppendedTo(result);
            ownerData = a.variant();
            return std::move(result);
        },
        [&](AppServerFrameReader& part) { part.packetAppendedTo(result.Packet); });
}

// An empty list sends nothing, and each request goes out as seven values. A single request goes
// through fetch so its answer may come in parts. The server may answer fewer requests than were
// sent, but at least one: with 3 sent and 2 answered, two results come back and the third request
// keeps its OwnerData.
QList<FetchResult> SocketConnection::RequestRecordsTogether(QList<ReadRequest>& requests) {
    const WireCall& shape = WireCalls::RequestRecords;
    if (requests.isEmpty())
        return {};
    AppServerFrameWriter request(shape, int(requests.size()));
    for (const ReadRequest& r : requests)
        request << Variant(r.RelationName) << Variant(r.CommandText) << Variant(r.ChannelName)
                << r.ParamLines << r.OwnerData << r.Params << Variant(r.Count);
    if (requests.size() == 1)
        return {fetch(shape, request, requests.first().OwnerData)};
    return call(shape, request, [&](AppServerFrameReader& a) {
        const int answered = shape.resultGroups(a.values());
        if (answered < 1 || answered > requests.size())
            throw EWireError(QStringLiteral("Unexpected answer: %1 results for %2 requests")
                                 .arg(answered)
                                 .arg(requests.size()));
        QList<FetchResult> results;
        for (int i = 0; i < answered; ++i) {
            FetchResult result;
            a.fetchResultAppendedTo(result);
            requests[i].OwnerData = a.variant();
            results.append(std::move(result));
        }
        return results;
    });
}

Variant SocketConnection::getParams(const QString& providerName, Variant& ownerData) {
    AppServerFrameWriter request(WireCalls::GetParams);
    request << Variant(providerName) << ownerData;
    return call(WireCalls::GetParams, request,
                withOwnerData(ownerData, [](AppServerFrameReader& a) { return a.variant(); }));
}

Variant SocketConnection::execute(const QString& providerName, const Variant& params,
                                  Variant& ownerData) {
    AppServerFrameWriter request(WireCalls::Execute);
    request << Variant(providerName) << params << ownerData;
    return call(WireCalls::Execute, request,
                withOwnerData(ownerData, [](AppServerFrameReader& a) { return a.variant(); }));
}

ApplyResult SocketConnection::applyUpdates(const QString& providerName, const TDataPacket& delta,
                                           int maxErrors, Variant& ownerData) {
    AppServerFrameWriter request(WireCalls::ApplyUpdates);
    request << Variant(providerName) << delta << Variant(maxErrors) << ownerData;
    return call(WireCalls::ApplyUpdates, request,
                withOwnerData(ownerData, [](AppServerFrameReader& a) { return a.applyResult(); }));
}

// An empty list sends nothing. Unlike the batched read, an answer covering no deltas passes and
// gives an empty list. Each group is an ApplyResult followed by the OwnerData written back to the
// matching request.
QList<ApplyResult> SocketConnection::applyUpdatesTogether(QList<ApplyRequest>& requests) {
    const WireCall& shape = WireCalls::ApplyUpdatesTogether;
    if (requests.isEmpty())
        return {};
    AppServerFrameWriter request(shape, int(requests.size()));
    for (const ApplyRequest& r : requests)
        request << Variant(r.ProviderName) << r.Delta << Variant(r.MaxErrors) << r.OwnerData;
    return call(shape, request, [&](AppServerFrameReader& a) {
        const int answered = shape.resultGroups(a.values());
        if (answered > requests.size())
            throw EWireError(QStringLiteral("Unexpected answer: %1 results for %2 deltas")
                                 .arg(answered)
                                 .arg(requests.size()));
        QList<ApplyResult> results;
        for (int i = 0; i < answered; ++i) {
            results.append(a.applyResult());
            requests[i].OwnerData = a.variant();
        }
        return results;
    });
}

// The answer's packet comes back, and ownerData is replaced by the OwnerData that follows it.
TDataPacket SocketConnection::rowRequest(const QString& providerName, const TDataPacket& rows,
                                         Variant& ownerData) {
    AppServerFrameWriter request(WireCalls::RowRequest);
    request << Variant(providerName) << rows << ownerData;
    return call(WireCalls::RowRequest, request,
                withOwnerData(ownerData, [](AppServerFrameReader& a) { return a.packet(); }));
}
