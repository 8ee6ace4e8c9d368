/*
 * Writes a report to a single file through QSaveFile, so the target changes only when EndJob
 * commits. Subclasses supply the page writing and may override Begin and End, which do nothing
 * here.
 */
#include "platform/report/TppFileDevice.h"

#include "platform/data/Exception.h"

void TppFileDevice::WriteFailed(const QString& fileName, const QString& reason) {
    throw EInOutError(QStringLiteral("100560|The report could not be written to \"%1\".\r\n%2")
                          .arg(fileName, reason));
}

// An empty file name fails before any file is touched; otherwise the job always starts, since a
// failure to open throws instead of returning false.
bool TppFileDevice::StartJob(TppReport& report, int pageCount) {
    if (m_fileName.isEmpty())
        WriteFailed(m_fileName, QStringLiteral("No file name was given."));
    m_pageCount = pageCount;
    m_file = std::make_unique<QSaveFile>(m_fileName);
    if (!m_file->open(QIODevice::WriteOnly))
        WriteFailed(m_fileName, m_file->errorString());
    Begin(*m_file, report, pageCount);
    return true;
}

void TppFileDevice::ReceivePage(TppPage&& page) {
    // Each page is written and dropped at once, so at most one page is ever held.
    NotePagesHeld(1);
    WritePage(*m_file, page);
}

void TppFileDevice::EndJob(int pageCount) {
    // Stored again because a one-pass report only learns its page count here.
    m_pageCount = pageCount;
    End(*m_file, pageCount);
    // QSaveFile replaces the target only on commit; when this fails, the old file stays in place.
    if (!m_file->commit())
        WriteFailed(m_fileName, m_file->errorString());
    m_file.reset();
}

// Works with no open file as well, before StartJob or after EndJob; cancelWriting makes the save
// file discard what was written.
void TppFileDevice::CancelJob() {
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

void TppFileDevice::Begin(QIODevice&, TppReport&, int) {}

void TppFileDevice::End(QIODevice&, int) {}
