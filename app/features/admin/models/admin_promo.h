#pragma once
// One promotion of the operator's configuration: a titled offer with its code, switched on or off.
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct AdminPromo {
    QString id{};
    QString title{};
    QString description{};
    QString code{};
    bool active = false;

    // Never fails: a missing id becomes "P_" and the time in milliseconds.
    static AdminPromo fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // The console's three sample promotions, shown until a configuration with promotions is read.
    static QList<AdminPromo> samples();

    bool operator==(const AdminPromo&) const = default;
};

} // namespace tv
