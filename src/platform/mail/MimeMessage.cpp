/*
 * Writes a MimeMessage as wire bytes with CR LF line ends. Every free text that reaches a header
 * passes oneLine first, so no value can start a new header line. Names, subjects and file names
 * outside printable ASCII become RFC 2047 base64 encoded words, and addresses pass cleanAddress.
 * toBytes writes the headers, then either one base64 text part or each part between random
 * boundaries.
 */
#include "platform/mail/MimeMessage.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QRandomGenerator>

namespace {

const QByteArray kCrLf = "\r\n";

// Each CR and each LF becomes a space before trimming, so "a\r\nb" gives "a  b".
QString oneLine(const QString& text) {
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.trimmed();
}

bool plainAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// A name written as is must not hold the characters that structure an address header.
bool plainName(const QString& name) {
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"=?");
    if (!plainAscii(name))
        return false;
    for (const QChar c : name)
        if (specials.contains(c))
            return false;
    return true;
}

QByteArray encodedWord(const QString& text) {
    // The whole text becomes one UTF-8 base64 word: "é" (C3 A9) gives =?UTF-8?B?w6k=?=.
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Base64 in lines of 76 characters.
QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // 100 bytes make 136 characters: one line of 76 and one of 60, each ended by CR LF.
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + kCrLf;
    return lines;
}

QByteArray headerParameter(const QString& value) {
    const QString line = oneLine(value);
    // A quote or backslash would end or escape the quoted string, so such names go as an encoded
    // word inside the quotes.
    if (plainAscii(line) && !line.contains(QLatin1Char('"')) && !line.contains(QLatin1Char('\\')))
        return '"' + line.toLatin1() + '"';
    return '"' + encodedWord(line) + '"';
}

QByteArray partBytes(const MimePart& part) {
    QByteArray contentType = part.contentType;
    // Text parts declare UTF-8, matching how their data is held.
    if (contentType.startsWith("text/"))
        contentType += "; charset=utf-8";
    if (!part.fileName.isEmpty())
        contentType += "; name=" + headerParameter(part.fileName);
    QByteArray bytes = "Content-Type: " + contentType + kCrLf;
    bytes += "Content-Transfer-Encoding: base64" + kCrLf;
    if (!part.disposition.isEmpty()) {
        QByteArray disposition = part.disposition;
        if (!part.fileName.isEmpty())
            disposition += "; filename=" + headerParameter(part.fileName);
        bytes += "Content-Disposition: " + disposition + kCrLf;
    }
    // Each extra header value is flattened to one line; the names are written as given.
    for (const auto& [name, value] : part.headers)
        bytes += name + ": " + oneLine(QString::fromUtf8(value)).toUtf8() + kCrLf;
    // The blank line ends the part's headers, and the data is base64 whatever its type.
    return bytes + kCrLf + base64Lines(part.data);
}

} // namespace

QByteArray MimeMessage::cleanAddress(const QString& address) {
    QByteArray clean;
    // Spaces, control characters, DEL and the characters that delimit addresses or comments are
    // dropped after line breaks are gone.
    for (const char c : oneLine(address).toUtf8())
        if (c > ' ' && c != '<' && c != '>' && c != ',' && c != ';' && c != '"' && c != '(' &&
            c != ')' && c != '\x7f')
            clean += c;
    return clean;
}

QByteArray MimeMessage::encodeMailbox(const MailAddress& mailbox) {
    const QByteArray address = '<' + cleanAddress(mailbox.address) + '>';
    const QString name = oneLine(mailbox.name);
    if (name.isEmpty())
        return address;
    // A name with address specials or non-ASCII characters goes as an encoded word; "Doe, J" does
    // because of its comma.
    return (plainName(name) ? name.toLatin1() : encodedWord(name)) + ' ' + address;
}

QByteArray MimeMessage::encodeText(const QString& text) {
    const QString line = oneLine(text);
    return plainAscii(line) ? line.toLatin1() : encodedWord(line);
}

// Unique for every message written: random left of the "@", the sender's domain right of it.
QByteArray MimeMessage::messageId() const {
    const QByteArray address = cleanAddress(from.address);
    const qsizetype at = address.lastIndexOf('@');
    // The domain is everything after the last @ when something follows it; for "user@" or an empty
    // address the fixed domain is used.
    const QByteArray domain =
        at >= 0 && at + 1 < address.size() ? address.mid(at + 1) : QByteArray("jov.invalid");
    // Two 64-bit numbers from the system random source, written in hex, make collisions between
    // messages unlikely.
    const quint64 high = QRandomGenerator::system()->generate64();
    const quint64 low = QRandomGenerator::system()->generate64();
    return '<' + QByteArray::number(high, 16) + '.' + QByteArray::number(low, 16) + '@' + domain +
           '>';
}

QByteArray MimeMessage::toBytes(const QDateTime& date) const {
    QByteArray bytes;
    // A numeric offset: zone names such as "IST" are not part of the format and mean several zones.
    bytes += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, ")).toLatin1() +
             date.toString(Qt::RFC2822Date).toLatin1() + kCrLf;
    bytes += "Message-ID: " + messageId() + kCrLf;
    bytes += "From: " + encodeMailbox(from) + kCrLf;
    QList<QByteArray> to;
    for (const MailAddress& recipient : recipients)
        to << encodeMailbox(recipient);
    // Recipients are folded one per line, each continuation starting with a space; with no
    // recipients the header stays empty.
    bytes += "To: " + to.join(",\r\n ") + kCrLf;
    bytes += "Subject: " + encodeText(subject) + kCrLf;
    bytes += "MIME-Version: 1.0" + kCrLf;
    if (parts.isEmpty())
        return bytes + partBytes({"text/plain", body.toUtf8(), {}, {}, {}});
    const QByteArray boundary =
        "=_JOV_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    bytes += "Content-Type: " + contentType + "; boundary=\"" + boundary + '"' + kCrLf + kCrLf;
    bytes += "This is a multi-part message in MIME format." + kCrLf;
    for (const MimePart& part : parts)
        bytes += kCrLf + "--" + boundary + kCrLf + partBytes(part);
    // The closing delimiter adds -- after the boundary.
    return bytes + kCrLf + "--" + boundary + "--" + kCrLf;
}
