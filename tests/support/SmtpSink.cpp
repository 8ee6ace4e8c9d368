/*
 * Runs the sink script under /usr/bin/python3 on a loopback port and waits until it prints
 * "ready". The messages are then read back from the JSON files the script leaves in a temporary
 * folder, ordered by the number that starts each file's name. The destructor closes the script's
 * input and waits for it to end, killing it when it does not.
 */
#include "SmtpSink.h"

#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>

#include <algorithm>

namespace {

// Debian's modules are found by Debian's interpreter, whichever python3 comes first on PATH.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Port 0 lets the system pick a free port; the probe closes as it leaves scope so the sink can
// bind that port. Gives 0 when listening fails.
int freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

// A start failure, a wait past 30 s, a crash or a nonzero exit of the import all give the same
// reason.
QString SmtpSink::unavailableReason() {
    QProcess check;
    check.start(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    if (!check.waitForFinished(30000) || check.exitStatus() != QProcess::NormalExit ||
        check.exitCode() != 0)
        return QStringLiteral("python3-aiosmtpd is not installed (scripts/setup installs it)");
    return QString();
}

SmtpSink::SmtpSink() {
    m_port = freePort();
    // The script's errors reach the test's output, while its standard output stays readable for
    // the "ready" line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(
        kPython, {QStringLiteral(JOV_SMTP_SINK_SCRIPT), QString::number(m_port), m_folder.path()});
    // Output can arrive in pieces, so it is gathered in `said` before looking for "ready".
    // m_running stays false when the process ends or the deadline passes first.
    QByteArray said;
    m_running = waitUntil("the SMTP sink listens", [this, &said] {
        said += m_process.readAllStandardOutput();
        return m_process.state() == QProcess::Running && said.contains("ready");
    });
}

SmtpSink::~SmtpSink() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The script first gets 10 s to end by itself once its input closes; after that it is killed
    // and waited for 5 s more.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<QJsonObject> SmtpSink::messages() const {
    QDir folder(m_folder.path());
    QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
    // Sorting by the numeric prefix puts "10.json" after "2.json", which plain name order would
    // reverse.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('.'), 0, 0).toInt() <
               b.section(QLatin1Char('.'), 0, 0).toInt();
    });
    QList<QJsonObject> result;
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened is skipped; text that is not valid JSON gives an empty
        // object.
        if (file.open(QIODevice::ReadOnly))
            result << QJsonDocument::fromJson(file.readAll()).object();
    }
    return result;
}

// Each check rereads the folder through messages().
bool SmtpSink::waitForMessages(int count) {
    return waitUntil("the SMTP sink received the messages",
                     [this, count] { return messages().size() >= count; });
}

// "headers" holds [name, value] pairs; the name is matched ignoring case, and the first match
// wins.
QString SmtpSink::header(const QJsonObject& message, const QString& name) {
    for (const QJsonValue& pair : message.value(QStringLiteral("headers")).toArray())
        if (pair.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.toArray().at(1).toString();
    return QString();
}
