#pragma once

#include "TempFolder.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

// A real SMTP server on a free loopback port (aiosmtpd under Debian's python3), which keeps what
// it receives, decoded by Python's e-mail package, for the test to read.
class SmtpSink {
public:
    // Why no sink can run here; empty when one can.
    static QString unavailableReason();

    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    bool isRunning() const { return m_running; }
    int port() const { return m_port; }
    // The messages received so far, in order: "mail_from", "rcpt_tos", "helo", "login",
    // "content_type", "headers" ([name, decoded value]), "header_lines" (raw) and "parts"
    // ({"content_type", "disposition", "content_id", "filename", "text", "size", "jpeg"}).
    QList<QJsonObject> messages() const;
    // Waits until `count` messages came; false past the deadline.
    bool waitForMessages(int count);
    // The decoded value of a header of a message; empty when it has none.
    static QString header(const QJsonObject& message, const QString& name);

private:
    TempFolder m_folder;
    QProcess m_process;
    int m_port = 0;
    bool m_running = false;
};
