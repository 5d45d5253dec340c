/*
 * Copies accounts into party-list records, one for one and in order.
 */
#include "bank_parties.h"

#include "features/banks/models/bank_account_model.h"

namespace tv {

QList<BankParty> bankPartiesOf(const QList<BankAccountModel>& banks, const QHash<QString, Money>& balances)
{
    QList<BankParty> out;
    out.reserve(banks.size());
    for (const BankAccountModel& b : banks) {
        BankParty p;
        p.id = b.idOrEmpty();
        p.businessId = b.businessId;
        p.bankName = b.bankName;
        p.accountNumber = b.accountNumber;
        p.bankCode = b.bankCode;
        p.logoUrl = b.logoUrl;
        p.createdAt = b.createdAt;
        // Needs p.id set above. A zero held in the hash is shown as zero; only an id it lacks
        // falls back to cachedBalance.
        p.balance = balances.value(p.id, b.cachedBalance);
        out.append(std::move(p));
    }
    return out;
}

} // namespace tv
