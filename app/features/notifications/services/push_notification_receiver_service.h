#pragma once
// Receives the operator's notifications while the app runs: the realtime channel "talvoro_alerts"
// with its "admin_push" broadcasts and the row inserts of admin_notifications, re-joined after
// 5, 10, 20 and 40 s when it times out or closes; and the push topics and device token of a build
// that has a push-messaging client (the desktop has none).
#include "core/backend/realtime_channel.h"
#include "features/notifications/services/incoming_notification_handler.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tv {

class AppContext;


class PushNotificationReceiverService : public QObject {
    Q_OBJECT
public:
    static inline const QString kChannel = QStringLiteral("talvoro_alerts");
    static constexpr int kMaxRetries = 4;
    static constexpr std::chrono::seconds kFirstRetry{5};

    explicit PushNotificationReceiverService(AppContext& context);
    ~PushNotificationReceiverService() override;

    static PushNotificationReceiverService& instance();
    // Joins the channel and answers at once.
    static QCoro::Task<> initialize();
    // The push topics and the device token of the signed-in user; on a device without a
    // push-messaging client it logs that and ends.
    static QCoro::Task<> syncUserTopicsAndToken();
    static QCoro::Task<> syncTokenToBackend(QString token, std::optional<QString> userId = {});

    // Tests hand the handling its fakes; the app's own are used otherwise.
    void setSeams(IncomingNotificationHandler::Seams seams);
    IncomingNotificationHandler& handler() { return *m_handler; }

    // How many times the channel was (re)created, and the pending retry's ordinal (0: none).
    int subscriptionCount() const { return m_subscriptions; }
    int retryCount() const { return m_retryCount; }
    bool retryPending() const { return m_retryPending; }
    RealtimeChannel* channel() const { return m_channel; }

private:
    void subscribeToRealtimeNotifications();
    void onStatus(RealtimeChannel* from, const QString& status, const QString& error);
    void handleIncoming(const QJsonObject& payload, IncomingNotificationHandler::Source source);

    AppContext& m_context;
    std::unique_ptr<IncomingNotificationHandler> m_handler;
    QPointer<RealtimeChannel> m_channel;
    bool m_watchingSignIns = false;
    int m_subscriptions = 0;
    int m_retryCount = 0;
    // A retry is cancelled by moving the generation on; the timer it started then does nothing.
    quint64 m_retryGeneration = 0;
    bool m_retryPending = false;
};

} // namespace tv
