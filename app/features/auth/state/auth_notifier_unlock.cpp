// The lock screen's lookups: the wrong PINs counted so far, whether the fingerprint prompt opens
// by itself, and where an unlocked session lands.
#include "auth_notifier.h"
#include "auth_keys.h"

#include "core/providers/device_permission_notifier.h"
#include "core/security/quarn_defense_controller.h"
#include "core/services/device_session_service.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>

namespace tv {

using namespace std::chrono_literals;

namespace {
constexpr auto kUnlockPermissionLimit = 2s;
constexpr auto kUnlockRoleReadLimit = 500ms;
} // namespace

QCoro::Task<int> AuthNotifier::wrongPinAttempts()
{
    try {
        const QuarnRateLimitResult limit = co_await QuarnDefenseController::instance().checkRateLimit(kPinScope);
        co_return limit.failureCount;
    } catch (...) {
        notice(QStringLiteral("wrongPinAttempts error: "), error_hooks::currentExceptionText());
        co_return 0;
    }
}

QCoro::Task<bool> AuthNotifier::promptsBiometricsByItself()
{
    try {
        const bool subDevice = co_await DeviceSessionService::instance().resolveIsSubDevice();
        co_return !subDevice;
    } catch (...) {
        // Unknown: the fingerprint key still works, the prompt only waits to be asked.
        co_return false;
    }
}

QCoro::Task<AuthNotifier::Home> AuthNotifier::homeAfterUnlock(bool refreshPermissions)
{
    QPointer self(this);
    if (refreshPermissions) {
        try {
            co_await finishesWithin(devicePermissionProvider().loadPermissions(), kUnlockPermissionLimit);
        } catch (...) {
            // The cached rights decide below.
        }
        if (!self)
            co_return Home::dashboard;
    }
    QString role;
    try {
        const auto stored = co_await SecureStore::instance().readWithin(auth_keys::kSubDeviceRole, kUnlockRoleReadLimit);
        role = stored.text().trimmed().toLower();
    } catch (...) {
        // A role that cannot be read is no cashier's.
    }
    if (!self)
        co_return Home::dashboard;
    const bool cashier = devicePermissionProvider().state().isCashier() || DeviceSessionService::instance().isCashier()
        || role == QLatin1String("cashier");
    co_return cashier ? Home::pos : Home::dashboard;
}

} // namespace tv
