#pragma once
// One merchant account as the operator console lists it, read from the backend's profiles.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace tv {

struct AdminMerchant {
    QString id{};
    QString name{};
    QString phone{};
    QString businessType{};
    QString status{}; // "Active" or "Blocked"
    QDateTime createdAt{};
    Money totalVolume{};

    static AdminMerchant fromProfileRow(const QJsonObject& row);
    bool isBlocked() const { return status == QLatin1String("Blocked"); }
    bool operator==(const AdminMerchant&) const = default;
};

} // namespace tv
