#pragma once

#include "platform/report/TppPage.h"

#include <QCborMap>
#include <QList>
#include <QString>

// The report archive (.raf): the laid-out pages in CBOR, so they can be shown and printed again
// without the data. A map {"format", "version", "pageCount"} is followed by one map per page.
namespace TppArchive {

constexpr int kVersion = 1;
inline const char* kFormat = "JOV report archive";

QCborMap PageToCbor(const TppPage& page);
TppPage PageFromCbor(const QCborMap& map);

struct Contents {
    int pageCount = 0;
    QList<TppPage> pages;
};
// Raises the coded message of a file that is not an archive of a version it reads.
Contents Read(const QString& fileName);

} // namespace TppArchive
