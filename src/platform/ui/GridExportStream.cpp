/*
 * Opens an export file, emptying any old contents, and on finish checks that everything written
 * reached it. Any failure raises EInOutError with Qt's error text.
 */
#include "platform/ui/GridExportStream.h"

#include "platform/data/Exception.h"

GridExportStream::GridExportStream(const QString& path) : m_file(path) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(m_file.errorString());
}

void GridExportStream::finish() {
    const bool flushed = m_file.flush();
    // Checking error() as well catches a write that failed before the flush.
    if (!flushed || m_file.error() != QFileDevice::NoError)
        throw EInOutError(m_file.errorString());
    m_file.close();
}
