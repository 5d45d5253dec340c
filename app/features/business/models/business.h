#pragma once
// One business of the signed-in owner, as the backend's `businesses` rows and this device's
// business cache hold it (snake_case keys).
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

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
    // A local `businesses` row, read by the same rules as fromJson.
    static std::optional<Business> fromRow(const QVariantMap& row, QString* error = nullptr);
    // The local row without "id": every column of the record, absent optional ones as null, and
    // "created_at" only when known, so an edit never moves the backend's creation time.
    QVariantMap toRow() const;

    bool operator==(const Business&) const = default;
};

} // namespace tv
