#include "device_session_service.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/connectivity_service.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_input_guard.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSysInfo>
#include <QtCore/QUuid>

#include <stdexcept>

namespace tv {

using namespace std::chrono_literals;

namespace {

constexpr auto kSecureLimit = 500ms;
const QString kRole = QStringLiteral("role");
const QString kLevel = QStringLiteral("permission_level");
const QString kOwner = QStringLiteral("owner");
const QString kCashier = QStringLiteral("cashier");
const QString kPinPlaceholderPrefix = QStringLiteral("PIN:");



// Calls that need the backend's row security only make sense with a signed-in session.
bool backendReachable(AppContext& context)
{
    auto& client = context.service<BackendClient>();
    return client.isConfigured() && client.auth().isSignedIn() && context.service<ConnectivityService>().isOnline();
}

template <typename T>
void throwIfFailed(const BackendResult<T>& result)
{
    if (!result.ok())
        throw std::runtime_error(result.errorText().toStdString());
}

QVariantMap toMap(const QJsonObject& o)
{
    return o.toVariantMap();
}

// This device's row of the business and owner; a failed read throws.
QCoro::Task<QJsonArray> ownRow(BackendClient& client, QString businessId, QString userId, QString fingerprint)
{
    const auto found = co_await client.from(DeviceSessionService::kTable)
                           .select()
                           .eq(QStringLiteral("business_id"), businessId)
                           .eq(QStringLiteral("owner_user_id"), userId)
                           .eq(QStringLiteral("device_fingerprint"), fingerprint)
                           .limit(1)
                           .timeout(DeviceSessionService::kSessionReadLimit)
                           .execute();
    throwIfFailed(found);
    co_return found.value.value_or(QJsonArray());
}

} // namespace

DeviceSessionService& DeviceSessionService::instance()
{
    return AppContext::current().service<DeviceSessionService>();
}

QCoro::Task<> DeviceSessionService::preloadCachedRole()
{
    try {
        auto& self = instance();
        const auto& prefs = self.m_context.preferences();
        const auto& secure = self.m_context.secureStore();
        // The secure copy first: the preference file is plain text anyone at the PC can edit.
        auto secureText = [&](const char* key) -> QCoro::Task<QString> {
            const auto read = co_await secure.readWithin(QLatin1String(key), kSecureLimit);
            co_return read.text().trimmed();
        };
        const QString linked = co_await secureText("is_sub_device");
        if (linked == QLatin1String("true") || linked == QLatin1String("false"))
            self.m_linked = linked == QLatin1String("true");
        else if (auto cached = prefs.getBool(QStringLiteral("cached_is_sub_device")))
            self.m_linked = *cached;
        QString role = co_await secureText("sub_device_role");
        if (role.isEmpty())
            role = prefs.getString(QStringLiteral("cached_device_role")).value_or(QString());
        self.m_cachedRole = role;
        bool ok = false;
        const int level = (co_await secureText("sub_device_perm_level")).toInt(&ok);
        if (ok)
            self.m_cachedLevel = level;
        else if (auto stored = prefs.getInt(QStringLiteral("cached_device_perm")))
            self.m_cachedLevel = int(*stored);
        const QString active = co_await secureText("sub_device_active");
        if (active == QLatin1String("true") || active == QLatin1String("false"))
            self.m_cachedActive = active == QLatin1String("true");
        QString label = co_await secureText("sub_device_label");
        if (label.isEmpty())
            label = prefs.getString(QStringLiteral("cached_device_label")).value_or(QString());
        self.m_cachedLabel = label;
        self.m_cachedCashierSlot = prefs.getString(QStringLiteral("cached_cashier_slot")).value_or(QString());
        if (self.m_cachedCashierSlot.isEmpty())
            self.m_cachedCashierSlot = co_await secureText("sub_device_cashier_slot");
    } catch (...) {
        notice(QStringLiteral("preloadCachedRole note: "), error_hooks::currentExceptionText());
    }
}

bool DeviceSessionService::isLinkedDevice() const
{
    if (m_linked.value_or(false))
        return true;
    const auto& auth = m_context.service<BackendClient>().auth();
    return auth.isSignedIn() && !auth.accessClaims().value(QStringLiteral("device_session_id")).toString().isEmpty();
}

QString DeviceSessionService::currentRole() const
{
    const QString role = m_session.value(QStringLiteral("role")).toString();
    if (!role.isEmpty())
        return role;
    if (!m_cachedRole.isEmpty())
        return m_cachedRole;
    // Nothing known: the owner's own device is the owner; a linked one is no more than a viewer.
    return isLinkedDevice() ? QStringLiteral("viewer") : QStringLiteral("owner");
}

int DeviceSessionService::currentPermissionLevel() const
{
    bool ok = false;
    const int level = m_session.value(QStringLiteral("permission_level")).toInt(&ok);
    if (ok)
        return level;
    if (m_cachedLevel)
        return *m_cachedLevel;
    return isLinkedDevice() ? 1 : 4;
}

bool DeviceSessionService::isOwner() const
{
    // A linked device is never the owner, whatever a row or a cache says.
    return currentRole().toLower() == QLatin1String("owner") && !isLinkedDevice();
}

bool DeviceSessionService::isCashier() const
{
    return !isOwner() && (currentRole().toLower() == QLatin1String("cashier") || currentPermissionLevel() == 5);
}

bool DeviceSessionService::isActive() const
{
    const QVariant v = m_session.value(QStringLiteral("is_active"));
    if (v.isValid() && !v.isNull())
        return v.toBool();
    if (!isLinkedDevice())
        return true;
    return m_cachedActive.value_or(false);
}

bool DeviceSessionService::autoSync() const
{
    const QVariant v = m_session.value(QStringLiteral("auto_sync"));
    if (v.isValid() && !v.isNull())
        return v.toBool();
    return m_session.value(QStringLiteral("ip_address")).toString() != QLatin1String("SYNC:OFF");
}

void DeviceSessionService::clearCache(bool clearSyncedRole)
{
    m_session.clear();
    m_fingerprint.clear();
    m_loaded = false;
    if (clearSyncedRole) {
        m_cachedRole.clear();
        m_cachedLevel.reset();
        m_cachedLabel.clear();
        m_cachedCashierSlot.clear();
        m_linked.reset();
        m_cachedActive.reset();
    }
}

// A paused or revoked device writes nothing, a cashier included: the server refuses it too.
bool DeviceSessionService::canAdd() const
{
    if (isOwner())
        return true;
    return isActive() && (isCashier() || currentPermissionLevel() >= 2);
}

bool DeviceSessionService::canEdit() const
{
    if (isOwner())
        return true;
    return isActive() && (isCashier() || currentPermissionLevel() >= 3);
}

bool DeviceSessionService::canDelete() const
{
    if (isOwner())
        return true;
    return isActive() && currentPermissionLevel() >= 4 && !isCashier();
}

QCoro::Task<QString> DeviceSessionService::getDeviceFingerprint()
{
    if (!m_fingerprint.isEmpty())
        co_return QString(m_fingerprint);
    const auto stored = co_await m_context.secureStore().readWithin(kFingerprintKey, kSecureLimit);
    QString fingerprint = stored.text().trimmed();
    if (fingerprint.isEmpty())
        fingerprint = m_context.preferences().getString(kFingerprintKey).value_or(QString()).trimmed();
    if (fingerprint.isEmpty())
        fingerprint = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Kept in both stores: the preferences survive a keyring that stops answering, the secure
    // copy survives a wiped preference file.
    if (stored.answered && stored.text().trimmed() != fingerprint)
        co_await m_context.secureStore().writeWithin(kFingerprintKey, fingerprint, kSecureLimit);
    m_context.preferences().setValue(kFingerprintKey, fingerprint);
    m_fingerprint = fingerprint;
    co_return fingerprint;
}

QCoro::Task<bool> DeviceSessionService::resolveIsSubDevice()
{
    try {
        const auto flag = co_await m_context.secureStore().readWithin(QStringLiteral("is_sub_device"), kSecureLimit);
        const auto cached = m_context.preferences().getBool(QStringLiteral("cached_is_sub_device"));
        if (flag.text() == QLatin1String("true"))
            co_return true;
        if (flag.text() == QLatin1String("false"))
            co_return cached.value_or(false);
        if (cached)
            co_return *cached;
        QString role = m_context.preferences().getString(QStringLiteral("cached_device_role")).value_or(QString());
        if (role.isEmpty())
            role = m_cachedRole;
        if (role.isEmpty())
            co_return false;
        co_return role.toLower() != kOwner;
    } catch (...) {
        co_return false;
    }
}

void DeviceSessionService::adoptRow(QVariantMap row)
{
    const QString role = row.value(kRole).toString().trimmed();
    row.insert(kRole, role);
    bool ok = false;
    const int level = row.value(kLevel).toInt(&ok);
    if (!ok) {
        if (role.toLower() == kCashier)
            row.insert(kLevel, 5);
        else if (role.toLower() == kOwner)
            row.insert(kLevel, 4);
    } else {
        row.insert(kLevel, level);
    }
    m_session = std::move(row);
    m_loaded = true;
}

void DeviceSessionService::adoptCachedSession(bool subDevice)
{
    if (!subDevice) {
        m_session = {{kRole, kOwner}, {kLevel, 4}};
        return;
    }
    // What was last learned, including whether the device was active: an unreachable backend
    // keeps a paused device paused.
    m_session = {{kRole, m_cachedRole.isEmpty() ? QStringLiteral("viewer") : m_cachedRole},
                 {kLevel, m_cachedLevel.value_or(1)},
                 {QStringLiteral("is_active"), m_cachedActive.value_or(false)}};
}

void DeviceSessionService::cacheRole()
{
    const QString label = m_session.value(QStringLiteral("device_name")).toString();
    startDetached(persistRoleCache(label, currentPermissionLevel(), currentRole(), isActive()));
}

QCoro::Task<> DeviceSessionService::persistRoleCache(QString label, int level, QString role, bool active, QString cashierSlot)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const bool follower = role.toLower() != kOwner || isLinkedDevice();
    m_cachedRole = role;
    m_cachedLevel = level;
    m_cachedActive = active;
    m_linked = follower;
    if (!label.isEmpty())
        m_cachedLabel = label;
    if (!cashierSlot.isEmpty())
        m_cachedCashierSlot = cashierSlot;
    else if (!follower)
        m_cachedCashierSlot.clear();
    try {
        auto& p = m_context.preferences();
        p.setValue(QStringLiteral("cached_is_sub_device"), follower);
        p.setValue(QStringLiteral("cached_device_role"), role);
        p.setValue(QStringLiteral("cached_device_perm"), level);
        if (!cashierSlot.isEmpty())
            p.setValue(QStringLiteral("cached_cashier_slot"), cashierSlot);
        else if (!follower)
            p.remove(QStringLiteral("cached_cashier_slot"));
        if (follower)
            p.remove(QStringLiteral("tv_explicit_owner_login"));
        if (!label.isEmpty())
            p.setValue(QStringLiteral("cached_device_label"), label);
        const auto& secure = m_context.secureStore();
        const QList<QPair<QString, QString>> entries{{QStringLiteral("is_sub_device"), follower ? QStringLiteral("true") : QStringLiteral("false")},
                                                     {QStringLiteral("sub_device_role"), role},
                                                     {QStringLiteral("sub_device_perm_level"), QString::number(level)},
                                                     {QStringLiteral("sub_device_active"), active ? QStringLiteral("true") : QStringLiteral("false")}};
        for (const auto& [key, value] : entries) {
            co_await secure.writeWithin(key, value, kSecureLimit);
            if (alive.gone())
                co_return;
        }
        if (!label.isEmpty())
            co_await secure.writeWithin(QStringLiteral("sub_device_label"), label, kSecureLimit);
        if (alive.gone())
            co_return;
        if (!cashierSlot.isEmpty())
            co_await secure.writeWithin(QStringLiteral("sub_device_cashier_slot"), cashierSlot, kSecureLimit);
        else if (!follower)
            co_await secure.removeWithin(QStringLiteral("sub_device_cashier_slot"), kSecureLimit);
    } catch (...) {
        notice(QStringLiteral("Device role cache note: "), error_hooks::currentExceptionText());
    }
}

QCoro::Task<> DeviceSessionService::loadCurrentSession()
{
    // The device may close (a second PC of a test, say) while this waits: then it stops before
    // touching anything of this service.
    const ContextAlive alive = ContextAlive::of(m_context);
    const bool subDevice = co_await resolveIsSubDevice();
    if (alive.gone())
        co_return;
    // Each outcome below sets whether the revocation is confirmed; one that learns nothing (an
    // offline device, a failed read) keeps what was known, so reloads running side by side
    // never unlearn a revocation.
    try {
        if (!backendReachable(m_context)) {
            auto& client = m_context.service<BackendClient>();
            // A linked device whose credential the server took back is revoked; one that is
            // merely offline keeps what it last knew.
            if (subDevice && client.isConfigured() && !client.auth().isSignedIn() && m_context.service<ConnectivityService>().isOnline()) {
                m_confirmedRevoked = true;
                m_cachedActive = false;
                m_session = {{kRole, currentRole()}, {kLevel, currentPermissionLevel()}, {QStringLiteral("is_active"), false}};
                co_return;
            }
            adoptCachedSession(subDevice);
            co_return;
        }
        const QString fingerprint = co_await getDeviceFingerprint();
        alive.check();
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        alive.check();
        const QString userId = co_await m_context.service<BusinessService>().getEffectiveUserId();
        alive.check();
        auto& client = m_context.service<BackendClient>();
        const auto found = co_await client.from(kTable)
                               .select()
                               .eq(QStringLiteral("business_id"), businessId)
                               .eq(QStringLiteral("owner_user_id"), userId)
                               .eq(QStringLiteral("device_fingerprint"), fingerprint)
                               .limit(1)
                               .timeout(kSessionReadLimit)
                               .execute();
        alive.check();
        // The server refusing a linked device's credential is the owner's revocation.
        if (!found.ok() && subDevice && (found.error->httpStatus == 401 || found.error->httpStatus == 403)) {
            m_confirmedRevoked = true;
            m_session = {{kRole, currentRole()}, {kLevel, currentPermissionLevel()}, {QStringLiteral("is_active"), false}};
            m_cachedActive = false;
            co_return;
        }
        throwIfFailed(found);
        const QJsonArray rows = found.value.value_or(QJsonArray());
        if (!rows.isEmpty()) {
            adoptRow(toMap(rows.first().toObject()));
            m_confirmedRevoked = subDevice && !isActive();
            cacheRole();
            co_return;
        }
        if (!subDevice) {
            m_confirmedRevoked = false;
            co_await registerCurrentDevice(businessId, userId);
            co_return;
        }
        // A linked device whose row of this business is gone may still be active elsewhere in
        // the owner's account: only when no active row is left has it been revoked.
        const auto active = co_await client.from(kTable)
                                .select()
                                .eq(QStringLiteral("device_fingerprint"), fingerprint)
                                .eq(QStringLiteral("is_active"), true)
                                .order(QStringLiteral("last_active_at"), false)
                                .limit(1)
                                .timeout(kSessionReadLimit)
                                .execute();
        alive.check();
        throwIfFailed(active);
        const QJsonArray activeRows = active.value.value_or(QJsonArray());
        if (activeRows.isEmpty()) {
            m_confirmedRevoked = true;
            m_session = {{kRole, currentRole()}, {kLevel, currentPermissionLevel()}, {QStringLiteral("is_active"), false}};
            m_cachedActive = false;
            co_return;
        }
        m_confirmedRevoked = false;
        adoptRow(toMap(activeRows.first().toObject()));
        cacheRole();
    } catch (...) {
        if (alive.gone())
            co_return;
        notice(QStringLiteral("Error loading device session: "), error_hooks::currentExceptionText());
        adoptCachedSession(subDevice);
    }
}

QCoro::Task<> DeviceSessionService::registerCurrentDevice(QString businessId, QString userId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    if (!backendReachable(m_context))
        co_return;
    if (businessId.isEmpty())
        businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
    alive.check();
    if (userId.isEmpty())
        userId = co_await m_context.service<BusinessService>().getEffectiveUserId();
    alive.check();
    const QString fingerprint = co_await getDeviceFingerprint();
    alive.check();
    const bool subDevice = co_await resolveIsSubDevice();
    alive.check();
    co_await m_context.service<BusinessService>().ensureBusinessExists(businessId, userId);
    alive.check();

    auto& client = m_context.service<BackendClient>();
    QJsonArray rows = co_await ownRow(client, businessId, userId, fingerprint);
    alive.check();
    if (rows.isEmpty()) {
        QString role = kOwner;
        int level = 4;
        if (subDevice) {
            role = currentRole();
            level = currentPermissionLevel();
        }
        QString name = QSysInfo::machineHostName();
        if (name.isEmpty())
            name = QStringLiteral("Desktop");
        const QJsonObject row{{"business_id", businessId},
                              {"owner_user_id", userId},
                              {"device_fingerprint", fingerprint},
                              {"device_name", name},
                              {"device_type", QSysInfo::productType()},
                              {"role", role},
                              {"permission_level", level},
                              {"is_active", true},
                              {"last_active_at", Clock::instance().now().toUTC().toString(Qt::ISODateWithMs)}};
        const auto written = co_await client.from(kTable)
                                 .upsert(row, QStringLiteral("business_id,device_fingerprint"))
                                 .timeout(kSessionReadLimit)
                                 .execute();
        alive.check();
        throwIfFailed(written);
        rows = written.value.value_or(QJsonArray());
        if (rows.isEmpty())
            rows.append(row);
    }
    adoptRow(toMap(rows.first().toObject()));
    cacheRole();
}

QCoro::Task<QList<QVariantMap>> DeviceSessionService::loadAllSessions()
{
    QList<QVariantMap> out;
    if (!backendReachable(m_context))
        co_return out;
    try {
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        const QString userId = co_await m_context.service<BusinessService>().getEffectiveUserId();
        const auto rows = co_await m_context.service<BackendClient>()
                              .from(kTable)
                              .select()
                              .eq(QStringLiteral("business_id"), businessId)
                              .eq(QStringLiteral("owner_user_id"), userId)
                              .order(QStringLiteral("last_active_at"), false)
                              .timeout(kSessionReadLimit)
                              .execute();
        throwIfFailed(rows);
        QSet<QString> seen;
        for (const QJsonValue& v : rows.value.value_or(QJsonArray())) {
            QVariantMap row = toMap(v.toObject());
            const QString fingerprint = row.value(QStringLiteral("device_fingerprint")).toString();
            if (fingerprint.startsWith(kPinPlaceholderPrefix) || m_revokedIds.contains(row.value(QStringLiteral("id")).toString()))
                continue;
            if (seen.contains(fingerprint))
                continue;
            seen.insert(fingerprint);
            out.append(std::move(row));
        }
    } catch (...) {
        notice(QStringLiteral("Error loading all device sessions: "), error_hooks::currentExceptionText());
        out.clear();
    }
    co_return out;
}

QCoro::Task<> DeviceSessionService::sendHeartbeat()
{
    if (!backendReachable(m_context))
        co_return;
    try {
        const QString fingerprint = co_await getDeviceFingerprint();
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        const QJsonObject params{{"p_fingerprint", fingerprint}, {"p_business_id", businessId}};
        const auto answer = co_await m_context.service<BackendClient>().rpc(QStringLiteral("device_heartbeat"), params);
        throwIfFailed(answer);
    } catch (...) {
        notice(QStringLiteral("Heartbeat error: "), error_hooks::currentExceptionText());
    }
}

QCoro::Task<> DeviceSessionService::deactivateCurrentDevice()
{
    try {
        if (backendReachable(m_context)) {
            const QString fingerprint = co_await getDeviceFingerprint();
            const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
            const QJsonObject values{{"is_active", false}};
            const auto answer = co_await m_context.service<BackendClient>()
                                    .from(kTable)
                                    .update(values, false)
                                    .eq(QStringLiteral("device_fingerprint"), fingerprint)
                                    .eq(QStringLiteral("business_id"), businessId)
                                    .timeout(kSessionReadLimit)
                                    .execute();
            throwIfFailed(answer);
        }
    } catch (...) {
        notice(QStringLiteral("Error deactivating device session: "), error_hooks::currentExceptionText());
    }
    clearCache();
}

void DeviceSessionService::setExplicitOwnerLogin(bool explicitOwner)
{
    try {
        if (explicitOwner)
            m_context.preferences().setValue(QStringLiteral("tv_explicit_owner_login"), true);
        else
            m_context.preferences().remove(QStringLiteral("tv_explicit_owner_login"));
    } catch (...) {
    }
}

QCoro::Task<QString> DeviceSessionService::getOwnerMobileNumber()
{
    try {
        const auto stored = co_await m_context.secureStore().readWithin(QStringLiteral("user_profile"), kSecureLimit);
        const QJsonObject profile = QJsonDocument::fromJson(stored.text().toUtf8()).object();
        for (const char* key : {"mobileNumber", "mobile_number"}) {
            const QString number = profile.value(QLatin1String(key)).toString().trimmed();
            if (!number.isEmpty())
                co_return number;
        }
    } catch (...) {
    }
    co_return QString();
}

QString DeviceSessionService::currentSessionId() const
{
    return m_session.value(QStringLiteral("id")).toString();
}

QString DeviceSessionService::activeDeviceDisplayName() const
{
    const QString name = m_session.value(QStringLiteral("device_name")).toString().trimmed();
    if (!name.isEmpty())
        return name;
    if (!m_cachedLabel.isEmpty())
        return m_cachedLabel;
    return detectWebOrNativeDeviceName();
}

QList<QVariantMap> filterActiveHistorySessions(const QList<QVariantMap>& rows, const QSet<QString>& hiddenIds)
{
    QList<QVariantMap> out;
    QSet<QString> seen;
    for (const QVariantMap& row : rows) {
        const QString fingerprint = row.value(QStringLiteral("device_fingerprint")).toString();
        const QString id = row.value(QStringLiteral("id")).toString();
        if (fingerprint.startsWith(kPinPlaceholderPrefix))
            continue;
        if (!id.isEmpty() && hiddenIds.contains(id))
            continue;
        if (!fingerprint.isEmpty()) {
            if (seen.contains(fingerprint))
                continue;
            seen.insert(fingerprint);
        }
        out.append(row);
    }
    return out;
}

} // namespace tv
