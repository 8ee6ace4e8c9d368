#pragma once

#include <QString>

class MimeMessage;

// Sends a message to an SMTP server through libcurl: connect, greet with the helo name,
// optionally log in (AUTH LOGIN), hand over the message, disconnect. TLS is used when the server
// offers STARTTLS, or from the start with SMTPS; a password is only sent over TLS unless
// PasswordWithoutTLS says otherwise. Failures raise an Exception with the server's or libcurl's
// reason.
class SmtpClient {
public:
    QString Host;
    int Port = 25;
    QString HeloName;
    bool AuthLogin = false;
    QString UserName;
    QString Password;
    bool SMTPS = false;
    bool PasswordWithoutTLS = false;
    int TimeoutSeconds = 60;

    void Send(const MimeMessage& Message) const;
};
