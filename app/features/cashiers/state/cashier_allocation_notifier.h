#pragma once
// The cashier roster of the active business: who may work which counter in which slot, shared
// with the shop's other devices through the mirror domain "cashier_allocations", and which entry
// is the cashier of this counter now. PINs are issued, renewed and withdrawn through the device
// session service; the roster keeps only when a PIN was issued, never its digits.
#include "core/models/cashier_allocation_model.h"
#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

class AppContext;
class ProviderScope;

struct CashierAllocationState {
    // Sorted by start time text.
    QList<CashierAllocationModel> allocations;
    // The entry the owner set as this counter's cashier on this device.
    std::optional<QString> activeAllocationId;
    // Trimmed, lower-cased names of removed cashiers; the hub hides them.
    QSet<QString> deletedCashierNames;
    bool loaded = false;
};

// An entry just added or given a new PIN, with the PIN to show once. No PIN when the server
// issued none (offline, no owner mobile): the entry is kept without one.
struct IssuedCashierPin {
    CashierAllocationModel entry;
    std::optional<QString> pin;
};

// What the editor changes of an entry; its access, PIN time and device stay as stored.
struct CashierEntryEdit {
    QString cashierName;
    std::optional<QString> phone;
    QString counterName;
    QString slotName;
    QString startTime;
    QString endTime;
};

// How the roster reaches the cashiers' PINs and devices, by roster entry id: the device session
// service by default; tests put a fake in its place.
class CashierPinService {
public:
    virtual ~CashierPinService() = default;
    // A new PIN for the entry, its earlier ones withdrawn; none when the server issued none.
    virtual QCoro::Task<std::optional<QString>> issue(QString cashierId, QString cashierName, QString cashierSlot) = 0;
    virtual QCoro::Task<bool> revoke(QString cashierId) = 0;
    virtual QCoro::Task<bool> setAccess(bool enabled, QString cashierId, QString cashierName, QString sessionId) = 0;
    virtual QCoro::Task<bool> remove(QString cashierId, QString cashierName, QString sessionId) = 0;
};

class CashierAllocationNotifier : public StateNotifier<CashierAllocationState> {
    Q_OBJECT
public:
    static inline const QString kDomain = QStringLiteral("cashier_allocations");
    static inline const QString kListKeyPrefix = QStringLiteral("tv_cashier_allocations_");
    static inline const QString kActiveKeyPrefix = QStringLiteral("tv_active_cashier_id_");
    static inline const QString kDeletedIdsKey = QStringLiteral("tv_deleted_cashier_allocation_ids");
    static inline const QString kDeletedNamesKey = QStringLiteral("tv_deleted_cashier_names");
    // The device calls the server has not taken yet (removals, access switches, withdrawn PINs),
    // by cashier id, for all businesses together; retried until taken. Never PIN digits.
    static inline const QString kOwedCallsKey = QStringLiteral("tv_cashier_owed_device_calls");
    // The recycle bin's kind for a removed roster entry.
    static inline const QString kBinKind = QStringLiteral("cashier_allocation");

    // Said to the screens (through translate); the details go to the log.
    static inline const QString kOwnerOnly = QStringLiteral("Only the owner's own device can change the cashiers.");
    static inline const QString kNameNeeded = QStringLiteral("Enter the cashier's name.");
    static inline const QString kNotStored = QStringLiteral("The cashier list could not be saved on this PC. Please try again.");
    static inline const QString kNotInRoster = QStringLiteral("This cashier is no longer in the list.");
    static inline const QString kUnreadableCopy = QStringLiteral("This cashier's copy could not be read.");
    static inline const QString kNotShared = QStringLiteral("Saved on this PC; the other devices get it once it is online.");
    static inline const QString kNoPinIssued = QStringLiteral("No PIN was issued. Renew the PIN once this PC is online.");
    static inline const QString kPinBeingRenewed = QStringLiteral("A new PIN is already being issued for this cashier.");
    static inline const QString kPinTimeNotStored =
        QStringLiteral("The new PIN works, but this PC could not save when it was issued.");
    static inline const QString kDevicesNotTold =
        QStringLiteral("Saved, but the cashier's devices could not be told yet. This PC tells them once it is online.");
    static inline const QString kAlreadyInRoster = QStringLiteral("This cashier is already in the list.");
    static inline const QString kBusinessChanged =
        QStringLiteral("The business was changed meanwhile; nothing was saved. Please try again.");
    static inline const QString kPinNotWithdrawn = QStringLiteral(
        "The cashier could not be saved on this PC, and the PIN issued for it could not be withdrawn yet; this PC withdraws it once online.");

    // A device call the server has not taken yet ("remove", "on", "off" or "revoke"), kept
    // under kOwedCallsKey.
    struct OwedCall {
        QString call;
        QString cashierId;
        QString cashierName;
        QString sessionId;
        QString businessId;

        bool operator==(const OwedCall&) const = default;
        QJsonObject toJson() const;
        static OwedCall fromJson(const QJsonObject& o);
        // A removal covers every earlier call of the cashier; a switch the earlier switch.
        bool covers(const OwedCall& older) const;
    };

    explicit CashierAllocationNotifier(AppContext& context, QObject* parent = nullptr);
    ~CashierAllocationNotifier() override;

    QCoro::Task<> loadAllocations(bool pullCloud = true);
    // None when the trimmed name is blank, the device is not the owner's own, or the roster could
    // not be stored (reason in lastError).
    QCoro::Task<std::optional<IssuedCashierPin>> addAllocation(QString cashierName, QString counterName, QString endTime,
                                                               std::optional<QString> phone, QString slotName, QString startTime);
    // false when refused or not stored (reason in lastError); lastNotice tells a change kept on
    // this PC that the mirror did not take.
    QCoro::Task<bool> updateAllocation(CashierAllocationModel entry);
    // The editor's fields onto the entry as it is stored when the write happens, so a stop or a
    // renewal landing meanwhile is kept; false as updateAllocation.
    QCoro::Task<bool> editAllocation(QString id, CashierEntryEdit edit);
    QCoro::Task<bool> deleteAllocation(QString id);
    QCoro::Task<bool> deleteCashierByName(QString name);
    QCoro::Task<bool> toggleCashierAccess(QString id, bool active);
    // The new PIN, shown once; none for an unknown id, when no PIN could be issued, or while a
    // renewal of the same entry still runs (a second one would leave two PINs issued).
    QCoro::Task<std::optional<QString>> regeneratePin(QString id);
    bool isRenewingPin(const QString& id) const { return m_renewingPins.contains(id); }
    // Puts a removed entry back from its recycle-bin copy; issues no PIN.
    QCoro::Task<bool> restoreAllocation(QJsonObject data);
    void setActiveCashier(std::optional<QString> id);

    // The cashier of this counter now: on a cashier device the entry bound to its session or
    // named like the device; elsewhere the owner's chosen active entry. Never an entry whose
    // access is off.
    std::optional<CashierAllocationModel> activeAllocation() const;

    // Why the last operation was refused or not stored; empty after one that was stored.
    const QString& lastError() const { return m_lastError; }
    // What the last stored change still lacks (not shared yet, no PIN issued), one English text
    // per notice so each is translated on its own; empty when nothing.
    const QStringList& notices() const { return m_notices; }
    // The notices in one line (the log's and the tests' form).
    QString lastNotice() const { return m_notices.join(QLatin1Char(' ')); }
    void dispose();
    // Replaces the PIN service (tests). The notifier owns it.
    void setPinService(std::unique_ptr<CashierPinService> pins);
    // Sends the owed device calls of the business the roster belongs to; those the server takes
    // leave the list. Runs at each load, before each roster change and when the PC comes online.
    QCoro::Task<> retryOwedCalls();

private:
    struct RosterWrite;

    void resetForBusinessSwitch();
    QCoro::Task<> loadFor(QString businessId, bool pullCloud);
    // The business the roster's changes go to ("local" when none is active), its roster loaded.
    QCoro::Task<QString> rosterBusiness();
    // Writes the mirror's list again without the PIN digits older versions left in it.
    QCoro::Task<> cleanMirrorPins(QString businessId);
    // Roster changes are the owner's, on the owner's own device; refused (lastError) elsewhere.
    bool mayChangeRoster();
    // Stores the roster and the lists a change touches in one preference write, then publishes
    // it; when the write fails the state and the held preferences stay as they were.
    bool storeAndPublish(const QString& businessId, RosterWrite write);
    // The entry into the business's mirror list; lastNotice says when it is not shared yet.
    QCoro::Task<> shareEntry(QString businessId, CashierAllocationModel entry);
    // Takes the ids and every record of the name out of the business's mirror list.
    QCoro::Task<> unshareEntries(QString businessId, QSet<QString> ids, QString lowerName);
    void noteUnshared(const QString& businessId);
    // Whether the business was switched (or the roster reset) since `resets` was read.
    bool switchedSince(quint64 resets, const QString& businessId) const;
    QList<OwedCall> owedCalls() const;
    void keepOwedCalls(const QList<OwedCall>& calls);
    // Keeps a call the server did not take, in place of the older ones of that cashier it covers.
    void owe(const OwedCall& call);
    // A call the server took: the owed ones of that cashier it covers are spent.
    void settle(const QString& cashierId, const QString& call);
    // Withdraws a PIN issued for an entry that is not kept; owed when the server cannot be told.
    QCoro::Task<bool> withdrawPin(QString businessId, QString cashierId);
    void addNotice(const QString& text);
    // Stores the roster with the change made to the entry of the id as it is held at the write.
    QCoro::Task<bool> changeEntry(QString id, std::function<void(CashierAllocationModel&)> change);
    QCoro::Task<bool> inChangeFrame(QString what, std::function<QCoro::Task<bool>(QString businessId)> change);

    AppContext& m_context;
    std::unique_ptr<CashierPinService> m_pins;
    QString m_lastError;
    QStringList m_notices;
    // Entries whose PIN renewal is under way.
    QSet<QString> m_renewingPins;
    // The business the published roster belongs to.
    QString m_businessId;
    // Moves with each published change, so a load begun before it never publishes over it.
    quint64 m_generation = 0;
    // Moves with each business switch or reset only.
    quint64 m_resets = 0;
    bool m_retrying = false;
    // The owed calls when the preference file could not take them.
    std::optional<QList<OwedCall>> m_owedHeld;
    QMetaObject::Connection m_mirrorChanges;
};

CashierAllocationNotifier& cashierAllocationProvider(ProviderScope& scope);
CashierAllocationNotifier& cashierAllocationProvider();

} // namespace tv
