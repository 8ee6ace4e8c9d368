/*
 * Exercises the data module's absence e-mails from end to end. Each test prepares a request or a
 * reply with a Prepare_Email_* method, then calls SendEmail. SendEmail hands the message to a
 * local SMTP sink, which records each message as a JSON object holding its envelope, headers and
 * parts. The fixture skips when the sink cannot run, points the shared globals at the sink's port,
 * and stops the sink before the base fixture tears down. Placeholder filling is checked directly
 * through ParseEmail. SendEmail's checks and its confirmation are checked through the recorded
 * dialogs, which tests clear or answer before each call.
 */
#include "DataModuleFixture.h"

#include "SmtpSink.h"
#include "platform/data/Exception.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Keys into the demo database. Walsh and Christmas are both 5, but one is an employee key and the
// other a transaction key, so they are never interchangeable.
constexpr int Kelly = 2; // of Finance (group 2), whose approver is Siobhan Walsh
constexpr int Walsh = 5;
constexpr int Christmas = 5; // Kelly's request for 21 to 24 December, "Christmas"
constexpr int FinanceGroup = 2;

// Returns the part at index from the sink's "parts" array. QJsonArray::at gives an undefined value
// out of range, which becomes an empty object, so tests assert the number of parts before reading
// them.
QJsonObject part(const QJsonObject& message, int index) {
    return message["parts"].toArray().at(index).toObject();
}

} // namespace

// Absence notices of the demo database sent to a real SMTP server on loopback.
class EmailNotices : public DataModuleTest {
protected:
    // The sink check comes before the base SetUp, so no database is built when SMTP cannot be
    // served. IsSkipped is then tested again because the base fixture can skip on its own.
    void SetUp() override {
        const QString unavailable = SmtpSink::unavailableReason();
        if (!unavailable.isEmpty())
            GTEST_SKIP() << unavailable.toStdString();
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        // The sink starts before the globals are set, because its port is only known once it
        // listens.
        sink = std::make_unique<SmtpSink>();
        ASSERT_TRUE(sink->isRunning());
        globals->SMTPHost = QStringLiteral("127.0.0.1");
        globals->SMTPPort = sink->port();
        globals->HeloName = QStringLiteral("JOV");
        globals->HTMLEmail = true;
        globals->ApplicationName = QStringLiteral("JOV");
        // Bounds the client's wait on the loopback server, so a stalled exchange fails the test
        // instead of hanging it.
        idSMTP().TimeoutSeconds = 20;
    }
    void TearDown() override {
        // The sink stops before the base TearDown releases the data module.
        sink.reset();
        DataModuleTest::TearDown();
    }

    SmtpClient& idSMTP() const { return dm->idSMTP; }
    MimeMessage& idMSG() const { return dm->idMSG; }
    // Fills Template for the given employee and transaction through ParseEmail. The tests below
    // show the text comes back empty when the transaction is not that employee's.
    QString parsed(int EMP_HID, int TRANS_HID, const QString& Template) const {
        QString text;
        dm->ParseEmail(EMP_HID, TRANS_HID, text, Template);
        return text;
    }

    std::unique_ptr<SmtpSink> sink;
};

// The request goes from the employee to the finance group's approver as three parts: the filled
// template as HTML, an empty plain part, and the logo as an inline JPEG. The HTML background
// refers to the logo by its content id.
TEST_F(EmailNotices, ARequestReachesTheApproversWithItsHtmlPartsAndInlineLogo) {
    // The working folder is read first, so a logo written to disk during sending would be found
    // there.
    const QString folder = QDir::currentPath();
    ASSERT_TRUE(
        dm->Prepare_Email_Request_Absence(Kelly, FinanceGroup, TDM::EmailRequest, Christmas));
    EXPECT_TRUE(dm->SendEmail(false));
    ASSERT_TRUE(sink->waitForMessages(1));
    const QJsonObject mail = sink->messages().at(0);
    EXPECT_EQ(mail["rcpt_tos"].toArray(), QJsonArray({"swalsh@example.ie"}));
    EXPECT_EQ(mail["mail_from"].toString(), "skelly@example.ie");
    EXPECT_EQ(mail["helo"].toString(), "JOV");
    EXPECT_EQ(SmtpSink::header(mail, "From"), "Kelly Sean <skelly@example.ie>");
    EXPECT_EQ(SmtpSink::header(mail, "To"), "Walsh Siobhan <swalsh@example.ie>");
    EXPECT_EQ(SmtpSink::header(mail, "Subject"), "Absence Request");
    EXPECT_EQ(mail["content_type"].toString(), "multipart/mixed");
    ASSERT_EQ(mail["parts"].toArray().size(), 3);

    const QJsonObject html = part(mail, 0);
    EXPECT_EQ(html["content_type"].toString(), "text/html");
    const QString page = html["text"].toString();
    EXPECT_TRUE(page.startsWith("<html><head><title>JOV</title></head>\r\n"
                                "<body background=\"cid:logobig.jpg\">\r\n<PRE>Sean Kelly asks "
                                "for Annual Leave from 21/12/2026 to 24/12/2026"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("24/12/2026\n(4 days).\nChristmas"))
        << "his request in days, as he keeps them";
    EXPECT_TRUE(page.endsWith("Christmas</PRE>\r\n</body></html>\r\n"));
    const QJsonObject plain = part(mail, 1);
    EXPECT_EQ(plain["content_type"].toString(), "text/plain");
    EXPECT_EQ(plain["text"].toString(), "");
    const QJsonObject logo = part(mail, 2);
    EXPECT_EQ(logo["content_type"].toString(), "image/jpeg");
    EXPECT_EQ(logo["disposition"].toString(), "inline");
    EXPECT_EQ(logo["content_id"].toString(), "<logobig.jpg>");
    EXPECT_EQ(logo["filename"].toString(), "logobig.jpg");
    EXPECT_TRUE(logo["jpeg"].toBool());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("logobig.jpg")))
        << "the logo is built in memory";
}

// With HTMLEmail off, the message is a single text/plain part. A reply swaps the roles: the
// approver sends and the employee receives.
TEST_F(EmailNotices, AReplyGoesToTheEmployeeFromTheApproverAsPlainText) {
    globals->HTMLEmail = false;
    ASSERT_TRUE(
        dm->Prepare_Email_Approve_Reject_Absence(Walsh, Kelly, TDM::EmailGranted, Christmas));
    EXPECT_TRUE(dm->SendEmail(false));
    ASSERT_TRUE(sink->waitForMessages(1));
    const QJsonObject mail = sink->messages().at(0);
    EXPECT_EQ(mail["rcpt_tos"].toArray(), QJsonArray({"skelly@example.ie"}));
    EXPECT_EQ(SmtpSink::header(mail, "From"), "Walsh Siobhan <swalsh@example.ie>");
    EXPECT_EQ(SmtpSink::header(mail, "Subject"), "Absence Reply");
    EXPECT_EQ(mail["content_type"].toString(), "text/plain");
    EXPECT_EQ(part(mail, 0)["text"].toString(),
              "Your request for Annual Leave from 21/12/2026 to 24/12/2026 has been granted.");
}

// Placeholder names match in any letter case, and each value is inserted once without being parsed
// again. A transaction that is not the employee's gives empty text. A field row naming a column
// that does not exist makes parsing throw, even when the template uses only another field.
TEST_F(EmailNotices, PlaceholdersAreReplacedInAnyCaseOnceAndOnlyForTheEmployeesAbsence) {
    EXPECT_EQ(parsed(Kelly, Christmas, "<<surname>>, <<SURNAME>> and <<SurName>>: <<Comments>>"),
              "Kelly, Kelly and Kelly: Christmas");
    EXPECT_EQ(parsed(Kelly, Christmas, "no placeholder"), "no placeholder");
    EXPECT_EQ(parsed(Walsh, Christmas, "<<Surname>>"), "") << "not Walsh's absence";

    // Transaction 5 is Christmas; its stored comment now holds placeholder syntax of its own.
    db->exec("update JOV_TRANSACT set COMMENTS = 'see <<Surname>>' where TRANS_HID = 5");
    EXPECT_EQ(parsed(Kelly, Christmas, "<<Comments>>"), "see <<Surname>>")
        << "a value is not read as a template";

    db->exec("insert into JOV_EMFIELD (EMFIELD_CODE, FIELD_NAME, DESCRIPT, LICENCE_CODE) values "
             "(90, 'NO_SUCH_COLUMN', 'Broken', 5)");
    EXPECT_THROW(parsed(Kelly, Christmas, "<<Surname>>"), std::exception);
}

// For an employee counting in days, Duration prints "day" or "days" and Hours prints hh:mm.
// Worked: 4 days of 7.5 hours give 30:00, and half a day gives 03:45. For an employee counting in
// hours, both show hh:mm, with "hours" after Duration. With both columns null, only the separator
// remains.
TEST_F(EmailNotices, ADurationReadsInDaysOrInHoursAsTheEmployeeKeepsHisAbsences) {
    const QString text = QStringLiteral("<<Duration>>|<<Hours>>");
    struct Case {
        int EMP_HID;
        int TRANS_HID;
        const char* expected;
    };
    const Case cases[] = {
        {Kelly, Christmas, "4 days|30:00"}, // in days: four days of 7.5 hours
        {3, 8, "0.5 days|03:45"},           // a morning off
        {2, 4, "1 day|07:30"},
        {10, 18, "36:00 hours|36:00"}, // Orla Gallagher keeps hers in hours
        {10, 19, "09:00 hours|09:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TRANS_HID);
        EXPECT_EQ(parsed(c.EMP_HID, c.TRANS_HID, text), c.expected);
    }
    db->exec("update JOV_TRANSACT set HOURS = NULL, DURATION = NULL where TRANS_HID in (5, 18)");
    EXPECT_EQ(parsed(Kelly, Christmas, text), "|");
    EXPECT_EQ(parsed(10, 18, text), "|");
}

// A column of the employee's own JOV_EMAIL_FORMAT row is used only when it has text; otherwise the
// organisation's text for that kind is used. Employee 3 has a null granted text. Employee 4 has an
// empty granted text and a null refused text. Employee 2 has no row.
TEST_F(EmailNotices, AnEmployeeWithoutATemplateOfHisOwnGetsTheDefaultOneColumnByColumn) {
    db->exec("insert into JOV_EMAIL_FORMAT (EMAIL_FORMAT_CODE, EMP_HID, LICENCE_CODE, REQFORMAT, "
             "ACCFORMAT, REFFORMAT) values (90, 3, 5, 'Own request of <<Surname>>', NULL, "
             "'Own refusal'), (91, 4, 5, 'Byrne asks', '', NULL)");
    struct Case {
        int EMP_HID;
        int TRANS_HID;
        char kind;
        bool prepared;
        const char* body;
    };
    const Case cases[] = {
        {3, 8, TDM::EmailRequest, true, "Own request of O'Brien"},
        {3, 8, TDM::EmailDeclined, true, "Own refusal"},
        // His own template has no text for it: the organisation's is used.
        {3, 8, TDM::EmailGranted, true,
         "Your request for Annual Leave from 29/12/2026 to 29/12/2026 has been granted."},
        // Given only his own request text, he still gets both replies.
        {4, 9, TDM::EmailRequest, true, "Byrne asks"},
        {4, 9, TDM::EmailGranted, true,
         "Your request for Annual Leave from 07/04/2026 to 10/04/2026 has been granted."},
        {4, 9, TDM::EmailDeclined, true,
         "Your request for Annual Leave from 07/04/2026 to 10/04/2026 has been declined."},
        {Kelly, Christmas, TDM::EmailDeclined, true,
         "Your request for Annual Leave from 21/12/2026 to 24/12/2026 has been declined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " of " + std::to_string(c.EMP_HID));
        // Requests go to the finance group, and replies are sent by Walsh. Each kind is routed to
        // the method that handles it, and idMSG().body then holds the body just prepared.
        const bool prepared =
            c.kind == TDM::EmailRequest
                ? dm->Prepare_Email_Request_Absence(c.EMP_HID, FinanceGroup, c.kind, c.TRANS_HID)
                : dm->Prepare_Email_Approve_Reject_Absence(Walsh, c.EMP_HID, c.kind, c.TRANS_HID);
        EXPECT_EQ(prepared, c.prepared);
        EXPECT_EQ(idMSG().body, c.body);
    }
}

TEST_F(EmailNotices, TheChecksRunInTheirOrderAndEachStopsTheSending) {
    const QStringList messages = {
        "No e-mail address specified. Unable to send e-mail.",
        "No sender e-mail address specified. Unable to send e-mail.",
        "No sender name specified. Unable to send e-mail.",
        "No SMTP Host specified. Unable to send e-mail.",
        "No message specified. Unable to send e-mail.",
    };
    // Case k leaves out what check k looks at and everything the later checks look at.
    for (int k = 0; k < messages.size(); ++k) {
        SCOPED_TRACE(k);
        // Dialogs from the previous case are dropped, so each case counts only its own.
        dialogs().clear();
        ASSERT_TRUE(
            dm->Prepare_Email_Request_Absence(Kelly, FinanceGroup, TDM::EmailRequest, Christmas));
        if (k <= 0)
            idMSG().recipients.clear();
        if (k <= 1)
            idMSG().from.address.clear();
        if (k <= 2)
            idMSG().from.name.clear();
        if (k <= 3)
            idSMTP().Host.clear();
        // The body is cleared in every case. Case 4 therefore fails only on the message check, and
        // each earlier case shows that an earlier check wins over it.
        idMSG().body.clear();
        // Even with a preview requested, only the failing check's dialog appears, since exactly
        // one dialog is counted.
        EXPECT_FALSE(dm->SendEmail(true));
        ASSERT_EQ(dialogs().asked().size(), 1);
        EXPECT_EQ(dialogs().asked()[0].text, messages[k]);
        EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Information);
        EXPECT_EQ(dialogs().asked()[0].buttons, DialogButton::Ok);
    }
    // From the data: an employee without an address, a group whose approver takes no mail.
    db->exec("update JOV_EMPLOYEE set EMAIL = NULL where EMP_HID = 2");
    // Group 3's approver has no address, so there is no recipient. In the finance group, the
    // employee's cleared address leaves the sender address empty.
    for (const auto& [group, expected] : {std::pair{3, messages[0]}, {FinanceGroup, messages[1]}}) {
        dialogs().clear();
        dm->Prepare_Email_Request_Absence(Kelly, group, TDM::EmailRequest, Christmas);
        EXPECT_FALSE(dm->SendEmail(false));
        ASSERT_EQ(dialogs().asked().size(), 1);
        EXPECT_EQ(dialogs().asked()[0].text, expected);
    }
    // No case, in either loop, reached the server.
    EXPECT_TRUE(sink->messages().isEmpty());
}

TEST_F(EmailNotices, ThePreviewListsEveryRecipientAndANoSendsNothing) {
    // With employee 1 in group 2, the request has two approvers.
    db->exec("update JOV_SECEMP set GROUP_ID = 2 where EMP_HID = 1"); // Mary Murphy approves too
    globals->HTMLEmail = false;
    // The reply is prepared first, so the request that follows must replace its sender, recipients
    // and body. The preview shows only the request's values.
    ASSERT_TRUE(
        dm->Prepare_Email_Approve_Reject_Absence(Walsh, Kelly, TDM::EmailDeclined, Christmas));
    ASSERT_TRUE(
        dm->Prepare_Email_Request_Absence(Kelly, FinanceGroup, TDM::EmailRequest, Christmas));
    const QString body = idMSG().body;
    dialogs().answerNext(DialogButton::No);
    EXPECT_FALSE(dm->SendEmail(true));
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Confirmation);
    // The preview lists the sender, the sender's address, each recipient on its own indented line,
    // then the body and the question.
    EXPECT_EQ(dialogs().asked()[0].text, "From : Kelly Sean\r\nAddress : skelly@example.ie\r\n"
                                         "To : mmurphy@example.ie\r\n       swalsh@example.ie\r\n"
                                         "\r\nMessage : " +
                                             body + "\r\nSend email ?");
    dialogs().answerNext(DialogButton::Yes);
    EXPECT_TRUE(dm->SendEmail(true));
    ASSERT_TRUE(sink->waitForMessages(1));
    EXPECT_EQ(sink->messages().size(), 1) << "only the one confirmed";
    EXPECT_EQ(sink->messages().at(0)["rcpt_tos"].toArray(),
              QJsonArray({"mmurphy@example.ie", "swalsh@example.ie"}));
}

// Markup in the comment is escaped as HTML entities inside the PRE block, so the page keeps a
// single closing PRE. A CR LF in the first name adds no header line, and the envelope keeps the
// single approver.
TEST_F(EmailNotices, AHostileCommentAndNameChangeNeitherTheMarkupNorTheHeaders) {
    db->exec("update JOV_TRANSACT set COMMENTS = '<b>bold</b></PRE><script>x()</script>' "
             "where TRANS_HID = 5");
    db->exec("update JOV_EMPLOYEE set FIRSTNAME = ? where EMP_HID = 2",
             {QStringLiteral("Sean\r\nBcc: eve@evil.example")});
    ASSERT_TRUE(
        dm->Prepare_Email_Request_Absence(Kelly, FinanceGroup, TDM::EmailRequest, Christmas));
    EXPECT_TRUE(dm->SendEmail(false));
    ASSERT_TRUE(sink->waitForMessages(1));
    const QJsonObject mail = sink->messages().at(0);
    const QString page = part(mail, 0)["text"].toString();
    EXPECT_TRUE(page.contains("&lt;b&gt;bold&lt;/b&gt;&lt;/PRE&gt;&lt;script&gt;x()&lt;/script&gt;"
                              "</PRE>"))
        << page.toStdString();
    EXPECT_FALSE(page.contains("<b>"));
    EXPECT_EQ(page.count("</PRE>"), 1);
    for (const QJsonValue& line : mail["header_lines"].toArray())
        EXPECT_FALSE(line.toString().startsWith("Bcc", Qt::CaseInsensitive))
            << line.toString().toStdString();
    EXPECT_EQ(mail["rcpt_tos"].toArray(), QJsonArray({"swalsh@example.ie"}));
    EXPECT_TRUE(SmtpSink::header(mail, "From").endsWith("<skelly@example.ie>"));
}

TEST_F(EmailNotices, AFailedSendingIsShownAndLogged) {
    // The port is read while the sink still exists. After the reset, nothing listens there, so the
    // connection fails.
    globals->SMTPPort = sink->port();
    sink.reset(); // nobody listens any more
    ASSERT_TRUE(
        dm->Prepare_Email_Request_Absence(Kelly, FinanceGroup, TDM::EmailRequest, Christmas));
    EXPECT_FALSE(dm->SendEmail(false));
    ASSERT_EQ(dialogs().asked().size(), 1);
    const QString text = dialogs().asked()[0].text;
    // The dialog starts with a fixed line and ends by pointing to the log; the error text sits
    // between them.
    EXPECT_TRUE(text.startsWith("Failed sending email!\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n\r\nPlease see \"log\" file and contact your administrator."));
}
