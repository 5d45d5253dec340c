#pragma once
// One dashboard banner of the operator's configuration: an image (for wide screens, for phones or
// for both) or a coloured text card, with a button that leads to a route or a web page.
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct AdminDashboardBanner {
    QString id{};
    QString title{};
    QString subtitle{};
    QString buttonText = QStringLiteral("Explore");
    QString buttonLink = QStringLiteral("/reports");
    bool active = false;
    quint32 colorCode = 0xFF2563EB;
    std::optional<QString> desktopImageUrl{};
    std::optional<QString> mobileImageUrl{};
    std::optional<QString> imageUrl{};
    QString bannerType = QStringLiteral("image");
    QString imageFit = QStringLiteral("cover");

    // Both spellings of each key; the first present wins. Never fails: missing or odd values take
    // their defaults.
    static AdminDashboardBanner fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // The objects of the list, in order; anything else in it is skipped.
    static QList<AdminDashboardBanner> listFromJson(const QJsonValue& list);

    bool hasImage() const;
    bool operator==(const AdminDashboardBanner&) const = default;
};

} // namespace tv
