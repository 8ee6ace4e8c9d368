/*
 * Installs a Qt message handler that puts the level and any category other than the default one in
 * front of each message and writes it to the ServerLog given to the constructor; the destructor
 * puts back the handler it replaced.
 */
#include "server/QtMessageLog.h"

#include "server/ServerLog.h"

#include <QString>
#include <atomic>

namespace {

// Atomic because Qt may call the handler from any thread.
std::atomic<ServerLog*> routedTo{nullptr};

const char* levelOf(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "message";
}

void writeToLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    ServerLog* log = routedTo.load();
    if (!log)
        return;
    // Qt's "default" category adds nothing to a line, so it is left out.
    const QString category = context.category && qstrcmp(context.category, "default") != 0
                                 ? QString::fromLatin1(context.category) + QStringLiteral(": ")
                                 : QString();
    log->write(QString::fromLatin1(levelOf(type)) + QStringLiteral(": ") + category + message);
}

} // namespace

QtMessageLog::QtMessageLog(ServerLog& log) {
    routedTo.store(&log);
    m_previous = qInstallMessageHandler(writeToLog);
}

QtMessageLog::~QtMessageLog() {
    qInstallMessageHandler(m_previous);
    routedTo.store(nullptr);
}
