#pragma once
// A failed backend call: what the server said (its code, message, details, hint and the HTTP
// status), or why no answer came at all (network failure, timeout).
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <chrono>

namespace tv {

struct BackendError {
    int httpStatus = 0; // 0 when no HTTP answer came
    QString code;
    QString message;
    QString details;
    QString hint;
    // Handed with a refusal for a blocked account: what lets this device ask later whether the
    // block has been lifted.
    QString blockTicket;
    bool isNetwork = false;

    // One readable line: "<message> (code <code>)".
    QString text() const;

    // The error answer of a request: the server's JSON error, or its plain body when it is not JSON.
    static BackendError fromResponse(int httpStatus, const QByteArray& body);
    static BackendError network(const QString& reason);
    static BackendError timeout(std::chrono::milliseconds limit);
    // A failure found on this side: a request refused before sending, an unreadable answer.
    static BackendError local(const QString& message);
};

} // namespace tv
