/*
 * Keeps one list merged from three stores and decides, when a store changes, whether to patch it
 * or build it anew. The ledger speaks twice for an added entry: entryAdded places it and sets
 * m_absorbed, then changed() reaches ledgerChanged(), which skips the rebuild if the store's count
 * agrees. Cash changes leave the choice to m_list, and expense changes rebuild.
 */
#include "combined_transactions_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "transaction_notifier.h"

namespace tv {

CombinedTransactionsNotifier::CombinedTransactionsNotifier(TransactionNotifier& ledger, CashEntryNotifier& cash, ExpenseEntryNotifier& expenses,
                                                           QObject* parent)
    : Notifier(parent), m_ledger(&ledger), m_cash(&cash), m_expenses(&expenses)
{
    connect(&ledger, &TransactionNotifier::entryAdded, this, [this](const TransactionModel& entry) {
        // Cleared first, so an entry the list declines to place leaves the flag false and the
        // following changed() rebuilds, even if an earlier entry had set it.
        m_absorbed = false;
        if (const auto placed = m_list.addLedgerEntry(entry)) {
            m_absorbed = true;
            emit entryAdded(*placed);
        }
    });
    connect(&ledger, &Notifier::changed, this, &CombinedTransactionsNotifier::ledgerChanged);
    connect(&cash, &Notifier::changed, this, &CombinedTransactionsNotifier::cashChanged);
    connect(&expenses, &Notifier::changed, this, [this] {
        rebuild();
        emit changed();
    });
    // The signals are connected before this, so the loads started below report through the
    // handlers above; until then the list shows what the stores already hold.
    rebuild();
    // The ledger and expense stores hold no list until a reader asks for it; this one needs every entry.
    if (!ledger.listsWhole())
        startDetached(ledger.loadTransactions());
    if (!expenses.listsWhole())
        startDetached(expenses.loadEntries());
}

CombinedEntryList::Sources CombinedTransactionsNotifier::sources() const
{
    // Static, because Sources carries bare pointers that outlive this function. The empty lists
    // stand in for a store that is gone, and for expenses also for a list not there yet.
    static const QList<TransactionModel> noEntries;
    static const QList<CashEntryModel> noCash;
    static const QList<ExpenseEntryModel> noExpenses;
    CombinedEntryList::Sources s;
    s.ledger = m_ledger ? &m_ledger->state().entries : &noEntries;
    s.cash = m_cash ? &m_cash->state().entries : &noCash;
    s.expenses = m_expenses && m_expenses->state().list ? &*m_expenses->state().list : &noExpenses;
    s.customers = &m_customers;
    s.suppliers = &m_suppliers;
    // The QPointer is captured by value and tested at each call, so a destroyed ledger answers
    // false.
    s.isPendingDelete = [ledger = m_ledger](const QString& id) { return ledger && ledger->isPendingDelete(id); };
    return s;
}

void CombinedTransactionsNotifier::rebuild()
{
    m_list.rebuild(sources());
    rebuilt();
}

void CombinedTransactionsNotifier::rebuilt()
{
    // The list now stands for the store's list as it is; an entry announced but not yet in it
    // is not part of it.
    m_ledgerCount = m_ledger ? m_ledger->state().entries.size() : 0;
    m_absorbed = false;
}

void CombinedTransactionsNotifier::ledgerChanged()
{
    const qsizetype count = m_ledger ? m_ledger->state().entries.size() : 0;
    // With 40 entries counted and one placed, a store of 41 matches and the list stays. At 42 or
    // 40 something else changed too, so it is rebuilt.
    if (m_absorbed && count == m_ledgerCount + 1)
        m_ledgerCount = count;
    else
        rebuild();
    m_absorbed = false;
    emit changed();
}

void CombinedTransactionsNotifier::cashChanged()
{
    TransactionModel added;
    switch (m_list.cashChanged(sources(), &added)) {
    case CombinedEntryList::Change::none:
        return;
    case CombinedEntryList::Change::added:
        emit entryAdded(added);
        break;
    case CombinedEntryList::Change::rebuilt:
        // The list has already rebuilt itself; this brings the ledger count and flag in line with
        // it.
        rebuilt();
        break;
    }
    emit changed();
}

void CombinedTransactionsNotifier::setParties(PartyKind kind, QList<LedgerParty> parties)
{
    (kind == PartyKind::customer ? m_customers : m_suppliers) = std::move(parties);
    if (m_list.partiesChanged(sources()) == CombinedEntryList::Change::rebuilt) {
        rebuilt();
        emit changed();
    }
}

CombinedTransactionsNotifier& combinedTransactionsProvider(ProviderScope& scope)
{
    return scope.get<CombinedTransactionsNotifier>(
        [&scope] { return new CombinedTransactionsNotifier(transactionsProvider(scope), cashEntryProvider(scope), expenseEntriesProvider(scope)); },
        KeepAlive::yes);
}

CombinedTransactionsNotifier& combinedTransactionsProvider()
{
    return combinedTransactionsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_combined_transactions_notifier.cpp"
