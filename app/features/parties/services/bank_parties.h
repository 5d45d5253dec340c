#pragma once
// The bank accounts as the party lists show them, each with its real balance: the opening
// balance moved by the account's cash-book entries.
#include "features/parties/services/unified_party_list.h"

namespace tv {

struct BankAccountModel;
struct CashEntryModel;

QList<BankParty> bankPartiesOf(const QList<BankAccountModel>& banks, const QList<CashEntryModel>& combinedCash);

} // namespace tv
