#pragma once
// How talvoro-backend delivers the mail its outbox holds.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tvb {

struct MailSettings {
    QString smtpUrl;       // smtp://host:port or smtps://host:port; empty: no mail server
    QString smtpUser;
    QByteArray smtpPassword; // from the environment or a file only, never from the command line
    QString from;          // "Name <address>" or a bare address
    int attempts = 6;      // tries of one mail before it is marked failed
    int retryDelayMs = 10000; // wait before the second try; each later wait is twice the one before
    int timeoutMs = 30000; // for one SMTP conversation

    bool hasSmtp() const { return !smtpUrl.isEmpty(); }
    // The wait before the next try after `attempts` tries.
    int retryAfterMs(int attemptsSoFar) const;
};

} // namespace tvb
