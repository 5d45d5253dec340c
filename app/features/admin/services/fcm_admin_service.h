#pragma once
// Sends the operator's push messages through the push service's send interface, with an access
// token obtained for the deployment's service account, and keeps the device's send history. The
// service-account document lives in the secure store only; log lines name the send and its
// status, never a token, the key or the assertion.
#include "core/config/build_settings.h"
#include "features/admin/models/notification_record.h"
#include "features/admin/models/push_send_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <chrono>

namespace tv {

class AppContext;

// Where and how one send operation goes out.
struct PushDispatchSetup {
    PushServiceSettings settings = PushServiceSettings::load();
    // A message unanswered this long counts as failed.
    std::chrono::milliseconds requestTimeout{20000};
    // Messages of one send that may wait for their answers at the same time.
    int maxInFlight = 8;
};

class FcmAdminService {
public:
    using Setup = PushDispatchSetup;

    // The secure-store entry that holds the service-account document.
    static const QString& credentialKey();

    // One message to the topic "all_users"; recorded in the history as "Sent" or "Failed".
    static QCoro::Task<PushSendResult> sendToAllUsers(QString body, QString title, Setup setup = Setup());
    // One message per device token, user topic and phone topic. success only when at least one was
    // accepted; refused and unanswered messages of every kind count as failed.
    static QCoro::Task<PushSendResult> sendToSelectiveUsers(QString body, QStringList phones, QStringList tokens,
                                                            QStringList userIds, QString title, Setup setup = Setup());
    static QCoro::Task<QList<NotificationRecord>> getNotificationHistory();

    // The history's status of a selection: "Sent", "Partly sent n of m" or "Failed".
    static QString selectiveStatus(int sentCount, int failedCount);

private:
    class Client;
    // Throws with a reason that names no part of the credential.
    static QCoro::Task<std::unique_ptr<Client>> getAuthenticatedClient(AppContext& context, Setup setup);
    static QCoro::Task<QString> credentialDocument(AppContext& context, PushServiceSettings settings);
    static void recordNotificationHistory(AppContext& context, const NotificationRecord& record);
};

} // namespace tv
