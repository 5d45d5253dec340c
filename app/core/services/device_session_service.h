#pragma once
// This device's session in its business: its role and permission level. Known before any network
// from the role cache in the preferences, then from the device's session row once loaded.
#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace tv {

class DeviceSessionService {
public:
    static DeviceSessionService& instance();

    // Reads the cached role, level, label and cashier slot into memory; never throws.
    static QCoro::Task<> preloadCachedRole();

    QString currentRole() const;
    int currentPermissionLevel() const;
    bool isOwner() const;
    bool isCashier() const;
    // true when there is no session or it says nothing.
    bool isActive() const;
    bool autoSync() const;
    QString cachedLabel() const { return m_cachedLabel; }
    QString cachedCashierSlot() const { return m_cachedCashierSlot; }

    // The loaded session row of this device; empty until one is loaded.
    const QVariantMap& session() const { return m_session; }
    void setSession(QVariantMap row) { m_session = std::move(row); }
    void clearCache(bool clearSyncedRole = false);

private:
    QVariantMap m_session;
    QString m_cachedRole;
    std::optional<int> m_cachedLevel;
    QString m_cachedLabel;
    QString m_cachedCashierSlot;
};

} // namespace tv
