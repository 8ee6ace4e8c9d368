/*
 * Writes time-stamped lines, one per call, to a file opened for appending or to unbuffered
 * standard error, holding a mutex so lines written from several threads never interleave.
 */
#include "server/ServerLog.h"

#include "platform/data/Exception.h"

#include <QDateTime>
#include <QMutexLocker>

ServerLog::ServerLog(const QString& fileName) {
    if (!fileName.isEmpty())
        m_file.setFileName(fileName);
    const bool opened =
        fileName.isEmpty()
            ? m_file.open(stderr, QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)
            : m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    if (!opened)
        throw Exception(QStringLiteral("Cannot open the log %1: %2")
                            .arg(fileName.isEmpty() ? QStringLiteral("stderr") : fileName,
                                 m_file.errorString()));
}

void ServerLog::write(const QString& line) {
    // Built and encoded before the lock, so the mutex covers only the write and the flush that
    // pushes each line out at once.
    const QByteArray text = (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) +
                             QLatin1Char(' ') + line + QLatin1Char('\n'))
                                .toUtf8();
    QMutexLocker lock(&m_mutex);
    m_file.write(text);
    m_file.flush();
}
