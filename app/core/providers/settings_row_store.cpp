/*
 * Joins a settings store to the local repository, the cloud mirror, the backend and the reset
 * service. On a load the store asks for the active business, then loadCopies offers it each copy
 * as a JSON object; on a save it calls storeLocal, and storeMirror only once that has succeeded.
 * Nothing here compares the copies: picking the newest is left to the offer function.
 */
#include "settings_row_store.h"

#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/offline_repository.h"
#include "core/providers/layered_load.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

namespace tv::settings_rows {

QCoro::Task<QString> activeBusinessId()
{
    co_return co_await BusinessService::instance().getActiveBusinessId();
}

QCoro::Task<> loadCopies(SettingsRowSpec spec, QString businessId, bool pullCloud, std::function<void(const QJsonObject&)> offer)
{
    // The backend row is found by business_id but the local one by its id; saveSettings writes the
    // business id into both fields.
    LayeredLoad load{.businessId = businessId, .domain = spec.domain, .mirrorCopy = LayeredLoad::MirrorCopy::document,
                     .pullCloud = pullCloud, .localNote = spec.noticeName + QStringLiteral(" local read note: "),
                     .backend = BackendClient::instance().from(spec.table).select().eq(QStringLiteral("business_id"), businessId).limit(1),
                     .backendLimit = spec.backendLimit};
    const QString table = spec.table;
    load.local = [table, businessId](const LayeredLoad::Merge& merge) -> QCoro::Task<> {
        if (const auto row = co_await OfflineRepository::instance().getById(table, businessId))
            merge(QJsonObject::fromVariantMap(*row));
    };
    // Capturing offer by reference holds because this coroutine's frame lives until run completes.
    co_await layered_load::run(std::move(load), [&offer](const QJsonObject& copy) { offer(copy); });
}

QCoro::Task<bool> storeLocal(SettingsRowSpec spec, QString businessId, QJsonObject row)
{
    co_return co_await OfflineRepository::instance().upsertLocal(spec.table, businessId, row.toVariantMap());
}

QCoro::Task<> storeMirror(SettingsRowSpec spec, QString businessId, QJsonObject row)
{
    co_await RetailCloudMirror::instance().saveDomain(businessId, spec.domain, row);
}

QMetaObject::Connection attach(QObject* store, const SettingsRowSpec& spec, std::function<void()> reset,
                               std::function<QCoro::Task<>(bool pullCloud)> load)
{
    QString name = spec.noticeName;
    // "PosSettings" becomes "posSettings"; an empty name has no first letter to change.
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return layered_load::attach(store, {name, spec.domain, std::move(reset), std::move(load)});
}

void note(const QString& prefix, const QString& text)
{
    notice(prefix, text);
}

QString failureText()
{
    return error_hooks::currentExceptionText();
}

QDateTime now()
{
    return Clock::instance().now().toLocalTime();
}

} // namespace tv::settings_rows
