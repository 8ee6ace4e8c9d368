/*
 * Sends one MimeMessage over SMTP through libcurl's easy interface. The message is rendered once
 * into memory, and the envelope sender and recipients are taken from its addresses. libcurl then
 * pulls the bytes through readPayload while it talks to the server. Send blocks until the transfer
 * ends and throws Exception on any failure.
 */
#include "platform/mail/SmtpClient.h"

#include "platform/data/Exception.h"
#include "platform/mail/MimeMessage.h"

#include <QUrl>
#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct Upload {
    QByteArray data;
    qsizetype sent = 0;
};

// libcurl calls this until it returns 0, which ends the upload: a 10000-byte message with 16384
// bytes of room goes in one chunk, then 0.
size_t readPayload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(upload->data.size() - upload->sent);
    const size_t chunk = std::min(room, left);
    std::memcpy(buffer, upload->data.constData() + upload->sent, chunk);
    upload->sent += qsizetype(chunk);
    return chunk;
}

void initialiseCurl() {
    // curl_global_init is not thread-safe, so it runs once per process however many threads send.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray envelope(const QString& address) {
    return '<' + MimeMessage::cleanAddress(address) + '>';
}

} // namespace

void SmtpClient::Send(const MimeMessage& Message) const {
    initialiseCurl();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!curl)
        throw Exception(QStringLiteral("The mail library could not start"));
    // The URL's path is the name the client greets the server with.
    const QByteArray url = (SMTPS ? "smtps://" : "smtp://") + QUrl::toAce(Host.trimmed()) + ':' +
                           QByteArray::number(Port) + '/' +
                           QUrl::toPercentEncoding(HeloName.trimmed());
    const QByteArray from = envelope(Message.from.address);
    Upload upload{Message.toBytes()};
    struct curl_slist* rawRecipients = nullptr;
    for (const MailAddress& recipient : Message.recipients)
        rawRecipients = curl_slist_append(rawRecipients, envelope(recipient.address).constData());
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        rawRecipients, &curl_slist_free_all);
    const QByteArray user = UserName.toUtf8();
    const QByteArray password = Password.toUtf8();
    char error[CURL_ERROR_SIZE] = {};

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // This keeps libcurl from using signals for timeouts, which matters when several threads send.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(TimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(TimeoutSeconds));
    // TLS is required for SMTPS, and for a login unless PasswordWithoutTLS allows the password in
    // clear. Otherwise STARTTLS is tried, and the mail goes unencrypted if the server does not
    // offer it.
    const bool tlsRequired = SMTPS || (AuthLogin && !PasswordWithoutTLS);
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (AuthLogin) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK)
        throw Exception(QString::fromUtf8(*error ? error : curl_easy_strerror(result)));
}
