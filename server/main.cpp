/*
 * Starts zrmbsrv. It parses the command line, loads the settings, opens the log, makes sure the
 * database exists and is built, and creates the engine. It then either registers an administrator
 * and ends, or listens until a shutdown signal. Any exception in that sequence is caught at the
 * end, logged when the log is already open, printed to standard error and returned as exit code 1.
 * The order matters: the log needs the settings' file name, and the listener needs the engine it
 * hands to every session.
 */
#include "db/AppServerEngineFactory.h"
#include "db/DemoLogins.h"
#include "db/PostgresDatabaseBuilder.h"
#include "db/ProductAccount.h"
#include "db/SqliteDatabaseBuilder.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"
#include "platform/os/Clock.h"
#include "platform/os/ShutdownSignal.h"
#include "server/QtMessageLog.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"
#include "server/TerminalPassword.h"
#include "server/ZrmbServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <memory>

namespace {

// Registers the first administrator in the engine and as a product account. With demoLogins, it
// also registers every demo account with the same password and prints their names.
int createAdministrator(AppServerEngine& server, const QString& user, bool demoLogins) {
    DbConnection db(server.location());
    // Checked before any password is asked for, so a database without demo data fails without
    // prompting.
    if (demoLogins && !DemoLogins::available(db))
        throw Exception(QStringLiteral("The database holds no demo data: --demo-logins has "
                                       "nothing to register."));
    QString password = qEnvironmentVariable("JOV_ADMIN_PASSWORD");
    // Removed once read, so the password does not stay in the process environment. An unset or
    // empty variable falls back to the terminal, which asks twice.
    qunsetenv("JOV_ADMIN_PASSWORD");
    if (password.isEmpty())
        password = TerminalPassword::read(QStringLiteral("Password for %1: ").arg(user));
    server.createAdministrator(user, password);
    // The product knows its administrator too, so that each log-in is audited as what it was.
    ProductAccount::ensureRow(db, user, DemoLogins::administratorProfile(db));
    QTextStream out(stdout);
    out << "Administrator " << user << " created." << Qt::endl;
    if (demoLogins) {
        const QStringList users = DemoLogins::registerAll(db, user, password);
        out << "Demo log-ins with the same password: " << users.join(QStringLiteral(", "))
            << Qt::endl;
    }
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
    const QCommandLineOption demoLoginsOption(
        QStringLiteral("demo-logins"),
        QStringLiteral("With --create-admin: also registers every account of the demo data with "
                       "the same password."));
    parser.addOption(settingsOption);
    parser.addOption(adminOption);
    parser.addOption(demoLoginsOption);
    // process() prints and exits on --help, --version or an unknown option, so nothing below runs
    // then.
    parser.process(app);

    QTextStream err(stderr);
    // Declared first so that it goes last: the engine and the settings are destroyed before it.
    std::unique_ptr<ServerLog> log;
    // Used by both catch blocks; before the log exists, the message goes only to standard error.
    const auto fail = [&](const QString& message) {
        if (log)
            log->write(QStringLiteral("stopped: %1").arg(message));
        err << "zrmbsrv: " << message << Qt::endl;
        return 1;
    };
    try {
        // Without --settings this reads zrmbsrv.ini from the working directory.
        const ServerSettings settings = ServerSettings::load(parser.value(settingsOption));
        log = std::make_unique<ServerLog>(settings.LogFile);
        const QtMessageLog qtMessages(*log);
        // The database is created or built before the engine that opens it.
        if (settings.Database.isSQLite())
            SqliteDatabaseBuilder::ensureExists(settings.Database.fileName(), settings.DemoData);
        else {
            // Only a warning: start-up goes on with the password from the settings.
            if (!settings.Database.value(QStringLiteral("password")).isEmpty())
                log->write(QStringLiteral("warning: the settings file holds the database "
                                          "password; keep it in ~/.pgpass or PGPASSWORD instead"));
            if (PostgresDatabaseBuilder::ensureBuilt(settings.Database, settings.DemoData))
                log->write(QStringLiteral("built the product's tables in %1%2")
                               .arg(settings.Database.displayName(),
                                    settings.DemoData ? QStringLiteral(", with the demo data")
                                                      : QString()));
        }
        ServerOptions options;
        options.maxProvidersPerSession = settings.MaxProvidersPerSession;
        options.clientsMustLogOn = true;
        options.statementSeconds = settings.StatementSeconds;
        options.writeStatementSeconds = settings.WriteStatementSeconds;
        options.maxHeldResultBytes = settings.MaxResultBytesPerSession;
        options.startLockSeconds = settings.StartLockSeconds;
        const auto server = AppServerEngineFactory::create(settings.Database, options);

        // Returns before listening, so --create-admin never opens the port.
        if (parser.isSet(adminOption))
            return createAdministrator(*server, parser.value(adminOption),
                                       parser.isSet(demoLoginsOption));

        // Every session thread ends in here, before the engine they use is destroyed.
        ZrmbServer listener(*server, settings, *log);
        ShutdownSignal stopSignal;
        QObject::connect(&stopSignal, &ShutdownSignal::received, &app, [&](int signalNumber) {
            log->write(QStringLiteral("signal %1: shutting down").arg(signalNumber));
            listener.shutDown();
            QCoreApplication::quit();
        });
        if (!listener.listen(settings.ListenAddress, settings.Port))
            throw Exception(QStringLiteral("Cannot listen on %1:%2: %3")
                                .arg(settings.ListenAddress.toString())
                                .arg(settings.Port)
                                .arg(listener.errorString()));
        // Taken from the listener, not the settings, so Port=0 shows the port the system actually
        // chose.
        const QString where = QStringLiteral("%1:%2")
                                  .arg(listener.serverAddress().toString())
                                  .arg(listener.serverPort());
        log->write(QStringLiteral("listening on %1, database %2")
                       .arg(where, settings.Database.displayName()));
        QTextStream(stdout) << "zrmbsrv listening on " << where << Qt::endl;
        const int code = app.exec();
        // Runs however exec ended; after a signal it runs a second time on a listener already shut
        // down.
        listener.shutDown();
        log->write(QStringLiteral("stopped"));
        return code;
    } catch (const std::exception& e) {
        // Exceptions from anywhere above, including the settings and the engine, end with exit
        // code 1.
        return fail(messageOf(e));
    } catch (...) {
        return fail(QStringLiteral("an unknown error"));
    }
}
