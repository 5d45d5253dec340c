/*
 * Keeps one filtered list of parties per hub tab, in two steps of different cost. Changes in the
 * stores or balances run rebuild(), which assembles the tab's items and then filters them; changes
 * in the tab's search, filter or sort run refilter() alone over the items already built. The
 * providers below hold those three choices per tab, and one shared notifier supplies the banks
 * with their balances.
 */
#include "party_list_notifiers.h"

#include "core/providers/provider_scope.h"
#include "core/services/entity_media_service.h"
#include "core/utils/clock.h"
#include "features/banks/state/bank_notifier.h"
#include "features/banks/state/bank_figures_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/services/bank_parties.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

MediaKind mediaOf(PartyItemType type)
{
    switch (type) {
    case PartyItemType::customer: return MediaKind::customer;
    case PartyItemType::supplier: return MediaKind::supplier;
    case PartyItemType::bank: return MediaKind::bank;
    }
    return MediaKind::customer;
}

} // namespace

// The sources are wired to rebuild() and the view choices to refilter(); a new input belongs with
// the first if it changes the items themselves, with the second if it only selects or orders them.
FilteredPartiesNotifier::FilteredPartiesNotifier(ProviderScope& scope, QString tab, QObject* parent)
    : StateNotifier({}, parent), m_scope(scope), m_tab(std::move(tab))
{
    for (Notifier* source : std::initializer_list<Notifier*>{&customersProvider(scope), &suppliersProvider(scope), &partyBalancesProvider(scope)})
        connect(source, &Notifier::changed, this, &FilteredPartiesNotifier::rebuild);
    // The banks' balances come from the whole cash book: only the tabs that list banks read them.
    if (listsBanks())
        connect(&bankPartiesProvider(scope), &Notifier::changed, this, &FilteredPartiesNotifier::rebuild);
    for (Notifier* view : std::initializer_list<Notifier*>{&partySearchQueryProvider(scope, m_tab), &partyFilterTypeProvider(scope, m_tab),
                                                           &partySortTypeProvider(scope, m_tab)})
        connect(view, &Notifier::changed, this, &FilteredPartiesNotifier::refilter);
    rebuild();
}

void FilteredPartiesNotifier::rebuild()
{
    // The sources take addresses, so these lists are named locals that outlive the call to
    // m_list.rebuild().
    const QList<CustomerModel> customers = customersProvider(m_scope).state().listOrEmpty();
    const QList<SupplierModel> suppliers = suppliersProvider(m_scope).state().listOrEmpty();
    static const QList<BankParty> noBanks;
    // A tab without banks gets the empty list and never asks for the bank provider, which would
    // otherwise be created here along with the figures it reads.
    const QList<BankParty>& banks = listsBanks() ? bankPartiesProvider(m_scope).state() : noBanks;
    UnifiedPartyList::Sources sources;
    sources.customers = &customers;
    sources.suppliers = &suppliers;
    sources.banks = &banks;
    sources.ledger = partyBalancesProvider(m_scope).balances();
    sources.mirroredPhoto = [](const QString& business, PartyItemType type, const QString& id) {
        return EntityMediaService::instance().getMirroredUrl(business, mediaOf(type), id);
    };
    sources.now = Clock::instance().now();
    m_list.rebuild(m_tab, sources);
    refilter();
}

// Decided by exclusion: the banks' tab, the tab of all parties and any other name count as listing
// banks.
bool FilteredPartiesNotifier::listsBanks() const
{
    return m_tab != UnifiedPartyList::kCustomers && m_tab != UnifiedPartyList::kSuppliers;
}

void FilteredPartiesNotifier::refilter()
{
    const PartyFilterType filter = partyFilterTypeProvider(m_scope, m_tab).state();
    const PartySortType sort = partySortTypeProvider(m_scope, m_tab).state();
    // The party ledger does not supply the banks' balances, so the banks' tab never waits for it.
    // Example: the tab of all parties sorted by amount stays empty until the ledger is read, and
    // the same tab sorted by a key that needs no balance lists at once. The flag is set before
    // setState() so that listeners see it together with the list.
    m_awaitsBalances = m_tab != UnifiedPartyList::kBanks && !partyBalancesProvider(m_scope).balances()
                       && UnifiedPartyList::decidesByBalance(filter, sort);
    setState(m_awaitsBalances ? QList<UnifiedPartyItem>() : m_list.query(partySearchQueryProvider(m_scope, m_tab).state(), filter, sort));
}

// Keyed by the tab, so each tab keeps its own search text; the filter and sort below work alike.
PartySearchQueryNotifier& partySearchQueryProvider(ProviderScope& scope, const QString& tab)
{
    return scope.get<PartySearchQueryNotifier>([] { return new PartySearchQueryNotifier(QString()); }, KeepAlive::yes, tab);
}

PartyFilterTypeNotifier& partyFilterTypeProvider(ProviderScope& scope, const QString& tab)
{
    return scope.get<PartyFilterTypeNotifier>([] { return new PartyFilterTypeNotifier(PartyFilterType::all); }, KeepAlive::yes, tab);
}

// A tab starts with the most recent sort, which the user's choice then replaces for as long as the
// scope keeps the notifier.
PartySortTypeNotifier& partySortTypeProvider(ProviderScope& scope, const QString& tab)
{
    return scope.get<PartySortTypeNotifier>([] { return new PartySortTypeNotifier(PartySortType::recent); }, KeepAlive::yes, tab);
}

BankPartiesNotifier& bankPartiesProvider(ProviderScope& scope)
{
    return scope.get<BankPartiesNotifier>([&scope] {
        auto* parties = new BankPartiesNotifier(QList<BankParty>());
        // Fed by the bank store and the accounts' figures, so every row carries its real balance.
        auto& banks = bankAccountsProvider(scope);
        auto& figures = bankFiguresProvider(scope);
        // The lambda holds the two sources by reference and the notifier by pointer. The notifier
        // is also the receiver of both connections, so they end when it is destroyed.
        const auto feed = [parties, &banks, &figures] {
            QHash<QString, Money> balances;
            // Until the figures have a value the map stays empty, and the banks are still passed
            // on without entries in it; the figures' own signal feeds them again.
            if (const auto& book = figures.state().value)
                for (auto it = book->byAccount.cbegin(); it != book->byAccount.cend(); ++it)
                    balances.insert(it.key(), it->balance);
            parties->setState(bankPartiesOf(banks.state().listOrEmpty(), balances));
        };
        QObject::connect(&banks, &Notifier::changed, parties, feed);
        QObject::connect(&figures, &Notifier::changed, parties, feed);
        // Fills the list at once from what both sources already hold, since the connections report
        // only later changes.
        feed();
        return parties;
    }, KeepAlive::yes);
}

// The tab is both the key and the constructor's argument, so the same name gives the same notifier
// back with its built items.
FilteredPartiesNotifier& filteredPartiesProvider(ProviderScope& scope, const QString& tab)
{
    return scope.get<FilteredPartiesNotifier>([&scope, tab] { return new FilteredPartiesNotifier(scope, tab); }, KeepAlive::yes, tab);
}

} // namespace tv

#include "moc_party_list_notifiers.cpp"
