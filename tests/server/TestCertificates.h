#pragma once

#include "TempFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Throwaway certificates made with the openssl program in a folder of their own: a CA, a server
// certificate it signed for 127.0.0.1 and localhost, one it signed for another host, and a
// self-signed one for 127.0.0.1 to pin. Each "name" has name.pem and name.key; "server" also has
// its key under a passphrase as locked.key.
class TestCertificates {
public:
    static inline const QString Passphrase = QStringLiteral("Tls-Key-Pass");

    TestCertificates();

    QString file(const QString& name) const { return m_folder.file(name); }
    QString certificate(const QString& name) const { return file(name + QStringLiteral(".pem")); }
    QString key(const QString& name) const { return file(name + QStringLiteral(".key")); }
    // The [Listen] lines that make zrmbsrv serve TLS with this certificate.
    QString listenSettings(const QString& name) const;
    // "AB:CD:..." as openssl prints the certificate's SHA-256 fingerprint.
    QString fingerprint(const QString& name) const;

private:
    QString openssl(const QStringList& arguments) const;
    void signedByTheCa(const QString& name, const QString& alternativeNames) const;

    TempFolder m_folder;
};
