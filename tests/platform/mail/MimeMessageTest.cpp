/*
 * Checks how MimeMessage writes a message as bytes. Values must not be able to break out of their
 * headers, and the Date carries a numeric UTC offset. Each write gets a fresh Message-ID, names
 * and subjects become UTF-8 encoded words when plain text will not do, and multipart bodies are
 * split by a boundary. The helpers unfold the written header block into one string per header and
 * build the plain message each test starts from.
 */
#include "platform/mail/MimeMessage.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The header lines of a written message, unfolded.
QStringList headerLines(const QByteArray& bytes) {
    // The header block ends at the first empty line, CRLF CRLF. A line that starts with a blank
    // continues the header before it and is joined onto that header, blank included.
    const QString head = QString::fromLatin1(bytes.left(bytes.indexOf("\r\n\r\n")));
    QStringList lines;
    for (const QString& line : head.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1Char(' ')) && !lines.isEmpty())
            lines.last() += line;
        else
            lines << line;
    return lines;
}

MimeMessage notice() {
    MimeMessage message;
    message.from = {QStringLiteral("Kelly Sean"), QStringLiteral("skelly@example.ie")};
    message.recipients = {{QStringLiteral("Walsh Siobhan"), QStringLiteral("swalsh@example.ie")}};
    message.subject = QStringLiteral("Absence Request");
    message.body = QStringLiteral("Christmas");
    return message;
}

} // namespace

TEST(MimeMessage, ValuesCanNeitherEndAHeaderNorAddOne) {
    struct Case {
        const char* what;
        void (*hostile)(MimeMessage&);
    };
    // Each value carries a line break followed by a Bcc header. The header names must come out as
    // exactly the eight expected, in order, so no value ended its own header or began a new one.
    const Case cases[] = {
        {"a sender's name", [](MimeMessage& m) { m.from.name = "Kelly\r\nBcc: eve@evil.example"; }},
        {"a recipient's name",
         [](MimeMessage& m) { m.recipients[0].name = "Walsh\nBcc: eve@evil.example"; }},
        {"an address",
         [](MimeMessage& m) { m.from.address = "skelly@example.ie>\r\nBcc: <eve@evil.example"; }},
        {"the subject", [](MimeMessage& m) { m.subject = "Absence\r\nBcc: eve@evil.example"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MimeMessage message = notice();
        c.hostile(message);
        const QStringList lines = headerLines(message.toBytes());
        QStringList names;
        // A name is the text before the first colon of an unfolded line, so a folded continuation
        // holding "Bcc:" stays inside the header it belongs to.
        for (const QString& line : lines)
            names << line.section(QLatin1Char(':'), 0, 0);
        EXPECT_EQ(names, QStringList({"Date", "Message-ID", "From", "To", "Subject", "MIME-Version",
                                      "Content-Type", "Content-Transfer-Encoding"}));
    }
    MimeMessage message = notice();
    message.from.address = QStringLiteral("skelly@example.ie>\r\nBcc: <eve@evil.example");
    // Traced: the '>', the CRLF, the blank and the '<' are all dropped, which leaves both
    // addresses run together on one line.
    EXPECT_EQ(MimeMessage::cleanAddress(message.from.address),
              "skelly@example.ieBcc:eve@evil.example")
        << "an address keeps no line break, blank or bracket to end it";
}

TEST(MimeMessage, TheDateCarriesANumericOffsetFromUtc) {
    const QDate day(2026, 6, 30);
    const QTime time(10, 15);
    struct Case {
        QDateTime date;
        const char* header;
    };
    // The offset comes from the time zone: 3600 s gives +0100, UTC gives +0000 and -18000 s gives
    // -0500. The wall-clock time stays 10:15 in every case.
    const Case cases[] = {
        {QDateTime(day, time, QTimeZone(3600)), "Date: Tue, 30 Jun 2026 10:15:00 +0100"},
        {QDateTime(day, time, QTimeZone::utc()), "Date: Tue, 30 Jun 2026 10:15:00 +0000"},
        {QDateTime(day, time, QTimeZone(-5 * 3600)), "Date: Tue, 30 Jun 2026 10:15:00 -0500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerLines(notice().toBytes(c.date)).value(0), c.header);
}

// Every message has an id of its own, in the sender's domain, as mail readers expect.
TEST(MimeMessage, EveryMessageCarriesAMessageIdOfItsOwn) {
    const auto id = [](const MimeMessage& message) {
        for (const QString& line : headerLines(message.toBytes()))
            if (line.startsWith(QStringLiteral("Message-ID: ")))
                return line.mid(12).toLatin1();
        return QByteArray();
    };
    const MimeMessage sent = notice();
    const QByteArray first = id(sent);
    // The expected shape is '<', two lowercase hex runs joined by a dot, '@', a domain with no
    // '@', bracket or blank, then '>'.
    const QRegularExpression shape(QStringLiteral("^<[0-9a-f]+\\.[0-9a-f]+@[^@<> ]+>$"));
    EXPECT_TRUE(shape.match(QString::fromLatin1(first)).hasMatch()) << first.toStdString();
    EXPECT_TRUE(first.endsWith("@example.ie>")) << first.toStdString();
    EXPECT_NE(id(sent), first) << "a message sent again is another message";
    MimeMessage anonymous = notice();
    anonymous.from.address = QStringLiteral("nobody");
    // An address with no domain still yields an id, in the fallback domain jov.invalid.
    EXPECT_TRUE(id(anonymous).endsWith("@jov.invalid>")) << id(anonymous).toStdString();
}

TEST(MimeMessage, NamesAndSubjectsBeyondPlainTextBecomeEncodedWords) {
    EXPECT_EQ(MimeMessage::encodeMailbox({QStringLiteral("Walsh Siobhan"), "swalsh@example.ie"}),
              "Walsh Siobhan <swalsh@example.ie>");
    EXPECT_EQ(MimeMessage::encodeMailbox({QStringLiteral("O'Brien Aoife"), "a@example.ie"}),
              "O'Brien Aoife <a@example.ie>");
    // With no name, only the bracketed address is written.
    EXPECT_EQ(MimeMessage::encodeMailbox({QString(), "a@example.ie"}), "<a@example.ie>");
    const QString irish = QStringLiteral("Ó Briain Seán");
    // Any non-ASCII character makes the whole name one encoded word: =?UTF-8?B?, then the base64
    // of its UTF-8 bytes, then ?=.
    EXPECT_EQ(MimeMessage::encodeMailbox({irish, "s@example.ie"}),
              "=?UTF-8?B?" + irish.toUtf8().toBase64() + "?= <s@example.ie>");
    EXPECT_EQ(MimeMessage::encodeMailbox({QStringLiteral("Murphy, Mary"), "m@example.ie"}),
              "=?UTF-8?B?" + QByteArray("Murphy, Mary").toBase64() + "?= <m@example.ie>")
        << "a comma would make two mailboxes";
    EXPECT_EQ(MimeMessage::encodeText(QStringLiteral("Absence Reply")), "Absence Reply");
    EXPECT_EQ(MimeMessage::encodeText(QStringLiteral("Congé")),
              "=?UTF-8?B?" + QStringLiteral("Congé").toUtf8().toBase64() + "?=");
}

TEST(MimeMessage, PartsAreWrittenBetweenBoundariesWithTheirOwnHeaders) {
    MimeMessage message = notice();
    message.contentType = "multipart/mixed";
    // The third part's type, disposition, file name and Content-ID header all show up in the
    // checks below. The empty text/plain part still counts as a part with its own boundary line.
    message.parts = {
        {"text/html", "<PRE>Christmas</PRE>", {}, {}, {}},
        {"text/plain", {}, {}, {}, {}},
        {"image/jpeg", "\xff\xd8\xff", "inline", "logobig.jpg", {{"Content-ID", "<logobig.jpg>"}}}};
    const QByteArray bytes = message.toBytes();
    const QStringList head = headerLines(bytes);
    // For this multipart message, the top-level Content-Type is the last header and carries the
    // boundary in quotes, which section('"', 1, 1) pulls out.
    ASSERT_TRUE(head.last().startsWith("Content-Type: multipart/mixed; boundary=\""));
    const QByteArray boundary = head.last().section('"', 1, 1).toLatin1();
    // Three parts give three opening delimiter lines, and the closing delimiter with its trailing
    // -- ends the message.
    EXPECT_EQ(bytes.count("--" + boundary + "\r\n"), 3);
    EXPECT_TRUE(bytes.endsWith("--" + boundary + "--\r\n"));
    EXPECT_TRUE(bytes.contains("Content-Type: text/html; charset=utf-8\r\n"));
    EXPECT_TRUE(bytes.contains(QByteArray("<PRE>Christmas</PRE>").toBase64()));
    EXPECT_TRUE(bytes.contains("Content-Type: image/jpeg; name=\"logobig.jpg\"\r\n"));
    EXPECT_TRUE(bytes.contains("Content-Disposition: inline; filename=\"logobig.jpg\"\r\n"));
    EXPECT_TRUE(bytes.contains("Content-ID: <logobig.jpg>\r\n"));
}
