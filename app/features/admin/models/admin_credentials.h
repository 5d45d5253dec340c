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
    QString passwordHash{}; // "tv_mh1$salt$hash"; empty: no identity is set up on this device
    QDateTime lastUpdated{};

    // A document without a hash takes the legacy plain "password" (hashed here, or the
    // deployment's initial hash when it is the initial password), else the initial hash. The
    // name defaults to "Super Admin", the e-mail to the deployment's operator address.
    static AdminCredentials fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // A document from an older version that still holds the password in the clear; it is to be
    // stored again in the hashed form.
    static bool holdsPlainPassword(const QJsonObject& json);
    // The device's identity before anything is stored: the deployment's initial one.
    static AdminCredentials initial();
    bool isSetUp() const { return !passwordHash.isEmpty(); }

    bool operator==(const AdminCredentials&) const = default;
};

} // namespace tv
