#pragma once

#include "platform/appserver/DatabaseLocation.h"
#include "platform/wire/AppServerFrame.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QString>

// zrmbsrv's own settings file, an ini file:
//   [Database] Location  an SQLite file (relative to the settings file's folder) or PostgreSQL
//                        settings "host=... port=... user=... dbname=..." (default "jov.db")
//              DemoData  1: a new SQLite file also gets db/demo.sql (default 0)
//   [Listen]   Address   the address to listen on (default 127.0.0.1, loopback only)
//              Port      the TCP port; 0 takes any free one (default 211)
//              Certificate, Key  PEM files (relative to the settings file's folder): TLS on every
//                        connection; the key's passphrase comes from JOV_TLS_KEY_PASSPHRASE
//              HandshakeSeconds  a TLS handshake not completed within this is closed (default 10)
//   [Limits]   MaxFrameBytes, MaxSessions, SessionIdleSeconds, MaxProvidersPerSession,
//              HelloSeconds, FrameSeconds, LogOnSeconds, MaxConnectionsPerAddress,
//              MaxUngreetedConnections, StatementSeconds, MaxResultBytesPerSession,
//              WriteStatementSeconds, StartLockSeconds
//   [Log]      File      the log file (default: standard error)
class ServerSettings {
public:
    // Thousands of absence or time rows with their originals come to a few MB; this leaves room
    // for a picture or a document in a row and keeps a request at the limit cheap.
    static constexpr qint64 DefaultMaxFrameBytes = 16 * 1024 * 1024;
    static constexpr int DefaultMaxSessions = 100;
    // Longer than the client's keep-alive period of three hours, so a working client stays.
    static constexpr int DefaultSessionIdleSeconds = 4 * 3600;
    static constexpr int DefaultMaxProvidersPerSession = 256;
    static constexpr int DefaultHandshakeSeconds = 10;
    static constexpr const char* KeyPassphraseVariable = "JOV_TLS_KEY_PASSPHRASE";
    static constexpr int DefaultHelloSeconds = 10;
    static constexpr int DefaultFrameSeconds = 30;
    static constexpr int DefaultLogOnSeconds = 120;
    // A client holds one connection; an office of some fifty desks behind one NAT address fits,
    // with room for clients that reconnect before the server has seen their old connection go.
    static constexpr int DefaultMaxConnectionsPerAddress = 64;
    // Connections that have not said "Hello" yet each hold a thread and a descriptor.
    static constexpr int DefaultMaxUngreetedConnections = 200;
    static constexpr int DefaultStatementSeconds = 30;
    // Every other writer of an SQLite database waits as long for it (and a little more).
    static constexpr int DefaultWriteStatementSeconds = 5;
    // A grid's worth of half-read results and a few parts of a large fetch on their way; a
    // hundred sessions hold at most a few GB in all.
    static constexpr qint64 DefaultMaxResultBytesPerSession = 16 * 1024 * 1024;
    // Servers starting at once over one PostgreSQL database take turns in well under a second;
    // a lock held longer is somebody's doing.
    static constexpr int DefaultStartLockSeconds = 60;

    // Reads the file; a missing file gives the defaults. Throws Exception for values that cannot
    // be used, naming the key.
    static ServerSettings load(const QString& fileName);
    // The text --help shows about the file.
    static QString help();

    DatabaseLocation Database;
    bool DemoData = false;
    QHostAddress ListenAddress{QHostAddress::LocalHost};
    quint16 Port = AppServerFrame::DefaultPort;
    // The certificate and key when the settings name them, else null: plain TCP.
    QSslConfiguration Tls;
    int HandshakeSeconds = DefaultHandshakeSeconds;
    bool usesTls() const { return !Tls.localCertificate().isNull(); }
    qint64 MaxFrameBytes = DefaultMaxFrameBytes;
    int MaxSessions = DefaultMaxSessions;
    int SessionIdleSeconds = DefaultSessionIdleSeconds;
    int MaxProvidersPerSession = DefaultMaxProvidersPerSession;
    int HelloSeconds = DefaultHelloSeconds;
    int FrameSeconds = DefaultFrameSeconds;
    int LogOnSeconds = DefaultLogOnSeconds;
    int MaxConnectionsPerAddress = DefaultMaxConnectionsPerAddress;
    int MaxUngreetedConnections = DefaultMaxUngreetedConnections;
    int StatementSeconds = DefaultStatementSeconds;
    int WriteStatementSeconds = DefaultWriteStatementSeconds;
    qint64 MaxResultBytesPerSession = DefaultMaxResultBytesPerSession;
    int StartLockSeconds = DefaultStartLockSeconds;
    QString LogFile;
};
