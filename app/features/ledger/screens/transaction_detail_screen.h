#pragma once
// The full page of one ledger entry on "/transaction-detail": who it is with, the amount and its
// direction, the date, the attachment, the linked party, the category, the notes and the running
// balance after it; it shares a summary, opens the form to edit, removes the attachment, deletes
// the entry and opens the linked party's ledger. Every change the stores accepted closes the page
// with true, so the opener refreshes its ledger.
#include "core/ledger/linked_party_info.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tv {

class AppBar;
class KitButton;

class TransactionDetailScreen : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        TransactionModel entry;
        QString partyName = QStringLiteral("Unknown");
        Money runningBalance{};
        std::optional<LinkedPartyInfo> linkedParty{};

        // The route's arguments: "transaction" (the record or its JSON map), "partyName",
        // "runningBalance", "linkedParty" (the record or a map). Throws RouteError without an entry.
        static Inputs fromPageArgs(const QVariantMap& args);
    };

    explicit TransactionDetailScreen(Inputs inputs, QWidget* parent = nullptr);
    ~TransactionDetailScreen() override;

    const Inputs& inputs() const { return m_inputs; }
    // The linked party shown, after the lookup and the ledger's own party are taken into account.
    const std::optional<LinkedPartyInfo>& shownLinkedParty() const { return m_linked; }

    void editEntry();
    void deleteEntry();
    void removeAttachment();
    void shareSms();
    void shareWhatsApp();
    void openLinkedLedger();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void refreshBackup();
    void leave(const QVariant& result = {});

    Inputs m_inputs;
    std::optional<LinkedPartyInfo> m_linked;
    std::optional<QString> m_resolvedCustomerId;
    std::optional<QString> m_resolvedSupplierId;
    bool m_partyIsCustomer = false;
    bool m_partyIsSupplier = false;
    bool m_busy = false;
    AppBar* m_bar = nullptr;
    QWidget* m_card = nullptr;
    QVBoxLayout* m_cardRows = nullptr;
    QLabel* m_backupText = nullptr;
    QWidget* m_backupBox = nullptr;
    KitButton* m_delete = nullptr;
    KitButton* m_whatsApp = nullptr;
    KitButton* m_sms = nullptr;
    std::optional<bool> m_backedUp;
};

} // namespace tv
