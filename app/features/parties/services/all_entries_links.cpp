/*
 * Binds three name lists into one reusable rule and collects the bank list from the loaded
 * accounts.
 */
#include "all_entries_links.h"

#include "features/banks/state/bank_notifier.h"

namespace tv {

AllEntriesLedger::LinkOf allEntriesLinkRule(PartyNames customers, PartyNames suppliers, PartyNames banks)
{
    return [customers = std::move(customers), suppliers = std::move(suppliers), banks = std::move(banks)](const TransactionModel& t) {
        // All three lists share one type, so a swapped argument order would still compile.
        return LinkedPartyResolver::forTransaction(t, banks, customers, suppliers);
    };
}

PartyNames allEntriesBanks()
{
    PartyNames banks;
    for (const BankAccountModel& b : bankAccountsProvider().state().listOrEmpty())
        if (!b.idOrEmpty().isEmpty())
            banks.append({b.idOrEmpty(), b.bankName});
    return banks;
}

} // namespace tv
