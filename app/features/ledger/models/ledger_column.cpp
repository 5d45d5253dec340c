#include "ledger_column.h"
#include "l10n/translate.h"

namespace tv {

Money owedToBusiness(PartyKind kind, Money balance)
{
    return kind == PartyKind::customer ? balance : -balance;
}

Money countedIn(TransactionSubType subType, Money amount, bool merged)
{
    const Money counted = signedAmount(subType, amount);
    return merged ? -counted : counted;
}

LedgerColumn ledgerColumn(PartyKind kind, TransactionSubType subType, bool merged)
{
    // By the sign alone, not the amount, so an entry of zero keeps the column of its type.
    const bool raises = isPositive(subType) != merged;
    const bool owedMore = kind == PartyKind::customer ? raises : !raises;
    return owedMore ? LedgerColumn::gave : LedgerColumn::got;
}

QString ledgerColumnText(LedgerColumn column)
{
    return column == LedgerColumn::gave ? translate(QStringLiteral("YOU GAVE")) : translate(QStringLiteral("YOU GOT"));
}

} // namespace tv
