#pragma once
// A supplier's ledger on a narrow window, with the supplier's account update by WhatsApp, a
// call, the ledger-book report of the listed entries and the settings sheet (edit, delete).
#include "features/parties/widgets/party_ledger_screen.h"

namespace tv {

class SupplierDetailScreen : public PartyLedgerScreen {
    Q_OBJECT
public:
    // What the delete confirmation says, no more than happens: the supplier leaves the list, its
    // entries stay in the ledger, and the recycle bin keeps a copy of it for 30 days.
    static inline const QString kDeleteTitle = QStringLiteral("Delete Supplier");
    static inline const QString kDeleteText =
        QStringLiteral("Delete this supplier? Their entries stay in your books, and a copy of the supplier's details is kept in the "
                       "recycle bin for 30 days.");

    explicit SupplierDetailScreen(QString supplierId, QWidget* parent = nullptr);

    const QString& supplierId() const { return setup().partyId; }

    QString reminderText() const;
    QCoro::Task<> openWhatsApp();
    QCoro::Task<> makeCall();
    // The confirmation, then the delete; pops the page after a delete, else says why not.
    QCoro::Task<> confirmDelete();

protected:
    LedgerPartyView partyView() const override;
    QCoro::Task<> generateReport(QList<LedgerRow> rows) override;
    QCoro::Task<> openReminder() override { return openWhatsApp(); }
    QCoro::Task<> runThirdAction() override { return makeCall(); }
    QCoro::Task<> openSettings() override;
    bool offersSettings() const override;
    QVariantMap entryExtra(TransactionSubType subType) const override;
};

} // namespace tv
