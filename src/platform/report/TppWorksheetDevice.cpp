/*
 * Writes report pages as a binary worksheet: a sequence of records, each a little-endian opcode
 * and data length followed by the data. Begin writes the BOF record with m_format as its version
 * and reserves a RANGE record. WritePage turns each page into cells through m_grid and writes
 * NUMBER or LABEL records. End writes EOFRecord and goes back to fill the RANGE with the largest
 * row and column written. Read walks such a file back into cells, taking the label layout from the
 * BOF version.
 */
#include "platform/report/TppWorksheetDevice.h"

#include "platform/data/Exception.h"

#include <QFile>
#include <QtEndian>

namespace {

enum Opcode : quint16 {
    BOF = 0x0000,
    EOFRecord = 0x0001,
    RANGE = 0x0006,
    NUMBER = 0x000E,
    LABEL = 0x000F
};
constexpr int kMaxRows = 8192;
constexpr int kMaxColumns = 256;
constexpr int kMaxLabel = 239;

void put16(QByteArray& b, quint16 v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void record(QIODevice& out, quint16 opcode, const QByteArray& data) {
    QByteArray r;
    put16(r, opcode);
    put16(r, quint16(data.size()));
    out.write(r + data);
}

constexpr char kDefaultFormat = char(0xFF);

// Five bytes: the format byte, then the column and the row as 16-bit values, in the order Read
// expects at offsets 1 and 3.
QByteArray cellHead(int row, int column, char format = kDefaultFormat) {
    QByteArray d(1, format);
    put16(d, quint16(column));
    put16(d, quint16(row));
    return d;
}

// The format byte of a number shown in the product's notation: fixed (type 0) or with thousands
// separators (type 4), in the low bits the decimals ("#,0.00" is type 4 with 2).
char numberFormat(const QString& displayFormat) {
    if (displayFormat.isEmpty())
        return kDefaultFormat;
    // Only the first ';' section counts. For "#,##0.000", the three digits after the point give 3
    // decimals and the comma before it gives type 4, so the byte is 0x43.
    const QString first = displayFormat.section(u';', 0, 0);
    const qsizetype point = first.indexOf(u'.');
    int decimals = 0;
    for (qsizetype i = point + 1; point >= 0 && i < first.size(); ++i)
        if (first.at(i) == u'0' || first.at(i) == u'#')
            ++decimals;
    const int type = first.left(point < 0 ? first.size() : point).contains(u',') ? 4 : 0;
    return char((type << 4) | std::min(decimals, 15));
}

} // namespace

void TppWorksheetDevice::Begin(QIODevice& out, TppReport&, int) {
    QByteArray version;
    put16(version, m_format);
    record(out, BOF, version);
    // The RANGE written next is a placeholder with the same 8 data bytes that End writes later, so
    // End can seek back here and overwrite it in place.
    m_rangeAt = out.pos();
    record(out, RANGE, QByteArray(8, '\0'));
}

void TppWorksheetDevice::WritePage(QIODevice& out, const TppPage& page) {
    for (const TppCellGrid::Cell& c : m_grid.AddPage(page, KnownPageCount())) {
        // Cells beyond the row and column limits are dropped and do not widen the range.
        if (c.row >= kMaxRows || c.column >= kMaxColumns)
            continue;
        m_lastRow = std::max(m_lastRow, c.row);
        m_lastColumn = std::max(m_lastColumn, c.column);
        if (c.isNumber) {
            // Thirteen data bytes, the cell head plus the number as a little-endian double, which
            // is the only NUMBER length Read accepts.
            QByteArray d = cellHead(c.row, c.column, numberFormat(c.format));
            char raw[8];
            qToLittleEndian(c.number, raw);
            d.append(raw, 8);
            record(out, NUMBER, d);
            continue;
        }
        QByteArray d = cellHead(c.row, c.column);
        // Cut to at most kMaxLabel characters, so the Quattro length still fits in one byte.
        const QByteArray text = c.text.left(kMaxLabel).toLatin1();
        // Lotus ends a label with a zero; Quattro counts its characters in a byte first.
        if (m_format == Quattro)
            d += '\'' + QByteArray(1, char(text.size())) + text;
        else
            d += '\'' + text + '\0';
        record(out, LABEL, d);
    }
}

void TppWorksheetDevice::End(QIODevice& out, int) {
    record(out, EOFRecord, {});
    const qint64 end = out.pos();
    QByteArray range;
    put16(range, 0);
    put16(range, 0);
    put16(range, quint16(m_lastColumn));
    put16(range, quint16(m_lastRow));
    // The rewrite has the placeholder's length, so it overwrites exactly that record; the position
    // then returns to the end.
    out.seek(m_rangeAt);
    record(out, RANGE, range);
    out.seek(end);
}

TppWorksheetDevice::ReadBack TppWorksheetDevice::Read(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("100560|\"%1\" could not be opened.").arg(fileName));
    const QByteArray all = file.readAll();
    auto bad = [&] {
        return EInOutError(QStringLiteral("100560|\"%1\" is not a worksheet.").arg(fileName));
    };
    ReadBack back;
    qsizetype at = 0;
    bool first = true;
    while (at + 4 <= all.size()) {
        const quint16 op = qFromLittleEndian<quint16>(all.constData() + at);
        const quint16 len = qFromLittleEndian<quint16>(all.constData() + at + 2);
        // A record running past the file's end is rejected, and so is a first record that is not a
        // two-byte BOF.
        if (at + 4 + len > all.size())
            throw bad();
        const char* d = all.constData() + at + 4;
        if (first && (op != BOF || len != 2))
            throw bad();
        if (op == BOF)
            back.version = qFromLittleEndian<quint16>(d);
        else if ((op == NUMBER && len == 13) || (op == LABEL && len > 6)) {
            TppCellGrid::Cell c{};
            c.column = qFromLittleEndian<quint16>(d + 1);
            c.row = qFromLittleEndian<quint16>(d + 3);
            if (op == NUMBER) {
                c.isNumber = true;
                c.number = qFromLittleEndian<double>(d + 5);
            } else if (back.version == Quattro) {
                c.text = QString::fromLatin1(d + 7, std::min(int(quint8(d[6])), len - 7));
            } else {
                // The label text starts after the quote at offset 5 and runs to its zero byte or
                // to the record's end.
                c.text = QString::fromLatin1(d + 6, int(qstrnlen(d + 6, len - 6)));
            }
            back.cells.append(c);
        } else if (op == EOFRecord) {
            return back;
        }
        first = false;
        at += 4 + len;
    }
    // Running out of bytes before EOFRecord means the file is not a worksheet.
    throw bad();
}
