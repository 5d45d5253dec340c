#pragma once
// The signed-in user.
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace tv {

struct UserProfile {
    QString id;
    QString fullName;
    QString mobileNumber;
    QString email;

    // Reads camelCase or snake_case keys.
    static UserProfile fromJson(const QJsonObject& json);
    // Writes camelCase keys.
    QJsonObject toJson() const;
};

} // namespace tv
