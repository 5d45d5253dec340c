#pragma once
// What the voice entry needs of the customers and the party ledger: the customers as loaded now,
// and the booking of one entry. A seam, so the screen stays the same whichever store answers.
#include "features/voice_entry/models/voice_detection.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct LedgerEntryRequest {
    Money amount{};
    QString customerId;
    QString notes;
    QString type = QStringLiteral("credit");
};

class VoiceLedger {
public:
    virtual ~VoiceLedger() = default;
    // The customers of the active business; none while they are loading or could not be read.
    virtual QCoro::Task<std::optional<QList<VoiceCustomer>>> customers() = 0;
    // Books the entry; false (with lastError) when it was refused or could not be stored.
    virtual QCoro::Task<bool> addTransaction(LedgerEntryRequest entry) = 0;
    virtual QString lastError() const = 0;
    // Every ledger view loads its entries afresh after a booking.
    virtual void reloadLedgerViews() {}
};

} // namespace tv
