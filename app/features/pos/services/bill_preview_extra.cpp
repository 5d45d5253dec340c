/*
 * Turns a stored bill into the string-keyed map the preview reads. The bill's lines are split by
 * the sign of their quantity, money is handed over as plain doubles, and gaps in the stored party
 * and payment data are filled from the customer or from fixed texts. The bill and the customer are
 * only read, so the map is a snapshot that can be built as often as needed.
 */
#include "bill_preview_extra.h"

#include "features/customers/models/customer_model.h"
#include "features/pos/models/invoice_model.h"

#include <QtCore/QVariantList>

#include <cmath>

namespace tv {

namespace {

QString extraProductName(const InvoiceItemModel& item)
{
    return item.productName.value_or(QStringLiteral("Product"));
}

QVariantMap extraSoldLine(const InvoiceItemModel& item)
{
    return {{"productId", item.productId.value_or(QString())},
            {"name", extraProductName(item)},
            {"quantity", item.quantity},
            {"rate", item.unitPrice.toDouble()},
            {"total", item.chargedAmount().toDouble()},
            {"discount", item.discountAmount.toDouble()}};
}

// A returned line is stored with a negative quantity; the preview counts what came back.
QVariantMap extraReturnedLine(const InvoiceItemModel& item)
{
    return {{"productId", item.productId.value_or(QString())},
            {"name", extraProductName(item)},
            {"quantity", std::abs(item.quantity)},
            {"unitPrice", item.unitPrice.toDouble()}};
}

void extraPutIfSet(QVariantMap& m, const char* key, const std::optional<QString>& value)
{
    // Leaves the key out altogether when there is nothing to show, so a reader tests for the key
    // and never meets an empty text under it.
    if (value && !value->isEmpty())
        m.insert(QString::fromLatin1(key), *value);
}

std::optional<QString> extraTrimmed(const std::optional<QString>& v)
{
    if (!v || v->trimmed().isEmpty())
        return std::nullopt;
    return v->trimmed();
}

// The method as stored; a bill stored without one (read as plain cash) is named by its status.
QString extraPaymentMethod(const InvoiceModel& bill)
{
    const QString stored = bill.paymentMethodText();
    // Plain cash with no unknown method text cannot be told apart from a bill stored without a
    // method, so both take their name from the status: an unpaid one reads Credit, any other
    // status reads Cash.
    const bool unnamed = stored.trimmed().isEmpty() || (bill.paymentMethod == PaymentMethod::cash && bill.unknownPaymentMethod.isEmpty());
    if (!unnamed)
        return stored;
    return bill.status == InvoiceStatus::unpaid ? QStringLiteral("Credit") : QStringLiteral("Cash");
}

} // namespace

QVariantMap buildBillPreviewExtra(const InvoiceModel& bill, const std::optional<CustomerModel>& customer,
                                  const std::optional<QVariantList>& returnedItems)
{
    QVariantList items;
    QVariantList returned;
    for (const InvoiceItemModel& item : bill.items.value_or(QList<InvoiceItemModel>{})) {
        // A line with quantity 0 goes into neither list.
        if (item.quantity > 0)
            items.append(extraSoldLine(item));
        else if (item.quantity < 0)
            returned.append(extraReturnedLine(item));
    }
    // The caller's list replaces the bill's own negative lines and is not merged with them, so no
    // return is shown twice. An empty list given here therefore drops the key below.
    if (returnedItems)
        returned = *returnedItems;

    QVariantMap m{{"billNo", bill.invoiceNumber},
                  {"date", bill.createdAt},
                  {"invoiceId", bill.id},
                  {"isExistingInvoice", true},
                  {"isFromPos", false},
                  {"isDiscountAmount", true},
                  {"isTaxAmount", true},
                  {"items", items},
                  {"discount", bill.discount.toDouble()},
                  {"tax", bill.taxAmount.toDouble()},
                  {"otherCharges", bill.otherCharges.toDouble()},
                  {"total", bill.effectiveNetTotal().toDouble()},
                  {"receivedAmount", bill.effectiveReceivedAmount().toDouble()},
                  {"changeAmount", bill.effectiveChangeAmount().toDouble()},
                  {"paymentMethod", extraPaymentMethod(bill)},
                  {"invoiceMode", toText(bill.invoiceMode)},
                  {"notes", bill.notes.value_or(QString())}};
    if (!returned.isEmpty())
        m.insert("returnedItems", returned);
    if (bill.paidAmount.isPositive())
        m.insert("paidAmount", bill.paidAmount.toDouble());
    if (customer)
        m.insert("party", QVariant::fromValue(*customer));
    const std::optional<QString> partyName = extraTrimmed(bill.partyName);
    const std::optional<QString> partyPhone = extraTrimmed(bill.partyPhone);
    const bool customerNamed = customer && !customer->name.trimmed().isEmpty();
    // The bill's own name wins, then the customer's, then the walk-in text. A name made only of
    // spaces counts as none in both places.
    m.insert("partyName", partyName ? *partyName : customerNamed ? customer->name : QStringLiteral("Walk-in / Cash Customer"));
    // The phone has no placeholder: without one on the bill and without a customer it is an empty
    // text, but the key is there.
    m.insert("partyPhone", partyPhone ? *partyPhone : customer ? customer->phoneNumber : QString());
    extraPutIfSet(m, "customerId", bill.customerId);
    extraPutIfSet(m, "bankName", bill.bankName);
    extraPutIfSet(m, "referenceNo", bill.referenceNo);
    extraPutIfSet(m, "cashierName", bill.cashierName);
    extraPutIfSet(m, "cashierSlot", bill.cashierSlot);
    extraPutIfSet(m, "fbrInvoiceNumber", bill.fbrInvoiceNumber);
    extraPutIfSet(m, "fbrStatus", bill.fbrStatus);
    extraPutIfSet(m, "fbrQrCode", bill.fbrQrCode);
    extraPutIfSet(m, "fbrPosId", bill.fbrPosId);
    return m;
}

} // namespace tv
