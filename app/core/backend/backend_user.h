#pragma once
// The signed-in account as the auth endpoints describe it.
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace tv {

struct BackendUser {
    QString id;
    QString email;
    QJsonObject userMetadata; // full_name, phone and whatever the account was given
    QString createdAt;

    bool operator==(const BackendUser&) const = default;

    static BackendUser fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

} // namespace tv
