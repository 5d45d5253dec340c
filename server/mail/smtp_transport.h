#pragma once
#include "mail_settings.h"
#include "mail_transport.h"

namespace tvb {

// Sends each mail through an SMTP server with libcurl: smtps:// speaks TLS from the start;
// smtp:// upgrades with STARTTLS, which it insists on unless the mail server is on this PC, so a
// password never crosses a network in the clear. Nothing it logs or answers carries the password.
class SmtpTransport : public MailTransport {
public:
    explicit SmtpTransport(MailSettings settings);
    MailOutcome deliver(const OutboxMail& mail, const std::atomic<bool>& stop) override;
    QString describe() const override;

    // The URL as it may be shown: no user or password in it.
    static QString shownUrl(const QString& url);

private:
    QString scrubbed(QString text) const;

    MailSettings m_settings;
    bool m_requireTls = true;
};

} // namespace tvb
