#include "voucher_book_effects.h"

#include "features/vouchers/models/voucher_model.h"

#include <algorithm>
#include <cmath>

namespace tv::voucher_book_effects {

namespace {

QString given(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

QString orBank(const std::optional<QString>& name)
{
    const QString n = given(name);
    return QStringLiteral("Bank — ") + (n.isEmpty() ? QStringLiteral("Bank") : n);
}

// "<what>: <number> - <narration>", the words every posted row carries.
QString wording(const QString& what, const VoucherModel& v)
{
    return what + QStringLiteral(": ") + v.voucherNumber + QStringLiteral(" - ") + v.narration.value_or(QString());
}

bool isBankAccount(const std::optional<QString>& id)
{
    const QString account = given(id);
    return !account.isEmpty() && !isCashAccount(account);
}

// What the voucher adds to what a customer would owe the business; whether it is money that
// changed hands rather than goods or credit.
struct OwedChange {
    Money amount;
    bool money = false;
    QString words;
};

std::optional<OwedChange> owedChangeOf(const VoucherModel& v)
{
    const Money total = v.totalAmount;
    switch (v.voucherType) {
    case VoucherType::receipt: return OwedChange{-total, true, QStringLiteral("Voucher")};
    case VoucherType::payment: return OwedChange{total, true, QStringLiteral("Voucher")};
    case VoucherType::sales: return OwedChange{total - settledAmount(v), false, QStringLiteral("Sale Invoice")};
    case VoucherType::purchase: return OwedChange{-(total - settledAmount(v)), false, QStringLiteral("Purchase")};
    case VoucherType::salesReturn:
        // Refunded in money, the party is owed nothing more; otherwise the return is a credit.
        if (v.paidAmount.isPositive() || v.paymentMethod == QLatin1String("cash"))
            return std::nullopt;
        return OwedChange{-total, false, QStringLiteral("Sales Return")};
    case VoucherType::purchaseReturn: return OwedChange{total, false, QStringLiteral("Purchase Return")};
    default: return std::nullopt;
    }
}

// The entry type a change of the balance is written with, as the party's own ledger writes it:
// a customer is given credit or money (credit_entry, payment_given) and pays or is credited back
// (payment_received, debit_entry); a supplier is owed more (credit_entry) or less (debit_entry).
QString subTypeOf(VoucherPartyBook book, bool raises, bool money)
{
    if (book == VoucherPartyBook::supplier)
        return raises ? QStringLiteral("credit_entry") : QStringLiteral("debit_entry");
    if (raises)
        return money ? QStringLiteral("payment_given") : QStringLiteral("credit_entry");
    return money ? QStringLiteral("payment_received") : QStringLiteral("debit_entry");
}

} // namespace

bool isCashAccount(const QString& accountId)
{
    return accountId == VoucherModel::kCashInHand || accountId == VoucherModel::kCashDefault;
}

std::optional<VoucherPartyBook> partyBookOf(const VoucherModel& v)
{
    if (given(v.partyId).isEmpty())
        return std::nullopt;
    const QString type = given(v.partyType).toLower();
    if (type == QLatin1String("customer"))
        return VoucherPartyBook::customer;
    if (type == QLatin1String("supplier"))
        return VoucherPartyBook::supplier;
    return std::nullopt;
}

Money settledAmount(const VoucherModel& v)
{
    if (!v.paidAmount.isPositive() || !v.totalAmount.isPositive())
        return Money();
    return std::min(v.paidAmount, v.totalAmount);
}

std::optional<VoucherPartyEntry> partyEntry(const VoucherModel& v)
{
    const std::optional<VoucherPartyBook> book = partyBookOf(v);
    const std::optional<OwedChange> change = owedChangeOf(v);
    if (!book || !change || change->amount.isZero())
        return std::nullopt;
    // A supplier's balance is what the business owes them: the customer's change turned round.
    const Money balanceChange = *book == VoucherPartyBook::customer ? change->amount : -change->amount;
    const bool raises = balanceChange.isPositive();
    VoucherPartyEntry e{.book = *book,
                        .partyId = given(v.partyId),
                        .subType = subTypeOf(*book, raises, change->money),
                        .type = raises ? QStringLiteral("credit") : QStringLiteral("debit"),
                        .amount = balanceChange.abs(),
                        .signedAmount = balanceChange,
                        .notes = wording(change->words, v)};
    return e;
}

QList<VoucherMoneyMove> moneyMoves(const VoucherModel& v)
{
    using Role = VoucherMoneyMove::Role;
    QList<VoucherMoneyMove> out;
    const Money total = v.totalAmount;
    const bool bank = isBankAccount(v.accountId);
    if (bank) {
        Money a;
        switch (v.voucherType) {
        case VoucherType::receipt:
        case VoucherType::income: a = total; break;
        case VoucherType::payment:
        case VoucherType::expense:
        case VoucherType::payroll:
        case VoucherType::contra: a = -total; break;
        case VoucherType::purchase: a = -settledAmount(v); break;
        case VoucherType::sales: a = settledAmount(v); break;
        default: break;
        }
        if (!a.isZero())
            out.append({Role::account, a, orBank(v.accountName), wording(voucher_type::longLabel(v.voucherType), v), QStringLiteral("bank"),
                        given(v.accountId)});
    }
    if (v.voucherType == VoucherType::contra && isBankAccount(v.partyId) && total.isPositive())
        out.append({Role::contraDestination, total, orBank(v.partyName), wording(QStringLiteral("Contra Transfer In"), v), QStringLiteral("bank"),
                    given(v.partyId)});
    // Cash that reached a bank is in that bank's entries already.
    const bool cash = v.paymentMethod.compare(QLatin1String("cash"), Qt::CaseInsensitive) == 0 || isCashAccount(given(v.accountId));
    if (v.voucherType == VoucherType::sales && cash && !bank && settledAmount(v).isPositive()) {
        const std::optional<VoucherPartyBook> book = partyBookOf(v);
        std::optional<QString> partyType;
        std::optional<QString> partyId;
        if (book) {
            partyType = *book == VoucherPartyBook::customer ? QStringLiteral("customer") : QStringLiteral("supplier");
            partyId = given(v.partyId);
        }
        out.append({Role::cashSale, settledAmount(v), QStringLiteral("Sales"), QStringLiteral("Sales Invoice Cash Received: ") + v.voucherNumber,
                    partyType, partyId});
    }
    return out;
}

QList<VoucherStockMove> stockMoves(const VoucherModel& v)
{
    QList<VoucherStockMove> out;
    if (v.isPos)
        return out;
    for (const VoucherItemModel& line : v.items) {
        const QString product = given(line.productId);
        const int sign = line.stockSign(v.voucherType);
        const double quantity = std::abs(line.quantity);
        if (product.isEmpty() || sign == 0 || quantity == 0)
            continue;
        out.append({product, line.productName, sign * quantity, line.unit, line.rate});
    }
    return out;
}

} // namespace tv::voucher_book_effects
