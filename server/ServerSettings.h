#pragma once

#include "AppServerFrame.h"
#include "DatabaseLocation.h"

#include <QHostAddress>
#include <QString>

// zrmbsrv's own settings file, an ini file:
//   [Database] Location  an SQLite file (relative to the settings file's folder) or PostgreSQL
//                        settings "host=... port=... user=... dbname=..." (default "jov.db")
//              DemoData  1: a new SQLite file also gets db/demo.sql (default 0)
//   [Listen]   Address   the address to listen on (default 127.0.0.1, loopback only)
//              Port      the TCP port; 0 takes any free one (default 211)
//   [Limits]   MaxFrameBytes, MaxSessions, SessionIdleSeconds, MaxProvidersPerSession,
//              StatementSeconds
//   [Log]      File      the log file (default: standard error)
class ServerSettings {
public:
    static constexpr qint64 DefaultMaxFrameBytes = 64 * 1024 * 1024;
    static constexpr int DefaultMaxSessions = 100;
    // Longer than the client's keep-alive period of three hours, so a working client stays.
    static constexpr int DefaultSessionIdleSeconds = 4 * 3600;
    static constexpr int DefaultMaxProvidersPerSession = 256;
    static constexpr int DefaultStatementSeconds = 30;

    // Reads the file; a missing file gives the defaults. Throws Exception for values that cannot
    // be used, naming the key.
    static ServerSettings load(const QString& fileName);
    // The text --help shows about the file.
    static QString help();

    DatabaseLocation Database;
    bool DemoData = false;
    QHostAddress ListenAddress{QHostAddress::LocalHost};
    quint16 Port = AppServerFrame::DefaultPort;
    qint64 MaxFrameBytes = DefaultMaxFrameBytes;
    int MaxSessions = DefaultMaxSessions;
    int SessionIdleSeconds = DefaultSessionIdleSeconds;
    int MaxProvidersPerSession = DefaultMaxProvidersPerSession;
    int StatementSeconds = DefaultStatementSeconds;
    QString LogFile;
};
