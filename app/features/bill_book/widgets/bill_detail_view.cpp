/*
 * Turns a stored bill and the loaded customers into ready-made texts, so the sheet only has to lay
 * them out. BillDetailView::of picks the customer first, since the WhatsApp offer depends on that
 * customer's phone, then fills status, lines, totals and payment. The bill is only read; its
 * signature is decoded by a function of its own, apart from the view.
 */
#include "bill_detail_view.h"

#include "features/bill_book/services/bill_preview_input.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "l10n/currency_notifier.h"

namespace tv {

namespace {

QString billDetailMoney(const QString& symbol, Money amount)
{
    return symbol + QLatin1Char(' ') + CurrencyNotifier::amountText(amount);
}

// Lines write their amounts in the short number form: "Rs 30", "Rs 2.50".
QString billDetailLineMoney(const QString& symbol, Money amount)
{
    return symbol + QLatin1Char(' ') + UniversalReceiptRenderer::shortNumber(amount);
}

BillDetailLine billDetailLineOf(const InvoiceItemModel& item, const QString& symbol)
{
    const QString name = item.productName.value_or(QString()).isEmpty() ? QStringLiteral("Product") : *item.productName;
    // A returned line's quantity is negated for display, and its amount loses its sign before the
    // minus goes in front of the symbol: a quantity of -3 at 40 with a charge of -120 reads "Soap
    // × 3 @ 40" and "-Rs 120".
    const double quantity = item.isReturned() ? -item.quantity : item.quantity;
    const QString left = name + QStringLiteral(" × ") + UniversalReceiptRenderer::shortNumber(quantity) + QStringLiteral(" @ ")
                         + UniversalReceiptRenderer::shortNumber(item.unitPrice);
    const Money amount = item.chargedAmount().abs();
    if (item.isReturned())
        return {left, QLatin1Char('-') + billDetailLineMoney(symbol, amount), true};
    return {left, billDetailLineMoney(symbol, amount), false};
}

} // namespace

CustomerModel billDetailCustomer(const InvoiceModel& bill, const QList<CustomerModel>& customers)
{
    if (bill.customerId && !bill.customerId->isEmpty())
        for (const CustomerModel& c : customers)
            if (c.id == bill.customerId)
                return c;
    CustomerModel standIn;
    const QString party = bill.partyName.value_or(QString()).trimmed();
    standIn.name = party.isEmpty() ? kWalkInCustomer : party;
    standIn.phoneNumber = bill.partyPhone.value_or(QString()).trimmed();
    standIn.businessId = bill.businessId;
    return standIn;
}

std::optional<QByteArray> billSignatureBytes(const InvoiceModel& bill)
{
    QString text = bill.signatureUrl.value_or(QString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Only what follows the first comma is Base64; a prefix with no comma leaves an empty text,
    // which ends as no signature.
    if (text.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        text = comma < 0 ? QString() : text.mid(comma + 1);
    }
    // Decoding is strict: one character outside the Base64 alphabet rejects the whole text instead
    // of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

BillDetailView BillDetailView::of(const InvoiceModel& bill, const QList<CustomerModel>& customers, const QString& symbol)
{
    BillDetailView v;
    v.customer = billDetailCustomer(bill, customers);
    v.paid = bill.status == InvoiceStatus::paid;
    v.statusText = toText(bill.status).toUpper();
    const QString cashier = bill.cashierName.value_or(QString()).trimmed();
    if (!cashier.isEmpty()) {
        const QString slot = bill.cashierSlot.value_or(QString()).trimmed();
        v.cashier = slot.isEmpty() ? cashier : cashier + QStringLiteral(" (") + slot + QLatin1Char(')');
    }
    v.fbrReporter = bill.fbrReporterName();
    v.itemsCount = bill.totalItemsCount();
    v.unitsText = UniversalReceiptRenderer::shortNumber(bill.totalUnitsQty());
    for (const InvoiceItemModel& item : bill.items.value_or(QList<InvoiceItemModel>()))
        v.lines.append(billDetailLineOf(item, symbol));

    // Sub Total appears only when an adjustment follows it. With a discount of 50, no tax and
    // other charges of 20 the rows are Sub Total, Discount and Other Charges. The sheet matches
    // these English labels, so change both together.
    if (bill.discount.isPositive() || bill.taxAmount.isPositive() || bill.otherCharges.isPositive()) {
        v.totals.append({QStringLiteral("Sub Total"), billDetailMoney(symbol, bill.computedSubtotal())});
        if (bill.discount.isPositive())
            v.totals.append({QStringLiteral("Discount"), QLatin1Char('-') + billDetailMoney(symbol, bill.discount)});
        if (bill.taxAmount.isPositive())
            v.totals.append({QStringLiteral("Tax"), QLatin1Char('+') + billDetailMoney(symbol, bill.taxAmount)});
        if (bill.otherCharges.isPositive())
            v.totals.append({QStringLiteral("Other Charges"), QLatin1Char('+') + billDetailMoney(symbol, bill.otherCharges)});
    }
    v.netAmount = billDetailMoney(symbol, bill.effectiveNetTotal());
    const Money received = bill.effectiveReceivedAmount();
    // The method is set only together with the amount, and the sheet tests the method to decide on
    // the row.
    if (received.isPositive()) {
        v.receivedMethod = bill.paymentMethodText();
        v.received = billDetailMoney(symbol, received);
    }
    const Money change = bill.effectiveChangeAmount();
    if (change.isPositive())
        v.change = billDetailMoney(symbol, change);
    v.offersWhatsApp = !v.customer.phoneNumber.trimmed().isEmpty();
    return v;
}

} // namespace tv
