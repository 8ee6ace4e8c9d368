#include "ZrmbsrvProcess.h"

#include "Exception.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

QString ZrmbsrvProcess::program() {
    return QStringLiteral(ZRMBSRV_PATH);
}

ZrmbsrvProcess::ZrmbsrvProcess(const QString& databaseFile, const QString& extraSettings) {
    m_folder.write("zrmbsrv.ini", QStringLiteral("[Database]\nLocation=%1\n[Listen]\nPort=0\n"
                                                 "[Log]\nFile=zrmbsrv.log\n%2\n")
                                      .arg(databaseFile, extraSettings)
                                      .toUtf8());
    m_process.setProgram(program());
    m_process.setArguments({QStringLiteral("--settings"), m_folder.file("zrmbsrv.ini")});
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    static const QRegularExpression listening(QStringLiteral("listening on [^:]+:(\\d+)"));
    QByteArray out;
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
    const QString errors = QString::fromUtf8(m_process.readAllStandardError());
    kill();
    throw Exception(QStringLiteral("zrmbsrv did not start: %1").arg(errors));
}

ZrmbsrvProcess::~ZrmbsrvProcess() {
    if (running()) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            kill();
    }
}

void ZrmbsrvProcess::kill() {
    if (!running())
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString ZrmbsrvProcess::log() const {
    return QString::fromUtf8(m_folder.read("zrmbsrv.log"));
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
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program(), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
