/*
 * Starts a zrmbsrv process over a given database, inside the object's own temporary folder, and
 * hands out connections to it. The constructor writes a settings file that asks for port 0. It
 * then launches the program and reads its standard output until a "listening on host:port" line
 * gives the real port. open and openLoggedOn connect to that port on 127.0.0.1. stop ends the
 * process, first by terminate and then by kill, and the destructor calls it, so the server lives
 * exactly as long as the object.
 */
#include "BenchZrmbsrv.h"

#include "ProcessUsage.h"
#include "ServerLogon.h"
#include "platform/data/Exception.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

BenchZrmbsrv::BenchZrmbsrv(const DatabaseLocation& database, const QString& extraSettings) {
    const QString settings = m_folder.filePath(QStringLiteral("zrmbsrv.ini"));
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write %1").arg(settings));
    file.write(
        QStringLiteral("[Database]\nLocation=%1\n[Listen]\nPort=0\n[Log]\nFile=zrmbsrv.log\n%2\n")
            .arg(database.text(), extraSettings)
            .toUtf8());
    file.close();
    m_process.setProgram(QStringLiteral(ZRMBSRV_PATH));
    m_process.setArguments({QStringLiteral("--settings"), settings});
    m_process.setStandardErrorFile(m_folder.filePath(QStringLiteral("stderr.txt")));
    m_process.start();
    static const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
    QByteArray out;
    const QDeadlineTimer deadline(60000);
    // Reading stops when the port line appears, when the process exits or after 60 seconds. Output
    // is added to one buffer because the line may arrive split across several reads.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        if (m_process.waitForReadyRead(100))
            out += m_process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            return;
        }
    }
    // Stopping first means the process has finished writing stderr.txt, and that file's text goes
    // into the exception.
    stop();
    QFile errors(m_folder.filePath(QStringLiteral("stderr.txt")));
    errors.open(QIODevice::ReadOnly);
    throw Exception(
        QStringLiteral("zrmbsrv did not start: %1").arg(QString::fromUtf8(errors.readAll())));
}

BenchZrmbsrv::~BenchZrmbsrv() {
    stop();
}

qint64 BenchZrmbsrv::peakKiB() const {
    return ProcessUsage::peakKiB(pid());
}

qint64 BenchZrmbsrv::residentKiB() const {
    return ProcessUsage::residentKiB(pid());
}

void BenchZrmbsrv::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // terminate only asks the process to end. If it is still running after 10 seconds, kill forces
    // it, and there is a further 5-second wait.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

std::unique_ptr<SocketConnection> BenchZrmbsrv::open() const {
    auto connection = std::make_unique<SocketConnection>();
    connection->setAddress(QStringLiteral("127.0.0.1"));
    connection->setPort(m_port);
    connection->Open();
    return connection;
}

std::unique_ptr<SocketConnection> BenchZrmbsrv::openLoggedOn() const {
    auto connection = open();
    ServerLogon::logOn(*connection);
    return connection;
}
