#include "barcode_settings_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/offline_repository.h"
#include "core/providers/layered_load.h"
#include "core/providers/newest_record.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>

namespace tv {

BarcodeSettingsNotifier::BarcodeSettingsNotifier(QObject* parent) : StateNotifier(BarcodeSettingsModel::defaults({}), parent)
{
    m_mirrorChanges = layered_load::attach(this, {QStringLiteral("barcodeSettings"), kDomain, [this] { resetForBusinessSwitch(); },
                                                  [this](bool pullCloud) { return loadSettings(pullCloud); }});
}

BarcodeSettingsNotifier::~BarcodeSettingsNotifier() = default;

void BarcodeSettingsNotifier::dispose()
{
    disconnect(m_mirrorChanges);
}

void BarcodeSettingsNotifier::resetForBusinessSwitch()
{
    ++m_generation;
    setState(BarcodeSettingsModel::defaults({}));
}

QCoro::Task<> BarcodeSettingsNotifier::loadSettings(bool pullCloud)
{
    QPointer self(this);
    const quint64 generation = m_generation;
    const quint64 saves = m_saves;
    try {
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        if (!self || businessId.isEmpty())
            co_return;
        NewestRecord<BarcodeSettingsModel> newest([](const QJsonObject& json) {
            QString failedKey;
            std::optional<BarcodeSettingsModel> read = BarcodeSettingsModel::fromJson(json, &failedKey);
            if (!read)
                notice(QStringLiteral("BarcodeSettings load error: "), QStringLiteral("unreadable value of ") + failedKey);
            return read;
        });
        LayeredLoad load{.businessId = businessId, .domain = kDomain, .mirrorCopy = LayeredLoad::MirrorCopy::document,
                         .pullCloud = pullCloud, .localNote = QStringLiteral("BarcodeSettings local read note: "),
                         .backend = BackendClient::instance().from(kTable).select().eq(QStringLiteral("business_id"), businessId).limit(1),
                         .backendLimit = kBackendReadLimit};
        load.local = [businessId](const LayeredLoad::Merge& merge) -> QCoro::Task<> {
            if (const auto row = co_await OfflineRepository::instance().getById(kTable, businessId))
                merge(QJsonObject::fromVariantMap(*row));
        };
        co_await layered_load::run(std::move(load), [&newest](const QJsonObject& record) { newest.offer(record); });
        if (!self || generation != m_generation || saves != m_saves)
            co_return;
        setState(newest.recordOr(BarcodeSettingsModel::defaults(businessId)));
    } catch (...) {
        notice(QStringLiteral("BarcodeSettings load error: "), error_hooks::currentExceptionText());
    }
}

QCoro::Task<bool> BarcodeSettingsNotifier::saveSettings(BarcodeSettingsModel settings)
{
    static const QString notStored = QStringLiteral("The label settings could not be saved on this device");
    QPointer self(this);
    m_lastError.clear();
    ++m_saves;
    try {
        QString businessId = settings.businessId;
        if (businessId.isEmpty())
            businessId = co_await BusinessService::instance().getActiveBusinessId();
        if (!self)
            co_return false;
        if (businessId.isEmpty()) {
            m_lastError = QStringLiteral("No business is open on this device");
            co_return false;
        }
        settings.id = settings.businessId = businessId;
        settings.updatedAt = Clock::instance().now().toLocalTime();
        const QJsonObject json = settings.toJson();
        if (!co_await OfflineRepository::instance().upsertLocal(kTable, businessId, json.toVariantMap())) {
            notice(QStringLiteral("BarcodeSettings save error: "), QStringLiteral("not stored on this device"));
            if (self)
                m_lastError = notStored;
            co_return false;
        }
        if (self)
            setState(settings);
        co_await RetailCloudMirror::instance().saveDomain(businessId, kDomain, json);
        co_return true;
    } catch (...) {
        notice(QStringLiteral("BarcodeSettings save error: "), error_hooks::currentExceptionText());
    }
    if (self)
        m_lastError = notStored;
    co_return false;
}

BarcodeSettingsNotifier& barcodeSettingsProvider(ProviderScope& scope)
{
    return scope.get<BarcodeSettingsNotifier>([] { return new BarcodeSettingsNotifier; }, KeepAlive::yes);
}

BarcodeSettingsNotifier& barcodeSettingsProvider()
{
    return barcodeSettingsProvider(AppContext::current().scope());
}

} // namespace tv
