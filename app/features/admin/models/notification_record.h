#pragma once
// One push the operator sent, as the console's send history keeps it on the operator's device.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct NotificationRecord {
    QString id{};
    QString title{};
    QString body{};
    QString targetType = QStringLiteral("all");
    int recipientCount = 1;
    QString status = QStringLiteral("Sent");
    QDateTime sentAt{};
    std::optional<QString> fcmMessageId{};

    static NotificationRecord fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const NotificationRecord&) const = default;
};

} // namespace tv
