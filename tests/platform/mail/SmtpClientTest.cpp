/*
 * Sends messages with SmtpClient to SmtpSink, a real SMTP server on loopback without TLS that
 * records what it receives as JSON objects. The tests check the envelope, greeting, headers and
 * body that arrive. They also check that a password is refused over a plain connection unless
 * PasswordWithoutTLS is set. Finally, they check the error raised when no server listens.
 */
#include "platform/mail/SmtpClient.h"
#include "SmtpSink.h"
#include "platform/data/Exception.h"
#include "platform/mail/MimeMessage.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A client of a real SMTP server on loopback that offers no TLS.
class SmtpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString unavailable = SmtpSink::unavailableReason();
        // GTEST_SKIP in SetUp skips the test body, so a machine where the sink cannot run reports
        // a skip rather than a failure.
        if (!unavailable.isEmpty())
            GTEST_SKIP() << unavailable.toStdString();
        sink = std::make_unique<SmtpSink>();
        ASSERT_TRUE(sink->isRunning());
        client.Host = QStringLiteral("127.0.0.1");
        client.Port = sink->port();
        client.HeloName = QStringLiteral("JOV");
        client.TimeoutSeconds = 20;
        message.from = {QStringLiteral("Kelly Sean"), QStringLiteral("skelly@example.ie")};
        message.recipients = {
            {QStringLiteral("Walsh Siobhan"), QStringLiteral("swalsh@example.ie")},
            {QStringLiteral("Murphy Mary"), QStringLiteral("mmurphy@example.ie")}};
        message.subject = QStringLiteral("Absence Request");
        // The second body line starts with a dot and must still reach the server unchanged, which
        // the body comparison in the first test checks.
        message.body = QStringLiteral("Sean Kelly asks for Annual Leave.\r\n. a dot line");
    }

    std::unique_ptr<SmtpSink> sink;
    SmtpClient client;
    MimeMessage message;
};

} // namespace

TEST_F(SmtpClientTest, DeliversTheMessageToEveryRecipientGreetingWithTheHeloName) {
    client.Send(message);
    ASSERT_TRUE(sink->waitForMessages(1));
    const QJsonObject received = sink->messages().at(0);
    EXPECT_EQ(received["mail_from"].toString(), "skelly@example.ie");
    EXPECT_EQ(received["rcpt_tos"].toArray(),
              QJsonArray({"swalsh@example.ie", "mmurphy@example.ie"}));
    EXPECT_EQ(received["helo"].toString(), "JOV");
    // No login recorded means the client never authenticated.
    EXPECT_TRUE(received["login"].isNull()) << "no log-in was asked for";
    EXPECT_EQ(SmtpSink::header(received, "From"), "Kelly Sean <skelly@example.ie>");
    EXPECT_EQ(SmtpSink::header(received, "Subject"), "Absence Request");
    const QJsonObject body = received["parts"].toArray().at(0).toObject();
    EXPECT_EQ(body["content_type"].toString(), "text/plain");
    EXPECT_EQ(body["text"].toString(), message.body);
}

TEST_F(SmtpClientTest, APasswordCrossesNoPlainConnectionUnlessTheSettingsAllowIt) {
    client.AuthLogin = true;
    client.UserName = QStringLiteral("smtp-user");
    client.Password = QStringLiteral("secret");
    // With AuthLogin set and no STARTTLS offered, Send throws before anything is delivered.
    EXPECT_THROW(client.Send(message), Exception) << "the server offers no STARTTLS";
    EXPECT_TRUE(sink->messages().isEmpty());

    client.PasswordWithoutTLS = true;
    client.Send(message);
    ASSERT_TRUE(sink->waitForMessages(1));
    // With plain-connection passwords allowed, the sink records the user name it logged in with.
    EXPECT_EQ(sink->messages().at(0)["login"].toString(), "smtp-user");
}

TEST_F(SmtpClientTest, AServerThatIsNotThereRaisesItsReason) {
    // The port stays the sink's while reset stops the sink, so nothing listens there when Send
    // connects.
    client.Port = sink->port();
    sink.reset();
    try {
        client.Send(message);
        FAIL() << "sent without a server";
    } catch (const Exception& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}
