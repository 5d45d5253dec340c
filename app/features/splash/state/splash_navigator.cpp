/*
 * Chooses the first page after the start and goes there once. start sets off two paths: decide, a
 * coroutine that waits a bounded time for the auth state, the device permissions and two
 * secure-store values, and a timer that calls fallback, which answers from the state at hand. Both
 * normally go through navigateOnce, whose m_navigated flag lets the first answer win and drops the
 * later one. The coroutine can outlive the navigator, so it checks a QPointer after its waits
 * before it touches a member again.
 */
#include "splash_navigator.h"

#include "core/app_context.h"
#include "core/providers/device_permission_notifier.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "features/auth/state/auth_notifier.h"
#include "features/onboarding/state/onboarding_seen.h"

#include <QtCore/QPointer>

#include <stdexcept>

namespace tv {

using namespace std::chrono_literals;

namespace {
// The waits in decide can add up to about 80 + 10 × 30 + 500 + 2 × 150 = 1180 ms, so the watchdog
// at 1000 ms answers first when they all run to their limits.
constexpr auto kFirstPause = 80ms;
constexpr auto kAuthPoll = 30ms;
constexpr int kAuthPolls = 10;
constexpr auto kPermissionLimit = 500ms;
constexpr auto kSecureReadLimit = 150ms;
constexpr auto kWatchdog = 1000ms;

// Nobody is signed in: a first start shows the introduction, later starts the login.
QString signedOutStart()
{
    // A failure to read the preferences counts as introduction already seen, so the user gets the
    // login.
    try {
        if (!onboardingSeen(Preferences::instance()))
            return QStringLiteral("/onboarding");
    } catch (...) {
    }
    return QStringLiteral("/login");
}

// A bounded secure-store read: nothing on time-out, a failure of the store throws.
QCoro::Task<std::optional<QString>> readWithin(QString key)
{
    const auto result = co_await withTimeout(AppContext::current().secureStore().read(key), kSecureReadLimit);
    if (!result)
        co_return std::nullopt;
    if (!result->ok())
        throw std::runtime_error(result->error.toStdString());
    co_return result->value;
}
} // namespace

SplashNavigator::SplashNavigator(Go go, QObject* parent) : QObject(parent), m_go(std::move(go)) {}

void SplashNavigator::start()
{
    startDetached(decide());
    Clock::instance().schedule(kWatchdog, this, [this] { fallback(); });
}

bool SplashNavigator::navigateOnce(const QString& location)
{
    if (m_navigated)
        return false;
    // Set before m_go runs, so a call that comes back in here during the navigation finds the flag
    // and returns false.
    m_navigated = true;
    m_go(location);
    emit navigated(location);
    return true;
}

QCoro::Task<> SplashNavigator::decide()
{
    QPointer self(this);
    try {
        co_await Clock::instance().sleep(kFirstPause);
        if (!self)
            co_return;
        for (int pauses = 0; authProvider().state().isLoading && pauses < kAuthPolls; ++pauses) {
            co_await Clock::instance().sleep(kAuthPoll);
            if (!self)
                co_return;
        }
        if (m_navigated)
            co_return;

        const AuthState auth = authProvider().state();
        if (!auth.currentUser) {
            navigateOnce(signedOutStart());
            co_return;
        }
        bool needsPin = !auth.isPinVerified;

        try {
            co_await finishesWithin(devicePermissionProvider().loadPermissions(), kPermissionLimit);
        } catch (...) {
            // A slow or failing permission load only means older permission answers.
        }
        if (!self)
            co_return;

        bool cashier = false;
        try {
            // A stored value decides over the auth state: "true" asks for the PIN, other text does
            // not. No value or a time-out keeps the answer taken from isPinVerified.
            if (const auto pinEnabled = co_await readWithin(QStringLiteral("pin_enabled")))
                needsPin = *pinEnabled == QLatin1String("true");
            const auto role = co_await readWithin(QStringLiteral("sub_device_role"));
            cashier = devicePermissionProvider().state().isCashier() || DeviceSessionService::instance().isCashier()
                || (role && role->toLower() == QLatin1String("cashier"));
        } catch (...) {
            notice(QStringLiteral("Notice in splash secure storage read: "), error_hooks::currentExceptionText());
            // needsPin keeps whatever it held when the store failed; the cashier question falls to
            // the device session alone.
            cashier = DeviceSessionService::instance().isCashier();
        }
        if (!self)
            co_return;
        navigateOnce(needsPin ? QStringLiteral("/pin-unlock") : cashier ? QStringLiteral("/pos") : QStringLiteral("/dashboard"));
    } catch (...) {
        notice(QStringLiteral("Splash navigation catch-all error: "), error_hooks::currentExceptionText());
        if (self)
            fallback();
    }
}

void SplashNavigator::fallback()
{
    if (m_navigated)
        return;
    try {
        const AuthState auth = authProvider().state();
        if (!auth.currentUser)
            navigateOnce(signedOutStart());
        else if (auth.isPinVerified)
            navigateOnce(DeviceSessionService::instance().isCashier() || devicePermissionProvider().state().isCashier()
                             ? QStringLiteral("/pos")
                             : QStringLiteral("/dashboard"));
        else
            navigateOnce(QStringLiteral("/pin-unlock"));
    } catch (...) {
        // navigateOnce may have set the flag before the throw, so m_go is called directly here,
        // and navigated is not emitted for this login.
        try {
            m_navigated = true;
            m_go(QStringLiteral("/login"));
        } catch (...) {
        }
    }
}

} // namespace tv

#include "moc_splash_navigator.cpp"
