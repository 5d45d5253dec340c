#pragma once
// One device of the business as the device sheets show it, read from its device_sessions row.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

enum class DeviceKind { mobile, tablet, desktop };

struct DeviceSessionRow {
    QString id;
    QString name = QStringLiteral("Linked Device");
    DeviceKind kind = DeviceKind::mobile;
    QString fingerprint;
    QString role; // lower-cased
    int permissionLevel = 2;
    bool autoSync = true;
    // Unset when the row says nothing: the list shows such a row logged out, its detail active.
    std::optional<bool> isActive;
    QVariant lastActiveAt;

    static DeviceSessionRow fromRow(const QVariantMap& row);
    static DeviceKind kindOf(const QString& deviceType);

    // 5 for a cashier whatever its stored level.
    int level() const;
    bool activeInList() const { return isActive.value_or(false); }
    bool activeInDetail() const { return isActive.value_or(true); }
};

// "Last Active: Recently", "Paired • Pending First Login", "Active just now", "Active 5m ago" or
// "Last Active Mon, 5 Jan 26 • 3:07 PM", from a last_active_at value and the current time.
QString formatLastActive(const QVariant& value, const QDateTime& now);

} // namespace tv
