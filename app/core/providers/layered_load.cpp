/*
 * Feeds one domain's records from three sources through a single merge callback, and ties a
 * store's loading to resets and mirror changes. Each source has its own try block, so a throw in
 * one still lets the next run, and records merged before it stay merged. attach() registers the
 * store, starts a pulling load at once and returns the mirror connection; later loads go through
 * loadWhileAlive.
 */
#include "layered_load.h"

#include "core/offline/connectivity_service.h"
#include "core/services/app_reset_service.h"
#include "core/utils/async.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>

namespace tv::layered_load {

QCoro::Task<bool> run(LayeredLoad load, LayeredLoad::Merge merge)
{
    // Reports on the local layer alone: it stays false after a local failure even when the mirror
    // or backend then supplies every record.
    bool localRead = false;
    try {
        co_await load.local(merge);
        localRead = true;
    } catch (...) {
        notice(load.localNote, error_hooks::currentExceptionText());
    }
    try {
        RetailCloudMirror& mirror = RetailCloudMirror::instance();
        if (load.mirrorCopy == LayeredLoad::MirrorCopy::list) {
            for (const QJsonObject& record : co_await mirror.loadListRecords(load.businessId, load.domain, load.pullCloud))
                merge(record);
        } else {
            const QJsonValue document = co_await mirror.loadDomain(load.businessId, load.domain, load.pullCloud);
            if (document.isObject())
                merge(document.toObject());
        }
    } catch (...) {
        // The other layers still count.
    }
    if (load.backend && load.pullCloud && ConnectivityService::instance().isOnline()) {
        try {
            const BackendQuery query = load.backend->timeout(load.backendLimit);
            const auto rows = co_await query.execute();
            // A failed answer need not throw, so it is tested here; rows that are not objects are
            // passed over.
            if (rows.ok() && rows.value)
                for (const QJsonValue& row : *rows.value)
                    if (row.isObject())
                        merge(row.toObject());
        } catch (...) {
            // Offline or slow: the records stand on the other layers.
        }
    }
    co_return localRead;
}

QMetaObject::Connection reloadOnMirrorChange(QObject* receiver, const QString& domain, std::function<void()> reload)
{
    return QObject::connect(&RetailCloudMirror::instance(), &RetailCloudMirror::changes, receiver,
                            [domain, reload = std::move(reload)](const QString& changed) {
                                if (changed == domain || changed == RetailCloudMirror::kAll)
                                    reload();
                            });
}

namespace {

// The parameters are taken by value because the coroutine can outlive the lambda call that made
// it. The store is checked once, before load starts, so load itself must cope with a store deleted
// while it is suspended.
QCoro::Task<> loadWhileAlive(QPointer<QObject> store, std::function<QCoro::Task<>(bool)> load, bool pullCloud)
{
    if (store)
        co_await load(pullCloud);
}

} // namespace

QMetaObject::Connection attach(QObject* store, StoreLife life)
{
    QPointer<QObject> self(store);
    const auto load = life.load;
    const auto reset = life.reset;
    AppResetService::instance().registerStore({life.name, [self, reset] { if (self) reset(); },
                                               [self, load] { return loadWhileAlive(self, load, true); }},
                                              store);
    // Not awaited: attach() can return before this load has finished.
    startDetached(load(true));
    return reloadOnMirrorChange(store, life.domain, [self, load] { startDetached(loadWhileAlive(self, load, false)); });
}

} // namespace tv::layered_load
