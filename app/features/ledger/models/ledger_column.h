#pragma once
// The one rule that puts a ledger entry under "YOU GAVE" or "YOU GOT" and gives it its sign in a
// party's balance, for every screen and printout of a customer's or supplier's ledger.
#include "features/ledger/models/transaction_model.h"

namespace tv {

enum class PartyKind { customer, supplier };

// A balance as what the party owes the business: a customer's balance as it is, a supplier's
// turned round (a supplier's positive balance is what the business owes them). The one place
// the two kinds of party differ in sign.
Money owedToBusiness(PartyKind kind, Money balance);

enum class LedgerColumn { gave, got };

// What the entry adds to the balance of the party whose ledger lists it: its signed amount, turned
// round when it was written for the same person under the other kind of party (merged).
Money countedIn(TransactionSubType subType, Money amount, bool merged);

// "YOU GAVE" when the entry raises what the party owes the business, else "YOU GOT". Decided by
// the entry's effect on the balance shown beside it, so the two columns always add up to the
// running balance, for an entry of the same person merged from the other book too.
LedgerColumn ledgerColumn(PartyKind kind, TransactionSubType subType, bool merged);
inline bool isGave(PartyKind kind, TransactionSubType subType, bool merged)
{
    return ledgerColumn(kind, subType, merged) == LedgerColumn::gave;
}

// "YOU GAVE" / "YOU GOT": the one name of a column wherever an entry is shown or printed.
QString ledgerColumnText(LedgerColumn column);

} // namespace tv
