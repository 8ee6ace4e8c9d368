#pragma once

#include "platform/report/TppDevice.h"

#include <QList>
#include <QString>

// "GraphicFile": one JPEG picture per page, name.jpg, name_2.jpg, ... Each is written beside its
// name, and all are renamed over their names only when the whole report is there: a failed or
// cancelled job removes what it wrote and leaves the pictures of those names as they were.
class TppJpegDevice : public TppDevice {
public:
    explicit TppJpegDevice(QString fileName, int dotsPerInch = 150)
        : m_fileName(std::move(fileName)), m_dpi(dotsPerInch) {}

    static QString PageFileName(const QString& fileName, int pageNo);
    bool StartJob(TppReport& report, int pageCount) override;
    void ReceivePage(TppPage&& page) override;
    void EndJob(int pageCount) override;
    void CancelJob() override;

private:
    struct Picture {
        QString part; // written here first
        QString name;
    };
    void RemoveParts();

    QString m_fileName;
    int m_dpi;
    int m_pageCount = 0;
    QList<Picture> m_written;
};
