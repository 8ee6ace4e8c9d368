#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

struct MailAddress {
    QString name;
    QString address;
};

// One part of a multipart message.
struct MimePart {
    QByteArray contentType; // "text/html", "image/jpeg"
    QByteArray data;        // text parts in UTF-8
    QByteArray disposition; // "inline", "attachment" or none
    QString fileName;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// An e-mail as its sender puts it together: recipients, sender, subject and either one plain
// body or parts. Written out, every name, address and subject is a header that no value can
// break: line breaks are dropped, names and subjects beyond plain ASCII become encoded words,
// and addresses keep only the characters an address may have.
class MimeMessage {
public:
    QList<MailAddress> recipients;
    MailAddress from;
    QString subject;
    QString body;
    QList<MimePart> parts;
    // "multipart/mixed" with parts; a message without parts is its body as plain text.
    QByteArray contentType = "text/plain";

    void clear() { *this = MimeMessage(); }

    // The message as it goes over the wire, with CR LF line ends.
    QByteArray toBytes(const QDateTime& date = QDateTime::currentDateTime()) const;

    // "<unique@domain>", a new one at every call.
    QByteArray messageId() const;

    // An address with everything that could end or extend a header taken out.
    static QByteArray cleanAddress(const QString& address);
    // "name <address>", the name as an encoded word where it needs to be.
    static QByteArray encodeMailbox(const MailAddress& mailbox);
    // A header's free text on one line, as an encoded word unless it is printable ASCII.
    static QByteArray encodeText(const QString& text);
};
