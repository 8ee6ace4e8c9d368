/*
 * TppArchiveDevice writes the head map in Begin and one map per page in WritePage, each as its own
 * top-level CBOR item that TppArchive::Read takes apart in the same order.
 */
#include "platform/report/TppArchiveDevice.h"

#include "platform/report/TppArchive.h"

#include <QCborValue>

void TppArchiveDevice::Begin(QIODevice& out, TppReport&, int pageCount) {
    const QCborMap head{{QStringLiteral("format"), QLatin1String(TppArchive::kFormat)},
                        {QStringLiteral("version"), TppArchive::kVersion},
                        {QStringLiteral("pageCount"), pageCount}};
    out.write(QCborValue(head).toCbor());
}

void TppArchiveDevice::WritePage(QIODevice& out, const TppPage& page) {
    out.write(QCborValue(TppArchive::PageToCbor(page)).toCbor());
}
