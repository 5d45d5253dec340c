#pragma once
// What a push send answered: for all users the service's status, for a selection the counts.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

struct PushSendResult {
    bool success = false;   // at least one message was accepted
    int statusCode = 0;     // all users
    QString messageId{};    // all users
    QString response{};     // all users: the service's answer
    int sentCount = 0;      // selection
    int failedCount = 0;    // selection: refused or unanswered messages, topics included
    int totalCount = 0;     // selection: phones + tokens + user ids
    QStringList messageIds{};
    QString error{};        // why nothing was sent; empty when something was
    // Selection: why the inbox row of a send that went out was not written; empty when it was.
    // Installations without a push client learn of the send from that row only.
    QString inboxError{};

    bool partlySent() const { return success && failedCount > 0; }
};

} // namespace tv
