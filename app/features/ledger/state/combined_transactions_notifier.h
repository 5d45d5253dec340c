#pragma once
// The combined entry list of the active business, kept in step with the ledger store, the cash
// book, the expenses and the party lists. One added ledger entry (with its cash mirror) or cash-
// book entry is placed in the list as it is, and announced, so the figures that follow the list
// update in place.
#include "core/providers/notifier.h"
#include "features/ledger/services/combined_entry_list.h"

#include <QtCore/QPointer>

namespace tv {

class CashEntryNotifier;
class ExpenseEntryNotifier;
class ProviderScope;
class TransactionNotifier;

class CombinedTransactionsNotifier : public Notifier {
    Q_OBJECT
public:
    CombinedTransactionsNotifier(TransactionNotifier& ledger, CashEntryNotifier& cash, ExpenseEntryNotifier& expenses, QObject* parent = nullptr);

    // Newest first.
    const QList<TransactionModel>& entries() const { return m_list.entries(); }
    // The customer and supplier stores hand over their lists on every change.
    void setParties(PartyKind kind, QList<LedgerParty> parties);

signals:
    // Announced before changed() for one entry placed in the list as it is.
    void entryAdded(const tv::TransactionModel& entry);

private:
    CombinedEntryList::Sources sources() const;
    void rebuild();
    void rebuilt();
    void ledgerChanged();
    void cashChanged();

    QPointer<TransactionNotifier> m_ledger;
    QPointer<CashEntryNotifier> m_cash;
    QPointer<ExpenseEntryNotifier> m_expenses;
    QList<LedgerParty> m_customers;
    QList<LedgerParty> m_suppliers;
    CombinedEntryList m_list;
    // The ledger store's list size the combined list stands for, and whether its next change is
    // the one entry already placed.
    qsizetype m_ledgerCount = 0;
    bool m_absorbed = false;
};

CombinedTransactionsNotifier& combinedTransactionsProvider(ProviderScope& scope);
CombinedTransactionsNotifier& combinedTransactionsProvider();

} // namespace tv
