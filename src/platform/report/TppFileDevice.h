#pragma once

#include "platform/report/TppDevice.h"

#include <QSaveFile>
#include <memory>

// A device that writes one file: written beside the target and renamed over it only when the
// whole report is there, so a failed or cancelled job leaves no half-written file.
class TppFileDevice : public TppDevice {
public:
    explicit TppFileDevice(QString fileName) : m_fileName(std::move(fileName)) {}

    bool StartJob(TppReport& report, int pageCount) override;
    void ReceivePage(TppPage&& page) override;
    void EndJob(int pageCount) override;
    void CancelJob() override;
    const QString& FileName() const { return m_fileName; }

    // Raises the coded message of a file that could not be written.
    [[noreturn]] static void WriteFailed(const QString& fileName, const QString& reason);

protected:
    virtual void Begin(QIODevice& out, TppReport& report, int pageCount);
    virtual void WritePage(QIODevice& out, const TppPage& page) = 0;
    virtual void End(QIODevice& out, int pageCount);
    // The page count as far as known: from the first pass, else the pages so far.
    int KnownPageCount() const { return m_pageCount; }

private:
    QString m_fileName;
    std::unique_ptr<QSaveFile> m_file;
    int m_pageCount = 0;
};
