#pragma once
#include "voice_ledger.h"

namespace tv {

class AppContext;

// The voice entry on the application's own stores: the customers of the active business as the
// customer store holds them, and the entry booked through the ledger's transaction store (its
// add gate, the local row with its queued change, the cash-book mirror of a cash entry).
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
