/*
 * Gives each connection a plain or TLS socket. For TLS it starts the server-side handshake under a
 * single-shot timer, and the timer's timeout or a socket error while the timer runs is reported
 * once through the caller's callback.
 */
#include "server/SessionSocketFactory.h"

#include "server/ServerSettings.h"

#include <QSslSocket>
#include <QTimer>

QTcpSocket* SessionSocketFactory::create(QObject* parent) const {
    if (!m_settings.usesTls())
        return new QTcpSocket(parent);
    auto* socket = new QSslSocket(parent);
    socket->setSslConfiguration(m_settings.Tls);
    return socket;
}

void SessionSocketFactory::startHandshake(
    QTcpSocket& socket, const std::function<void(const QString& why)>& failed) const {
    // A plain socket fails the cast, so nothing is started.
    auto* tls = qobject_cast<QSslSocket*>(&socket);
    if (!tls)
        return;
    // Parented to the socket, so the timer goes when the socket does.
    auto* limit = new QTimer(tls);
    limit->setSingleShot(true);
    const int seconds = m_settings.HandshakeSeconds;
    limit->setInterval(std::chrono::seconds(seconds));
    // Told from the event loop, not from inside the TLS backend's own signal.
    const auto report = [tls, limit, failed](const QString& why) {
        limit->stop();
        QMetaObject::invokeMethod(
            tls, [failed, why] { failed(why); }, Qt::QueuedConnection);
    };
    QObject::connect(limit, &QTimer::timeout, tls, [seconds, report] {
        report(QStringLiteral("closed without a TLS handshake within %1 s").arg(seconds));
    });
    QObject::connect(tls, &QSslSocket::encrypted, limit, &QTimer::stop);
    QObject::connect(tls, &QAbstractSocket::errorOccurred, limit, [tls, limit, report] {
        // Only while the timer runs: encryption or a first report stops it, so later errors never
        // call failed again.
        if (limit->isActive())
            report(
                QStringLiteral("closed after a failed TLS handshake: %1").arg(tls->errorString()));
    });
    limit->start();
    tls->startServerEncryption();
}
