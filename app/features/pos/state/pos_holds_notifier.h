#pragma once
// The parked baskets of the active business, newest first: kept in the local table, in the cloud
// mirror's list and (through the sync queue) in the backend, and reloaded when another counter
// announces a change. A deleted held bill leaves a tombstone in the mirror's list, so no other
// counter and no later source brings it back.
#include "features/pos/models/pos_held_bill_model.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMetaObject>

#include <chrono>
#include <optional>

namespace tv {

class ProviderScope;

class PosHoldsNotifier : public StateNotifier<QList<PosHeldBillModel>> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("pos_held_bills");
    static inline const QString kDomain = QStringLiteral("pos_held_bills");
    // Marks a mirror record as the tombstone of a deleted held bill; its value is the deletion time.
    static inline const QString kDeletedAt = QStringLiteral("deleted_at");
    static constexpr std::chrono::seconds kBackendReadLimit{4};
    // How long a tombstone stays in the mirror's list: long past the time any counter could
    // still hold the bill unsent.
    static constexpr std::chrono::days kTombstoneKeep{30};

    explicit PosHoldsNotifier(QObject* parent = nullptr);
    ~PosHoldsNotifier() override;

    // For one id the backend row replaces the mirror record, which replaces the local row; a
    // tombstone in any source removes the id whatever the others hold. A failing source is skipped.
    QCoro::Task<> loadHolds(bool pullCloud = true);
    // None when there is no business, no line, or the bill could not be stored on this device.
    QCoro::Task<std::optional<PosHeldBillModel>> holdBill(std::optional<QString> customerId, QList<QJsonObject> lines,
                                                          QString priceTier, QString referenceNote, Money discount,
                                                          Money otherCharges, Money taxAmount, Money totalAmount);
    // False when the held bill could not be deleted on this device; the list then keeps it.
    QCoro::Task<bool> deleteHold(QString id);

    void dispose();

    static bool isTombstone(const QJsonObject& record) { return record.contains(kDeletedAt); }

private:
    void resetForBusinessSwitch();
    // Drops the business's tombstones older than kTombstoneKeep from the mirror's list.
    static QCoro::Task<> pruneTombstones(QString businessId);

    QMetaObject::Connection m_mirrorChanges;
    quint64 m_generation = 0;
};

PosHoldsNotifier& posHoldsProvider(ProviderScope& scope);
PosHoldsNotifier& posHoldsProvider();

} // namespace tv
