#include "device_session_service.h"

#include "core/app_context.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

namespace tv {

DeviceSessionService& DeviceSessionService::instance()
{
    return AppContext::current().service<DeviceSessionService>();
}

QCoro::Task<> DeviceSessionService::preloadCachedRole()
{
    try {
        auto& ctx = AppContext::current();
        auto& self = instance();
        const auto& prefs = ctx.preferences();
        self.m_cachedRole = prefs.getString(QStringLiteral("cached_device_role")).value_or(QString());
        if (auto level = prefs.getInt(QStringLiteral("cached_device_perm")))
            self.m_cachedLevel = int(*level);
        self.m_cachedLabel = prefs.getString(QStringLiteral("cached_device_label")).value_or(QString());
        self.m_cachedCashierSlot = prefs.getString(QStringLiteral("cached_cashier_slot")).value_or(QString());
        if (self.m_cachedCashierSlot.isEmpty()) {
            const auto slot = co_await ctx.secureStore().read(QStringLiteral("sub_device_cashier_slot"));
            if (slot.ok())
                self.m_cachedCashierSlot = slot.value.value_or(QString());
        }
    } catch (...) {
        notice(QStringLiteral("preloadCachedRole note: "), error_hooks::currentExceptionText());
    }
}

QString DeviceSessionService::currentRole() const
{
    const QString role = m_session.value(QStringLiteral("role")).toString();
    if (!role.isEmpty())
        return role;
    return m_cachedRole.isEmpty() ? QStringLiteral("owner") : m_cachedRole;
}

int DeviceSessionService::currentPermissionLevel() const
{
    bool ok = false;
    const int level = m_session.value(QStringLiteral("permission_level")).toInt(&ok);
    if (ok)
        return level;
    return m_cachedLevel.value_or(4);
}

bool DeviceSessionService::isOwner() const
{
    return currentRole().toLower() == QLatin1String("owner");
}

bool DeviceSessionService::isCashier() const
{
    return !isOwner() && (currentRole().toLower() == QLatin1String("cashier") || currentPermissionLevel() == 5);
}

bool DeviceSessionService::isActive() const
{
    const QVariant v = m_session.value(QStringLiteral("is_active"));
    return !v.isValid() || v.isNull() || v.toBool();
}

bool DeviceSessionService::autoSync() const
{
    const QVariant v = m_session.value(QStringLiteral("auto_sync"));
    if (v.isValid() && !v.isNull())
        return v.toBool();
    return m_session.value(QStringLiteral("ip_address")).toString() != QLatin1String("SYNC:OFF");
}

void DeviceSessionService::clearCache(bool clearSyncedRole)
{
    m_session.clear();
    if (clearSyncedRole) {
        m_cachedRole.clear();
        m_cachedLevel.reset();
        m_cachedLabel.clear();
        m_cachedCashierSlot.clear();
    }
}

} // namespace tv
