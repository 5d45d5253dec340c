/*
 * Delivers each code mail in a libcurl SMTP conversation of its own and turns the result into a
 * MailOutcome. deliver() checks the recipient, builds the whole message in memory and sets up a
 * fresh handle; while curl_easy_perform blocks, curl pulls the bytes through readUpload and polls
 * stopRequested. The constructor decides once whether TLS is a must, and curl's error text passes
 * through scrubbed() before it is returned.
 */
#include "smtp_transport.h"

#include "code_mail.h"
#include "mime_message.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace tvb {

namespace {
struct Upload {
    QByteArray data;
    qsizetype sent = 0;
};

// Copies what fits and is left; 0 tells curl the mail is complete. 3000 bytes through a 2000-byte
// buffer go as 2000, 1000, 0.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, size_t(upload->data.size() - upload->sent));
    std::memcpy(buffer, upload->data.constData() + upload->sent, n);
    upload->sent += qsizetype(n);
    return n;
}

// A non-zero answer makes curl abort the transfer, which is how the courier's stop flag ends a
// blocking send.
int stopRequested(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

bool onThisPc(const QString& host)
{
    const QHostAddress address(host);
    return host == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Curl's own handles, freed however the conversation ends.
struct CurlHandles {
    CURL* curl = curl_easy_init();
    curl_slist* recipients = nullptr;
    ~CurlHandles()
    {
        curl_slist_free_all(recipients);
        if (curl)
            curl_easy_cleanup(curl);
    }
};
} // namespace

SmtpTransport::SmtpTransport(MailSettings settings) : m_settings(std::move(settings))
{
    initCurlOnce();
    const QUrl url(m_settings.smtpUrl);
    m_requireTls = url.scheme() == QLatin1String("smtp") && !onThisPc(url.host());
}

QString SmtpTransport::shownUrl(const QString& url)
{
    return QUrl(url).adjusted(QUrl::RemoveUserInfo).toString();
}

QString SmtpTransport::describe() const
{
    return QStringLiteral("SMTP %1").arg(shownUrl(m_settings.smtpUrl));
}

QString SmtpTransport::scrubbed(QString text) const
{
    // Replacing an empty text would put *** around every character.
    if (!m_settings.smtpPassword.isEmpty())
        text.replace(QString::fromUtf8(m_settings.smtpPassword), QStringLiteral("***"));
    return text;
}

MailOutcome SmtpTransport::deliver(const OutboxMail& mail, const std::atomic<bool>& stop)
{
    const QString to = mailAddressOf(mail.email);
    if (to.isEmpty())
        return {false, true, QStringLiteral("not an address mail can go to")};
    CurlHandles h;
    if (!h.curl)
        return {false, false, QStringLiteral("the mail library could not start")};
    Upload upload{mimeMessage(m_settings.from, to, codeMail(mail.kind, mail.code), QDateTime::currentDateTimeUtc())};
    const QByteArray url = m_settings.smtpUrl.toUtf8();
    const QByteArray from = "<" + mailAddressOf(m_settings.from).toUtf8() + ">";
    const QByteArray rcpt = "<" + to.toUtf8() + ">";
    const QByteArray user = m_settings.smtpUser.toUtf8();
    // curl keeps a pointer to this list instead of a copy, so it has to live until the transfer is
    // over.
    h.recipients = curl_slist_append(nullptr, rcpt.constData());
    char errors[CURL_ERROR_SIZE] = {0};

    CURL* c = h.curl;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, h.recipients);
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_settings.smtpPassword.constData());
    }
    // CURLUSESSL_ALL fails the conversation when TLS cannot be had, before any login is sent;
    // CURLUSESSL_TRY carries on without it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(m_requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    // Connecting may use at most 10 s of the whole timeout: 30000 gives 10000, 5000 gives 5000.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(m_settings.timeoutMs, 10000)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(m_settings.timeoutMs));
    // Keeps curl from using signals for its timeouts, which does not work well in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    // curl calls stopRequested only while NOPROGRESS is 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, stopRequested);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stop);

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK)
        return {true, false, {}};
    long reply = 0;
    // Stays 0 when no reply came. A 451 alone leaves the mail to another try, a 550 does not.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    QString why = QString::fromUtf8(curl_easy_strerror(result));
    if (errors[0])
        why += QStringLiteral(": ") + QString::fromUtf8(errors).trimmed();
    if (reply > 0)
        why += QStringLiteral(" (server said %1)").arg(reply);
    // A 5xx reply or refused credentials will be refused again; anything else may pass later.
    const bool permanent = reply >= 500 || result == CURLE_LOGIN_DENIED || result == CURLE_URL_MALFORMAT
        || result == CURLE_UNSUPPORTED_PROTOCOL;
    return {false, permanent, scrubbed(why)};
}

} // namespace tvb
