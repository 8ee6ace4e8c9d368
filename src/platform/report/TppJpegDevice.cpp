#include "TppJpegDevice.h"

#include "TppFileDevice.h"
#include "TppPagePainter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

QString TppJpegDevice::PageFileName(const QString& fileName, int pageNo) {
    if (pageNo <= 1)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral("_%1").arg(pageNo) +
           suffix;
}

bool TppJpegDevice::StartJob(TppReport&, int pageCount) {
    if (m_fileName.isEmpty())
        TppFileDevice::WriteFailed(m_fileName, QStringLiteral("No file name was given."));
    m_pageCount = pageCount;
    m_written.clear();
    return true;
}

void TppJpegDevice::ReceivePage(TppPage&& page) {
    NotePagesHeld(1);
    const double f = m_dpi / 25.4;
    QImage image(int(std::lround(page.PaperSize.width() * f)),
                 int(std::lround(page.PaperSize.height() * f)), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(m_dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(m_dpi / 0.0254)));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        TppPagePainter::Paint(painter, page, m_pageCount, f);
    }
    const QString name = PageFileName(m_fileName, page.PageNo);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "JPG", 90) || !file.commit()) {
        const QString reason = file.errorString();
        CancelJob();
        TppFileDevice::WriteFailed(name, reason);
    }
    m_written.append(name);
}

void TppJpegDevice::EndJob(int) {}

void TppJpegDevice::CancelJob() {
    for (const QString& name : std::as_const(m_written))
        QFile::remove(name);
    m_written.clear();
}
