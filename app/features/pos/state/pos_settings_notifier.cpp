#include "pos_settings_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/offline_repository.h"
#include "core/providers/layered_load.h"
#include "core/providers/newest_record.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>

#include <optional>

namespace tv {

namespace {

QString settingsFailure()
{
    return error_hooks::currentExceptionText();
}

} // namespace

PosSettingsNotifier::PosSettingsNotifier(QObject* parent) : StateNotifier(PosSettingsModel::defaults({}), parent)
{
    m_mirrorChanges = layered_load::attach(this, {QStringLiteral("posSettings"), kDomain, [this] { resetForBusinessSwitch(); },
                                                  [this](bool pullCloud) { return loadSettings(pullCloud); }});
}

PosSettingsNotifier::~PosSettingsNotifier() = default;

void PosSettingsNotifier::dispose()
{
    disconnect(m_mirrorChanges);
}

void PosSettingsNotifier::resetForBusinessSwitch()
{
    ++m_generation;
    setState(PosSettingsModel::defaults({}));
}

QCoro::Task<> PosSettingsNotifier::loadSettings(bool pullCloud)
{
    QPointer self(this);
    const quint64 generation = m_generation;
    try {
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        if (!self || businessId.isEmpty())
            co_return;
        NewestRecord<PosSettingsModel> newest([](const QJsonObject& json) { return std::optional(PosSettingsModel::fromJson(json)); });
        LayeredLoad load{.businessId = businessId, .domain = kDomain, .mirrorCopy = LayeredLoad::MirrorCopy::document,
                         .pullCloud = pullCloud, .localNote = QStringLiteral("PosSettings local read note: "),
                         .backend = BackendClient::instance().from(kTable).select().eq(QStringLiteral("business_id"), businessId).limit(1),
                         .backendLimit = kBackendReadLimit};
        load.local = [businessId](const LayeredLoad::Merge& merge) -> QCoro::Task<> {
            if (const auto row = co_await OfflineRepository::instance().getById(kTable, businessId))
                merge(QJsonObject::fromVariantMap(*row));
        };
        co_await layered_load::run(std::move(load), [&newest](const QJsonObject& record) { newest.offer(record); });
        if (!self || generation != m_generation)
            co_return;
        setState(newest.recordOr(PosSettingsModel::defaults(businessId)));
    } catch (...) {
        notice(QStringLiteral("PosSettings load error: "), settingsFailure());
    }
}

QCoro::Task<bool> PosSettingsNotifier::saveSettings(PosSettingsModel model)
{
    static const QString notStored = QStringLiteral("The settings could not be saved on this device");
    QPointer self(this);
    m_lastError.clear();
    try {
        QString businessId = model.businessId;
        if (businessId.isEmpty())
            businessId = co_await BusinessService::instance().getActiveBusinessId();
        if (!self)
            co_return false;
        if (businessId.isEmpty()) {
            m_lastError = QStringLiteral("No business is open on this device");
            co_return false;
        }
        model.id = model.businessId = businessId;
        model.updatedAt = Clock::instance().now().toLocalTime();
        const QJsonObject json = model.toJson();
        if (!co_await OfflineRepository::instance().upsertLocal(kTable, businessId, json.toVariantMap())) {
            notice(QStringLiteral("PosSettings save error: "), QStringLiteral("not stored on this device"));
            if (self)
                m_lastError = notStored;
            co_return false;
        }
        if (self)
            setState(PosSettingsModel::fromJson(json));
        co_await RetailCloudMirror::instance().saveDomain(businessId, kDomain, json);
        co_return true;
    } catch (...) {
        notice(QStringLiteral("PosSettings save error: "), settingsFailure());
    }
    if (self)
        m_lastError = notStored;
    co_return false;
}

PosSettingsNotifier& posSettingsProvider(ProviderScope& scope)
{
    return scope.get<PosSettingsNotifier>([] { return new PosSettingsNotifier; }, KeepAlive::yes);
}

PosSettingsNotifier& posSettingsProvider()
{
    return posSettingsProvider(AppContext::current().scope());
}

} // namespace tv
