#include "admin_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/connectivity_service.h"
#include "core/providers/provider_scope.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>

namespace tv {

namespace {
const QString kConfigKey = QStringLiteral("cached_admin_system_config");
const QString kConfigVersionKey = QStringLiteral("cached_admin_system_config_ts");
const QString kNotificationsTable = QStringLiteral("admin_notifications");
const QString kConfigTable = QStringLiteral("admin_config");
const QString kSystemConfig = QStringLiteral("system_config");

AdminNotifier::Cache& memory()
{
    return AppContext::current().service<AdminNotifier::Cache>();
}

QString jsonText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return {};
}

// The document of a configuration row: its JSON column, else its body when that decodes.
QJsonObject documentOf(const QJsonObject& row)
{
    const QJsonValue extra = row.value(QLatin1String("extra_data"));
    if (extra.isObject())
        return extra.toObject();
    const QJsonValue body = row.value(QLatin1String("body"));
    if (body.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(body.toString().toUtf8());
        if (doc.isObject())
            return doc.object();
    }
    return {};
}

// An older version kept the document in the secure store as well; it is not a secret, and two
// copies could disagree.
QCoro::Task<> forgetSecureCopy()
{
    co_await AppContext::current().secureStore().remove(kConfigKey);
}

// Maintenance flag, broadcast text and version text of a document over the state it lands on;
// the lists only when the document carries them.
AdminState merged(AdminState state, const QJsonObject& doc, bool* bannersPresent, bool* announcementsPresent)
{
    state.maintenanceMode = doc.value(QLatin1String("maintenance_mode")).toBool(false);
    state.broadcastMessage = jsonText(doc.value(QLatin1String("broadcast_message")));
    const QString version = jsonText(doc.value(QLatin1String("app_version")));
    if (!version.isEmpty())
        state.appVersion = version;
    *bannersPresent = doc.value(QLatin1String("banners")).isArray();
    *announcementsPresent = doc.value(QLatin1String("announcements")).isArray();
    if (*bannersPresent)
        state.banners = AdminDashboardBanner::listFromJson(doc.value(QLatin1String("banners")));
    if (*announcementsPresent)
        state.announcements = AdminAnnouncement::listFromJson(doc.value(QLatin1String("announcements")));
    return state;
}

AdminState stateOfCache()
{
    AdminState s;
    bool banners = false;
    bool announcements = false;
    return merged(s, memory().config, &banners, &announcements);
}
} // namespace

const AdminNotifier::Cache& AdminNotifier::cache()
{
    return memory();
}

AdminNotifier::AdminNotifier() : StateNotifier(stateOfCache()) {}

QCoro::Task<> AdminNotifier::preloadCache()
{
    try {
        auto& c = memory();
        if (c.loaded && !c.config.value(QStringLiteral("banners")).toArray().isEmpty())
            co_return;
        const auto& prefs = AppContext::current().preferences();
        const QString raw = prefs.getString(kConfigKey).value_or(QString());
        if (!raw.isEmpty()) {
            QJsonParseError err;
            const auto doc = QJsonDocument::fromJson(raw.toUtf8(), &err);
            if (err.error != QJsonParseError::NoError || !doc.isObject())
                throw std::runtime_error(("cached configuration is not a JSON object: " + err.errorString()).toStdString());
            c.config = doc.object();
        }
        c.version = prefs.getString(kConfigVersionKey).value_or(QString());
        c.loaded = true;
    } catch (...) {
        notice(QStringLiteral("Notice in AdminNotifier.preloadCache: "), error_hooks::currentExceptionText());
    }
}

void AdminNotifier::applyConfigMap(const QJsonObject& document)
{
    bool bannersPresent = false;
    bool announcementsPresent = false;
    AdminState next = merged(state(), document, &bannersPresent, &announcementsPresent);

    // The device's copy keeps the lists it had when the new document lacks them, as the state does.
    Cache& c = memory();
    QJsonObject kept = document;
    if (!bannersPresent && c.config.contains(QLatin1String("banners")))
        kept.insert(QStringLiteral("banners"), c.config.value(QLatin1String("banners")));
    if (!announcementsPresent && c.config.contains(QLatin1String("announcements")))
        kept.insert(QStringLiteral("announcements"), c.config.value(QLatin1String("announcements")));
    c.config = kept;
    c.loaded = true;
    auto& prefs = AppContext::current().preferences();
    if (!prefs.setValue(kConfigKey, QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact))))
        notice(QStringLiteral("Notice saving cached admin config: "), QStringLiteral("the preferences could not be written"));
    startDetached(forgetSecureCopy());
    setState(std::move(next));
}

QCoro::Task<> AdminNotifier::loadPublicConfig()
{
    auto load = loadAdminConfig(true);
    co_await load;
}

QCoro::Task<> AdminNotifier::refreshAll()
{
    if (!ConnectivityService::instance().isOnline())
        co_return;
    QPointer<AdminNotifier> self(this);
    AdminState loading = state();
    loading.isLoading = true;
    setState(std::move(loading));
    auto load = loadAdminConfig(false);
    co_await load;
    if (!self)
        co_return;
    AdminState done = state();
    done.isLoading = false;
    setState(std::move(done));
}

QCoro::Task<> AdminNotifier::loadAdminConfig(bool force)
{
    if (m_loading)
        co_return;
    m_loading = true;
    QPointer<AdminNotifier> self(this);
    BackendClient& backend = BackendClient::instance();
    try {
        QString fallbackVersion;
        if (!force && !memory().version.isEmpty() && !state().banners.isEmpty()) {
            const BackendQuery probe = backend.from(kNotificationsTable)
                                           .select(QStringLiteral("id,created_at"))
                                           .eq(QStringLiteral("target_type"), kSystemConfig)
                                           .order(QStringLiteral("created_at"), false)
                                           .limit(1);
            const auto probed = co_await probe.execute();
            if (!self)
                co_return;
            if (!probed.ok())
                throw std::runtime_error(probed.errorText().toStdString());
            if (!probed.value || probed.value->isEmpty()) {
                m_loading = false;
                co_return;
            }
            fallbackVersion = jsonText(probed.value->first().toObject().value(QLatin1String("created_at")));
            if (!fallbackVersion.isEmpty() && fallbackVersion == memory().version) {
                m_loading = false;
                co_return;
            }
        }
        const BackendQuery read = backend.from(kNotificationsTable)
                                      .select(QStringLiteral("id,created_at,extra_data,body"))
                                      .eq(QStringLiteral("target_type"), kSystemConfig)
                                      .order(QStringLiteral("created_at"), false)
                                      .limit(1);
        const auto rows = co_await read.execute();
        if (!self)
            co_return;
        if (!rows.ok())
            throw std::runtime_error(rows.errorText().toStdString());
        if (rows.value && !rows.value->isEmpty()) {
            const QJsonObject row = rows.value->first().toObject();
            QString version = jsonText(row.value(QLatin1String("created_at")));
            if (version.isEmpty())
                version = fallbackVersion;
            if (!version.isEmpty()) {
                memory().version = version;
                AppContext::current().preferences().setValue(kConfigVersionKey, version);
            }
            applyConfigMap(documentOf(row));
        }
    } catch (...) {
        notice(QStringLiteral("Error loading admin config: "), error_hooks::currentExceptionText());
    }
    if (!self)
        co_return;
    m_loading = false;

    // The small global row has the last word on the maintenance flag and the broadcast text.
    const BackendQuery global = backend.from(kConfigTable)
                                    .select(QStringLiteral("maintenance_mode,broadcast_message"))
                                    .eq(QStringLiteral("id"), QStringLiteral("global"));
    const auto row = co_await global.maybeSingle();
    if (!self || !row.ok() || !row.value)
        co_return;
    AdminState next = state();
    next.maintenanceMode = row.value->value(QLatin1String("maintenance_mode")).toBool(false);
    const QString broadcast = jsonText(row.value->value(QLatin1String("broadcast_message")));
    if (!broadcast.isEmpty())
        next.broadcastMessage = broadcast;
    setState(std::move(next));
}

AdminNotifier& adminProvider(ProviderScope& scope)
{
    return scope.get<AdminNotifier>([] { return new AdminNotifier; });
}

AdminNotifier& adminProvider()
{
    return adminProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_admin_notifier.cpp"
