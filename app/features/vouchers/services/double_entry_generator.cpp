#include "double_entry_generator.h"

#include "features/vouchers/models/voucher_model.h"
#include "voucher_book_effects.h"

#include <algorithm>

#include <QtCore/QUuid>

namespace tv {

namespace {

using Type = VoucherAccountType;

// A text the voucher gives; an empty one counts as not given.
QString given(const std::optional<QString>& text, const QString& fallback)
{
    return text && !text->isEmpty() ? *text : fallback;
}

struct Account {
    QString id;
    QString name;
};

// Builds the lines of one voucher in the order they are added.
class Lines {
public:
    explicit Lines(const VoucherModel& v) : m_voucher(v) {}

    void debit(const Account& account, Type type, Money amount, QString narration) { add(account, type, amount, {}, std::move(narration)); }
    void credit(const Account& account, Type type, Money amount, QString narration) { add(account, type, {}, amount, std::move(narration)); }
    void add(const Account& account, Type type, Money debit, Money credit, QString narration)
    {
        m_lines.append(voucherLine(m_voucher, account.id, account.name, type, debit, credit, std::move(narration)));
    }
    QList<VoucherEntryModel> take() { return std::move(m_lines); }

private:
    const VoucherModel& m_voucher;
    QList<VoucherEntryModel> m_lines;
};

} // namespace

VoucherEntryModel voucherLine(const VoucherModel& v, const QString& accountId, const QString& accountName, VoucherAccountType type, Money debit,
                              Money credit, std::optional<QString> narration)
{
    VoucherEntryModel line;
    line.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    line.voucherId = v.id;
    line.businessId = v.businessId;
    line.accountId = accountId;
    line.accountName = accountName;
    line.accountType = type;
    line.debit = debit;
    line.credit = credit;
    line.narration = std::move(narration);
    line.entryDate = v.voucherDate;
    return line;
}

QList<VoucherEntryModel> generateDoubleEntries(const VoucherModel& v)
{
    namespace acc = voucher_accounts;
    const Money total = v.bookedTotal();
    const Money paid = v.paidAmount;
    const QString n = given(v.narration, QString());
    const auto nOr = [&](const QString& fallback) { return n.isEmpty() ? fallback : n; };
    const Account money{given(v.accountId, VoucherModel::kCashDefault),
                        given(v.accountName, v.paymentMethod == QLatin1String("cash") ? QStringLiteral("Cash in Hand") : QStringLiteral("Bank Account"))};
    const Account party{given(v.partyId, acc::kPartyDefault), given(v.partyName, QStringLiteral("General Party"))};
    const bool partlyPaid = paid.isPositive() && paid < total;
    const bool fullyPaid = paid >= total;
    const bool namedParty = voucher_book_effects::partyBookOf(v).has_value();

    Lines lines(v);
    switch (v.voucherType) {
    case VoucherType::receipt:
        lines.debit(money, Type::asset, total, QStringLiteral("Received from ") + party.name + QStringLiteral(": ") + n);
        lines.credit(party, Type::asset, total, QStringLiteral("Payment received: ") + n);
        break;
    case VoucherType::payment:
        lines.debit(party, Type::liability, total, QStringLiteral("Paid to ") + party.name + QStringLiteral(": ") + n);
        lines.credit(money, Type::asset, total, QStringLiteral("Payment made: ") + n);
        break;
    case VoucherType::journal:
        lines.debit(party, Type::asset, total, nOr(voucher_type::longLabel(VoucherType::journal)));
        lines.credit(money, Type::asset, total, QStringLiteral("Offset entry for ") + v.voucherNumber);
        break;
    case VoucherType::contra: {
        const Account destination{given(v.partyId, acc::kBankDestination), given(v.partyName, QStringLiteral("Destination Account"))};
        lines.debit(destination, Type::asset, total, QStringLiteral("Transfer into ") + destination.name);
        lines.credit(money, Type::asset, total, QStringLiteral("Transfer from ") + money.name);
        break;
    }
    case VoucherType::sales: {
        // A named party owes the whole bill and pays its paid part on it, so its ledger shows the
        // bill and the payment; a walk-in's unpaid part stays on the general party.
        if (namedParty && !fullyPaid) {
            lines.debit(party, Type::asset, total, QStringLiteral("Credit sale to ") + party.name);
            if (partlyPaid) {
                lines.debit(money, Type::asset, paid, QStringLiteral("Paid amount received into ") + money.name);
                lines.credit(party, Type::asset, paid, QStringLiteral("Paid on the bill by ") + party.name);
            }
        } else if (partlyPaid) {
            lines.debit(money, Type::asset, paid, QStringLiteral("Paid amount received into ") + money.name);
            lines.debit(party, Type::asset, total - paid, QStringLiteral("Remaining balance due from ") + party.name);
        } else if (fullyPaid) {
            lines.debit(money, Type::asset, total, QStringLiteral("Sale proceeds received into ") + money.name);
        } else {
            lines.debit(party, Type::asset, total, QStringLiteral("Credit sale to ") + party.name);
        }
        // The tax collected is owed to the tax office, not earned.
        const Money tax = std::clamp(v.taxAmount, Money(), total.isPositive() ? total : Money());
        lines.credit({acc::kSalesRevenue, QStringLiteral("Sales Account")}, Type::revenue, total - tax, QStringLiteral("Sales Invoice ") + v.voucherNumber);
        if (tax.isPositive())
            lines.credit({acc::kSalesTaxPayable, QStringLiteral("Sales Tax Payable")}, Type::liability, tax,
                         QStringLiteral("Sales tax on ") + v.voucherNumber);
        break;
    }
    case VoucherType::purchase:
        lines.debit({acc::kPurchases, QStringLiteral("Purchase / Inventory Account")}, Type::expense, total,
                    QStringLiteral("Purchase from ") + party.name + QStringLiteral(": ") + n);
        if (namedParty && !fullyPaid) {
            if (partlyPaid)
                lines.debit(party, Type::liability, paid, QStringLiteral("Paid on the bill to ") + party.name);
            lines.credit(party, Type::liability, total, QStringLiteral("Credit purchase from ") + party.name);
            if (partlyPaid)
                lines.credit(money, Type::asset, paid, QStringLiteral("Paid via ") + money.name);
        } else if (partlyPaid) {
            lines.credit(money, Type::asset, paid, QStringLiteral("Paid via ") + money.name);
            lines.credit(party, Type::liability, total - paid, QStringLiteral("Payable balance to ") + party.name);
        } else if (fullyPaid) {
            lines.credit(money, Type::asset, total, QStringLiteral("Paid via ") + money.name);
        } else {
            lines.credit(party, Type::liability, total, QStringLiteral("Credit purchase from ") + party.name);
        }
        break;
    case VoucherType::salesReturn:
        lines.debit({acc::kSalesReturns, QStringLiteral("Sales Return Account")}, Type::revenue, total,
                    QStringLiteral("Sales return from ") + party.name + QStringLiteral(": ") + n);
        // Refunded in part: the money handed back, and the rest off what the party owes.
        if (partlyPaid) {
            lines.credit(money, Type::asset, paid, QStringLiteral("Sales return refund / credit offset for ") + party.name);
            lines.credit(party, Type::asset, total - paid, QStringLiteral("Sales return credit offset for ") + party.name);
            break;
        }
        lines.credit(paid.isPositive() || v.paymentMethod == QLatin1String("cash") ? money : party, Type::asset, total,
                     QStringLiteral("Sales return refund / credit offset for ") + party.name);
        break;
    case VoucherType::purchaseReturn:
        lines.debit(party, Type::liability, total, QStringLiteral("Purchase return to ") + party.name + QStringLiteral(": ") + n);
        lines.credit({acc::kPurchaseReturns, QStringLiteral("Purchase Return Account")}, Type::expense, total,
                     QStringLiteral("Purchase return adjustment offset"));
        break;
    case VoucherType::expense:
        lines.debit({given(v.partyId, acc::kGeneralExpense), given(v.partyName, QStringLiteral("Operating Expense"))}, Type::expense, total,
                    nOr(QStringLiteral("Business Expense")));
        lines.credit(money, Type::asset, total, QStringLiteral("Paid via ") + money.name);
        break;
    case VoucherType::income:
        lines.debit(money, Type::asset, total, QStringLiteral("Received into ") + money.name);
        lines.credit({given(v.partyId, acc::kOtherIncome), given(v.partyName, QStringLiteral("Other Business Income"))}, Type::revenue, total,
                     nOr(QStringLiteral("Income Received")));
        break;
    case VoucherType::advance:
        lines.debit({party.id, QStringLiteral("Advance: ") + party.name}, Type::asset, total, QStringLiteral("Advance to ") + party.name);
        lines.credit(money, Type::asset, total, QStringLiteral("Advance paid from ") + money.name);
        break;
    case VoucherType::openingBalance:
        lines.debit(party, Type::asset, total, nOr(voucher_type::longLabel(VoucherType::openingBalance)));
        lines.credit(money, Type::asset, total, QStringLiteral("Offset entry for ") + v.voucherNumber);
        break;
    case VoucherType::stockAdjustment: {
        // Two lines whatever the sign: a gain raises inventory against the variance, a loss the reverse.
        const Money gain = total.isPositive() ? total : Money();
        const Money loss = total.isNegative() ? -total : Money();
        lines.add({acc::kInventory, QStringLiteral("Merchandise Inventory")}, Type::asset, gain, loss, QStringLiteral("Stock adjustment: ") + n);
        lines.add({acc::kInventoryVariance, QStringLiteral("Stock Adjustment Variance")}, Type::expense, loss, gain,
                  QStringLiteral("Inventory adjustment variance offset"));
        break;
    }
    case VoucherType::debitNote:
        lines.debit(party, Type::liability, total, QStringLiteral("Debit Note issued to ") + party.name);
        lines.credit({acc::kPurchaseReturns, QStringLiteral("Purchase Returns & Allowances")}, Type::expense, total,
                     nOr(QStringLiteral("Supplier Debit Note")));
        break;
    case VoucherType::creditNote:
        lines.debit({acc::kSalesReturns, QStringLiteral("Sales Returns & Allowances")}, Type::revenue, total,
                    nOr(QStringLiteral("Customer Credit Note")));
        lines.credit(party, Type::asset, total, QStringLiteral("Credit Note issued to ") + party.name);
        break;
    case VoucherType::payroll:
        lines.debit({acc::kSalaryExpense, QStringLiteral("Salaries & Wages Expense")}, Type::expense, total,
                    QStringLiteral("Payroll for ") + party.name);
        lines.credit(money, Type::asset, total, QStringLiteral("Salary disbursement from ") + money.name);
        break;
    }
    return lines.take();
}

} // namespace tv
