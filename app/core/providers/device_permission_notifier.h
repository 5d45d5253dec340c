#pragma once
// What the screens and the router see of this device's rights: level, role and the rules
// derived from them.
#include "notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <chrono>

#include <optional>

class QTimer;

namespace tv {

class ProviderScope;
class RealtimeChannel;

struct DevicePermissionState {
    qint64 permissionLevel = 4;
    QString role = QStringLiteral("owner");
    bool isActive = true;
    bool isOwner = true;
    bool autoSync = true;
    QList<QVariantMap> allSessions;
    bool isLoading = false;
    std::optional<QString> deviceFingerprint;

    bool isCashier() const;
    bool canAdd() const;
    bool canEdit() const;
    bool canDelete() const;
    QString permissionLabel() const;
};

// Process-wide: the owner has logged this device out. The dashboard listens, shows the text and
// signs the device out. Shared by every notifier of the process and never closed.
class DeviceKickoutEvents : public QObject {
    Q_OBJECT
public:
    static DeviceKickoutEvents& instance();
    static inline const QString kText = QStringLiteral("Your device has been logged out by the owner.");
signals:
    void kickedOut(const QString& text);
};

// Keeps the state in step with the device session service, keeps this device's session alive
// with a heartbeat (and one each time its changes reach the backend, so a selling counter reads
// as active) and reloads whenever any row of device_sessions changes.
class DevicePermissionNotifier : public StateNotifier<DevicePermissionState> {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kHeartbeatInterval{600};
    static inline const QString kChannel = QStringLiteral("device_sessions_changes");

    explicit DevicePermissionNotifier(QObject* parent = nullptr);
    ~DevicePermissionNotifier() override;

    // Reloads the whole state from the device session service.
    QCoro::Task<> loadPermissions();
    QCoro::Task<> refresh() { return loadPermissions(); }
    // Back to the owner's rights (level 4, role "owner"): after a reset of all data.
    void resetToOwnerDefault();
    // serverUrl, serverKey: the shop server a pairing code named, which this counter moves to
    // (empty: the one it has); serverCertificate: the fingerprint of the certificate it shows.
    QCoro::Task<QVariantMap> connectSubDeviceWith4DigitPin(QString ownerMobile, QString pin, QString serverUrl = {}, QString serverKey = {},
                                                           QString serverCertificate = {});
    QCoro::Task<QString> getOwnerMobileNumber();
    // Owner's device-management operations; each reloads the state as it says.
    // The new PIN, or none; reloads whatever the outcome.
    QCoro::Task<std::optional<QString>> generate4DigitDevicePin(QString label, int level, QString role);
    // The new PIN, or none; no reload.
    QCoro::Task<std::optional<QString>> regeneratePinForDevice(QString label, int level, QString role, QString sessionId);
    // Reloads on success.
    QCoro::Task<bool> updateDeviceRole(QString sessionId, QString role, int level);
    // The row leaves allSessions at once and comes back when the removal is refused.
    QCoro::Task<bool> revokeDevice(QString sessionId);
    // Reloads on success.
    QCoro::Task<bool> setDeviceAutoSync(QString sessionId, bool enabled);
    // Rows removed; reloads always.
    QCoro::Task<int> cleanStaleSessions();
    DeviceKickoutEvents& kickoutStream() { return DeviceKickoutEvents::instance(); }

    // One row change of device_sessions arrived (the realtime channel calls this).
    QCoro::Task<> onSessionChange();
    bool heartbeatRunning() const;

private:
    QCoro::Task<> init();
    void setupRealtimeListener();
    void startHeartbeat();
    void beat();
    // Changes reached the backend: a heartbeat goes now, unless one is already on its way.
    QCoro::Task<> onChangesDelivered();
    void closeChannel();
    bool listening() const { return !m_disposed && !m_pairing; }

    QPointer<RealtimeChannel> m_channel;
    QTimer* m_heartbeat = nullptr;
    bool m_activityBeat = false;
    bool m_subscribed = false;
    bool m_disposed = false;
    bool m_pairing = false;
    // The kick-out is told once per revocation, whichever reload (a row change announced, the
    // credential refused) finds it first; and only to a device that has been seen active.
    bool m_seenActive = false;
    bool m_kickoutSent = false;
};

DevicePermissionNotifier& devicePermissionProvider(ProviderScope& scope);
DevicePermissionNotifier& devicePermissionProvider();
bool isCashierProvider(ProviderScope& scope);
bool isCashierProvider();
bool canEditProvider();
bool canDeleteProvider();

} // namespace tv
