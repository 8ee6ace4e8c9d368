#include "ServerSettings.h"

#include "Exception.h"
#include "IniFile.h"
#include "SqliteDatabaseBuilder.h"

#include <QDir>
#include <QFileInfo>

namespace {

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

} // namespace

ServerSettings ServerSettings::load(const QString& fileName) {
    const IniFile ini(fileName);
    const QDir folder = QFileInfo(fileName).absoluteDir();
    ServerSettings s;

    const QString location =
        ini.ReadString(QStringLiteral("Database"), QStringLiteral("Location"), QString()).trimmed();
    s.Database = DatabaseLocation::parse(location.isEmpty() ? SqliteDatabaseBuilder::DefaultFileName
                                                            : location);
    if (s.Database.isSQLite())
        s.Database = DatabaseLocation::sqliteFile(folder.absoluteFilePath(s.Database.fileName()));
    s.DemoData = positive(ini, "Database", "DemoData", 0, 0, 1) == 1;

    const QString address =
        ini.ReadString(QStringLiteral("Listen"), QStringLiteral("Address"), QString()).trimmed();
    if (!address.isEmpty() && !s.ListenAddress.setAddress(address))
        throw Exception(QStringLiteral("[Listen] Address is not an address: \"%1\"").arg(address));
    s.Port = quint16(positive(ini, "Listen", "Port", AppServerFrame::DefaultPort, 0, 65535));

    s.MaxFrameBytes =
        positive(ini, "Limits", "MaxFrameBytes", DefaultMaxFrameBytes, 1024, qint64(1) << 31);
    s.MaxSessions = int(positive(ini, "Limits", "MaxSessions", DefaultMaxSessions, 1, 100000));
    s.SessionIdleSeconds = int(
        positive(ini, "Limits", "SessionIdleSeconds", DefaultSessionIdleSeconds, 1, 30 * 86400));
    s.MaxProvidersPerSession = int(positive(ini, "Limits", "MaxProvidersPerSession",
                                            DefaultMaxProvidersPerSession, 1, 1000000));
    s.StatementSeconds =
        int(positive(ini, "Limits", "StatementSeconds", DefaultStatementSeconds, 1, 30 * 86400));

    const QString log = ini.ReadString(QStringLiteral("Log"), QStringLiteral("File"), QString());
    s.LogFile = log.trimmed().isEmpty() ? QString() : folder.absoluteFilePath(log.trimmed());
    return s;
}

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
        "  [Listen]\n"
        "  Address=127.0.0.1        listen address; loopback unless set otherwise\n"
        "  Port=211                 TCP port; 0 takes any free port\n"
        "  [Limits]\n"
        "  MaxFrameBytes=67108864   larger requests are refused and the connection closed\n"
        "  MaxSessions=100          connections beyond this are refused\n"
        "  SessionIdleSeconds=14400 a silent session is closed and its providers freed\n"
        "  MaxProvidersPerSession=256\n"
        "  StatementSeconds=30      a client statement running longer is cancelled\n"
        "  [Log]\n"
        "  File=                    log file, relative to the settings file; empty: stderr\n"
        "\n"
        "--create-admin USER reads the password from JOV_ADMIN_PASSWORD, else from the\n"
        "terminal without echo.");
}
