#pragma once
// Where the courier hands each mail of the outbox: a mail server, or the server's own console.
#include <QtCore/QString>

#include <atomic>

namespace tvb {

struct OutboxMail {
    qint64 id = 0;
    QString email;
    QString kind;
    QString code;
    int attempts = 0; // tries so far, this one included
};

struct MailOutcome {
    bool sent = false;
    bool permanent = false; // a refusal that another try would meet again
    QString error;
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    // Blocking; gives up soon after *stop turns true.
    virtual MailOutcome deliver(const OutboxMail& mail, const std::atomic<bool>& stop) = 0;
    // "SMTP smtps://mail.shop.pk:465" or "console", for the start-up line.
    virtual QString describe() const = 0;
};

} // namespace tvb
