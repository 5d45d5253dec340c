#pragma once
// The party hub's list per tab name: its search text, filter and sort (each tab name has its
// own, kept for the life of the process), and the searched, filtered and sorted list.
#include "core/providers/notifier.h"
#include "features/parties/services/unified_party_list.h"

namespace tv {

class ProviderScope;

class PartySearchQueryNotifier : public StateNotifier<QString> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

class PartyFilterTypeNotifier : public StateNotifier<PartyFilterType> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

class PartySortTypeNotifier : public StateNotifier<PartySortType> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

// The bank accounts the list shows, handed over by the bank store.
class BankPartiesNotifier : public StateNotifier<QList<BankParty>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

class FilteredPartiesNotifier : public StateNotifier<QList<UnifiedPartyItem>> {
    Q_OBJECT
public:
    FilteredPartiesNotifier(ProviderScope& scope, QString tab, QObject* parent = nullptr);

    const QString& tab() const { return m_tab; }
    // True while the filter or sort asks for balances not read yet: the list is then empty and
    // loading, not a list of no one.
    bool awaitsBalances() const { return m_awaitsBalances; }

private:
    void rebuild();
    void refilter();
    bool listsBanks() const;

    ProviderScope& m_scope;
    QString m_tab;
    UnifiedPartyList m_list;
    bool m_awaitsBalances = false;
};

PartySearchQueryNotifier& partySearchQueryProvider(ProviderScope& scope, const QString& tab);
PartyFilterTypeNotifier& partyFilterTypeProvider(ProviderScope& scope, const QString& tab);
PartySortTypeNotifier& partySortTypeProvider(ProviderScope& scope, const QString& tab);
BankPartiesNotifier& bankPartiesProvider(ProviderScope& scope);
FilteredPartiesNotifier& filteredPartiesProvider(ProviderScope& scope, const QString& tab);

} // namespace tv
