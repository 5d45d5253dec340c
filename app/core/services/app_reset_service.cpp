#include "app_reset_service.h"

#include "business_service.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sync_engine.h"
#include "core/providers/device_permission_notifier.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "entity_media_service.h"
#include "retail_cloud_mirror.h"

namespace tv {

AppResetService& AppResetService::instance()
{
    return AppContext::current().service<AppResetService>();
}

void AppResetService::registerStore(FeatureStore store, const QObject* owner)
{
    m_stores.append({std::move(store), owner, owner != nullptr});
    if (!m_followsPulls) {
        m_followsPulls = true;
        QObject::connect(&m_context.service<SyncEngine>(), &SyncEngine::rowsPulled, &m_context,
                         [this](const QString&, const QStringList& tables) { reloadShowing(tables); });
    }
}

void AppResetService::reloadShowing(const QStringList& tables)
{
    for (const FeatureStore& s : liveStores()) {
        if (!s.load)
            continue;
        for (const QString& t : s.tables)
            if (tables.contains(t)) {
                startDetached(s.load());
                break;
            }
    }
}

// Copies: a reset may make a notifier again, which registers itself while the list is walked.
QList<AppResetService::FeatureStore> AppResetService::liveStores()
{
    m_stores.removeIf([](const Registered& r) { return r.owned && !r.owner; });
    QList<FeatureStore> live;
    for (const Registered& r : m_stores)
        live.append(r.store);
    return live;
}

void AppResetService::registerDerived(QString name, std::function<void()> invalidate)
{
    m_derived.append({std::move(name), std::move(invalidate)});
}

void AppResetService::registerSessionCache(QString name, std::function<void()> clear)
{
    m_caches.append({std::move(name), std::move(clear)});
}

void AppResetService::registerAccountCache(QString name, std::function<void()> clear)
{
    m_accountCaches.append({std::move(name), std::move(clear)});
}

void AppResetService::invalidateDerived()
{
    for (const auto& [name, invalidate] : m_derived)
        invalidate();
}

// One pass over the stores: a switch resets the business's stores, a sign-out every store, and
// either disposes the notifiers the provider scope does not keep.
void AppResetService::resetStores(bool signOut)
{
    for (const auto& [name, clear] : m_caches)
        clear();
    m_context.service<RetailCloudMirror>().clearMemoryCaches();
    m_context.scope().resetAll();
    for (const FeatureStore& s : liveStores()) {
        if (signOut && s.signOutState)
            s.signOutState();
        else if (s.resetState && (signOut || s.scope == Scope::business))
            s.resetState();
    }
    invalidateDerived();
}

void AppResetService::resetAllProvidersForBusinessSwitch()
{
    try {
        resetStores(false);
    } catch (...) {
        notice(QStringLiteral("Notice resetting providers on business switch: "), error_hooks::currentExceptionText());
    }
}

QCoro::Task<> AppResetService::reloadAllAppData()
{
    debugLine(QStringLiteral("Reloading fresh app data for active business..."));
    // The loads read on the database worker: the context may close before they answer.
    const ContextAlive alive = ContextAlive::of(m_context);
    resetAllProvidersForBusinessSwitch();
    // All loads start together; the derived figures recompute only once every store answered.
    std::vector<QCoro::Task<>> loads;
    for (const FeatureStore& s : liveStores())
        if (s.load && !(s.resetReads && s.resetState && s.scope == Scope::business))
            loads.push_back(s.load());
    try {
        co_await allSettled(std::move(loads));
    } catch (...) {
        notice(QStringLiteral("Error reloading all app data: "), error_hooks::currentExceptionText());
        co_return;
    }
    if (alive.gone())
        co_return;
    invalidateDerived();
    debugLine(QStringLiteral("App data reloaded successfully for active business."));
    // Other counters' changes of the business now active arrive live, not those of the last one.
    const QString business = co_await m_context.service<BusinessService>().getActiveBusinessId();
    if (!alive.gone())
        m_context.service<SyncEngine>().watchBusiness(business);
}

void AppResetService::clearAllAppData()
{
    debugLine(QStringLiteral("Clearing all in-memory app data and offline database..."));
    try {
        startDetached(m_context.service<OfflineDatabase>().clearAllData());
        for (const auto& [name, clear] : m_accountCaches)
            clear();
        m_context.service<EntityMediaService>().clearAllMemoryCaches();
        startDetached(m_context.service<BusinessService>().clearCache());
        try {
            devicePermissionProvider(m_context.scope()).resetToOwnerDefault();
        } catch (...) {
            // The rights fall back to the owner's on the next sign-in all the same.
        }
        resetStores(true);
    } catch (...) {
        notice(QStringLiteral("Notice clearing app data: "), error_hooks::currentExceptionText());
    }
}

} // namespace tv
