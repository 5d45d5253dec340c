#include "fbr_settings_notifier.h"

#include "features/tax_authority/services/fbr_api_service.h"
#include "features/tax_authority/state/fbr_audit_logs_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/offline/push_within.h"
#include "core/offline/sync_queue.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>

#include <stdexcept>

namespace tv {

namespace {

using namespace std::chrono_literals;

const QString kFbrSettingsTable = QStringLiteral("fbr_settings");
const QString kFbrLoadFailed = QStringLiteral("Failed to load FBR settings: ");
const QString kFbrSaveFailed = QStringLiteral("Failed to save FBR settings: ");
// The secure store and the backend may not hold a screen up longer than this.
constexpr auto kFbrSecureStoreLimit = 3s;
constexpr auto kFbrBackendLimit = 4s;

QCoro::Task<> fbrReloadIfAlive(QPointer<FbrSettingsNotifier> self)
{
    if (self)
        co_await self->loadSettings();
}

// The backend's row of the business, if it has one and answered in time.
QCoro::Task<std::optional<FbrSettingsModel>> fbrBackendProfile(QString businessId)
{
    const BackendQuery query = BackendClient::instance()
                                   .from(kFbrSettingsTable)
                                   .select()
                                   .eq(QStringLiteral("business_id"), businessId)
                                   .limit(1)
                                   .timeout(kFbrBackendLimit);
    const auto rows = co_await query.execute();
    if (!rows.ok()) {
        notice(QStringLiteral("FBR settings backend read note: "), rows.errorText());
        co_return std::nullopt;
    }
    if (rows.value)
        for (const QJsonValue& row : *rows.value)
            if (row.isObject())
                co_return FbrSettingsModel::fromJson(row.toObject());
    co_return std::nullopt;
}

// Whether the profile is the one every business starts with: nothing of the shop's is in it.
bool fbrUntouched(const FbrSettingsModel& profile)
{
    const auto plain = [](const FbrSettingsModel& p) {
        QJsonObject row = p.toJson();
        row.remove(QStringLiteral("updated_at"));
        return row;
    };
    return plain(profile) == plain(FbrSettingsModel::defaultForBusiness(profile.businessId));
}

} // namespace

FbrSettingsNotifier::FbrSettingsNotifier(QObject* parent) : Notifier(parent), m_context(&AppContext::current())
{
    QPointer self(this);
    AppResetService::instance().registerStore({QStringLiteral("fbrSettings"),
                                               [self] { if (self) self->resetForBusinessSwitch(); },
                                               [self] { return fbrReloadIfAlive(self); },
                                               AppResetService::Scope::business,
                                               {kFbrSettingsTable}},
                                              this);
    startDetached(loadSettings());
}

QString FbrSettingsNotifier::tokenKey(const QString& businessId)
{
    return QStringLiteral("fbr_auth_token_") + businessId;
}

void FbrSettingsNotifier::resetForBusinessSwitch()
{
    ++m_generation;
    m_storedToken.reset();
    m_loading = true;
    m_loadError.clear();
    m_current.reset();
    emit changed();
    // A business switch reloads at once; the reset of a sign-out or a sign-up's fresh start has
    // no load of its own, and the settings would show their spinner for good. Once the reset is
    // through, the profile is read unless a load began meanwhile.
    QPointer self(this);
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [self, generation] {
            if (self && self->m_generation == generation && self->m_loadStarted != generation && &AppContext::current() == self->m_context)
                startDetached(self->loadSettings());
        },
        Qt::QueuedConnection);
}

void FbrSettingsNotifier::publish(std::optional<FbrSettingsModel> profile, QString loadError)
{
    m_current = std::move(profile);
    m_loadError = std::move(loadError);
    m_loading = false;
    emit changed();
}

QCoro::Task<> FbrSettingsNotifier::loadSettings()
{
    QPointer self(this);
    const quint64 generation = m_generation;
    m_loadStarted = generation;
    const auto stale = [&] { return !self || generation != m_generation; };
    AppContext& context = AppContext::current();
    try {
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        if (stale())
            co_return;
        if (businessId.isEmpty())
            throw std::runtime_error("no business is open on this PC");

        const auto rows = co_await OfflineRepository::instance().getAll(kFbrSettingsTable, businessId);
        auto tokenRead = context.secureStore().readWithin(tokenKey(businessId), kFbrSecureStoreLimit);
        const SecureStore::BoundedRead stored = co_await std::move(tokenRead);
        if (stale())
            co_return;
        if (!stored.answered)
            notice(QStringLiteral("FBR token read note: "), QStringLiteral("the secure store did not answer"));
        std::optional<QString> knownToken = stored.answered ? std::optional(stored.text()) : std::nullopt;

        std::optional<FbrSettingsModel> local;
        if (!rows.isEmpty())
            local = FbrSettingsModel::fromJson(QJsonObject::fromVariantMap(rows.first().toMap()));

        // A row written by an older build may hold the token in the clear: it moves to the secure
        // store once, and the row is rewritten without it. Until the store has it, it stays put.
        QString token = knownToken.value_or(QString());
        if (local && !local->authToken.isEmpty()) {
            const QString plain = local->authToken;
            bool kept = knownToken && !knownToken->isEmpty();
            if (!kept && stored.answered) {
                auto tokenWrite = context.secureStore().writeWithin(tokenKey(businessId), plain, kFbrSecureStoreLimit);
                kept = co_await std::move(tokenWrite);
            }
            if (stale())
                co_return;
            if (kept) {
                if (!knownToken || knownToken->isEmpty())
                    knownToken = plain;
                token = *knownToken;
                QVariantMap withoutToken;
                withoutToken.insert(QStringLiteral("auth_token"), QVariant());
                auto rewrite = OfflineRepository::instance().updateLocal(kFbrSettingsTable, local->id, withoutToken);
                if (!co_await std::move(rewrite))
                    notice(QStringLiteral("FBR token move note: "), QStringLiteral("the old row still holds the token"));
                if (stale())
                    co_return;
            } else {
                notice(QStringLiteral("FBR token move note: "), QStringLiteral("the secure store did not take the token"));
                token = plain;
            }
        }
        m_storedToken = knownToken;

        const bool online = ConnectivityService::instance().isOnline();
        if (local) {
            local->authToken = token;
            publish(local);
        } else {
            // A counter new to the business asks the backend first. Without the shop's row the
            // default is shown and nothing is written until a save: a default row queued here
            // would go up over the shop's real profile, or under a business the server does not
            // know yet (one chosen before the account was signed in).
            std::optional<FbrSettingsModel> remote;
            if (online)
                remote = co_await fbrBackendProfile(businessId);
            if (stale())
                co_return;
            FbrSettingsModel profile = remote ? *remote : FbrSettingsModel::defaultForBusiness(businessId);
            if (remote) {
                const bool storedRow = co_await OfflineRepository::instance().upsertLocal(kFbrSettingsTable, profile.id, profile.toJson().toVariantMap());
                if (stale())
                    co_return;
                if (!storedRow)
                    notice(kFbrLoadFailed, QStringLiteral("the profile could not be stored on this PC"));
            }
            profile.authToken = token;
            publish(profile);
            co_return;
        }

        if (!online)
            co_return;
        try {
            std::optional<FbrSettingsModel> remote = co_await fbrBackendProfile(businessId);
            if (stale() || !remote)
                co_return;
            // The backend's row wins unless this PC holds a later change that has not gone up yet.
            if (m_current && remote->updatedAt < m_current->updatedAt)
                co_return;
            auto copying = OfflineRepository::instance().upsertLocal(kFbrSettingsTable, remote->id, remote->toJson().toVariantMap());
            if (!co_await std::move(copying))
                notice(QStringLiteral("FBR settings backend copy note: "), QStringLiteral("not stored on this PC"));
            if (stale())
                co_return;
            remote->authToken = token;
            publish(remote);
        } catch (...) {
            notice(QStringLiteral("FBR settings backend read note: "), error_hooks::currentExceptionText());
        }
    } catch (...) {
        const QString error = error_hooks::currentExceptionText();
        notice(kFbrLoadFailed, error);
        if (!stale())
            publish(std::nullopt, error);
    }
}

QCoro::Task<bool> FbrSettingsNotifier::followActiveBusiness(QString active)
{
    if (active.isEmpty() || (m_current && m_current->businessId == active))
        co_return true;
    // Loaded before this PC's business was chosen (while the account was being made, say): the
    // business's own profile is read now, so no change goes up under a business that is not the
    // shop's.
    QPointer self(this);
    resetForBusinessSwitch();
    co_await loadSettings();
    co_return self && m_current && m_current->businessId == active;
}

QCoro::Task<bool> FbrSettingsNotifier::saveSettings(FbrSettingsModel profile)
{
    QPointer self(this);
    AppContext& context = AppContext::current();
    try {
        const QString active = co_await BusinessService::instance().getActiveBusinessId();
        if (!self)
            co_return false;
        if (profile.businessId.isEmpty())
            profile.businessId = active;
        if (profile.businessId.isEmpty()) {
            notice(kFbrSaveFailed, QStringLiteral("no business is open on this PC"));
            co_return false;
        }
        if (!active.isEmpty() && profile.businessId != active) {
            // Changes made on the default shown for another business move to this business's
            // own only while that is the default too: otherwise they would go over the shop's.
            const bool fromDefault = fbrUntouched(m_current && m_current->businessId == profile.businessId
                                                      ? *m_current
                                                      : FbrSettingsModel::defaultForBusiness(profile.businessId));
            const bool followed = co_await followActiveBusiness(active);
            if (!self)
                co_return false;
            if (!followed || !fromDefault || !fbrUntouched(*m_current)) {
                notice(kFbrSaveFailed, QStringLiteral("the profile shown was of another business; this business's own is shown now"));
                co_return false;
            }
            profile.businessId = active;
            profile.id = m_current->id;
        }
        if (profile.id.isEmpty())
            profile.id = FbrSettingsModel::defaultForBusiness(profile.businessId).id;
        profile.updatedAt = Clock::instance().now();
        const bool ownBusiness = m_current && m_current->businessId == profile.businessId;
        const std::optional<FbrSettingsModel> before = ownBusiness ? m_current : std::nullopt;
        publish(profile, m_loadError);

        // The token goes to this PC's secure store only. One that could not be read at load is
        // never removed by a save that simply does not carry it.
        const QString key = tokenKey(profile.businessId);
        const std::optional<QString> known = ownBusiness ? m_storedToken : std::nullopt;
        bool tokenKept = true;
        if (!profile.authToken.isEmpty() && (!known || *known != profile.authToken))
            tokenKept = co_await context.secureStore().writeWithin(key, profile.authToken, kFbrSecureStoreLimit);
        else if (profile.authToken.isEmpty() && known && !known->isEmpty())
            tokenKept = co_await context.secureStore().removeWithin(key, kFbrSecureStoreLimit);
        if (!tokenKept) {
            notice(kFbrSaveFailed, QStringLiteral("the token could not be kept in the secure store"));
            co_return false;
        }
        if (self && ownBusiness)
            m_storedToken = profile.authToken;

        auto storing = OfflineRepository::instance().upsertLocal(kFbrSettingsTable, profile.id, profile.toJson().toVariantMap());
        if (!co_await std::move(storing)) {
            notice(kFbrSaveFailed, QStringLiteral("not stored on this PC"));
            co_return false;
        }
        // The queued change goes up at once; the queue keeps it when the backend is not reached.
        if (ConnectivityService::instance().isOnline()) {
            const SyncEngine::Outcome sent = co_await pushWithin(kFbrSettingsTable, profile.id, kFbrBackendLimit);
            if (!sent.ok)
                notice(QStringLiteral("Cloud FBR settings upsert error: "),
                       sent.unreachable ? QStringLiteral("the backend did not answer in time") : sent.error);
            // Refused for good (a cashier's counter keeps no shop settings): the change left the
            // queue, so it is not saved, and this PC shows what the shop keeps again.
            if (!sent.ok && !sent.unreachable && self && !SyncQueue::instance().hasChanges(kFbrSettingsTable, profile.id)) {
                co_await keepShopProfile(before.value_or(FbrSettingsModel::defaultForBusiness(profile.businessId)));
                co_return false;
            }
        }
        co_return true;
    } catch (...) {
        notice(kFbrSaveFailed, error_hooks::currentExceptionText());
    }
    co_return false;
}

QCoro::Task<bool> FbrSettingsNotifier::keepShopProfile(FbrSettingsModel before)
{
    QPointer self(this);
    const QString businessId = before.businessId;
    std::optional<FbrSettingsModel> kept;
    if (ConnectivityService::instance().isOnline())
        kept = co_await fbrBackendProfile(businessId);
    if (!self)
        co_return false;
    FbrSettingsModel shown = kept.value_or(before);
    // Stored as the server's row: nothing is queued, since the server already refused this PC's.
    QList<QVariantMap> rows;
    rows.append(shown.toJson().toVariantMap());
    co_await OfflineRepository::instance().bulkUpsertFromRemote(kFbrSettingsTable, std::move(rows), businessId);
    if (!self || !m_current || m_current->businessId != businessId)
        co_return false;
    shown.authToken = m_current->authToken;
    publish(shown, m_loadError);
    co_return true;
}

QCoro::Task<bool> FbrSettingsNotifier::saveChanged(std::function<void(FbrSettingsModel&)> change)
{
    QPointer self(this);
    const QString active = co_await BusinessService::instance().getActiveBusinessId();
    if (!self || !co_await followActiveBusiness(active) || !self)
        co_return false;
    if (!m_current)
        co_return false;
    FbrSettingsModel profile = *m_current;
    change(profile);
    co_return co_await saveSettings(std::move(profile));
}

QCoro::Task<bool> FbrSettingsNotifier::toggleFbrModule(bool enabled)
{
    auto saving = saveChanged([enabled](FbrSettingsModel& p) { p.isEnabled = enabled; });
    co_return co_await std::move(saving);
}

QCoro::Task<bool> FbrSettingsNotifier::setDefaultInvoiceMode(QString mode)
{
    auto saving = saveChanged([mode](FbrSettingsModel& p) { p.defaultInvoiceMode = mode; });
    co_return co_await std::move(saving);
}

QCoro::Task<bool> FbrSettingsNotifier::setEnvironment(QString environment)
{
    auto saving = saveChanged([environment](FbrSettingsModel& p) { p.environment = environment; });
    co_return co_await std::move(saving);
}

QCoro::Task<bool> FbrSettingsNotifier::updateEligibility(FbrEligibilityChange change)
{
    auto saving = saveChanged([change](FbrSettingsModel& p) {
        p.mallLocation = change.mall.value_or(p.mallLocation);
        p.retailArea1000SqFt = change.area.value_or(p.retailArea1000SqFt);
        p.chainStore = change.chain.value_or(p.chainStore);
        p.cardTerminalAvailable = change.card.value_or(p.cardTerminalAvailable);
        p.electricityBillExceeded = change.electricity.value_or(p.electricityBillExceeded);
        p.isTier1Retailer = p.mallLocation || p.retailArea1000SqFt || p.chainStore || p.cardTerminalAvailable || p.electricityBillExceeded;
    });
    co_return co_await std::move(saving);
}

QCoro::Task<FbrTestResult> FbrSettingsNotifier::testSandbox()
{
    if (!m_current)
        co_return FbrTestResult{false, QStringLiteral("No settings loaded")};
    QPointer self(this);
    const FbrSettingsModel profile = *m_current;
    FbrTestResult result = co_await FbrApiService::instance().testConnection(profile);
    if (!self)
        co_return result;
    if (result.success) {
        const QDateTime now = Clock::instance().now();
        auto recording = saveChanged([now](FbrSettingsModel& p) {
            p.sandboxTested = true;
            p.sandboxTestedAt = now;
        });
        co_await std::move(recording);
    }
    // A refused test leaves its row too, so the list reloads whatever the answer.
    co_await fbrAuditLogsProvider().reload();
    co_return result;
}

QCoro::Task<bool> FbrSettingsNotifier::activateProduction(QString authToken, QString posId)
{
    if (!m_current)
        co_return false;
    authToken = authToken.trimmed();
    posId = posId.trimmed();
    auto saving = saveChanged([authToken, posId](FbrSettingsModel& p) {
        p.posId = posId;
        p.authToken = authToken;
        p.environment = QStringLiteral("production");
        p.isProductionAuthorized = true;
        p.isEnabled = true;
    });
    const bool saved = co_await std::move(saving);
    co_await fbrAuditLogsProvider().reload();
    co_return saved;
}

FbrSettingsNotifier& fbrSettingsProvider()
{
    return AppContext::current().scope().get<FbrSettingsNotifier>([] { return new FbrSettingsNotifier; }, KeepAlive::yes);
}

} // namespace tv

#include "moc_fbr_settings_notifier.cpp"
