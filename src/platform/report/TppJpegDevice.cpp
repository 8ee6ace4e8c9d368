/*
 * Renders each page to a JPEG picture at the chosen resolution and writes it to a temporary file
 * beside its final name. The temporary names are collected in page order. EndJob renames them all
 * into place, while a failure or CancelJob deletes those not yet renamed.
 */
#include "platform/report/TppJpegDevice.h"

#include "platform/report/TppFileDevice.h"
#include "platform/report/TppPagePainter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

// Page 1 keeps the name, and later pages add _N before the last suffix. Example: "out/rep.jpg" on
// page 3 gives "out/rep_3.jpg", and "out/rep" gives "out/rep_3".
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
    // f is dots per millimetre. At 150 dpi it is about 5.906, so A4 paper of 210 × 297 mm becomes
    // 1240 × 1754 pixels.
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
    // The temporary file sits in the final name's directory, so the later rename stays on one file
    // system. It is kept after closing until EndJob or RemoveParts deals with it.
    QTemporaryFile part(name + QStringLiteral(".XXXXXX"));
    part.setAutoRemove(false);
    const bool written = part.open() && image.save(&part, "JPG", 90) && part.flush();
    // A part that opened is listed even if writing to it failed, so that cancelling removes it.
    if (part.isOpen()) {
        m_written.append({part.fileName(), name});
        // A temporary file is its owner's alone; the picture is as readable as one written
        // in place, or as the one it replaces.
        const QFileInfo earlier(name);
        part.setPermissions(earlier.exists() ? earlier.permissions()
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    if (!written) {
        // The reason is read before CancelJob clears the parts.
        const QString reason = part.errorString();
        CancelJob();
        TppFileDevice::WriteFailed(name, reason);
    }
}

void TppJpegDevice::EndJob(int) {
    for (qsizetype i = 0; i < m_written.size(); ++i) {
        const Picture p = m_written[i];
        // rename() puts the picture in its place at once, over an earlier one of that name.
        if (std::rename(QFile::encodeName(p.part).constData(),
                        QFile::encodeName(p.name).constData()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            m_written.remove(0, i); // those are in their places
            RemoveParts();
            TppFileDevice::WriteFailed(p.name, reason);
        }
    }
    m_written.clear();
}

void TppJpegDevice::CancelJob() {
    RemoveParts();
}

void TppJpegDevice::RemoveParts() {
    for (const Picture& p : std::as_const(m_written))
        QFile::remove(p.part);
    m_written.clear();
}
