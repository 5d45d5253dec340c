#pragma once
#include "voice_ledger.h"

namespace tv {

class AppContext;

// The voice entry's ledger on this device's database: customers read local first, an entry
// booked the way the ledger books every entry (the add gate, then the local row with its queue
// entry, which the sync engine takes to the backend) together with its cash-book mirror.
class LocalVoiceLedger final : public VoiceLedger {
public:
    static inline const QString kAddRefused = QStringLiteral("Permission denied: This device does not have Add permission.");

    explicit LocalVoiceLedger(AppContext& context) : m_context(context) {}

    QCoro::Task<std::optional<QList<VoiceCustomer>>> customers() override;
    QCoro::Task<bool> addTransaction(LedgerEntryRequest entry) override;
    QString lastError() const override { return m_lastError; }

private:
    AppContext& m_context;
    QString m_lastError;
};

} // namespace tv
