#include "voucher_book_effects.h"

#include "double_entry_generator.h"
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

bool isSale(const VoucherModel& v)
{
    return v.voucherType == VoucherType::sales;
}

// A line on the party's account that is money handed over rather than goods or credit: all of a
// receipt, payment or advance; on a bill, the side opposite the goods (paid on a sale, paid out on
// a purchase).
bool isMoneyLine(VoucherType type, Money signedAmount)
{
    switch (type) {
    case VoucherType::receipt:
    case VoucherType::payment:
    case VoucherType::advance: return true;
    case VoucherType::sales: return signedAmount.isNegative();
    case VoucherType::purchase: return signedAmount.isPositive();
    default: return false;
    }
}

// What the voucher's lines put on each account it shares with another book (plus for a debit).
struct Sides {
    Money cash;
    Money account;
    Money contraIn;
    Money partyGoods;
    Money partyMoney;
};

Sides sidesOf(const VoucherModel& v)
{
    Sides s;
    const QString account = given(v.accountId);
    const QString party = given(v.partyId);
    const bool contra = v.voucherType == VoucherType::contra;
    const bool partyBook = partyBookOf(v).has_value();
    for (const VoucherEntryModel& line : linesOf(v)) {
        const Money amount = line.debit - line.credit;
        const QString& id = line.accountId;
        if (isCashAccount(id))
            s.cash += amount;
        else if (contra && !party.isEmpty() && id == party)
            s.contraIn += amount;
        else if (!account.isEmpty() && id == account)
            s.account += amount;
        else if (partyBook && id == party)
            (isMoneyLine(v.voucherType, amount) ? s.partyMoney : s.partyGoods) += amount;
    }
    return s;
}

QString goodsWords(const VoucherModel& v)
{
    switch (v.voucherType) {
    case VoucherType::receipt:
    case VoucherType::payment: return QStringLiteral("Voucher");
    case VoucherType::sales: return QStringLiteral("Sale Invoice");
    case VoucherType::purchase: return QStringLiteral("Purchase");
    case VoucherType::salesReturn: return QStringLiteral("Sales Return");
    case VoucherType::purchaseReturn: return QStringLiteral("Purchase Return");
    default: return voucher_type::longLabel(v.voucherType);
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

// The party entry of one side of the party's account: a debit raises what a customer owes, a
// credit what the business owes a supplier.
VoucherPartyEntry entryOf(const VoucherModel& v, VoucherPartyBook book, PostingRole role, Money debitSide, bool money, const QString& words)
{
    const Money balanceChange = book == VoucherPartyBook::customer ? debitSide : -debitSide;
    const bool raises = balanceChange.isPositive();
    return VoucherPartyEntry{.role = role,
                             .book = book,
                             .partyId = given(v.partyId),
                             .subType = subTypeOf(book, raises, money),
                             .type = raises ? QStringLiteral("credit") : QStringLiteral("debit"),
                             .amount = balanceChange.abs(),
                             .signedAmount = balanceChange,
                             .notes = wording(words, v),
                             .money = money};
}

// The role of the party entry that holds the money of the voucher, if any.
std::optional<PostingRole> moneyEntryRole(const VoucherModel& v, const Sides& s)
{
    if (s.partyMoney.isZero())
        return std::nullopt;
    return s.partyGoods.isZero() ? PostingRole::party : PostingRole::partyMoney;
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

QList<VoucherEntryModel> linesOf(const VoucherModel& v)
{
    return v.entries.isEmpty() ? generateDoubleEntries(v) : v.entries;
}

std::optional<QString> refusalOf(const VoucherModel& v)
{
    if (v.totalAmount.isNegative() || v.paidAmount.isNegative())
        return QStringLiteral("A voucher's amounts cannot be below zero: enter the money the other way round with the voucher type that fits.");
    // A stock adjustment's lines carry its sign; every other voucher books its amount.
    if (v.voucherType != VoucherType::stockAdjustment && v.isApproved() && v.totalAmount.isZero())
        return QStringLiteral("The voucher's amount is zero: there is nothing to post.");
    // A party the books cannot place would be debited in the voucher book and missing from every
    // ledger. Vouchers whose party line is an account of its own (a contra's destination, an
    // expense or income head, a payroll's staff) are not asked.
    switch (v.voucherType) {
    case VoucherType::contra:
    case VoucherType::expense:
    case VoucherType::income:
    case VoucherType::payroll:
    case VoucherType::stockAdjustment: return std::nullopt;
    default: break;
    }
    const QString type = given(v.partyType).toLower();
    static const QStringList known{QStringLiteral("customer"), QStringLiteral("supplier"), QStringLiteral("other"), QStringLiteral("bank"),
                                   QStringLiteral("staff")};
    if (!given(v.partyId).isEmpty() && !known.contains(type))
        return type.isEmpty() ? QStringLiteral("Choose whether the voucher's party is a customer or a supplier.")
                              : QStringLiteral("The voucher's party is of an unknown kind (%1): choose a customer or a supplier.").arg(given(v.partyType));
    return std::nullopt;
}

Postings postingsOf(const VoucherModel& v)
{
    Postings out;
    // A typed entry's own rows are its posting.
    if (v.entryId)
        return out;
    const Sides s = sidesOf(v);
    const std::optional<VoucherPartyBook> book = partyBookOf(v);
    const std::optional<PostingRole> moneyRole = moneyEntryRole(v, s);
    if (book) {
        if (!s.partyGoods.isZero())
            out.parties.append(entryOf(v, *book, PostingRole::party, s.partyGoods, false, goodsWords(v)));
        if (moneyRole) {
            const bool ofBill = *moneyRole == PostingRole::partyMoney;
            const QString words = !ofBill ? goodsWords(v) : isSale(v) ? QStringLiteral("Sale Invoice Payment") : QStringLiteral("Purchase Payment");
            out.parties.append(entryOf(v, *book, *moneyRole, s.partyMoney, true, words));
        }
    }

    std::optional<PostingRole> unmatched = book ? moneyRole : std::nullopt;
    // The money of the party's entry, when this movement is all of it.
    const auto mirrorOf = [&](Money amount) -> std::optional<PostingRole> {
        if (!unmatched || amount != -s.partyMoney)
            return std::nullopt;
        return std::exchange(unmatched, std::nullopt);
    };
    std::optional<QString> partyType;
    if (book)
        partyType = *book == VoucherPartyBook::customer ? QStringLiteral("customer") : QStringLiteral("supplier");

    if (!s.account.isZero())
        out.moves.append({PostingRole::account, mirrorOf(s.account), s.account, orBank(v.accountName), wording(voucher_type::longLabel(v.voucherType), v),
                          QStringLiteral("bank"), given(v.accountId)});
    if (!s.contraIn.isZero())
        out.moves.append({PostingRole::contraDestination, std::nullopt, s.contraIn, orBank(v.partyName), wording(QStringLiteral("Contra Transfer In"), v),
                          QStringLiteral("bank"), given(v.partyId)});
    if (!s.cash.isZero()) {
        VoucherMoneyMove m{PostingRole::cash, mirrorOf(s.cash), s.cash, voucher_type::longLabel(v.voucherType),
                           wording(voucher_type::longLabel(v.voucherType), v), std::nullopt, std::nullopt};
        if (isSale(v)) {
            m.category = QStringLiteral("Sales");
            m.description = QStringLiteral("Sales Invoice Cash Received: ") + v.voucherNumber;
        }
        // The party's own money names the party, as a cash-book entry of a party does.
        if (m.mirrors) {
            m.partyType = partyType;
            m.partyId = given(v.partyId);
        }
        out.moves.append(std::move(m));
    }
    return out;
}

QList<VoucherStockMove> stockMoves(const VoucherModel& v)
{
    QList<VoucherStockMove> out;
    if (v.isPos || v.entryId)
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
