#pragma once
// A customer's ledger on a narrow window, with the customer's reminders by WhatsApp and SMS, the
// ledger-book report of the listed entries and the edit sheet.
#include "features/parties/widgets/party_ledger_screen.h"

namespace tv {

class CustomerDetailScreen : public PartyLedgerScreen {
    Q_OBJECT
public:
    explicit CustomerDetailScreen(QString customerId, QWidget* parent = nullptr);

    const QString& customerId() const { return setup().partyId; }

    // The reminder as the customer would receive it now, in the interface's language.
    QString reminderText(bool forWhatsApp) const;
    QCoro::Task<> openWhatsApp();
    QCoro::Task<> openSms();

protected:
    LedgerPartyView partyView() const override;
    QCoro::Task<> generateReport(QList<LedgerRow> rows) override;
    QCoro::Task<> openReminder() override { return openWhatsApp(); }
    QCoro::Task<> runThirdAction() override { return openSms(); }
    QCoro::Task<> openSettings() override;
    bool offersSettings() const override;
    QVariantMap entryExtra(TransactionSubType subType) const override;
};

} // namespace tv
