/*
 * Works out which role, permission level and active state this device has in the business, and
 * keeps that answer usable while the backend is away. The stored role is preloaded into cached
 * members; a load then finds the device's row by business, owner and fingerprint, adopts it,
 * registers an owner's device that has none, or marks a linked device as revoked. Questions about
 * role and rights are answered from the session row first, the cached members next and a default
 * last. What a load learns is written back to the secure store and the preferences. Most of this
 * runs in coroutines whose context may close during a wait, so they test for that before touching
 * members again.
 */
#include "device_session_service.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/connectivity_service.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_input_guard.h"
#include "core/services/business_service.h"
#include "core/services/cashier_roster.h"
#include "core/services/preferences.h"
#include "core/services/retail_cloud_mirror.h"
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

// Bounds one secure-store call, so a keyring that hangs cannot hold up its caller for long. The
// limits add up where calls follow each other: the six reads of preloadCachedRole may take about
// three seconds.
constexpr auto kSecureLimit = 500ms;
const QString kRole = QStringLiteral("role");
const QString kLevel = QStringLiteral("permission_level");
const QString kOwner = QStringLiteral("owner");
const QString kCashier = QStringLiteral("cashier");
// A row whose fingerprint starts with this stands for a PIN and not for a device;
// filterActiveHistorySessions leaves it out.
const QString kPinPlaceholderPrefix = QStringLiteral("PIN:");
const QString kDeviceName = QStringLiteral("device_name");
const QString kIsActive = QStringLiteral("is_active");
// Names a row carries until this device gives it its own.
const QStringList kPlaceholderNames{QString(), QStringLiteral("Web Browser"), QStringLiteral("Windows PC"), QStringLiteral("Linux PC"),
                                    QStringLiteral("Mac")};

// The row's level cut to a whole number, or the fallback when it holds none.
int rowLevel(const QVariantMap& row, int fallback)
{
    // Reading as a double accepts numbers and numeric text alike: 3.9 and "3" both give 3, while a
    // missing value or "abc" gives the fallback.
    const QVariant v = row.value(QStringLiteral("permission_level"));
    bool ok = false;
    const double level = v.toDouble(&ok);
    return v.isValid() && !v.isNull() && ok ? int(level) : fallback;
}

// Calls that need the backend's row security only make sense with a signed-in session.
bool backendReachable(AppContext& context)
{
    // All three conditions are needed. When this is false, loadCurrentSession tests them again one
    // by one to tell a lost sign-in from a lost connection.
    auto& client = context.service<BackendClient>();
    return client.isConfigured() && client.auth().isSignedIn() && context.service<ConnectivityService>().isOnline();
}

// Turns a failed answer into an exception, so a caller's catch handles it together with everything
// else that can go wrong in the same block.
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
    // The answer holds one row or none. A failure loses its HTTP status on the way out, which is
    // why loadCurrentSession, which needs that status, makes the same query itself.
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

// The level written to the table differs from the one used in this process, where a cashier has 5.
// A cashier at 5 is stored as 2, any other role above 4 also as 2, and a viewer at 1 stays 1.
int DeviceSessionService::storedLevel(const QString& role, int level)
{
    return role.trimmed().toLower() == kCashier || level > 4 ? 2 : level;
}

// The service belongs to an AppContext and not to the process, so the answer follows whichever
// context is current at the call.
DeviceSessionService& DeviceSessionService::instance()
{
    return AppContext::current().service<DeviceSessionService>();
}

// Fills the cached members that currentRole, currentPermissionLevel, isActive and storedFollower
// fall back on, so it has to run before their answers can reflect a stored role. An exception part
// way keeps what was read up to then.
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
        // Only the exact words count; anything else, an empty answer included, falls back to the
        // preference. If that is missing too, m_linked stays unset and isLinkedDevice depends on
        // the sign-in's claim alone.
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
        // With no level in either store the member stays unset and not 0, because
        // currentPermissionLevel would take 0 for a known level.
        if (ok)
            self.m_cachedLevel = level;
        else if (auto stored = prefs.getInt(QStringLiteral("cached_device_perm")))
            self.m_cachedLevel = int(*stored);
        const QString active = co_await secureText("sub_device_active");
        // The active state has no preference to fall back on, since persistRoleCache writes it to
        // the secure store only. Left unset, it makes isActive answer false for a linked device.
        if (active == QLatin1String("true") || active == QLatin1String("false"))
            self.m_cachedActive = active == QLatin1String("true");
        QString label = co_await secureText("sub_device_label");
        if (label.isEmpty())
            label = prefs.getString(QStringLiteral("cached_device_label")).value_or(QString());
        self.m_cachedLabel = label;
        self.m_cachedCashierSlot = prefs.getString(QStringLiteral("cached_cashier_slot")).value_or(QString());
        // The slot goes the other way round from the role: the preference is read first, and the
        // secure store is asked only when that is empty.
        if (self.m_cachedCashierSlot.isEmpty())
            self.m_cachedCashierSlot = co_await secureText("sub_device_cashier_slot");
    } catch (...) {
        notice(QStringLiteral("preloadCachedRole note: "), error_hooks::currentExceptionText());
    }
}

bool DeviceSessionService::isLinkedDevice() const
{
    // Only a known "true" settles it here. A stored "false" or nothing at all still gives way to a
    // sign-in whose claims name a device session, so clearing the flag does not turn a linked
    // device into the owner's.
    if (m_linked.value_or(false))
        return true;
    const auto& auth = m_context.service<BackendClient>().auth();
    return auth.isSignedIn() && !auth.accessClaims().value(QStringLiteral("device_session_id")).toString().isEmpty();
}

QString DeviceSessionService::currentRole() const
{
    // An empty role in the row counts as unknown, so the cached role answers until a row with a
    // role is adopted.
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
    // toInt fails on a missing value, which sends the question on to the cache; a level of 0 in
    // the row is a real answer. With nothing known, a linked device gets 1, too low for any write,
    // and the owner's device gets 4.
    const int level = m_session.value(QStringLiteral("permission_level")).toInt(&ok);
    if (ok)
        return level;
    if (m_cachedLevel)
        return *m_cachedLevel;
    return isLinkedDevice() ? 1 : 4;
}

// A linked device whose row says "owner" therefore misses the owner's shortcut in canAdd, canEdit
// and canDelete, and is judged by its active state and level like other followers.
bool DeviceSessionService::isOwner() const
{
    // A linked device is never the owner, whatever a row or a cache says.
    return currentRole().toLower() == QLatin1String("owner") && !isLinkedDevice();
}

// Either sign is enough: the role name or the level 5. A cashier's row holds level 2 after
// storedLevel, so the level alone would miss it.
bool DeviceSessionService::isCashier() const
{
    return !isOwner() && (currentRole().toLower() == QLatin1String("cashier") || currentPermissionLevel() == 5);
}

// The row decides when it has a value. Without one, the owner's device counts as active, and a
// linked device only if it was last known to be.
bool DeviceSessionService::isActive() const
{
    const QVariant v = m_session.value(QStringLiteral("is_active"));
    if (v.isValid() && !v.isNull())
        return v.toBool();
    if (!isLinkedDevice())
        return true;
    return m_cachedActive.value_or(false);
}

// A row without an auto_sync value is read by its ip_address field, where the text SYNC:OFF
// switches syncing off. With neither present, syncing is on.
bool DeviceSessionService::autoSync() const
{
    const QVariant v = m_session.value(QStringLiteral("auto_sync"));
    if (v.isValid() && !v.isNull())
        return v.toBool();
    return m_session.value(QStringLiteral("ip_address")).toString() != QLatin1String("SYNC:OFF");
}

// Clears memory only; the stores keep their copies, so getDeviceFingerprint finds the same
// fingerprint again. With clearSyncedRole false, the cached role, level and label stay and go on
// answering for the emptied session.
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
    // The levels build on each other: 2 may add, 3 may also edit, 4 may also delete. A cashier
    // passes here by role, whatever the number.
    return isActive() && (isCashier() || currentPermissionLevel() >= 2);
}

bool DeviceSessionService::canEdit() const
{
    if (isOwner())
        return true;
    // The cashier test does real work here: a cashier's row adopted with the stored level 2 would
    // fail the test for 3.
    return isActive() && (isCashier() || currentPermissionLevel() >= 3);
}

bool DeviceSessionService::canDelete() const
{
    if (isOwner())
        return true;
    // The cashier has to be excluded by name, since its level of 5 would pass the test for 4.
    return isActive() && currentPermissionLevel() >= 4 && !isCashier();
}

// Looks in memory, the secure store, the preferences and the older preference name, in that order,
// and makes a new identity only when all are empty. The server's rows are matched by this value,
// so it must stay the same between runs.
QCoro::Task<QString> DeviceSessionService::getDeviceFingerprint()
{
    if (!m_fingerprint.isEmpty())
        co_return QString(m_fingerprint);
    auto& prefs = m_context.preferences();
    const auto stored = co_await m_context.secureStore().readWithin(kFingerprintKey, kSecureLimit);
    QString fingerprint = stored.text().trimmed();
    if (fingerprint.isEmpty())
        fingerprint = prefs.getString(kFingerprintPreference).value_or(QString()).trimmed();
    // Earlier builds kept the preference copy under the secure entry's name. Read once and
    // moved: a new fingerprint would make this PC a new device of its business.
    if (prefs.contains(kLegacyFingerprintPreference)) {
        if (fingerprint.isEmpty())
            fingerprint = prefs.getString(kLegacyFingerprintPreference).value_or(QString()).trimmed();
        // Removed whether or not its value was used, so this branch runs once at most per
        // preference file; the line above has read it by then.
        prefs.remove(kLegacyFingerprintPreference);
    }
    if (fingerprint.isEmpty())
        fingerprint = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Kept in both stores: the preferences survive a keyring that stops answering, the secure
    // copy survives a wiped preference file. A keyring that did not answer is not overwritten.
    if (stored.answered && stored.text().trimmed() != fingerprint)
        co_await m_context.secureStore().writeWithin(kFingerprintKey, fingerprint, kSecureLimit);
    // Compared first, so an unchanged fingerprint costs no write to the preference file.
    if (prefs.getString(kFingerprintPreference).value_or(QString()) != fingerprint)
        prefs.setValue(kFingerprintPreference, fingerprint);
    m_fingerprint = fingerprint;
    co_return fingerprint;
}

// Either store saying "true" is enough: a secure "false" still yields to a preference of true. The
// role is consulted only when neither store has a flag.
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
        // Every known role other than owner, in any letter case, counts as a linked device.
        co_return role.toLower() != kOwner;
    } catch (...) {
        co_return false;
    }
}

// Brings a server row into the form the other methods read: a trimmed role and a whole-number
// level. The session is replaced as a whole, so nothing of the previous row stays behind.
void DeviceSessionService::adoptRow(QVariantMap row)
{
    const QString role = row.value(kRole).toString().trimmed();
    row.insert(kRole, role);
    bool ok = false;
    const int level = row.value(kLevel).toInt(&ok);
    // A missing level is filled in for the two roles that imply one. For other roles it stays
    // missing, and currentPermissionLevel then uses the cached level or its default.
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

DeviceSessionService::StoredFollower DeviceSessionService::storedFollower() const
{
    // The role cache as preloadCachedRole read it (the secure store first) and as this process
    // has learned it since: no keyring round trip here, which may hang for its whole limit.
    StoredFollower stored;
    stored.role = m_cachedRole.trimmed();
    if (m_cachedLevel)
        stored.levelText = QString::number(*m_cachedLevel);
    stored.label = m_cachedLabel.trimmed();
    // The role or the level marks a cashier, as in isCashier. With no cached level the fallback is
    // 5 for a cashier and 1 for anyone else, and 1 passes none of the write checks.
    stored.cashier = stored.role.toLower() == kCashier || stored.levelText == QLatin1String("5");
    stored.fallbackLevel = m_cachedLevel.value_or(stored.cashier ? 5 : 1);
    return stored;
}

// Builds the session used when no row can be had. It has no id, so currentSessionId is empty while
// it stands.
QVariantMap DeviceSessionService::localSession(bool subDevice, const StoredFollower& stored) const
{
    if (!subDevice)
        return {{kRole, kOwner}, {kLevel, 4}, {kDeviceName, detectWebOrNativeDeviceName()}, {kIsActive, true}};
    // What was last learned, including whether the device was active: an unreachable backend
    // keeps a paused device paused.
    return {{kRole, stored.role.isEmpty() ? QStringLiteral("viewer") : stored.role},
            {kLevel, stored.fallbackLevel},
            {kDeviceName, stored.label.isEmpty() ? detectWebOrNativeDeviceName() : stored.label},
            {kIsActive, m_cachedActive.value_or(false)}};
}

// Reads its values from the current session, so it must follow the step that sets it. The write is
// detached because the caller need not wait for the keyring, and an owner's role goes out without
// a cashier slot.
void DeviceSessionService::cacheRole(QString cashierSlot)
{
    const QString role = currentRole();
    const QString label = m_session.value(kDeviceName).toString();
    startDetached(persistRoleCache(label, currentPermissionLevel(), role, isActive(), role.toLower() == kOwner ? QString() : cashierSlot));
}

QCoro::Task<> DeviceSessionService::persistRoleCache(QString label, int level, QString role, bool active, QString cashierSlot)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    // A linked device is written down as a follower even when the role says owner, in line with
    // isOwner.
    const bool follower = role.toLower() != kOwner || isLinkedDevice();
    // The members are set before the first wait, so a reader sees the new role at once even while
    // the keyring is slow or failing.
    m_cachedRole = role;
    m_cachedLevel = level;
    m_cachedActive = active;
    m_linked = follower;
    if (!label.isEmpty())
        m_cachedLabel = label;
    // An empty slot means "not known" for a follower, whose earlier slot is kept, and "none" for
    // the owner, whose slot is cleared. The stores below follow the same rule.
    if (!cashierSlot.isEmpty())
        m_cachedCashierSlot = cashierSlot;
    else if (!follower)
        m_cachedCashierSlot.clear();
    try {
        // Each file takes the role's values in one write.
        QList<QPair<QString, QVariant>> cached{{QStringLiteral("cached_is_sub_device"), follower},
                                               {QStringLiteral("cached_device_role"), role},
                                               {QStringLiteral("cached_device_perm"), level}};
        QStringList uncached;
        if (!cashierSlot.isEmpty())
            cached.append({QStringLiteral("cached_cashier_slot"), cashierSlot});
        else if (!follower)
            uncached.append(QStringLiteral("cached_cashier_slot"));
        // Taking on a follower's role drops a pending owner sign-in, so a later registration
        // cannot claim the row for the owner.
        if (follower)
            uncached.append(QStringLiteral("tv_explicit_owner_login"));
        if (!label.isEmpty())
            cached.append({QStringLiteral("cached_device_label"), label});
        m_context.preferences().setValues(cached, uncached);
        const auto& secure = m_context.secureStore();
        SecureStore::Entries entries{{QStringLiteral("is_sub_device"), follower ? QStringLiteral("true") : QStringLiteral("false")},
                                     {QStringLiteral("sub_device_role"), role},
                                     {QStringLiteral("sub_device_perm_level"), QString::number(level)},
                                     {QStringLiteral("sub_device_active"), active ? QStringLiteral("true") : QStringLiteral("false")}};
        if (!label.isEmpty())
            entries.append({QStringLiteral("sub_device_label"), label});
        if (!cashierSlot.isEmpty())
            entries.append({QStringLiteral("sub_device_cashier_slot"), cashierSlot});
        // The members are already up to date here; after this wait the context may be closed, so
        // the next line looks before using its store again.
        co_await secure.writeAllWithin(entries, kSecureLimit);
        if (alive.gone())
            co_return;
        // The batch above can only set entries, so an owner's leftover slot needs a removal of its
        // own. Otherwise preloadCachedRole would read it back on the next start.
        if (cashierSlot.isEmpty() && !follower)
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
    // A copy taken before the load changes any member, so the fallback in the catch rests on what
    // was known beforehand.
    const StoredFollower stored = storedFollower();
    // Each outcome below sets whether the revocation is confirmed; one that learns nothing (an
    // offline device, a failed read) keeps what was known, so reloads running side by side
    // never unlearn a revocation.
    try {
        if (!backendReachable(m_context)) {
            auto& client = m_context.service<BackendClient>();
            // A linked device whose credential the server took back is revoked; one that is
            // merely offline keeps what it last knew.
            if (subDevice && client.isConfigured() && !client.auth().isSignedIn() && m_context.service<ConnectivityService>().isOnline()) {
                // Clearing the cached state along with the session matters: a later localSession
                // built offline then stays inactive too.
                m_confirmedRevoked = true;
                m_cachedActive = false;
                // The role and level on the right are read while the old session still stands, so
                // they survive the assignment that discards the rest of the row.
                m_session = {{kRole, currentRole()}, {kLevel, currentPermissionLevel()}, {QStringLiteral("is_active"), false}};
                co_return;
            }
            m_session = localSession(subDevice, stored);
            co_return;
        }
        const QString fingerprint = co_await getDeviceFingerprint();
        // A check follows each wait, before any member is touched again. The catch below asks
        // first whether the context is gone and then leaves the service alone.
        alive.check();
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        alive.check();
        const QString userId = co_await m_context.service<BusinessService>().getEffectiveUserId();
        alive.check();
        auto& client = m_context.service<BackendClient>();
        // Written out here and not left to ownRow, because a 401 or 403 has to be told apart from
        // other failures.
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
        // Any other failure, a timeout for instance, goes to the catch, which falls back to the
        // local session without touching m_confirmedRevoked.
        throwIfFailed(found);
        const QJsonArray rows = found.value.value_or(QJsonArray());
        if (!rows.isEmpty()) {
            // The order counts: the row becomes the session, the roster may then switch that
            // session off, and only after that are the revocation and the cache taken from
            // isActive.
            adoptRow(toMap(rows.first().toObject()));
            const QString slot = co_await applyCashierRoster(businessId, stored);
            alive.check();
            // An inactive row means revoked only for a linked device; an owner's device is never
            // marked so here.
            m_confirmedRevoked = subDevice && !isActive();
            cacheRole(slot);
            co_return;
        }
        if (!subDevice) {
            m_confirmedRevoked = false;
            // The ids are handed over so that they are not looked up a second time.
            co_await registerCurrentDevice(businessId, userId);
            co_return;
        }
        // A linked device whose row of this business is gone may still be active elsewhere in
        // the owner's account: only when no active row of this owner is left has it been revoked.
        const auto active = co_await client.from(kTable)
                                .select()
                                .eq(QStringLiteral("owner_user_id"), userId)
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
        // An active row under another business of this owner is enough to take back a revocation
        // noted earlier.
        m_confirmedRevoked = false;
        adoptRow(toMap(activeRows.first().toObject()));
        cacheRole();
    } catch (...) {
        if (alive.gone())
            co_return;
        notice(QStringLiteral("Error loading device session: "), error_hooks::currentExceptionText());
        m_session = localSession(subDevice, stored);
    }
}

// Returns the slot to cache and, as a side effect, may switch the current session off, so it needs
// the row adopted first. For other roles, and for a cashier the roster does not know, the slot
// already cached is returned.
QCoro::Task<QString> DeviceSessionService::applyCashierRoster(QString businessId, StoredFollower stored)
{
    QString slot = m_cachedCashierSlot;
    if (currentRole().toLower() != kCashier)
        co_return slot;
    // The roster is searched with the session id and this name; the last known label stands in
    // when the row has none.
    QString name = m_session.value(kDeviceName).toString().trimmed();
    if (name.isEmpty())
        name = stored.label;
    const auto roster = co_await CashierRoster::load(m_context.service<RetailCloudMirror>(), businessId);
    const auto entry = CashierRoster::forSession(roster, currentSessionId(), name);
    if (!entry)
        co_return slot;
    // The roster can only switch a cashier off. An active entry does not wake a session whose own
    // row is paused.
    if (!entry->record.isActive)
        m_session.insert(kIsActive, false);
    const QString label = entry->record.deviceSlotLabel();
    co_return label.isEmpty() ? slot : label;
}

// Writes this device's row, creating or refreshing it, and makes the result the session. Empty ids
// are looked up. A device without a reachable backend gets its local session, which is also
// cached.
QCoro::Task<> DeviceSessionService::registerCurrentDevice(QString businessId, QString userId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const bool subDevice = co_await resolveIsSubDevice();
    if (alive.gone())
        co_return;
    // An owner's sign-in by mobile number on this PC takes the row back for the owner.
    bool explicitOwner = isExplicitOwnerLogin();
    const StoredFollower stored = storedFollower();
    // Prepared before anything can fail, because both the offline path and the catch fall back on
    // it.
    QVariantMap local = localSession(subDevice, stored);
    if (!backendReachable(m_context)) {
        m_session = local;
        startDetached(persistRoleCache(local.value(kDeviceName).toString(), local.value(kLevel).toInt(), local.value(kRole).toString(),
                                       local.value(kIsActive).toBool()));
        co_return;
    }
    try {
        auto& businesses = m_context.service<BusinessService>();
        if (businessId.isEmpty())
            businessId = co_await businesses.getActiveBusinessId();
        alive.check();
        if (userId.isEmpty())
            userId = co_await businesses.getEffectiveUserId();
        alive.check();
        const QString fingerprint = co_await getDeviceFingerprint();
        alive.check();
        // Comes before the device row, which carries this business id.
        co_await businesses.ensureBusinessExists(businessId, userId);
        alive.check();
        const QString name = stored.label.isEmpty() ? detectWebOrNativeDeviceName() : stored.label;
        const QString type = detectWebOrNativeDeviceType();
        const QString now = Clock::instance().now().toUTC().toString(Qt::ISODateWithMs);

        auto& client = m_context.service<BackendClient>();
        // Reading first decides between two different writes: a new row states everything, while
        // an existing one is changed only in the fields this device may set.
        const QJsonArray rows = co_await ownRow(client, businessId, userId, fingerprint);
        alive.check();
        QVariantMap record;
        QString role;
        int level = 4;
        QString label;
        if (rows.isEmpty()) {
            role = subDevice ? (stored.role.isEmpty() ? QStringLiteral("viewer") : stored.role) : kOwner;
            // With a cashier's fallback of 5, the row gets 2 through storedLevel, and level is set
            // to 5 again after the write.
            level = subDevice ? stored.fallbackLevel : 4;
            const QJsonObject row{{"business_id", businessId},
                                  {"owner_user_id", userId},
                                  {"device_fingerprint", fingerprint},
                                  {"device_name", name},
                                  {"device_type", type},
                                  {"role", role},
                                  {"permission_level", storedLevel(role, level)},
                                  {"is_active", true},
                                  {"last_active_at", now}};
            // The read above also filters by owner, so it misses a row with the same business and
            // fingerprint under another owner. The upsert on that pair updates such a row where a
            // plain insert would collide.
            const auto written = co_await client.from(kTable)
                                     .upsert(row, QStringLiteral("business_id,device_fingerprint"))
                                     .timeout(kSessionReadLimit)
                                     .execute();
            alive.check();
            throwIfFailed(written);
            const QJsonArray back = written.value.value_or(QJsonArray());
            // If the server returns no row, the values sent stand in for it; that record then has
            // no id.
            record = back.isEmpty() ? toMap(row) : toMap(back.first().toObject());
            // The owner's sign-in is used up only after the write went through, so a failed
            // attempt can be repeated with it.
            if (!subDevice && explicitOwner)
                setExplicitOwnerLogin(false);
            if (role.toLower() == kCashier)
                level = 5;
            label = name;
        } else {
            record = toMap(rows.first().toObject());
            // A linked device cannot take the row for the owner, even if the preference is set.
            if (subDevice)
                explicitOwner = false;
            role = explicitOwner ? kOwner : record.value(kRole).toString().trimmed();
            if (role.isEmpty())
                role = subDevice ? (stored.role.isEmpty() ? QStringLiteral("viewer") : stored.role) : kOwner;
            level = explicitOwner ? 4 : rowLevel(record, 4);
            // For these two roles the number follows the role and not the row: a cashier stored
            // with 2 works with 5 here. Another role with level 3 keeps its 3.
            if (role.toLower() == kCashier)
                level = 5;
            else if (role.toLower() == kOwner)
                level = 4;
            QJsonObject changes{{"last_active_at", now}, {"device_type", type}};
            // Whether a linked device is active is the owner's to say; the server refuses a
            // device switching itself back on.
            if (!subDevice)
                changes.insert(QStringLiteral("is_active"), true);
            if (explicitOwner) {
                changes.insert(QStringLiteral("role"), kOwner);
                changes.insert(QStringLiteral("permission_level"), 4);
            }
            // Only a blank or placeholder name is replaced; a name already given to the device
            // stays.
            if (kPlaceholderNames.contains(record.value(kDeviceName).toString().trimmed()))
                changes.insert(QStringLiteral("device_name"), name);
            const auto updated = co_await client.from(kTable)
                                     .update(changes, true)
                                     .eq(QStringLiteral("id"), record.value(QStringLiteral("id")).toString())
                                     .timeout(kSessionReadLimit)
                                     .execute();
            alive.check();
            throwIfFailed(updated);
            const QJsonArray back = updated.value.value_or(QJsonArray());
            // The returned row is preferred, since it shows what the server really holds. Without
            // one, the changes are laid over the row read earlier, so its id and other fields are
            // kept.
            if (!back.isEmpty())
                record = toMap(back.first().toObject());
            else
                for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
                    record.insert(it.key(), it.value().toVariant());
            if (explicitOwner)
                setExplicitOwnerLogin(false);
            label = role.toLower() == kOwner ? detectWebOrNativeDeviceName() : record.value(kDeviceName).toString();
        }
        // These go in last because the row may still say otherwise, such as the level 2 of a
        // cashier.
        record.insert(kRole, role);
        record.insert(kLevel, level);
        m_session = record;
        m_loaded = true;
        startDetached(persistRoleCache(label, level, role, isActive()));
        debugLine(QStringLiteral("Device session registered: fingerprint=") + fingerprint + QStringLiteral(", role=") + role);
    } catch (...) {
        if (alive.gone())
            co_return;
        notice(QStringLiteral("Error registering device session: "), error_hooks::currentExceptionText());
        // The stored level number is not trusted here: a cashier stays a cashier, any other
        // follower may only look.
        if (subDevice)
            local.insert(kLevel, stored.cashier ? 5 : 1);
        // Nothing is cached on this path, so the stores keep the last role that was really
        // learned.
        m_session = local;
    }
}

bool DeviceSessionService::isExplicitOwnerLogin() const
{
    try {
        // A missing or unreadable preference counts as no owner sign-in, and the row then keeps
        // its role.
        return m_context.preferences().getBool(QStringLiteral("tv_explicit_owner_login")).value_or(false);
    } catch (...) {
        return false;
    }
}

// An offline device, a failed read and a business without rows all give an empty list; only the
// failed read leaves a notice.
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
        QList<QVariantMap> listed;
        for (const QJsonValue& v : rows.value.value_or(QJsonArray()))
            listed.append(toMap(v.toObject()));
        // The filter keeps the first row of each fingerprint, so the order asked for in the query
        // decides which one is shown.
        out = filterActiveHistorySessions(listed, m_revokedIds);
    } catch (...) {
        notice(QStringLiteral("Error loading all device sessions: "), error_hooks::currentExceptionText());
        out.clear();
    }
    co_return out;
}

// Changes nothing in this service: it neither refreshes the session nor learns of a revocation,
// which is left to loadCurrentSession.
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

// A failed deactivation keeps the cache: the row is still active on the server, and this device
// goes on knowing which one it is.
QCoro::Task<> DeviceSessionService::deactivateCurrentDevice()
{
    try {
        if (backendReachable(m_context)) {
            const QString fingerprint = co_await getDeviceFingerprint();
            const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
            const QJsonObject values{{"is_active", false}};
            // Both filters are needed: the fingerprint alone would switch this PC off in its other
            // businesses too.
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
        co_return;
    }
    clearCache();
}

// Off is stored by removing the key, which isExplicitOwnerLogin reads as false. Errors stay in
// here because registerCurrentDevice calls this after a successful write, and an exception would
// make it drop the registered session for the local one.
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

namespace {

// Text that is not a JSON object parses to an empty one and so gives an empty string. The number
// must be stored as text; under either key a JSON number reads as empty.
QString mobileInProfileJson(const QString& text)
{
    const QJsonObject profile = QJsonDocument::fromJson(text.toUtf8()).object();
    for (const char* key : {"mobile_number", "mobileNumber"}) {
        const QString number = profile.value(QLatin1String(key)).toString().trimmed();
        if (!number.isEmpty())
            return number;
    }
    return QString();
}

} // namespace

// The first number found, from the nearest place outwards: the kept profile, the preferences an
// earlier sign-in wrote, the backend's account, and last the owner's profile row.
QCoro::Task<QString> DeviceSessionService::getOwnerMobileNumber()
{
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        // Each place has a try of its own, so an unreadable store only moves the search on to the
        // next one.
        const auto stored = co_await m_context.secureStore().readWithin(QStringLiteral("user_profile"), kSecureLimit);
        if (const QString number = mobileInProfileJson(stored.text()); !number.isEmpty())
            co_return number;
    } catch (...) {
    }
    if (alive.gone())
        co_return QString();
    try {
        const Preferences& preferences = m_context.preferences();
        if (const QString phone = preferences.getString(QStringLiteral("user_phone")).value_or(QString()).trimmed(); !phone.isEmpty())
            co_return phone;
        if (const QString number = mobileInProfileJson(preferences.getString(QStringLiteral("user_profile")).value_or(QString()));
            !number.isEmpty())
            co_return number;
    } catch (...) {
    }
    try {
        auto& client = m_context.service<BackendClient>();
        if (const auto& session = client.auth().session()) {
            const QString phone = session->user.userMetadata.value(QStringLiteral("phone")).toString().trimmed();
            if (!phone.isEmpty())
                co_return phone;
        }
        // The places above also work offline; only the profile row needs a reachable backend.
        if (!backendReachable(m_context))
            co_return QString();
        const QString userId = co_await m_context.service<BusinessService>().getEffectiveUserId();
        alive.check();
        if (userId.trimmed().isEmpty())
            co_return QString();
        const auto rows = co_await client.from(QStringLiteral("profiles"))
                              .select(QStringLiteral("mobile_number"))
                              .eq(QStringLiteral("id"), userId.trimmed())
                              .limit(1)
                              .timeout(kSessionReadLimit)
                              .execute();
        alive.check();
        throwIfFailed(rows);
        const QJsonArray found = rows.value.value_or(QJsonArray());
        if (!found.isEmpty())
            co_return found.first().toObject().value(QStringLiteral("mobile_number")).toString().trimmed();
    } catch (...) {
        // Only this last step reports a failure, and only while the context is still there.
        if (!alive.gone())
            notice(QStringLiteral("Owner mobile look-up note: "), error_hooks::currentExceptionText());
    }
    co_return QString();
}

// Empty until a row from the server is the session, since local and revoked sessions carry no id.
QString DeviceSessionService::currentSessionId() const
{
    return m_session.value(QStringLiteral("id")).toString();
}

QString DeviceSessionService::activeDeviceDisplayName() const
{
    const QString name = m_session.value(QStringLiteral("device_name")).toString().trimmed();
    if (!name.isEmpty())
        return name;
    // The remembered label comes before the detected name, so a linked device keeps the name it
    // was given when its session has none.
    if (!m_cachedLabel.isEmpty())
        return m_cachedLabel;
    return detectWebOrNativeDeviceName();
}

// Keeps the input order and takes the first row for each fingerprint. Rows with the fingerprints
// a, PIN:1, a, empty, empty come out as a, empty, empty: rows without a fingerprint cannot be
// compared, so none of them is dropped as a duplicate.
QList<QVariantMap> filterActiveHistorySessions(const QList<QVariantMap>& rows, const QSet<QString>& hiddenIds)
{
    QList<QVariantMap> out;
    QSet<QString> seen;
    for (const QVariantMap& row : rows) {
        const QString fingerprint = row.value(QStringLiteral("device_fingerprint")).toString();
        const QString id = row.value(QStringLiteral("id")).toString();
        if (fingerprint.startsWith(kPinPlaceholderPrefix))
            continue;
        // Comes before the fingerprint is marked as seen, so a hidden row does not also suppress
        // another row of the same device.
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
