#include "entry_voucher.h"

#include "features/cashbook/services/combined_cash_entries.h"
#include "features/ledger/services/movement_entries.h"
#include "features/vouchers/services/double_entry_generator.h"

#include <algorithm>
#include <tuple>

namespace tv::entry_voucher {

namespace {

bool given(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

struct Account {
    QString id;
    QString name;
    VoucherAccountType type;
};

// The party whose ledger the entry is in, as the combined ledger resolves it: the ledger entry's
// own, else its cash-book copy's.
struct Party {
    bool customer = true;
    QString id;
};

std::optional<Party> partyOf(const EntryRows& rows)
{
    if (rows.ledger && given(rows.ledger->customerId))
        return Party{true, *rows.ledger->customerId};
    if (rows.ledger && given(rows.ledger->supplierId))
        return Party{false, *rows.ledger->supplierId};
    if (rows.cash && given(rows.cash->partyId) && rows.cash->partyType == CashEntryModel::kCustomer)
        return Party{true, *rows.cash->partyId};
    if (rows.cash && given(rows.cash->partyId) && rows.cash->partyType == CashEntryModel::kSupplier)
        return Party{false, *rows.cash->partyId};
    return std::nullopt;
}

// What the entry adds to its party's balance under the ledger's sign rule: the ledger entry
// counts when there is one, else the cash-book entry read as the combined ledger reads it.
Money balanceChange(const EntryRows& rows, const Party& party)
{
    if (rows.ledger)
        return rows.ledger->signedAmount();
    movement_entries::CashParty as;
    (party.customer ? as.customerId : as.supplierId) = party.id;
    return signedAmount(movement_entries::cashSubType(rows.cash->isCashIn(), as), rows.cash->amount);
}

// The account that takes what the money and the party's balance leave over: a sale or its return
// for a customer, a purchase or its return for a supplier, else income or expense.
Account restAccountOf(const std::optional<Party>& party, bool debit, const EntryRows& rows)
{
    namespace acc = voucher_accounts;
    using Type = VoucherAccountType;
    if (party && party->customer)
        return debit ? Account{acc::kSalesReturns, QStringLiteral("Sales Return Account"), Type::revenue}
                     : Account{acc::kSalesRevenue, QStringLiteral("Sales Account"), Type::revenue};
    if (party)
        return debit ? Account{acc::kPurchases, QStringLiteral("Purchase / Inventory Account"), Type::expense}
                     : Account{acc::kPurchaseReturns, QStringLiteral("Purchase Return Account"), Type::expense};
    const QString category = rows.cash ? rows.cash->category.value_or(QString()).trimmed() : QString();
    if (debit)
        return category.compare(QLatin1String("Purchase"), Qt::CaseInsensitive) == 0
                   ? Account{acc::kPurchases, QStringLiteral("Purchase / Inventory Account"), Type::expense}
                   : Account{acc::kGeneralExpense, QStringLiteral("Operating Expense"), Type::expense};
    return category.compare(QLatin1String("Sales"), Qt::CaseInsensitive) == 0
               ? Account{acc::kSalesRevenue, QStringLiteral("Sales Account"), Type::revenue}
               : Account{acc::kOtherIncome, QStringLiteral("Other Business Income"), Type::revenue};
}

} // namespace

std::optional<VoucherModel> of(const EntryRows& rows)
{
    if (!rows.ledger && !rows.cash)
        return std::nullopt;
    // An opening balance is kept in the party's ledger alone.
    if (rows.ledger && rows.ledger->isOpeningBalance)
        return std::nullopt;

    // The money as the cash book shows the entry: into or out of the bank it names, else the till.
    QList<CashEntryModel> cash;
    if (rows.cash)
        cash.append(*rows.cash);
    QList<TransactionModel> ledger;
    if (rows.ledger)
        ledger.append(*rows.ledger);
    const QList<CashEntryModel> shown = combined_cash_entries::build(cash, ledger, nullptr);
    Money money;
    Account moneyAccount{VoucherModel::kCashInHand, QStringLiteral("Cash in Hand"), VoucherAccountType::asset};
    if (!shown.isEmpty()) {
        const CashEntryModel& moved = shown.first();
        money = moved.signedAmount();
        if (moved.partyType == CashEntryModel::kBank && given(moved.partyId))
            moneyAccount = {*moved.partyId, QStringLiteral("Bank"), VoucherAccountType::asset};
    }

    // A customer's account is debited with what they owe, a supplier's credited with what the
    // shop owes them.
    const std::optional<Party> party = partyOf(rows);
    Money partyDebit;
    if (party) {
        const Money change = balanceChange(rows, *party);
        partyDebit = party->customer ? change : -change;
    }
    const Money rest = -(money + partyDebit);
    if (money.isZero() && partyDebit.isZero())
        return std::nullopt;

    VoucherModel v;
    v.entryId = rows.ledger ? rows.ledger->id : rows.cash->id;
    v.businessId = rows.ledger ? rows.ledger->businessId : rows.cash->businessId;
    v.voucherDate = rows.ledger ? rows.ledger->transactionDate : rows.cash->entryDate;
    v.status = VoucherModel::kApproved;
    v.voucherType = money.isPositive() ? VoucherType::receipt
                    : money.isNegative() ? VoucherType::payment
                                         : VoucherType::journal;
    if (!party && !money.isZero())
        v.voucherType = money.isPositive() ? VoucherType::income : VoucherType::expense;
    const Money amount = rows.ledger ? rows.ledger->amount : rows.cash->amount;
    v.totalAmount = v.subtotal = amount.abs();
    v.paidAmount = money.abs();
    v.paymentMethod = money.isZero() ? QStringLiteral("credit") : moneyAccount.id == VoucherModel::kCashInHand ? QStringLiteral("cash") : QStringLiteral("bank");
    if (!money.isZero()) {
        v.accountId = moneyAccount.id;
        v.accountName = moneyAccount.name;
    }
    if (party) {
        v.partyType = party->customer ? CashEntryModel::kCustomer : CashEntryModel::kSupplier;
        v.partyId = party->id;
        v.partyName = rows.partyName;
    }
    const std::optional<QString> note = rows.ledger && given(rows.ledger->notes) ? rows.ledger->notes
                                        : rows.cash && given(rows.cash->description) ? rows.cash->description
                                        : rows.ledger ? rows.ledger->description
                                                      : std::nullopt;
    v.narration = note;

    const auto line = [&](const Account& account, Money debit) {
        if (!debit.isZero())
            v.entries.append(voucherLine(v, account.id, account.name, account.type, debit.isPositive() ? debit : Money(),
                                         debit.isNegative() ? -debit : Money(), note));
    };
    line(moneyAccount, money);
    if (party) {
        const QString name = rows.partyName.value_or(party->customer ? QStringLiteral("Customer") : QStringLiteral("Supplier"));
        line({party->id, name, party->customer ? VoucherAccountType::asset : VoucherAccountType::liability}, partyDebit);
    }
    line(restAccountOf(party, rest.isPositive(), rows), rest);
    return v;
}

bool booksTheSame(const VoucherModel& stored, const VoucherModel& wanted)
{
    const auto lines = [](const VoucherModel& v) {
        QList<std::tuple<QString, qint64, qint64>> out;
        for (const VoucherEntryModel& e : v.entries)
            out.append({e.accountId, e.debit.paisas(), e.credit.paisas()});
        std::sort(out.begin(), out.end());
        return out;
    };
    return stored.voucherDate.toLocalTime().date() == wanted.voucherDate.toLocalTime().date() && stored.totalAmount == wanted.totalAmount
           && stored.partyId.value_or(QString()) == wanted.partyId.value_or(QString()) && lines(stored) == lines(wanted);
}

} // namespace tv::entry_voucher
