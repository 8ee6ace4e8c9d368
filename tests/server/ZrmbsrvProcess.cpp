/*
 * Runs zrmbsrv as a child process for tests. The constructor writes a settings file into the
 * temporary folder naming the database, port 0 and a log file, then start() launches the program
 * and reads its standard output until a "listening on host:port" line gives the port it chose.
 * restart() kills it and pins that port in the settings so connections made afterwards still reach
 * it; stop() and kill() end it, and the destructor fails the running test when standard error
 * mentions a sanitizer. Memory figures come from the child's /proc entries and session counts from
 * its log, while run() executes the program separately, to its end.
 */
#include "ZrmbsrvProcess.h"

#include "ServerTestDatabase.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

QString ZrmbsrvProcess::program() {
    return QStringLiteral(ZRMBSRV_PATH);
}

ZrmbsrvProcess::ZrmbsrvProcess(const QString& databaseFile, const QString& extraSettings)
    : ZrmbsrvProcess(DatabaseLocation::sqliteFile(databaseFile), extraSettings) {}

ZrmbsrvProcess::ZrmbsrvProcess(const DatabaseLocation& database, const QString& extraSettings) {
    // Port=0 lets the server take any free port. The extra settings come after the [Log] section,
    // so extra lines without a section header of their own are read as part of [Log].
    m_folder.write("zrmbsrv.ini",
                   QStringLiteral("[Database]\nLocation=%1\n[Listen]\nPort=0\n"
                                  "[Log]\nFile=zrmbsrv.log\n%2\n")
                       .arg(ServerTestDatabase::withClientLogin(database).text(), extraSettings)
                       .toUtf8());
    start();
}

void ZrmbsrvProcess::start() {
    m_process.setProgram(program());
    m_process.setArguments({QStringLiteral("--settings"), m_folder.file("zrmbsrv.ini")});
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // A file, not a pipe: nobody reads a pipe while a test runs, and a full one would stop it.
    // Appended to, so a restart keeps what the run before it reported.
    m_process.setStandardErrorFile(m_folder.file("stderr.txt"), QIODevice::Append);
    m_process.start();
    static const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
    QByteArray out;
    // Polls in 100 ms steps for at most 20 s; a child that exits without announcing a port ends
    // the wait early.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_process.waitForReadyRead(100))
            out += m_process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            return;
        }
        if (m_process.state() == QProcess::NotRunning)
            break;
    }
    // On a timeout or an early exit the child is killed, and whatever it wrote to stderr.txt
    // becomes the exception's message.
    kill();
    throw Exception(QStringLiteral("zrmbsrv did not start: %1").arg(errors()));
}

void ZrmbsrvProcess::restart() {
    kill();
    // Where its clients will look for it again.
    QString settings = QString::fromUtf8(m_folder.read("zrmbsrv.ini"));
    // Only a file still reading Port=0 changes; after the first restart the port is already fixed,
    // replace finds nothing and the file stays as it is.
    settings.replace(QStringLiteral("[Listen]\nPort=0\n"),
                     QStringLiteral("[Listen]\nPort=%1\n").arg(m_port));
    m_folder.write("zrmbsrv.ini", settings.toUtf8());
    start();
}

ZrmbsrvProcess::~ZrmbsrvProcess() {
    if (running()) {
        m_process.terminate();
        // terminate asks for an orderly exit (SIGTERM on Unix); a child still running after 5 s is
        // killed.
        if (!m_process.waitForFinished(5000))
            kill();
    }
    const QString errors = this->errors();
    // Read after the child has ended, so its complete report is in the file.
    if (errors.contains(QLatin1String("Sanitizer")))
        ADD_FAILURE() << "zrmbsrv reported:\n" << errors.toStdString();
}

void ZrmbsrvProcess::kill() {
    if (!running())
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

int ZrmbsrvProcess::stop(int signalNumber) {
    if (!running())
        return -1;
    ::kill(pid_t(m_process.processId()), signalNumber);
    if (!m_process.waitForFinished(30000)) {
        kill();
        return -1;
    }
    // A crash gives -1 rather than an exit code that would mean nothing.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

qint64 ZrmbsrvProcess::memoryKiB(const char* field) const {
    // Linux only: elsewhere, or once the child has ended and has no process id, the open fails and
    // -1 is returned.
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void ZrmbsrvProcess::resetPeakMemory() const {
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(m_process.processId()));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QString ZrmbsrvProcess::log() const {
    return QString::fromUtf8(m_folder.read("zrmbsrv.log"));
}

QString ZrmbsrvProcess::errors() const {
    return QString::fromUtf8(m_folder.read("stderr.txt"));
}

int ZrmbsrvProcess::openSessions() const {
    static const QRegularExpression connected(
        QStringLiteral(R"(^\S+ session \d+ \(.*\): connected$)"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression ended(
        QStringLiteral(R"(^\S+ session \d+ \(.*\): (disconnected|went away with |closed ))"),
        QRegularExpression::MultilineOption);
    const QString text = log();
    // Counts over the whole log on each call: every connected line minus every ended line, not a
    // pairing of sessions.
    return int(text.count(connected) - text.count(ended));
}

std::unique_ptr<SocketConnection> ZrmbsrvProcess::connection() const {
    auto connection = std::make_unique<SocketConnection>();
    connection->setAddress(QStringLiteral("127.0.0.1"));
    connection->setPort(m_port);
    return connection;
}

int ZrmbsrvProcess::run(const QStringList& arguments, QString* output,
                        const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Merged channels hand the caller standard output and standard error as one text; closing the
    // write channel gives the program end of input at once.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program(), arguments);
    process.closeWriteChannel();
    // A program still running after 30 s is killed and -1 is returned, leaving output untouched.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
