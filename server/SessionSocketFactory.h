#pragma once

#include <QString>
#include <functional>

class QObject;
class QTcpSocket;
class ServerSettings;

// Makes the socket of each client connection of zrmbsrv: plain TCP, or TLS when the settings
// name a certificate and key, and then on every connection. Frames only flow once the handshake
// is done, so a client that cannot complete it never reaches the session.
class SessionSocketFactory {
public:
    explicit SessionSocketFactory(const ServerSettings& settings) : m_settings(settings) {}

    QTcpSocket* create(QObject* parent) const;
    // Begins the TLS handshake on a socket from create() that has taken its connection; `failed`
    // hears, later and at most once, why it did not complete in time, and must close the
    // connection. Plain TCP needs none.
    void startHandshake(QTcpSocket& socket,
                        const std::function<void(const QString& why)>& failed) const;

private:
    const ServerSettings& m_settings;
};
