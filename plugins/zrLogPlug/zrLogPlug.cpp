// The diagnostics library: a report of the installation (program and library versions, the
// settings files found, whether the server answers) for the program to show. Settings files are
// looked for where the program reads them: the home folder (the current directory) and, for the
// scheduler, the program folder. The report names files and addresses only, never their contents,
// so no secret can reach it.

#include "PluginInterface.h"
#include "platform/os/IniFile.h"
#include "platform/os/VersionResource.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <dlfcn.h>

namespace {

// The longest a run waits for the server in serverState, so one run can block for up to 3 seconds
// when the address does not answer.
constexpr int kConnectTimeoutMSecs = 3000;
// Port used when zrmb.ini yields a value outside 1 to 65535; it is also passed to ReadInteger as
// the default for the key.
constexpr quint16 kDefaultPort = 211;

// Holds the texts that initialise received, converted from UTF-8; they are kept until finalise
// resets them, and buildReport and serverState read them.
struct Connection {
    bool isDcom = false;
    QString serverAddress;
    QString alias;
    QString connectionName;
};

// Set only by initialise and cleared by finalise; run returns null while it is false.
bool ready = false;
Connection connection;
// Owns the bytes whose pointer run hands out, so that pointer stays valid until the next run
// reassigns it or finalise clears it.
QByteArray report;

// Checks only that the path exists; the file is never opened, so no setting can reach the report.
QString foundText(const QString& path) {
    return QFileInfo::exists(path) ? QStringLiteral("found") : QStringLiteral("not found");
}

// Example: a zrRazavodaServerPort of 70000, 0 or -5 in section Socket_Configuration falls back to
// kDefaultPort, while 8080 is used as it is.
quint16 serverPort(const QDir& home) {
    const IniFile zrmb(home.filePath(QStringLiteral("zrmb.ini")));
    const int port = zrmb.ReadInteger(QStringLiteral("Socket_Configuration"),
                                      QStringLiteral("zrRazavodaServerPort"), kDefaultPort);
    return port > 0 && port <= 65535 ? quint16(port) : kDefaultPort;
}

// A dcom connection is not probed; for a socket the probe is a TCP connect to address:port, and
// the socket is destroyed on return, so no connection stays open after the report.
QString serverState(const QDir& home) {
    if (connection.isDcom)
        return QStringLiteral("in process (dcom)");
    const quint16 port = serverPort(home);
    const QString target = QStringLiteral("%1:%2").arg(connection.serverAddress).arg(port);
    QTcpSocket socket;
    socket.connectToHost(connection.serverAddress, port);
    if (socket.waitForConnected(kConnectTimeoutMSecs))
        return target + QStringLiteral(" reachable");
    return target + QStringLiteral(" not reachable (") + socket.errorString() + u')';
}

// This library's file: its folder is the one the program takes its plug-ins from.
QString libraryFile() {
    // dladdr on an exported function of this library gives the path of the shared object holding
    // it; a zero return or a null name yields an empty string, and buildReport then takes the
    // program folder for the plug-ins.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&GetModuleInfo), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

// The result of VersionResource::read is tested before use; a missing result and an empty
// FileVersion both print "unknown".
QString versionOf(const QString& file) {
    const auto entries = VersionResource::read(file);
    const QString version = entries ? entries->value(QStringLiteral("FileVersion")) : QString();
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

// Example: name "zrLogPlug" looks for libzrLogPlug.so in the folder, and the version is read only
// when that file exists.
QString libraryLine(const QDir& folder, const QString& name) {
    const QString file = QStringLiteral("lib%1.so").arg(name);
    const QString path = folder.filePath(file);
    if (!QFileInfo::exists(path))
        return QStringLiteral("  %1: not found").arg(file);
    return QStringLiteral("  %1: found, version %2").arg(file, versionOf(path));
}

// The server line is built last, since serverState may wait for the connect timeout; the lines are
// joined with newlines and end with one.
QString buildReport() {
    const QDir home(QDir::currentPath());
    const QDir program(QCoreApplication::applicationDirPath());
    const QString library = libraryFile();
    const QDir plugins = library.isEmpty() ? program : QFileInfo(library).absoluteDir();
    QStringList lines{
        QStringLiteral("JOV system diagnostic report"),
        QStringLiteral("Created: ") +
            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
        QString(),
        QStringLiteral("Program: ") + QCoreApplication::applicationFilePath(),
        QStringLiteral("Program version: ") + versionOf(QCoreApplication::applicationFilePath()),
        QStringLiteral("Diagnostics library version: ") + versionOf(library),
        QStringLiteral("Plug-in libraries in ") + plugins.path() + u':',
        libraryLine(plugins, QStringLiteral("ZudezezAviz")),
        libraryLine(plugins, QStringLiteral("zrLogPlug")),
        QString(),
        QStringLiteral("Settings files in ") + home.path() + u':',
    };
    // These three settings files are looked for in the home folder only.
    for (const QString& name : {QStringLiteral("zrJOV.ini"), QStringLiteral("zrmb.ini"),
                                QStringLiteral("zrSQLParams.ini")})
        lines << QStringLiteral("  %1: %2").arg(name, foundText(home.filePath(name)));
    // zrSchedule.ini is looked for in the program folder, not the home folder.
    lines << QStringLiteral("Settings files in ") + program.path() + u':'
          << QStringLiteral("  zrSchedule.ini: ") +
                 foundText(program.filePath(QStringLiteral("zrSchedule.ini")))
          << QString()
          << QStringLiteral("Connection type: ") +
                 (connection.isDcom ? QStringLiteral("dcom") : QStringLiteral("socket"))
          << QStringLiteral("Alias: ") + connection.alias
          << QStringLiteral("Connection name: ") + connection.connectionName
          << QStringLiteral("Server: ") + serverState(home);
    return lines.join(u'\n') + u'\n';
}

// Example: a socket connection with address "  " and a connection name is not ready, because the
// trimmed address is empty; a dcom connection needs only the connection name.
bool initialise(bool isDcom, void*, const char* serverAddress, const char* alias,
                const char* connectionName) {
    connection = {isDcom, QString::fromUtf8(serverAddress), QString::fromUtf8(alias),
                  QString::fromUtf8(connectionName)};
    // A report without the connection it should check would mislead.
    ready = !connection.connectionName.isEmpty() &&
            (isDcom || !connection.serverAddress.trimmed().isEmpty());
    return ready;
}

// Each run rebuilds the whole report and probes the server again, replacing the buffer whose
// pointer an earlier run returned.
const char* run() {
    if (!ready)
        return nullptr;
    report = buildReport().toUtf8();
    return report.constData();
}

// After this, run returns null until initialise succeeds again.
void finalise() {
    ready = false;
    report.clear();
    connection = {};
}

// Work is a union, so this module sets its Run member by name; the absence library fills Calculate
// in the same slot.
const TPluginModuleRecord kModule = {
    1,
    "System diagnostics",
    "Versions, settings files and server connection of this installation",
    {nullptr, nullptr, nullptr},
    initialise,
    {.Run = run},
    finalise,
};

} // namespace

// This library has one module, so only index 0 has a record.
extern "C" int32_t GetModuleCount(void) {
    return 1;
}

extern "C" const TPluginModuleRecord* GetModuleInfo(int32_t index) {
    return index == 0 ? &kModule : nullptr;
}
