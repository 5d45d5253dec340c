#pragma once
// What a push send answered: for all users the service's status, for a selection the counts.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

struct PushSendResult {
    bool success = false;
    int statusCode = 0;     // all users
    QString messageId{};    // all users
    int sentCount = 0;      // selection
    int failedCount = 0;    // selection
    int totalCount = 0;     // selection
    QStringList messageIds{};
    QString error{};        // why nothing was sent; empty when something was
};

} // namespace tv
