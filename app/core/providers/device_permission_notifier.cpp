/*
 * Keeps this device's permission state and publishes it to listeners, with DeviceSessionService as
 * its source. Construction shows the cached values, then init() loads the session, opens a
 * realtime channel and starts a heartbeat timer. A changed session row, or a linked device being
 * signed out, triggers a reload that may end in a kick-out signal. Methods that manage devices
 * call the service and then mostly reload. Coroutines that touch the notifier after an await hold
 * a QPointer and test it first, because the notifier can be destroyed while they are suspended.
 */
#include "device_permission_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/offline/sync_engine.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "provider_scope.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace tv {

bool DevicePermissionState::isCashier() const
{
    if (isOwner)
        return false;
    // Either the role name or level 5 makes a cashier, so a "staff" role at level 5 counts too.
    return role.toLower() == QLatin1String("cashier") || permissionLevel == 5;
}

bool DevicePermissionState::canAdd() const
{
    // Levels 1 to 4 climb from viewing to deleting, but 5 is the cashier and not a step above 4.
    // An active cashier may add at any level.
    return isOwner || (isActive && (isCashier() || permissionLevel >= 2));
}

bool DevicePermissionState::canEdit() const
{
    // A paused cashier edits nothing: the server refuses its writes too.
    return isOwner || (isActive && (isCashier() || permissionLevel >= 3));
}

bool DevicePermissionState::canDelete() const
{
    // Level 5 passes the >= 4 test, so the cashier check is what keeps a cashier from deleting; a
    // "cashier" role at level 4 is refused as well.
    return isOwner || (isActive && permissionLevel >= 4 && !isCashier());
}

QString DevicePermissionState::permissionLabel() const
{
    if (isOwner)
        return QStringLiteral("Full Owner");
    // Tested before the level, so a "cashier" role at level 3 is labelled a cashier and not an
    // editor.
    if (isCashier())
        return QStringLiteral("POS Cashier");
    switch (permissionLevel) {
    case 1: return QStringLiteral("View Only");
    case 2: return QStringLiteral("View & Add");
    case 3: return QStringLiteral("Editor");
    case 4: return QStringLiteral("Manager");
    default: return QStringLiteral("Staff");
    }
}

DeviceKickoutEvents& DeviceKickoutEvents::instance()
{
    static DeviceKickoutEvents events;
    return events;
}

namespace {

// Reads the service's present answers in one go; the session list and fingerprint are passed in
// because fetching them has to be awaited.
DevicePermissionState fromService(QList<QVariantMap> sessions, std::optional<QString> fingerprint)
{
    const auto& s = DeviceSessionService::instance();
    DevicePermissionState st;
    st.permissionLevel = s.currentPermissionLevel();
    st.role = s.currentRole();
    st.isActive = s.isActive();
    st.isOwner = s.isOwner();
    st.autoSync = s.autoSync();
    st.allSessions = std::move(sessions);
    st.deviceFingerprint = std::move(fingerprint);
    return st;
}

} // namespace

DevicePermissionNotifier::DevicePermissionNotifier(QObject* parent) : StateNotifier(fromService({}, std::nullopt), parent)
{
    // What the role cache already says is visible at once; the network answers follow.
    DevicePermissionState initial = state();
    // Both flags are set whatever the cache says, so the device does not appear inactive before
    // the first load has answered.
    initial.isActive = true;
    initial.autoSync = true;
    setState(initial);
    // A linked device's credential refused by the server (the owner removed the device) ends
    // its backend session; the reload then finds it revoked and the kick-out follows.
    connect(&BackendClient::instance().auth(), &BackendAuth::authStateChanged, this, [this](AuthChange change) {
        if (change == AuthChange::SignedOut && DeviceSessionService::instance().isLinkedDevice())
            startDetached(onSessionChange());
    });
    connect(&SyncEngine::instance(), &SyncEngine::changesDelivered, this, [this] { startDetached(onChangesDelivered()); });
    startDetached(init());
}

DevicePermissionNotifier::~DevicePermissionNotifier()
{
    // A QPointer to this object clears only in QObject's own destructor, so the flag covers the
    // time until then.
    m_disposed = true;
    closeChannel();
}

void DevicePermissionNotifier::closeChannel()
{
    // The realtime client owns the channel and may already be gone at shutdown.
    if (m_channel) {
        if (auto* client = qobject_cast<RealtimeClient*>(m_channel->parent()))
            client->removeChannel(m_channel->name());
    }
    m_channel = nullptr;
}

QCoro::Task<> DevicePermissionNotifier::init()
{
    QPointer self(this);
    // loadPermissions() catches its own errors, so a failed first load still leads on to the
    // listener and the heartbeat.
    co_await loadPermissions();
    if (!self || m_disposed)
        co_return;
    setupRealtimeListener();
    startHeartbeat();
}

QCoro::Task<> DevicePermissionNotifier::loadPermissions()
{
    QPointer self(this);
    // Only the loading flag changes here, so listeners keep seeing the previous permissions while
    // the service calls run.
    DevicePermissionState loading = state();
    loading.isLoading = true;
    setState(loading);
    try {
        auto& service = DeviceSessionService::instance();
        co_await service.loadCurrentSession();
        // Gone with its context meanwhile: the service went with it.
        if (!self)
            co_return;
        const QString fingerprint = co_await service.getDeviceFingerprint();
        if (!self)
            co_return;
        QList<QVariantMap> sessions = co_await service.loadAllSessions();
        if (!self)
            co_return;
        // Published in one step after all three answers are in, so this load does not show a new
        // role beside an old session list.
        setState(fromService(std::move(sessions), fingerprint));
        // An active answer arms the kick-out again: the device has now been seen active, and a
        // later revocation may be announced anew.
        if (state().isActive) {
            m_seenActive = true;
            m_kickoutSent = false;
        }
    } catch (...) {
        notice(QStringLiteral("Error loading device permissions: "), error_hooks::currentExceptionText());
        if (!self)
            co_return;
        // A failed load keeps the last known permissions and only ends the loading mark.
        DevicePermissionState kept = state();
        kept.isLoading = false;
        setState(kept);
    }
}

void DevicePermissionNotifier::setupRealtimeListener()
{
    // Closing first lets this run again after pairing without leaving the earlier channel behind.
    closeChannel();
    try {
        auto& client = BackendClient::instance();
        if (!client.isConfigured())
            return;
        RealtimeChannel* channel = client.realtime().channel(kChannel);
        QPointer self(this);
        // The realtime client owns the channel, so the callback may outlive this object and goes
        // through a QPointer. It is attached before subscribing so that no early change is missed.
        channel->onPostgresChanges(DeviceSessionService::kTable, QString(), [self](const QJsonObject&) {
            if (self)
                startDetached(self->onSessionChange());
        });
        channel->subscribe();
        m_channel = channel;
    } catch (...) {
        notice(QStringLiteral("Error setting up realtime listener: "), error_hooks::currentExceptionText());
    }
}

QCoro::Task<> DevicePermissionNotifier::onSessionChange()
{
    if (!listening())
        co_return;
    QPointer self(this);
    notice(QStringLiteral("Device session change detected, reloading permissions..."), QString());
    // Noted before the reload overwrites the state; without it, a device whose only active mark
    // came from the constructor could not be kicked out.
    if (state().isActive && !state().isOwner)
        m_seenActive = true;
    co_await loadPermissions();
    if (!self || !listening())
        co_return;
    const auto& service = DeviceSessionService::instance();
    // Being inactive is not enough: the device must also have been seen active, not be an owner,
    // and have its revocation confirmed. When an active device is removed, the reload gives
    // isActive false and the signal goes out; a second change finds m_kickoutSent set and stays
    // silent until an active load clears it.
    if (!state().isOwner && !service.isOwner() && m_seenActive && !m_kickoutSent && !state().isActive && service.isConfirmedRevoked()) {
        // Set before the signal, so a slot that leads back here cannot announce the kick-out
        // twice.
        m_kickoutSent = true;
        emit DeviceKickoutEvents::instance().kickedOut(DeviceKickoutEvents::kText);
    }
}

void DevicePermissionNotifier::startHeartbeat()
{
    // Deleting a null timer does nothing, and deleting an earlier one keeps a second call from
    // doubling the beats.
    delete m_heartbeat;
    m_heartbeat = new QTimer(this);
    m_heartbeat->setInterval(kHeartbeatInterval);
    connect(m_heartbeat, &QTimer::timeout, this, &DevicePermissionNotifier::beat);
    m_heartbeat->start();
}

void DevicePermissionNotifier::beat()
{
    if (!m_disposed)
        startDetached(DeviceSessionService::instance().sendHeartbeat());
}

QCoro::Task<> DevicePermissionNotifier::onChangesDelivered()
{
    // A pass that ends while the last one's heartbeat is on its way needs no second one.
    if (m_disposed || m_activityBeat)
        co_return;
    QPointer self(this);
    m_activityBeat = true;
    co_await DeviceSessionService::instance().sendHeartbeat();
    if (self)
        m_activityBeat = false;
}

bool DevicePermissionNotifier::heartbeatRunning() const
{
    return m_heartbeat && m_heartbeat->isActive();
}

void DevicePermissionNotifier::resetToOwnerDefault()
{
    DeviceSessionService::instance().clearCache(true);
    setState(DevicePermissionState{});
}

QCoro::Task<QVariantMap> DevicePermissionNotifier::connectSubDeviceWith4DigitPin(QString ownerMobile, QString pin, QString serverUrl, QString serverKey,
                                                                                 QString serverCertificate)
{
    QPointer self(this);
    // Held for the whole attempt and put back on success, refusal and exception alike, as long as
    // the notifier still exists.
    m_pairing = true;
    try {
        QVariantMap result = co_await DeviceSessionService::instance().connectSubDeviceAt(serverUrl, serverKey, ownerMobile, pin, serverCertificate);
        // A result without a "success" entry converts to false, so it counts as a refusal and
        // leaves state and channel alone.
        if (self && result.value(QStringLiteral("success")).toBool()) {
            co_await loadPermissions();
            if (self)
                setupRealtimeListener();
        }
        if (self)
            m_pairing = false;
        co_return result;
    } catch (...) {
        if (self)
            m_pairing = false;
        throw;
    }
}

QCoro::Task<QString> DevicePermissionNotifier::getOwnerMobileNumber()
{
    co_return co_await DeviceSessionService::instance().getOwnerMobileNumber();
}

QCoro::Task<std::optional<QString>> DevicePermissionNotifier::generate4DigitDevicePin(QString label, int level, QString role)
{
    QPointer self(this);
    const auto pin = co_await DeviceSessionService::instance().generate4DigitDevicePin(label, level, role);
    // The refresh runs even when no PIN came back, and the PIN is still returned if the notifier
    // is gone by then.
    if (self)
        co_await refresh();
    co_return pin;
}

QCoro::Task<std::optional<QString>> DevicePermissionNotifier::regeneratePinForDevice(QString label, int level, QString role,
                                                                                     QString sessionId)
{
    // Unlike generating a PIN, this does not refresh the state afterwards.
    co_return co_await DeviceSessionService::instance().regeneratePinForDevice(label, level, role, sessionId);
}

QCoro::Task<bool> DevicePermissionNotifier::updateDeviceRole(QString sessionId, QString role, int level)
{
    QPointer self(this);
    const bool changed = co_await DeviceSessionService::instance().updateDevicePermission(sessionId, level, role);
    // Reloads only after a change the service accepted; a refusal leaves the published state as it
    // was.
    if (changed && self)
        co_await loadPermissions();
    co_return changed;
}

QCoro::Task<bool> DevicePermissionNotifier::revokeDevice(QString sessionId)
{
    QPointer self(this);
    // The row leaves the list before the service answers. With sessions A and B, revoking B shows
    // A alone at once; a refusal brings B back, and success reloads the whole list.
    const QList<QVariantMap> kept = state().allSessions;
    DevicePermissionState without = state();
    without.allSessions.removeIf([&](const QVariantMap& row) { return row.value(QStringLiteral("id")).toString() == sessionId; });
    setState(without);
    const bool revoked = co_await DeviceSessionService::instance().revokeDevice(sessionId);
    if (!self)
        co_return revoked;
    if (revoked) {
        co_await loadPermissions();
    } else {
        // Starts from the present state and not from the one before the call, so only the list is
        // rolled back and other changes made meanwhile survive.
        DevicePermissionState restored = state();
        restored.allSessions = kept;
        setState(restored);
    }
    co_return revoked;
}

QCoro::Task<bool> DevicePermissionNotifier::setDeviceAutoSync(QString sessionId, bool enabled)
{
    QPointer self(this);
    const bool changed = co_await DeviceSessionService::instance().setDeviceAutoSync(sessionId, enabled);
    if (changed && self)
        co_await loadPermissions();
    co_return changed;
}

QCoro::Task<int> DevicePermissionNotifier::cleanStaleSessions()
{
    QPointer self(this);
    const int removed = co_await DeviceSessionService::instance().cleanStaleSessions();
    // Reloads even when nothing was removed, so the list is fresh after each completed cleanup.
    if (self)
        co_await loadPermissions();
    co_return removed;
}

DevicePermissionNotifier& devicePermissionProvider(ProviderScope& scope)
{
    return scope.get<DevicePermissionNotifier>([] { return new DevicePermissionNotifier; }, KeepAlive::yes);
}

DevicePermissionNotifier& devicePermissionProvider()
{
    return devicePermissionProvider(AppContext::current().scope());
}

bool isCashierProvider(ProviderScope& scope)
{
    // A plain bool taken from the state at this moment; a caller that must follow later changes
    // has to listen to the notifier.
    return devicePermissionProvider(scope).state().isCashier();
}

bool isCashierProvider()
{
    return isCashierProvider(AppContext::current().scope());
}

bool canEditProvider()
{
    return devicePermissionProvider().state().canEdit();
}

bool canDeleteProvider()
{
    return devicePermissionProvider().state().canDelete();
}

} // namespace tv

#include "moc_device_permission_notifier.cpp"
