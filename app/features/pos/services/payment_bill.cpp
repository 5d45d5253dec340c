/*
 * Turns a basket and the way it is paid into the map a bill is made from. refusal() comes first,
 * as billExtra() does not repeat its checks. linesOf() prices the basket's lines, figuresOf()
 * derives discount, tax and other charges from those same lines, and billExtra() adds the party
 * and the split into paid, remaining, received and change. The grand total is taken from the
 * payment choice and not summed again here.
 */
#include "payment_bill.h"

#include "cash_keypad.h"

#include "features/products/models/product_model.h"

#include <QtCore/QVariantList>

#include <algorithm>

namespace tv::payment_bill {

namespace {

const QString kPayWalkIn = QStringLiteral("Walk-in / Cash Customer");

bool hasParty(const PaymentChoice& c)
{
    return c.customer || c.supplier;
}

// None becomes an invalid QVariant, so the key is still in the map but has no value.
QVariant payTextOrNull(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

// An entry that gives no value counts as 0, so refusal() finds it short of a total above 0.
Money cashTyped(const PaymentChoice& choice)
{
    return cash_keypad::valueOf(choice.enteredAmount).value_or(Money{});
}

Money partialPaid(const PaymentChoice& choice)
{
    return Money::fromText(choice.partialAmount.trimmed()).value_or(Money{});
}

std::optional<Refusal> refusal(const PaymentChoice& c)
{
    switch (c.tab) {
    case PaymentTab::cash:
        // The exact amount passes: for a total of 500, 499 is refused and 500 is not.
        if (cashTyped(c) < c.grandTotal)
            return Refusal::cashShort;
        break;
    case PaymentTab::bank:
        if (!c.bank)
            return Refusal::noBank;
        break;
    case PaymentTab::credit:
        if (!hasParty(c))
            return Refusal::noParty;
        break;
    case PaymentTab::partial: {
        if (!hasParty(c))
            return Refusal::partialNoParty;
        const Money paid = partialPaid(c);
        // A part payment lies strictly between 0 and the total: of 500, both 0 and 500 are
        // refused. Unreadable text has become 0 in partialPaid() and is refused here too.
        if (!paid.isPositive() || !(paid < c.grandTotal))
            return Refusal::partialOutOfRange;
        // A bank is needed just when the part paid goes into an account; cash in hand passes
        // without one.
        if (c.partialAccount == PaymentChoice::kBankAccount && !c.bank)
            return Refusal::partialNoBank;
        break;
    }
    }
    return std::nullopt;
}

QList<TransactionItem> linesOf(const CartState& basket, const CartState::ProductLookup& productOf)
{
    QList<TransactionItem> items;
    items.reserve(basket.lines.size());
    for (const CartLineItem& line : basket.lines) {
        // The lookup may be an empty function, which would throw if called, and the product may be
        // null; prices are then asked for with a null product.
        const ProductModel* product = productOf ? productOf(line.productId) : nullptr;
        // This price becomes the rate only when the quantity is not above 0, where net cannot be
        // divided by it.
        const Money unit = line.effectiveUnitPrice(basket.priceTier, product);
        const Money net = line.lineTotal(basket.priceTier, product);
        TransactionItem item;
        // An empty id is turned into none, so that a line without a product does not look like one
        // whose id is "".
        item.productId = line.productId.isEmpty() ? std::nullopt : std::optional<QString>(line.productId);
        item.name = line.unitMultiplier != 1 ? line.name + QStringLiteral(" (") + line.unitName + u')' : line.name;
        item.quantity = line.quantity;
        // The line is charged what the basket showed; its rate, rounded per unit, would not
        // multiply back to that amount and is only shown.
        item.rate = line.quantity > 0 ? net.times(1.0 / line.quantity) : unit;
        // For instance, 3 units for 100 with a rate rounded to 33.33 would multiply back to 99.99;
        // charging net keeps the line at 100.
        item.charge(net);
        item.discount = line.lineDiscountAmount(basket.priceTier, product);
        items.append(item);
    }
    return items;
}

Figures figuresOf(const CartState& basket, const QList<TransactionItem>& lines)
{
    // The sum uses what the lines are charged, not rate times quantity, so percent adjustments
    // rest on the amounts the bill shows.
    Money sum;
    for (const TransactionItem& item : lines)
        sum += item.total();
    const BillAdjustments a = basket.adjustments();
    return Figures{.discount = a.discountAmount(sum), .tax = a.taxAmount(sum), .otherCharges = a.otherChargesAmount(sum)};
}

QVariantMap billExtra(const PaymentChoice& c, const CartState& basket, const QList<TransactionItem>& lines, const QString& billNumber,
                      const QDateTime& billDate)
{
    const Money total = c.grandTotal;
    QVariant party;
    QString partyName = kPayWalkIn;
    QString partyPhone;
    // A supplier is the party only on credit or part payment, and only when no customer is chosen.
    // With cash or bank, a supplier alone leaves the bill to a walk-in.
    const bool creditLike = c.tab == PaymentTab::credit || c.tab == PaymentTab::partial;
    if (c.customer) {
        party = QVariant::fromValue(*c.customer);
        partyName = c.customer->name;
        partyPhone = c.customer->phoneNumber;
    } else if (creditLike && c.supplier) {
        party = QVariant::fromValue(*c.supplier);
        partyName = c.supplier->name;
        partyPhone = c.supplier->phoneNumber;
    } else {
        // A walk-in party is never stored; paid into an account it is named after the bank.
        CustomerModel walkIn;
        walkIn.name = kPayWalkIn;
        if (c.tab == PaymentTab::bank && c.bank) {
            walkIn.name = QStringLiteral("Walk-in Customer (") + c.bank->bankName + u')';
            walkIn.phoneNumber = c.bank->accountNumber;
        }
        partyName = walkIn.name;
        party = QVariant::fromValue(walkIn);
    }

    QString method;
    std::optional<QString> bankName = c.bank ? std::optional(c.bank->bankName) : std::nullopt;
    std::optional<QString> bankId;
    // The starting values describe a bill paid in full: paid and received are the total, remaining
    // and change are 0. The bank case leaves them so; the other cases change what differs.
    Money paid = total, remaining, received = total, change;
    switch (c.tab) {
    case PaymentTab::cash: {
        method = QStringLiteral("Cash");
        // Here an entry without a value means the exact total, unlike the 0 of cashTyped(). For a
        // total of 450 and 500 typed, received is 500 and change 50, while paid stays 450.
        received = cash_keypad::valueOf(c.enteredAmount).value_or(total);
        change = std::max(Money{}, received - total);
        break;
    }
    case PaymentTab::bank:
        method = c.digitalMethod;
        bankId = c.bank ? c.bank->id : std::nullopt;
        break;
    case PaymentTab::credit:
        method = QStringLiteral("Credit");
        // Nothing is paid now, so the whole total is owed by the party.
        paid = Money{};
        remaining = total;
        received = Money{};
        break;
    case PaymentTab::partial:
        method = QStringLiteral("Partial Payment");
        paid = partialPaid(c);
        // Of 500 with 200 paid, 300 remains. refusal() has kept paid below the total, so this
        // stays above 0; received equals paid and there is no change.
        remaining = total - paid;
        received = paid;
        if (c.partialAccount == PaymentChoice::kBankAccount) {
            bankId = c.bank ? c.bank->id : std::nullopt;
        } else {
            // Replaces the name of a bank that may still be chosen, and bankId stays none, so the
            // part paid is not put down to that account.
            bankName = QStringLiteral("Cash in Hand");
        }
        break;
    }

    QVariantList items;
    items.reserve(lines.size());
    for (const TransactionItem& item : lines)
        items.append(QVariant::fromValue(item));
    const Figures f = figuresOf(basket, lines);

    QVariantMap m;
    m.insert(QStringLiteral("billNo"), billNumber);
    m.insert(QStringLiteral("date"), billDate);
    m.insert(QStringLiteral("party"), party);
    m.insert(QStringLiteral("partyName"), partyName);
    m.insert(QStringLiteral("partyPhone"), partyPhone);
    m.insert(QStringLiteral("customerId"), payTextOrNull(c.customer ? c.customer->id : std::nullopt));
    m.insert(QStringLiteral("supplierId"), payTextOrNull(creditLike && c.supplier ? c.supplier->id : std::nullopt));
    m.insert(QStringLiteral("paymentMethod"), method);
    m.insert(QStringLiteral("bankName"), payTextOrNull(bankName));
    m.insert(QStringLiteral("bankId"), payTextOrNull(bankId));
    m.insert(QStringLiteral("paidAmount"), paid.toDouble());
    m.insert(QStringLiteral("remainingBalance"), remaining.toDouble());
    m.insert(QStringLiteral("referenceNo"), c.reference.trimmed());
    m.insert(QStringLiteral("items"), items);
    // The figures are amounts already, whatever way the basket's adjustments were entered, hence
    // the true flags beside discount and tax.
    m.insert(QStringLiteral("discount"), f.discount.toDouble());
    m.insert(QStringLiteral("isDiscountAmount"), true);
    m.insert(QStringLiteral("tax"), f.tax.toDouble());
    m.insert(QStringLiteral("isTaxAmount"), true);
    m.insert(QStringLiteral("otherCharges"), f.otherCharges.toDouble());
    m.insert(QStringLiteral("total"), total.toDouble());
    m.insert(QStringLiteral("receivedAmount"), received.toDouble());
    m.insert(QStringLiteral("changeAmount"), change.toDouble());
    m.insert(QStringLiteral("notes"), QString());
    m.insert(QStringLiteral("isFromPos"), true);
    m.insert(QStringLiteral("invoiceMode"), QStringLiteral("normal"));
    // These keys are present without a value. QLatin1String is used because QStringLiteral takes
    // only a literal, not a pointer from a loop.
    for (const char* key : {"fbrInvoiceNumber", "fbrStatus", "fbrQrCode", "fbrPosId"})
        m.insert(QLatin1String(key), QVariant());
    return m;
}

} // namespace tv::payment_bill
