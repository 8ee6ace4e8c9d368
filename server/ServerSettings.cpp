/*
 * Turns the ini settings file into a ServerSettings value, checking every number against a range
 * and resolving file names against the settings file's folder. load reads the keys section by
 * section and falls back to a default for a missing or blank key. It throws an Exception naming
 * the section and key for any value it cannot use. When both Certificate and Key are given,
 * tlsConfiguration reads the PEM files, and the key's passphrase from the environment, into the
 * QSslConfiguration that later serves every connection.
 */
#include "server/ServerSettings.h"

#include "db/SqliteDatabaseBuilder.h"
#include "platform/data/Exception.h"
#include "platform/os/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace {

// Reads one integer key. A missing or blank value returns defaultValue unchecked; anything else
// must parse as a base-10 integer within minimum..maximum inclusive, or it throws. For example,
// Port=70000 against 0..65535 throws "[Listen] Port must be a whole number from 0 to 65535, not
// "70000"", and Port=abc throws the same way.
qint64 positive(const IniFile& ini, const char* section, const char* key, qint64 defaultValue,
                qint64 minimum, qint64 maximum) {
    const QString text =
        ini.ReadString(QLatin1String(section), QLatin1String(key), QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        throw Exception(QStringLiteral("[%1] %2 must be a whole number from %3 to %4, not \"%5\"")
                            .arg(QLatin1String(section), QLatin1String(key))
                            .arg(minimum)
                            .arg(maximum)
                            .arg(text));
    return value;
}

// Reads a whole file into memory for the TLS setup. key is the settings key (Certificate or Key),
// so the error names which setting points at an unreadable file.
QByteArray fileContents(const QString& key, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("[Listen] %1 cannot be read: %2: %3")
                            .arg(key, fileName, file.errorString()));
    return file.readAll();
}

// The server's side of TLS: its certificate (with the chain that follows it in the file) and key.
QSslConfiguration tlsConfiguration(const QString& certificateFile, const QString& keyFile) {
    // Checked first, so a server built without a TLS backend fails at start-up instead of on the
    // first connection.
    if (!QSslSocket::supportsSsl())
        throw Exception(QStringLiteral("[Listen] Certificate is set, but TLS is not available "
                                       "here (OpenSSL or Qt's TLS backend is missing)"));
    // fromData reads every PEM certificate in the file in order: the first is the server's own and
    // the rest go out as its chain.
    const QList<QSslCertificate> chain =
        QSslCertificate::fromData(fileContents(QStringLiteral("Certificate"), certificateFile));
    if (chain.isEmpty() || chain.first().isNull())
        throw Exception(QStringLiteral("[Listen] Certificate holds no PEM certificate: %1")
                            .arg(certificateFile));
    const QByteArray pem = fileContents(QStringLiteral("Key"), keyFile);
    // An unset variable gives an empty passphrase, which serves a key that is not encrypted.
    const QByteArray passphrase = qgetenv(ServerSettings::KeyPassphraseVariable);
    QSslKey key;
    // QSslKey needs the algorithm up front, so each one is tried in turn and the first that parses
    // wins. A wrong passphrase leaves all three null, which is why the error below mentions it.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        key = QSslKey(pem, algorithm, QSsl::Pem, QSsl::PrivateKey, passphrase);
        if (!key.isNull())
            break;
    }
    if (key.isNull())
        throw Exception(QStringLiteral("[Listen] Key holds no PEM private key that opens with "
                                       "the passphrase in %1 (or none): %2")
                            .arg(QLatin1String(ServerSettings::KeyPassphraseVariable), keyFile));
    // Starting from Qt's defaults keeps its protocol and cipher choices; only the identity and the
    // peer check are set.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    // Clients log on with a password; they carry no certificates of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

} // namespace

ServerSettings ServerSettings::load(const QString& fileName) {
    const IniFile ini(fileName);
    // Relative file names in the settings resolve against this folder, not the working directory.
    // A settings file in folder F with Location=jov.db gives F/jov.db, while an absolute name
    // stays as written.
    const QDir folder = QFileInfo(fileName).absoluteDir();
    ServerSettings s;

    const QString location =
        ini.ReadString(QStringLiteral("Database"), QStringLiteral("Location"), QString()).trimmed();
    // A blank Location falls back to the SQLite default file name; parse decides from the text
    // whether it is an SQLite file or PostgreSQL settings.
    s.Database = DatabaseLocation::parse(location.isEmpty() ? SqliteDatabaseBuilder::DefaultFileName
                                                            : location);
    // Only an SQLite location is rewritten to an absolute path; PostgreSQL settings stay as
    // parsed.
    if (s.Database.isSQLite())
        s.Database = DatabaseLocation::sqliteFile(folder.absoluteFilePath(s.Database.fileName()));
    // Only 0 and 1 are accepted, so DemoData=yes throws rather than being read as false.
    s.DemoData = positive(ini, "Database", "DemoData", 0, 0, 1) == 1;

    const QString address =
        ini.ReadString(QStringLiteral("Listen"), QStringLiteral("Address"), QString()).trimmed();
    // A blank Address keeps the loopback default. setAddress takes only a literal IPv4 or IPv6
    // address, so a host name throws.
    if (!address.isEmpty() && !s.ListenAddress.setAddress(address))
        throw Exception(QStringLiteral("[Listen] Address is not an address: \"%1\"").arg(address));
    // The range 0..65535 makes the cast to quint16 lossless; 0 lets the system pick a free port.
    s.Port = quint16(positive(ini, "Listen", "Port", AppServerFrame::DefaultPort, 0, 65535));
    const QString certificate =
        ini.ReadString(QStringLiteral("Listen"), QStringLiteral("Certificate"), QString())
            .trimmed();
    const QString key =
        ini.ReadString(QStringLiteral("Listen"), QStringLiteral("Key"), QString()).trimmed();
    // Setting exactly one of the two is an error, named after the one that is set: Key=server.key
    // alone gives "only Key is set".
    if (certificate.isEmpty() != key.isEmpty())
        throw Exception(QStringLiteral("[Listen] Certificate and Key are set together or not at "
                                       "all; only %1 is set")
                            .arg(certificate.isEmpty() ? QStringLiteral("Key")
                                                       : QStringLiteral("Certificate")));
    // With neither set, Tls stays default-constructed with no local certificate, so usesTls() is
    // false and connections are plain TCP.
    if (!certificate.isEmpty())
        s.Tls =
            tlsConfiguration(folder.absoluteFilePath(certificate), folder.absoluteFilePath(key));
    s.HandshakeSeconds =
        int(positive(ini, "Listen", "HandshakeSeconds", DefaultHandshakeSeconds, 1, 3600));

    // Between 1024 bytes and 2^31 = 2147483648 bytes; the value stays 64-bit.
    s.MaxFrameBytes =
        positive(ini, "Limits", "MaxFrameBytes", DefaultMaxFrameBytes, 1024, qint64(1) << 31);
    // Every maximum below fits an int, so the casts cannot truncate. 30 * 86400 is 2592000
    // seconds, thirty days.
    s.MaxSessions = int(positive(ini, "Limits", "MaxSessions", DefaultMaxSessions, 1, 100000));
    s.SessionIdleSeconds = int(
        positive(ini, "Limits", "SessionIdleSeconds", DefaultSessionIdleSeconds, 1, 30 * 86400));
    s.MaxProvidersPerSession = int(positive(ini, "Limits", "MaxProvidersPerSession",
                                            DefaultMaxProvidersPerSession, 1, 1000000));
    s.HelloSeconds = int(positive(ini, "Limits", "HelloSeconds", DefaultHelloSeconds, 1, 3600));
    s.FrameSeconds = int(positive(ini, "Limits", "FrameSeconds", DefaultFrameSeconds, 1, 3600));
    s.LogOnSeconds = int(positive(ini, "Limits", "LogOnSeconds", DefaultLogOnSeconds, 1, 86400));
    s.MaxConnectionsPerAddress = int(positive(ini, "Limits", "MaxConnectionsPerAddress",
                                              DefaultMaxConnectionsPerAddress, 1, 100000));
    s.MaxUngreetedConnections = int(positive(ini, "Limits", "MaxUngreetedConnections",
                                             DefaultMaxUngreetedConnections, 1, 100000));
    s.StatementSeconds =
        int(positive(ini, "Limits", "StatementSeconds", DefaultStatementSeconds, 1, 30 * 86400));
    s.WriteStatementSeconds = int(positive(ini, "Limits", "WriteStatementSeconds",
                                           DefaultWriteStatementSeconds, 1, 30 * 86400));
    // From 1 MiB (1048576 bytes) up to 2^40 bytes, kept 64-bit.
    s.MaxResultBytesPerSession =
        positive(ini, "Limits", "MaxResultBytesPerSession", DefaultMaxResultBytesPerSession,
                 1024 * 1024, qint64(1) << 40);
    s.StartLockSeconds =
        int(positive(ini, "Limits", "StartLockSeconds", DefaultStartLockSeconds, 1, 86400));

    const QString log = ini.ReadString(QStringLiteral("Log"), QStringLiteral("File"), QString());
    // A blank or whitespace-only File leaves LogFile empty, which ServerLog takes as standard
    // error. Otherwise the trimmed name resolves against the settings folder.
    s.LogFile = log.trimmed().isEmpty() ? QString() : folder.absoluteFilePath(log.trimmed());
    return s;
}

// Fixed text that main hands to the command-line parser as the description --help prints. Its
// defaults are written out as text, not taken from the Default constants.
QString ServerSettings::help() {
    return QStringLiteral(
        "The JOV application server over TCP.\n"
        "\n"
        "Settings file (ini), every key optional:\n"
        "  [Database]\n"
        "  Location=jov.db          SQLite file, relative to the settings file, built from db/\n"
        "                           when missing; or PostgreSQL settings\n"
        "                           \"host=... port=... user=... dbname=... schema=...\n"
        "                           clientuser=...\": clientuser is the login (no superuser,\n"
        "                           owning nothing) that runs the clients' statements; the\n"
        "                           server grants it what it needs and refuses to start\n"
        "                           without it.\n"
        "                           Keep the PostgreSQL password out of this file: the driver\n"
        "                           reads it from ~/.pgpass or PGPASSWORD.\n"
        "  DemoData=0               1: a new SQLite file also gets the demo data\n"
        "                           A PostgreSQL database without the product's tables is\n"
        "                           built from db/ too, with the demo data when 1\n"
        "  [Listen]\n"
        "  Address=127.0.0.1        listen address; loopback unless set otherwise\n"
        "  Port=211                 TCP port; 0 takes any free port\n"
        "  Certificate=             PEM certificate (and its chain), relative to the settings\n"
        "                           file; with Key set, every connection speaks TLS\n"
        "  Key=                     PEM private key; its passphrase, if any, is read from\n"
        "                           the environment variable JOV_TLS_KEY_PASSPHRASE\n"
        "  HandshakeSeconds=10      a TLS handshake not completed within this is closed\n"
        "  [Limits]\n"
        "  MaxFrameBytes=16777216   larger requests are refused and the connection closed\n"
        "  MaxSessions=100          greeted sessions beyond this are refused\n"
        "  SessionIdleSeconds=14400 a session without a whole request for this long is\n"
        "                           closed and its providers freed\n"
        "  MaxProvidersPerSession=256\n"
        "  HelloSeconds=10          a connection that has not said Hello is closed\n"
        "  FrameSeconds=30          a request not arrived whole this long after its first\n"
        "                           byte is dropped and the connection closed; so is a\n"
        "                           client that takes nothing of its answers this long\n"
        "  LogOnSeconds=120         a session not logged on this long after Hello is closed\n"
        "  MaxConnectionsPerAddress=64\n"
        "                           connections from one client address beyond this are\n"
        "                           refused\n"
        "  MaxUngreetedConnections=200\n"
        "                           connections before Hello beyond this are refused\n"
        "  StatementSeconds=30      a client statement running longer is cancelled\n"
        "  WriteStatementSeconds=5  on SQLite, a client's statements holding the write lock\n"
        "                           longer are cancelled; other writers wait for the lock\n"
        "                           two seconds more, then are refused, saying so\n"
        "  MaxResultBytesPerSession=16777216\n"
        "                           what one session holds of results in memory: the rest\n"
        "                           of half-read results, read aside while it runs other\n"
        "                           statements, the request it takes or runs, and answers\n"
        "                           its client has not taken yet (parts of a sixteenth).\n"
        "                           Past it the result read aside longest ago is closed\n"
        "                           (the client asks for it again) and answers wait for the\n"
        "                           client to read. In all at most MaxSessions times this.\n"
        "  StartLockSeconds=60      over PostgreSQL, the longest the start waits for a lock\n"
        "                           of the database; then zrmbsrv stops, naming it\n"
        "  [Log]\n"
        "  File=                    log file, relative to the settings file; empty: stderr\n"
        "\n"
        "--create-admin USER reads the password from JOV_ADMIN_PASSWORD, else from the\n"
        "terminal without echo.");
}
