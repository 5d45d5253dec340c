#pragma once
// The bank accounts as the party lists show them, each with its real balance: the opening
// balance moved by the account's cash-book entries.
#include "core/utils/money.h"
#include "features/parties/services/unified_party_list.h"

#include <QtCore/QHash>

namespace tv {

struct BankAccountModel;

// balances: every account's balance by id; an account it lacks shows its opening balance.
QList<BankParty> bankPartiesOf(const QList<BankAccountModel>& banks, const QHash<QString, Money>& balances);

} // namespace tv
