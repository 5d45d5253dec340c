/*
 * Loads the operator configuration into the notifier's state and mirrors it in a shared memory
 * cache and the preferences, so a start can show the last copy before the backend answers.
 * Construction seeds the state, loads the newest configuration row, then opens a realtime channel
 * and arms a repeating reload; both of these lead back to loadAdminConfig. applyDocument carries a
 * whole document to cache, preferences and state together. Merchants, totals and send history load
 * at the start only for a signed-in operator. The notifier can be destroyed while a request waits,
 * so coroutines check a QPointer before using members again.
 */
#include "admin_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/offline/connectivity_service.h"
#include "core/providers/provider_scope.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/admin/models/operator_json.h"
#include "features/admin/services/operator_session.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>

#include <utility>
#include <vector>

namespace tv {

namespace {
const QString kConfigKey = QStringLiteral("cached_admin_system_config");
// Holds the created_at text of the row last applied. It is compared as plain text with the
// backend's newest row, never parsed as a time.
const QString kConfigVersionKey = QStringLiteral("cached_admin_system_config_ts");
const QString kNotificationsTable = QStringLiteral("admin_notifications");
const QString kConfigTable = QStringLiteral("admin_config");
const QString kSystemConfig = QStringLiteral("system_config");

// The document of a configuration row: its JSON column, else its body when that decodes.
QJsonObject configDocumentOf(const QJsonObject& row)
{
    // An object here wins even when it is empty, and body is then not looked at. When neither
    // column gives an object the result is an empty document, which carries no lists.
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
QCoro::Task<> forgetSecureConfigCopy(const SecureStore& store)
{
    co_await store.remove(kConfigKey);
}

// Maintenance flag, broadcast text and version text of a document over the state it lands on;
// the lists only when the document carries them.
AdminState mergedConfig(AdminState state, const QJsonObject& doc, bool withPromotions, bool* bannersPresent,
                        bool* announcementsPresent)
{
    // An absent or non-boolean flag switches maintenance off, whereas a missing version leaves the
    // one already in the state.
    state.maintenanceMode = doc.value(QLatin1String("maintenance_mode")).toBool(false);
    state.broadcastMessage = operator_json::scalarText(doc.value(QLatin1String("broadcast_message")));
    const QString version = operator_json::scalarText(doc.value(QLatin1String("app_version")));
    if (!version.isEmpty())
        state.appVersion = version;
    *bannersPresent = doc.value(QLatin1String("banners")).isArray();
    *announcementsPresent = doc.value(QLatin1String("announcements")).isArray();
    // An empty array counts as present and replaces the old list; a missing key or a value of
    // another type leaves the list alone.
    if (*bannersPresent)
        state.banners = AdminDashboardBanner::listFromJson(doc.value(QLatin1String("banners")));
    if (*announcementsPresent)
        state.announcements = AdminAnnouncement::listFromJson(doc.value(QLatin1String("announcements")));
    const QJsonValue promotions = doc.value(QLatin1String("promotions"));
    // Promotions are replaced only when the caller asks for it, and never merged: the list is
    // cleared first, and entries that are not objects are skipped.
    if (withPromotions && promotions.isArray()) {
        state.promos.clear();
        for (const QJsonValue& p : promotions.toArray())
            if (p.isObject())
                state.promos << AdminPromo::fromJson(p.toObject());
    }
    return state;
}

// A new notifier starts from what the device last applied: its lists, flag and broadcast text.
// The version text is not taken from the copy; a notifier that applies the copy itself does.
AdminState initialAdminState(const AdminNotifier::Cache& cache)
{
    AdminState s;
    s.maintenanceMode = cache.config.value(QLatin1String("maintenance_mode")).toBool(false);
    s.broadcastMessage = operator_json::scalarText(cache.config.value(QLatin1String("broadcast_message")));
    s.banners = AdminDashboardBanner::listFromJson(cache.config.value(QLatin1String("banners")));
    s.announcements = AdminAnnouncement::listFromJson(cache.config.value(QLatin1String("announcements")));
    return s;
}

// Decides whether the memory copy is good enough to skip the preferences. A loaded copy with no
// banners, or with a banners value that is not an array, does not count.
bool cacheHoldsBanners(const AdminNotifier::Cache& cache)
{
    return cache.loaded && !cache.config.value(QLatin1String("banners")).toArray().isEmpty();
}
} // namespace

// Reads the cache of whichever context is current, while memory() stays with the context this
// notifier was built for.
const AdminNotifier::Cache& AdminNotifier::cache()
{
    return AppContext::current().service<Cache>();
}

AdminNotifier::Cache& AdminNotifier::memory() const
{
    return m_context.service<Cache>();
}

BackendClient& AdminNotifier::backend() const
{
    return m_context.service<BackendClient>();
}

AdminNotifier::AdminNotifier() : AdminNotifier(AppContext::current()) {}

// The base class needs its first state before the body runs, so that state comes from the memory
// cache. Only when the cache has no banners is the preferences copy applied on top, and the
// backend load starts after that, so newer data lands last.
AdminNotifier::AdminNotifier(AppContext& context)
    : StateNotifier(initialAdminState(context.service<Cache>())), m_context(context)
{
    if (!cacheHoldsBanners(memory()))
        loadCachedConfig();
    startDetached(initializeRealData());
}

AdminNotifier::~AdminNotifier()
{
    dispose();
}

// Runs on a scope reset and again from the destructor, so it must bear repeating: deleting a null
// ticker and leaving a null channel do nothing. The flag is set first, so that callbacks still to
// come return early.
void AdminNotifier::dispose()
{
    m_disposed = true;
    delete m_reloadTicker.data();
    leaveConfigChannel();
}

void AdminNotifier::leaveConfigChannel()
{
    // The realtime client owns the channel and may already be gone at shutdown.
    if (m_channel) {
        // The client is reached through the channel's parent instead of backend(), so leaving does
        // not ask the context for a service.
        if (auto* client = qobject_cast<RealtimeClient*>(m_channel->parent()))
            client->removeChannel(m_channel->name());
    }
    m_channel = nullptr;
}

void AdminNotifier::setLoading(bool loading)
{
    // State is changed by copying it, editing the copy and handing it to setState; the other
    // updates here follow the same pattern.
    AdminState next = state();
    next.isLoading = loading;
    setState(std::move(next));
}

// Fills the shared cache from the preferences without needing a notifier; one built afterwards
// takes its first state from there. There is no await inside, so the work is finished when the
// call returns.
QCoro::Task<> AdminNotifier::preloadCache()
{
    try {
        auto& c = AppContext::current().service<Cache>();
        if (cacheHoldsBanners(c))
            co_return;
        const auto& prefs = AppContext::current().preferences();
        const QString version = prefs.getString(kConfigVersionKey).value_or(QString());
        if (!version.isEmpty())
            c.version = version;
        const QString raw = prefs.getString(kConfigKey).value_or(QString());
        if (!raw.isEmpty()) {
            QJsonParseError err;
            const auto doc = QJsonDocument::fromJson(raw.toUtf8(), &err);
            if (err.error != QJsonParseError::NoError || !doc.isObject())
                throw std::runtime_error(("cached configuration is not a JSON object: " + err.errorString()).toStdString());
            c.config = doc.object();
        }
        // Reached also when nothing was stored, but not after a parse error. As long as the copy
        // holds no banners, a later call reads the preferences again.
        c.loaded = true;
    } catch (...) {
        notice(QStringLiteral("Notice in AdminNotifier.preloadCache: "), error_hooks::currentExceptionText());
    }
}

// Unlike preloadCache, this applies the stored document to the state as well, which also brings in
// its version text. An unreadable copy is logged and the state stays as it was.
void AdminNotifier::loadCachedConfig()
{
    try {
        const QString raw = m_context.preferences().getString(kConfigKey).value_or(QString());
        if (raw.isEmpty())
            return;
        QJsonParseError err;
        const auto doc = QJsonDocument::fromJson(raw.toUtf8(), &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            throw std::runtime_error(("cached configuration is not a JSON object: " + err.errorString()).toStdString());
        applyConfigMap(doc.object());
    } catch (...) {
        notice(QStringLiteral("Notice reading cached admin config: "), error_hooks::currentExceptionText());
    }
}

void AdminNotifier::applyConfigMap(const QJsonObject& document)
{
    try {
        // Promotions in a document that comes this way are not taken into the state; those come
        // with the row read from the backend.
        applyDocument(document, false);
    } catch (...) {
        notice(QStringLiteral("Error applying config map: "), error_hooks::currentExceptionText());
    }
}

// Exceptions pass through to the caller. The merge runs before anything is stored, so a failure
// there leaves cache, preferences and state unchanged.
void AdminNotifier::applyDocument(const QJsonObject& document, bool withPromotions)
{
    bool bannersPresent = false;
    bool announcementsPresent = false;
    AdminState next = mergedConfig(state(), document, withPromotions, &bannersPresent, &announcementsPresent);

    // The device's copy keeps the lists it had when the new document lacks them, as the state does.
    Cache& c = memory();
    // If the cache holds three banners and the new document has no banners array, the stored copy
    // is the new document plus those three, so the next start shows the same list as now.
    QJsonObject kept = document;
    if (!bannersPresent && c.config.contains(QLatin1String("banners")))
        kept.insert(QStringLiteral("banners"), c.config.value(QLatin1String("banners")));
    if (!announcementsPresent && c.config.contains(QLatin1String("announcements")))
        kept.insert(QStringLiteral("announcements"), c.config.value(QLatin1String("announcements")));
    c.config = kept;
    c.loaded = true;
    auto& prefs = m_context.preferences();
    // A refused write is only logged; cache and state still take the new document for this run.
    if (!prefs.setValue(kConfigKey, QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact))))
        notice(QStringLiteral("Notice saving cached admin config: "), QStringLiteral("the preferences could not be written"));
    startDetached(forgetSecureConfigCopy(m_context.secureStore()));
    // Comes last, so that whoever reacts to the new state already finds the matching copy in the
    // cache.
    setState(std::move(next));
}

// Started detached from the constructor. The order matters: the first load finishes before the
// subscription, so early change events do not compete with it.
QCoro::Task<> AdminNotifier::initializeRealData()
{
    // Becomes null when the notifier is destroyed; after an await it has to be checked before this
    // is used, even to read m_disposed.
    QPointer<AdminNotifier> self(this);
    setLoading(true);
    try {
        auto load = loadAdminConfig(false);
        co_await std::move(load);
        if (!self)
            co_return;
        subscribeToConfigChanges();
    } catch (...) {
        notice(QStringLiteral("Error loading public admin config: "), error_hooks::currentExceptionText());
    }
    if (!self || m_disposed)
        co_return;
    // A shop's home reads only the configuration: the merchants, referral totals, send history
    // and operator identity are the console's, read when it opens.
    if (operator_session::signedIn()) {
        auto console = loadConsoleData();
        co_await std::move(console);
        if (!self)
            co_return;
    }
    // Reached after a failed load too, since errors are caught above, so the loading mark does not
    // stay on.
    setLoading(false);
}

QCoro::Task<> AdminNotifier::loadConsoleData()
{
    // Once per store; the console's refresh reads merchants and totals again.
    if (std::exchange(m_consoleDataAsked, true))
        co_return;
    QPointer<AdminNotifier> self(this);
    // QCoro tasks start as soon as they are created, so the four loads overlap and are then
    // awaited together.
    std::vector<QCoro::Task<>> loads;
    loads.push_back(loadMerchants());
    loads.push_back(loadReferralStats());
    loads.push_back(loadNotificationHistory());
    loads.push_back(loadAdminCredentials());
    try {
        co_await allSettled(std::move(loads));
    } catch (...) {
        // Each load keeps what the state had; the console shows its own gaps.
    }
    Q_UNUSED(self);
}

QCoro::Task<> AdminNotifier::loadPublicConfig()
{
    // Forced, so the version probe is skipped and the full row is read even if it has not changed.
    auto load = loadAdminConfig(true);
    co_await std::move(load);
}

QCoro::Task<> AdminNotifier::refreshAll()
{
    // Offline, the call ends before the loading mark is set, and the shown data stays.
    if (!m_context.service<ConnectivityService>().isOnline())
        co_return;
    QPointer<AdminNotifier> self(this);
    setLoading(true);
    std::vector<QCoro::Task<>> loads;
    loads.push_back(loadMerchants());
    // Not forced: with banners shown and an unchanged version this costs one small probe instead
    // of the whole document.
    loads.push_back(loadAdminConfig(false));
    loads.push_back(loadReferralStats());
    try {
        co_await allSettled(std::move(loads));
    } catch (...) {
        // As at the start: what failed keeps its last state.
    }
    if (!self)
        co_return;
    setLoading(false);
}

// Reads the newest configuration row and then the global row. Without force, a probe of the row's
// id and created_at comes first and can end the load early. Errors in the document part are caught
// and logged, and the global row is still read after them.
QCoro::Task<> AdminNotifier::loadAdminConfig(bool force)
{
    // A load asked for while one runs is dropped; so is one while this console saves, whose
    // own write comes back as a row change when it is done.
    if (m_loading || m_disposed || m_saving || m_savesWaiting > 0)
        co_return;
    // Set before the first await, so a second call made while this one waits is turned away. Each
    // way out of the document part on a living notifier must clear it, or later loads would all be
    // dropped.
    m_loading = true;
    QPointer<AdminNotifier> self(this);
    BackendClient& client = backend();
    // Compared again once the row has arrived, to notice edits made while the request was under
    // way.
    const quint64 editsAtStart = m_editCount;
    try {
        QString fallbackVersion;
        // The probe is worthwhile only when there is a version to compare and banners are already
        // shown; with no banners the full row is read even if the version is unchanged.
        if (!force && !memory().version.isEmpty() && !state().banners.isEmpty()) {
            const BackendQuery probe = client.from(kNotificationsTable)
                                           .select(QStringLiteral("id,created_at"))
                                           .eq(QStringLiteral("target_type"), kSystemConfig)
                                           .order(QStringLiteral("created_at"), false)
                                           .limit(1);
            const auto probed = co_await probe.execute();
            if (!self)
                co_return;
            if (!probed.ok())
                throw std::runtime_error(probed.errorText().toStdString());
            // No configuration row exists on the backend, so the state is kept and the load ends.
            if (!probed.value || probed.value->isEmpty()) {
                m_loading = false;
                co_return;
            }
            const QJsonObject probedRow = probed.value->first().toObject();
            const QString probedId = operator_json::scalarText(probedRow.value(QLatin1String("id")));
            if (!probedId.isEmpty())
                memory().rowId = probedId;
            fallbackVersion = operator_json::scalarText(probedRow.value(QLatin1String("created_at")));
            // Equal created_at texts mean the applied document is still the newest. The load stops
            // here, before the global row is read as well.
            if (!fallbackVersion.isEmpty() && fallbackVersion == memory().version) {
                m_loading = false;
                co_return;
            }
        }
        // Same filter and order as the probe, now with the document columns. A row added between
        // the two requests is picked up here with its own version.
        const BackendQuery read = client.from(kNotificationsTable)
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
            const QString rowId = operator_json::scalarText(row.value(QLatin1String("id")));
            // The id is remembered even when the document itself is not applied below.
            if (!rowId.isEmpty())
                memory().rowId = rowId;
            // Edits of this console that no save has carried yet stay as they are: the document
            // read is older than they are. The version stays too, so the next load reads again.
            if (holdsUnsavedEdits() || m_editCount != editsAtStart) {
                m_loading = false;
                co_return;
            }
            QString version = operator_json::scalarText(row.value(QLatin1String("created_at")));
            // The probe's value stands in when the full row carries no created_at. If both are
            // empty the stored version is left unchanged.
            if (version.isEmpty())
                version = fallbackVersion;
            if (!version.isEmpty()) {
                memory().version = version;
                m_context.preferences().setValue(kConfigVersionKey, version);
            }
            applyDocument(configDocumentOf(row), true);
            // Set only once a backend document has been applied; a cached copy, an empty result or
            // an error does not set it.
            m_documentRead = true;
        }
    } catch (...) {
        notice(QStringLiteral("Error loading admin config: "), error_hooks::currentExceptionText());
    }
    if (!self)
        co_return;
    // The guard covers the document part only, so another load may begin while the global row is
    // still awaited.
    m_loading = false;

    // The small global row has the last word on the maintenance flag and the broadcast text.
    const BackendQuery global = client.from(kConfigTable)
                                    .select(QStringLiteral("maintenance_mode,broadcast_message"))
                                    .eq(QStringLiteral("id"), QStringLiteral("global"));
    const auto row = co_await global.maybeSingle();
    // The save check is repeated because a save may have begun during the wait, and its values
    // must not be overwritten by an older row. A failed or missing row changes nothing.
    if (!self || !row.ok() || !row.value || m_saving || m_savesWaiting > 0)
        co_return;
    AdminState next = state();
    next.maintenanceMode = row.value->value(QLatin1String("maintenance_mode")).toBool(false);
    // An empty global text keeps the message taken from the document, whereas the flag above is
    // always taken over, with a missing value read as false.
    const QString broadcast = operator_json::scalarText(row.value->value(QLatin1String("broadcast_message")));
    if (!broadcast.isEmpty())
        next.broadcastMessage = broadcast;
    setState(std::move(next));
}

// Sets up both ways of hearing about changes: realtime events and the timed reload.
void AdminNotifier::subscribeToConfigChanges()
{
    try {
        // Leaves an earlier channel first, so that subscribing again does not deliver each event
        // twice.
        leaveConfigChannel();
        BackendClient& client = backend();
        if (client.isConfigured()) {
            // The handlers capture the guarded pointer rather than this, because the channel
            // belongs to the realtime client and can outlive the notifier.
            const QPointer<AdminNotifier> self(this);
            RealtimeChannel* channel = client.realtime().channel(QString::fromLatin1(kConfigChannel));
            channel->onPostgresChanges(kNotificationsTable, QString(), [self](const QJsonObject& change) {
                if (self)
                    self->onConfigRowChange(change);
            });
            channel->onBroadcast(QStringLiteral("config_updated"), [self](const QJsonObject&) {
                if (!self || self->m_disposed)
                    return;
                notice(QStringLiteral("Realtime broadcast config_updated received"), QString());
                // Forced, because the message says that something changed; no probe is needed to
                // find out.
                startDetached(self->loadAdminConfig(true));
            });
            // Called after both handlers are attached, so no event can arrive before there is
            // something to receive it.
            channel->subscribe();
            m_channel = channel;
        }
        // Outside the check above, so the timed reload also runs when the backend is not
        // configured for realtime.
        scheduleReload();
    } catch (...) {
        notice(QStringLiteral("Notice subscribing to config changes: "), error_hooks::currentExceptionText());
    }
}

void AdminNotifier::onConfigRowChange(const QJsonObject& change)
{
    if (m_disposed)
        return;
    // A deletion carries no new record, so the old one is used to tell which kind of row it was.
    QJsonObject record = change.value(QLatin1String("record")).toObject();
    if (record.isEmpty())
        record = change.value(QLatin1String("old_record")).toObject();
    // Push rows share the table; only the configuration row, or a row that no longer says what
    // it was, reloads.
    const QJsonValue targetType = record.value(QLatin1String("target_type"));
    // A target_type other than "system_config" is ignored. When the field is missing or null the
    // event goes through, since a needless reload costs less than a missed change.
    if (!targetType.isUndefined() && !targetType.isNull() && targetType.toString() != kSystemConfig)
        return;
    notice(QStringLiteral("Realtime admin config event received: "), change.value(QLatin1String("type")).toString());
    startDetached(loadAdminConfig(true));
}

// Starts the repeating reload, replacing one that is already running, so at most one chain of
// ticks is live.
void AdminNotifier::scheduleReload()
{
    // The ticker is the timer's context: deleting it cancels the next tick.
    delete m_reloadTicker.data();
    if (m_disposed)
        return;
    m_reloadTicker = new QObject(this);
    armReloadTick();
}

// Schedules a single tick; the repetition comes from the tick arming the next one.
void AdminNotifier::armReloadTick()
{
    QObject* ticker = m_reloadTicker;
    if (!ticker)
        return;
    Clock::instance().schedule(kReloadInterval, ticker, [this, ticker] {
        // Compares with the ticker this tick was made for, so a tick from a replaced chain neither
        // reloads nor arms another.
        if (m_disposed || m_reloadTicker != ticker)
            return;
        // The next tick is armed before the load starts, so a slow or failed load does not break
        // the chain.
        armReloadTick();
        // Not forced, so an unchanged configuration normally costs only the probe. The load's own
        // guards drop the tick when a load or save is under way.
        startDetached(loadAdminConfig(false));
    });
}

// The notifier is built with the scope's own context, not the current one, so its cache,
// preferences and backend belong to that scope.
AdminNotifier& adminProvider(ProviderScope& scope)
{
    return scope.get<AdminNotifier>([&scope] {
        auto* notifier = new AdminNotifier(scope.context());
        // The scope deletes its notifiers later; the change watch ends before a new one starts.
        QObject::connect(&scope, &ProviderScope::aboutToReset, notifier, &AdminNotifier::dispose);
        return notifier;
    });
}

// Shorthand for callers without a scope at hand; it uses the scope of the current application
// context.
AdminNotifier& adminProvider()
{
    return adminProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_admin_notifier.cpp"
