#pragma once
// The operator identity that unlocks this device's console: a name, an e-mail address and the
// memory-hard hash of the password.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace tv {

struct AdminCredentials {
    QString name{};
    QString email{};
    QString passwordHash{};
    QDateTime lastUpdated{};

    QJsonObject toJson() const;
    bool operator==(const AdminCredentials&) const = default;
};

} // namespace tv
