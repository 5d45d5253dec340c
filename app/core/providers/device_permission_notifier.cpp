#include "device_permission_notifier.h"

#include "core/app_context.h"
#include "core/services/device_session_service.h"
#include "provider_scope.h"

namespace tv {

bool DevicePermissionState::isCashier() const
{
    if (isOwner)
        return false;
    return role.toLower() == QLatin1String("cashier") || permissionLevel == 5;
}

bool DevicePermissionState::canEdit() const
{
    return isOwner || isCashier() || (isActive && permissionLevel >= 3);
}

bool DevicePermissionState::canDelete() const
{
    return isOwner || (isActive && permissionLevel >= 4 && !isCashier());
}

QString DevicePermissionState::permissionLabel() const
{
    if (isOwner)
        return QStringLiteral("Full Owner");
    if (isCashier())
        return QStringLiteral("POS Cashier");
    switch (permissionLevel) {
    case 1: return QStringLiteral("View Only");
    case 2: return QStringLiteral("View & Add");
    case 3: return QStringLiteral("Editor");
    case 4: return QStringLiteral("Manager");
    default: return QStringLiteral("Staff");
    }
}

namespace {
DevicePermissionState fromService(QList<QVariantMap> sessions)
{
    const auto& s = DeviceSessionService::instance();
    DevicePermissionState st;
    st.permissionLevel = s.currentPermissionLevel();
    st.role = s.currentRole();
    st.isActive = s.isActive();
    st.isOwner = s.isOwner();
    st.autoSync = s.autoSync();
    st.allSessions = std::move(sessions);
    return st;
}
} // namespace

DevicePermissionNotifier::DevicePermissionNotifier(QObject* parent) : StateNotifier(fromService({}), parent) {}

QCoro::Task<> DevicePermissionNotifier::loadPermissions()
{
    setState(fromService(state().allSessions));
    co_return;
}

void DevicePermissionNotifier::resetToOwnerDefault()
{
    DeviceSessionService::instance().clearCache(true);
    setState(DevicePermissionState{});
}

DevicePermissionNotifier& devicePermissionProvider(ProviderScope& scope)
{
    return scope.get<DevicePermissionNotifier>([] { return new DevicePermissionNotifier; }, KeepAlive::yes);
}

DevicePermissionNotifier& devicePermissionProvider()
{
    return devicePermissionProvider(AppContext::current().scope());
}

bool isCashierProvider(ProviderScope& scope)
{
    return devicePermissionProvider(scope).state().isCashier();
}

bool isCashierProvider()
{
    return isCashierProvider(AppContext::current().scope());
}

} // namespace tv
