#pragma once
// This device's session in its business: its role and permission level. Known before any network
// from the role cache (the secure store first), then from the device's session row once loaded.
// A linked device knows itself by its credential or its cached follower flag; when nothing else
// is known, its gates stay shut rather than open.
#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <chrono>
#include <optional>

namespace tv {

class AppContext;

// The owner's mobile number and a pairing PIN read from a pairing QR code, with the shop server
// the owner's counter uses when the code names it (older codes do not).
struct PairingQrData {
    QString ownerMobile;
    QString pin;
    QString serverUrl;
    QString serverKey;
    // The SHA-256 fingerprint of the certificate an https shop server on the shop's network shows.
    QString serverCertificate;
};

// "Windows PC (<host>)", the name a device shows until the owner names it.
QString detectWebOrNativeDeviceName();
// Always "desktop" for this program.
QString detectWebOrNativeDeviceType();
// Rows in their order without pending pairing rows, without the hidden ids and with only the
// first row of each fingerprint.
QList<QVariantMap> filterActiveHistorySessions(const QList<QVariantMap>& rows, const QSet<QString>& hiddenIds);

class DeviceSessionService {
public:
    static DeviceSessionService& instance();
    explicit DeviceSessionService(AppContext& context) : m_context(context) {}

    static constexpr std::chrono::milliseconds kSessionReadLimit{2000};
    // The fingerprint's secure entry and its preference copy; the legacy preference is read once
    // and moved.
    static inline const QString kFingerprintKey = QStringLiteral("device_session_fingerprint");
    static inline const QString kFingerprintPreference = QStringLiteral("tv_device_fingerprint_v1");
    static inline const QString kLegacyFingerprintPreference = QStringLiteral("device_session_fingerprint");
    static inline const QString kTable = QStringLiteral("device_sessions");

    // The level a backend row keeps: level 5 (the cashier's counter) and a cashier's role are
    // kept as role "cashier" with level 2.
    static int storedLevel(const QString& role, int level);

    // Reads the current context's cached role, level, label and cashier slot into its service's
    // memory; never throws.
    static QCoro::Task<> preloadCachedRole();

    // This install runs as a linked device of an owner: it holds a device credential, or its role
    // cache says so.
    bool isLinkedDevice() const;
    QString currentRole() const;
    int currentPermissionLevel() const;
    bool isOwner() const;
    bool isCashier() const;
    // The session row's flag; without one, the last one learned (true on the owner's own device).
    bool isActive() const;
    bool autoSync() const;
    // Set by each loadCurrentSession: the owner took this linked device's rights away.
    bool isConfirmedRevoked() const { return m_confirmedRevoked; }
    QString cachedLabel() const { return m_cachedLabel; }
    QString cachedCashierSlot() const { return m_cachedCashierSlot; }

    // The write gates of the feature stores.
    bool canAdd() const;
    bool canEdit() const;
    bool canDelete() const;

    // The loaded session row of this device; empty until one is loaded.
    const QVariantMap& session() const { return m_session; }
    void setSession(QVariantMap row) { m_session = std::move(row); }
    // Forgets the session, the fingerprint and the loaded flag; with clearSyncedRole also the
    // role, level, label and cashier slot held in memory.
    void clearCache(bool clearSyncedRole = false);

    // This install's fingerprint, a version-4 UUID made once and kept in the secure store and
    // the preferences.
    QCoro::Task<QString> getDeviceFingerprint();
    // Whether this install runs as a linked (follower) device; false when nothing is known.
    QCoro::Task<bool> resolveIsSubDevice();
    // Loads this device's row of the active business when online; otherwise, or after an error,
    // the session comes from the cached role. Never throws.
    QCoro::Task<> loadCurrentSession();
    // Finds or creates this device's row when online and keeps it alive; offline, or after an
    // error (logged), the session is built from what the device knows. Never throws.
    QCoro::Task<> registerCurrentDevice(QString businessId = {}, QString userId = {});
    // The active business's rows of the effective user, newest first, one per fingerprint,
    // without pairing placeholders or rows revoked in this run; empty on error.
    QCoro::Task<QList<QVariantMap>> loadAllSessions();
    // Tells the backend this device is still alive; never throws.
    QCoro::Task<> sendHeartbeat();
    // Marks this device's row inactive and forgets the session; never throws.
    QCoro::Task<> deactivateCurrentDevice();
    void setExplicitOwnerLogin(bool explicitOwner);
    // The mobile number of the stored user profile, or "".
    QCoro::Task<QString> getOwnerMobileNumber();
    // Tries a 4-digit code as an owner's pairing code for this device. Answers {"success": bool,
    // "message": text, "locked": bool?, "profile": map on success}.
    QCoro::Task<QVariantMap> connectSubDeviceWith4DigitPin(QString ownerMobile, QString pin);
    // As above, at the shop server a pairing code named (address and key): this counter talks to
    // it from now on and keeps it in its settings once paired; a failed pairing leaves this
    // counter with the server it had. serverCertificate: the fingerprint of the one certificate
    // that server may show (its own, on the shop's network), kept with the address.
    QCoro::Task<QVariantMap> connectSubDeviceAt(QString serverUrl, QString serverKey, QString ownerMobile, QString pin,
                                                QString serverCertificate = {});

    // The session row's id, or "" when there is none.
    QString currentSessionId() const;
    // The session's device name, else the cached label, else the detected name.
    QString activeDeviceDisplayName() const;

    // Owner only. Issues a new pairing PIN for a label, level and role; none when it could not
    // be stored (a PIN stored nowhere would pair nothing). The PIN is shown once, here.
    QCoro::Task<std::optional<QString>> generate4DigitDevicePin(QString label, int level, QString role,
                                                                QString cashierId = {}, QString cashierSlot = {});
    // Owner only. A new PIN bound to a linked device's session; the device's earlier PINs die.
    QCoro::Task<std::optional<QString>> regeneratePinForDevice(QString label, int level, QString role, QString sessionId);
    // Owner only. Withdraws a PIN; nothing when it is empty.
    QCoro::Task<> revokePinCode(QString pin);

    // serverUrl and serverKey: where the counter finds the shop server, and the key it uses there;
    // serverCertificate: the fingerprint of the certificate it shows there, if it made its own.
    static QString buildPairingQrData(const QString& mobile, const QString& pin, const QString& role,
                                      const QString& businessName = {}, const QString& serverUrl = {}, const QString& serverKey = {},
                                      const QString& serverCertificate = {});
    static std::optional<PairingQrData> parsePairingQrData(const QString& text);

    // Owner only. Removes a linked device: its session row, its PINs and its credential.
    // false only when the row could not be removed.
    QCoro::Task<bool> revokeDevice(QString sessionId);
    // Owner only. true when a row with that id took the new role and level.
    QCoro::Task<bool> updateDevicePermission(QString sessionId, int level, QString role);
    // Owner only. false when the flag could not be written.
    QCoro::Task<bool> setDeviceAutoSync(QString sessionId, bool enabled);
    // Owner only. Removes rows that stand for no real device; answers how many went.
    QCoro::Task<int> cleanStaleSessions();
    // Owner only. Pauses or resumes a cashier's device by its session, name and PIN.
    QCoro::Task<> setCashierAccessByAllocation(bool enabled, QString cashierName, QString pinCode, QString sessionId);
    // Owner only. Removes a cashier's device rows and PIN.
    QCoro::Task<> removeCashierAccessAndPin(QString cashierName, QString pinCode, QString sessionId);

    // The roster keeps no PIN digits, so its entries are reached by business and roster entry id.
    // Owner only. A new lifetime pairing PIN for a roster entry, the entry's earlier unspent PINs
    // withdrawn; none when the server could not issue one (offline, no owner mobile).
    QCoro::Task<std::optional<QString>> issueCashierPin(QString cashierId, QString cashierName, QString cashierSlot);
    // Owner only. Withdraws the entry's unspent PINs; false when the server could not be told.
    QCoro::Task<bool> revokeCashierPins(QString cashierId);
    // Owner only. Pauses or resumes the entry's devices and blocks or unblocks its unspent PINs.
    QCoro::Task<bool> setCashierAccessById(bool enabled, QString cashierId, QString cashierName, QString sessionId);
    // Owner only. Removes the entry's device rows and PINs.
    QCoro::Task<bool> removeCashierAccessById(QString cashierId, QString cashierName, QString sessionId);

private:
    // The follower role, level and label this device keeps, read at each load and registration.
    struct StoredFollower {
        QString role;
        QString levelText;
        QString label;
        bool cashier = false;
        int fallbackLevel = 1;
    };
    StoredFollower storedFollower() const;
    // The session record built here when no row can be read: the owner's device with full
    // rights; a follower with what it last learned, active only when last known active.
    QVariantMap localSession(bool subDevice, const StoredFollower& stored) const;
    bool isExplicitOwnerLogin() const;
    void adoptRow(QVariantMap row);
    void cacheRole(QString cashierSlot = {});
    // A cashier's roster entry paused by the owner stops this device too. Answers the slot
    // label this device keeps: its entry's, else the one it had.
    QCoro::Task<QString> applyCashierRoster(QString businessId, StoredFollower stored);
    // Memory first, so the gates see the new values before the writes finish.
    QCoro::Task<> persistRoleCache(QString label, int level, QString role, bool active, QString cashierSlot = {});
    // Administration of linked devices is the owner's own device's, on its own session.
    bool mayAdminister() const { return isOwner() && !isLinkedDevice(); }
    // Removes a row and what belongs to it; answers whether the row went.
    QCoro::Task<bool> deleteSessionRow(QString sessionId);
    QCoro::Task<QList<QVariantMap>> cashierRowsNamed(QString businessId, QString cashierName);
    QCoro::Task<std::optional<QString>> issuePairingPin(QString label, int level, QString role, QString sessionId,
                                                        QString cashierId, QString cashierSlot);
    // Stops or resumes an unspent PIN on the server; failures are logged.
    QCoro::Task<> setPinBlocked(QString pin, bool blocked);
    // Calls an owner-only procedure about a roster entry's PINs and devices; its answer, or none
    // (noted) when this is no owner's device or the server refused or could not be reached.
    QCoro::Task<std::optional<QJsonValue>> cashierProcedure(QString procedure, QString cashierId, QJsonObject params,
                                                            QString noteLabel);
    // Calls an owner-only procedure about one of the business's PINs; failures are only noted.
    QCoro::Task<> pinProcedure(QString procedure, QString pin, QJsonObject params, QString noteLabel);
    // Undoes a pairing the device must not keep: its new row switched off, its credential given
    // back. Failures are logged.
    QCoro::Task<> abandonPairing(QString sessionId);

    AppContext& m_context;
    QVariantMap m_session;
    QString m_cachedRole;
    std::optional<int> m_cachedLevel;
    QString m_cachedLabel;
    QString m_cachedCashierSlot;
    QString m_fingerprint;
    bool m_loaded = false;
    bool m_confirmedRevoked = false;
    std::optional<bool> m_linked;
    std::optional<bool> m_cachedActive;
    QSet<QString> m_revokedIds;
};

} // namespace tv
