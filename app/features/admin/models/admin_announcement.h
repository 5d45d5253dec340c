#pragma once
// One announcement of the operator's configuration, offered once a run as a pop-up on the home.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct AdminAnnouncement {
    QString id{};
    QString title{};
    QString message{};
    std::optional<QString> imageUrl{};
    QString type = QStringLiteral("info");
    std::optional<QString> buttonText{};
    std::optional<QString> buttonLink{};
    bool active = false;
    QString targetPlatform = QStringLiteral("all"); // "all", "mobile", "desktop" or "web"
    QString badgeText = QStringLiteral("Announcement");
    QDateTime createdAt{};

    // Never fails: numbers in text fields are taken as their text, a missing or unreadable date
    // is the time of reading.
    static AdminAnnouncement fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    static QList<AdminAnnouncement> listFromJson(const QJsonValue& list);

    bool hasImage() const;
    bool operator==(const AdminAnnouncement&) const = default;
};

} // namespace tv
