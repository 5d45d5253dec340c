#pragma once
// One business of the signed-in owner, as the backend's `businesses` rows and this device's
// business cache hold it (snake_case keys).
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct Business {
    QString id{};
    QString ownerId{};
    QString name = QStringLiteral("My Business");
    QString businessType = QStringLiteral("General Store");
    QString address{};
    std::optional<QString> logoUrl{};
    std::optional<QString> phone{};
    std::optional<QDateTime> createdAt{};

    // "id" and "owner_id" must be texts; another field of the wrong kind fails the read too, with
    // the offending key in *error. A "created_at" that is not a date reads as absent.
    static std::optional<Business> fromJson(const QJsonObject& json, QString* error = nullptr);
    // "created_at" is the backend's to set and is never written.
    QJsonObject toJson() const;

    bool operator==(const Business&) const = default;
};

} // namespace tv
