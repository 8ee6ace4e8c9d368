#pragma once

#include "TppDevice.h"

#include <QStringList>

// "GraphicFile": one JPEG picture per page, name.jpg, name_2.jpg, ... Each is written beside its
// name and renamed; a failed or cancelled job removes the pictures it had written.
class TppJpegDevice : public TppDevice {
public:
    explicit TppJpegDevice(QString fileName, int dotsPerInch = 150)
        : m_fileName(std::move(fileName)), m_dpi(dotsPerInch) {}

    static QString PageFileName(const QString& fileName, int pageNo);
    bool StartJob(TppReport& report, int pageCount) override;
    void ReceivePage(TppPage&& page) override;
    void EndJob(int pageCount) override;
    void CancelJob() override;
    const QStringList& Written() const { return m_written; }

private:
    QString m_fileName;
    int m_dpi;
    int m_pageCount = 0;
    QStringList m_written;
};
