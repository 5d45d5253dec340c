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
#include <QtCore/QSet>
#include <QtCore/QString>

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

class CashierAllocationNotifier : public StateNotifier<CashierAllocationState> {
    Q_OBJECT
public:
    static inline const QString kDomain = QStringLiteral("cashier_allocations");
    static inline const QString kListKeyPrefix = QStringLiteral("tv_cashier_allocations_");
    static inline const QString kActiveKeyPrefix = QStringLiteral("tv_active_cashier_id_");
    static inline const QString kDeletedIdsKey = QStringLiteral("tv_deleted_cashier_allocation_ids");
    static inline const QString kDeletedNamesKey = QStringLiteral("tv_deleted_cashier_names");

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
    QCoro::Task<bool> deleteAllocation(QString id);
    QCoro::Task<bool> deleteCashierByName(QString name);
    QCoro::Task<bool> toggleCashierAccess(QString id, bool active);
    // The new PIN, shown once; none for an unknown id or when no PIN could be issued.
    QCoro::Task<std::optional<QString>> regeneratePin(QString id);
    // Puts a removed entry back from its recycle-bin copy; issues no PIN.
    QCoro::Task<bool> restoreAllocation(QJsonObject data);
    void setActiveCashier(std::optional<QString> id);

    // The cashier of this counter now: on a cashier device the entry bound to its session or
    // named like the device; elsewhere the owner's chosen active entry. Never an entry whose
    // access is off.
    std::optional<CashierAllocationModel> activeAllocation() const;

    const QString& lastError() const { return m_lastError; }
    const QString& lastNotice() const { return m_lastNotice; }

private:
    AppContext& m_context;
    QString m_lastError;
    QString m_lastNotice;
};

CashierAllocationNotifier& cashierAllocationProvider(ProviderScope& scope);
CashierAllocationNotifier& cashierAllocationProvider();

} // namespace tv
