#pragma once
#include "platform_export.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>

namespace tv {

// The push-messaging core: this device's token, topics and foreground messages.
class TV_PLATFORM_EXPORT PushMessagingPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isAvailable() const = 0;
    // Empty when the device has no push service.
    virtual QCoro::Task<QString> token() = 0;
    virtual QCoro::Task<bool> subscribeToTopic(QString topic) = 0;
    virtual QCoro::Task<bool> unsubscribeFromTopic(QString topic) = 0;
signals:
    void messageReceived(const QVariantMap& message);
};

} // namespace tv
