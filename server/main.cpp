#include "AppServerEngine.h"
#include "AppServerEngineFactory.h"
#include "Clock.h"
#include "Exception.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "SqliteDatabaseBuilder.h"
#include "TerminalPassword.h"
#include "ZrmbServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

int createAdministrator(AppServerEngine& server, const QString& user) {
    QString password = qEnvironmentVariable("JOV_ADMIN_PASSWORD");
    qunsetenv("JOV_ADMIN_PASSWORD");
    if (password.isEmpty())
        password = TerminalPassword::read(QStringLiteral("Password for %1: ").arg(user));
    server.createAdministrator(user, password);
    QTextStream(stdout) << "Administrator " << user << " created." << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SystemClock::readTimeZoneOnce();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zrmbsrv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(JOV_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(ServerSettings::help());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"), QStringLiteral("The settings file (default: zrmbsrv.ini)."),
        QStringLiteral("file"), QStringLiteral("zrmbsrv.ini"));
    const QCommandLineOption adminOption(
        QStringLiteral("create-admin"),
        QStringLiteral("Registers the first administrator USER and ends."), QStringLiteral("USER"));
    parser.addOption(settingsOption);
    parser.addOption(adminOption);
    parser.process(app);

    QTextStream err(stderr);
    try {
        const ServerSettings settings = ServerSettings::load(parser.value(settingsOption));
        ServerLog log(settings.LogFile);
        if (settings.Database.isSQLite())
            SqliteDatabaseBuilder::ensureExists(settings.Database.fileName(), settings.DemoData);
        else if (!settings.Database.value(QStringLiteral("password")).isEmpty())
            log.write(QStringLiteral("warning: the settings file holds the database password; "
                                     "keep it in ~/.pgpass or PGPASSWORD instead"));
        ServerOptions options;
        options.maxProvidersPerSession = settings.MaxProvidersPerSession;
        options.clientsMustLogOn = true;
        options.statementSeconds = settings.StatementSeconds;
        const auto server = AppServerEngineFactory::create(settings.Database, options);

        if (parser.isSet(adminOption))
            return createAdministrator(*server, parser.value(adminOption));

        ZrmbServer listener(*server, settings, log);
        if (!listener.listen(settings.ListenAddress, settings.Port))
            throw Exception(QStringLiteral("Cannot listen on %1:%2: %3")
                                .arg(settings.ListenAddress.toString())
                                .arg(settings.Port)
                                .arg(listener.errorString()));
        const QString where = QStringLiteral("%1:%2")
                                  .arg(listener.serverAddress().toString())
                                  .arg(listener.serverPort());
        log.write(QStringLiteral("listening on %1, database %2")
                      .arg(where, settings.Database.displayName()));
        QTextStream(stdout) << "zrmbsrv listening on " << where << Qt::endl;
        return app.exec();
    } catch (const Exception& e) {
        err << "zrmbsrv: " << e.message() << Qt::endl;
        return 1;
    }
}
