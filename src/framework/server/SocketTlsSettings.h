#pragma once

#include <QByteArray>
#include <QString>

class IniFile;
class QDir;

// How the socket connection secures itself, from zrmb.ini [Socket_Configuration]:
//   UseTLS=1                 TLS instead of plain TCP (default 0)
//   CAFile=ca.pem            PEM CA certificates the server's certificate must chain to, relative
//                            to zrmb.ini's folder; the server's name must match its certificate
//   PinnedCertificate=AB:..  SHA-256 fingerprint of the server's certificate, as
//                            "openssl x509 -fingerprint -sha256" shows it; nothing else is trusted
// With TLS and neither of the two, the system's CA certificates verify the server.
struct SocketTlsSettings {
    static constexpr const char* Section = "Socket_Configuration";

    bool UseTLS = false;
    QString CAFile;
    QByteArray PinnedCertificate; // the SHA-256 digest itself, empty when none is pinned

    // Throws EAppServerConnectionError for a fingerprint that is not one.
    static SocketTlsSettings read(const IniFile& ini, const QDir& folder);
    // The digest of a fingerprint in hex, with or without colons; empty when it is not one.
    static QByteArray fingerprint(const QString& text);
};
