#pragma once
// What the payment screen makes of the basket: how the cashier settles the bill (cash, bank or
// wallet, credit, part now), whether that is enough to go on, and the one bill map the bill
// preview stores the sale from. Nothing is stored here.
#include "features/banks/models/bank_account_model.h"
#include "features/customers/models/customer_model.h"
#include "features/ledger/models/transaction_item.h"
#include "features/pos/state/cart_state.h"
#include "features/suppliers/models/supplier_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

enum class PaymentTab { cash, bank, credit, partial };

struct PaymentChoice {
    static inline const QString kCashAccount = QStringLiteral("cash");
    static inline const QString kBankAccount = QStringLiteral("bank");

    PaymentTab tab = PaymentTab::cash;
    Money grandTotal{};
    // The cash keypad's text; what is not an amount counts as the total when the bill is made.
    QString enteredAmount{};
    QString digitalMethod = QStringLiteral("Bank Transfer");
    std::optional<CustomerModel> customer{};
    std::optional<SupplierModel> supplier{};
    std::optional<BankAccountModel> bank{};
    QString reference{};
    // The part paid now on the partial tab, and where it goes: "cash" or "bank".
    QString partialAmount{};
    QString partialAccount = kCashAccount;
    // The credit tab's list: 0 all parties, 1 customers, 2 suppliers; its search (shared with the
    // partial tab's customers) and the bank tab's search.
    int partyFilter = 0;
    QString partySearch{};
    QString bankSearch{};
};

namespace payment_bill {

enum class Refusal {
    // The cash typed is below the total (nothing typed counts as 0).
    cashShort,
    noBank,
    noParty,
    partialNoParty,
    // The part paid now is not above 0 and below the total.
    partialOutOfRange,
    partialNoBank,
};
// Why the bill can't go on from its tab, or none.
std::optional<Refusal> refusal(const PaymentChoice& choice);
// The cash typed: what is not an amount counts as 0.
Money cashTyped(const PaymentChoice& choice);
// The amount paid on the partial tab; 0 when the text is not an amount.
Money partialPaid(const PaymentChoice& choice);

// The bill's lines in basket order: each charged the basket line's total (its price less its own
// discount, which it keeps) and shown at that amount per unit, named with its unit when the unit
// is not a single piece ("Chai (Dozen)").
QList<TransactionItem> linesOf(const CartState& basket, const CartState::ProductLookup& productOf);

struct Figures {
    Money discount, tax, otherCharges;
};
// The bill's adjustments as amounts, worked from the lines' own total by the bill's one rule.
Figures figuresOf(const CartState& basket, const QList<TransactionItem>& lines);

// The map "/bill_preview" is pushed with, as the preview reads it; the tax-authority keys are null.
QVariantMap billExtra(const PaymentChoice& choice, const CartState& basket, const QList<TransactionItem>& lines, const QString& billNumber,
                      const QDateTime& billDate);

} // namespace payment_bill

} // namespace tv
