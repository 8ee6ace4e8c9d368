/*
 * Reads the socket connection's TLS options from the ini section, turning a pinned-certificate
 * text into its raw SHA-256 digest; read relies on fingerprint and refuses a pin that does not
 * reduce to one.
 */
#include "framework/server/SocketTlsSettings.h"

#include "framework/server/EAppServerConnectionError.h"
#include "platform/os/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

SocketTlsSettings SocketTlsSettings::read(const IniFile& ini, const QDir& folder) {
    const QString section = QLatin1String(Section);
    SocketTlsSettings s;
    s.UseTLS = ini.ReadBool(section, QStringLiteral("UseTLS"), false);
    const QString ca = ini.ReadString(section, QStringLiteral("CAFile"), QString()).trimmed();
    // A relative CA path is resolved against the ini file's folder; an absolute one stays as
    // given.
    if (!ca.isEmpty())
        s.CAFile = folder.absoluteFilePath(ca);
    const QString pin =
        ini.ReadString(section, QStringLiteral("PinnedCertificate"), QString()).trimmed();
    if (!pin.isEmpty()) {
        s.PinnedCertificate = fingerprint(pin);
        if (s.PinnedCertificate.isEmpty())
            throw EAppServerConnectionError(
                QStringLiteral("zrmb.ini [%1] PinnedCertificate is not a SHA-256 fingerprint: "
                               "\"%2\"")
                    .arg(section, pin));
    }
    return s;
}

QByteArray SocketTlsSettings::fingerprint(const QString& text) {
    // Hex pairs with an optional colon between them; fromHex then skips the colons.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{2}(:?[0-9A-Fa-f]{2})*$"));
    const QString trimmed = text.trimmed();
    if (!hex.match(trimmed).hasMatch())
        return {};
    const QByteArray digest = QByteArray::fromHex(trimmed.toLatin1());
    // Only a 32-byte digest counts: 64 hex digits pass, while a 40-digit SHA-1 fingerprint gives
    // 20 bytes and so an empty result.
    return digest.size() == QCryptographicHash::hashLength(QCryptographicHash::Sha256)
               ? digest
               : QByteArray();
}
