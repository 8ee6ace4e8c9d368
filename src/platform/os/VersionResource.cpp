/*
 * Reads and writes a block of Key=Value lines framed by begin and end markers inside any file.
 * read maps the file when it can, finds the first begin marker and the next end marker after it,
 * and parses the text between them. block writes the same framing, so its output reads back as the
 * same entries when keys hold no '=' and values hold no line breaks.
 */
#include "platform/os/VersionResource.h"

#include <QByteArrayView>
#include <QFile>

namespace VersionResource {

namespace {

// Assembled at run time so that the reader's own binary never holds a whole marker; the tag
// makes an accidental match in other files unlikely. cmake/VersionResource.cmake spells the same.
QByteArray marker(const char* which) {
    return QByteArray("<<JOV-VERSION-RESOURCE:") + "5e71c9a4" + ':' + which + ">>";
}

QMap<QString, QString> parse(QByteArrayView block) {
    QMap<QString, QString> entries;
    while (!block.isEmpty()) {
        const qsizetype end = block.indexOf('\n');
        QByteArrayView line = end < 0 ? block : block.first(end);
        block = end < 0 ? QByteArrayView() : block.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Splits at the first '=', so a value may hold '='; example: "A=b=c" gives A → "b=c". A
        // line without '=' or with an empty key is skipped.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            entries.insert(QString::fromUtf8(line.first(equals)),
                           QString::fromUtf8(line.sliced(equals + 1)));
    }
    return entries;
}

} // namespace

std::optional<QMap<QString, QString>> read(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArrayView data;
    QByteArray contents; // when the file cannot be mapped
    if (const qint64 size = file.size(); size > 0)
        if (const uchar* mapped = file.map(0, size))
            data = QByteArrayView(mapped, size);
    // An empty file is never mapped and mapping may fail; in both cases the contents are read
    // instead.
    if (data.isNull()) {
        contents = file.readAll();
        data = contents;
    }
    const QByteArray begin = marker("BEGIN");
    const qsizetype start = data.indexOf(begin);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + begin.size();
    const qsizetype stop = data.indexOf(marker("END"), from);
    if (stop < 0)
        return std::nullopt;
    return parse(data.sliced(from, stop - from));
}

QByteArray block(const QMap<QString, QString>& entries) {
    QByteArray result = marker("BEGIN") + '\n';
    for (auto it = entries.begin(); it != entries.end(); ++it)
        result += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    return result + marker("END") + '\n';
}

} // namespace VersionResource
