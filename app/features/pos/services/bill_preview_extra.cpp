#include "bill_preview_extra.h"

#include "features/customers/models/customer_model.h"
#include "features/pos/models/invoice_model.h"

#include <QtCore/QVariantList>

namespace tv {

namespace {

QVariantMap lineOf(const InvoiceItemModel& item)
{
    QVariantMap m{{"name", item.productName.value_or(QStringLiteral("Product"))},
                  {"quantity", item.quantity},
                  {"rate", item.unitPrice.toDouble()}};
    if (item.productId)
        m.insert("productId", *item.productId);
    if (!item.id.isEmpty())
        m.insert("id", item.id);
    return m;
}

void putIfSet(QVariantMap& m, const char* key, const std::optional<QString>& value)
{
    if (value && !value->isEmpty())
        m.insert(QString::fromLatin1(key), *value);
}

} // namespace

QVariantMap buildBillPreviewExtra(const InvoiceModel& bill, const std::optional<CustomerModel>& customer)
{
    QVariantList items;
    QVariantList returned;
    for (const InvoiceItemModel& item : bill.items.value_or(QList<InvoiceItemModel>{}))
        (item.isReturned() ? returned : items).append(lineOf(item));

    QVariantMap m{{"billNo", bill.invoiceNumber},
                  {"date", bill.createdAt},
                  {"invoiceId", bill.id},
                  {"isExistingInvoice", true},
                  {"isFromPos", false},
                  {"isDiscountAmount", true},
                  {"items", items},
                  {"returnedItems", returned},
                  {"discount", bill.discount.toDouble()},
                  {"tax", bill.taxAmount.toDouble()},
                  {"otherCharges", bill.otherCharges.toDouble()},
                  {"total", bill.totalAmount.toDouble()},
                  {"paidAmount", bill.paidAmount.toDouble()},
                  {"receivedAmount", bill.effectiveReceivedAmount().toDouble()},
                  {"changeAmount", bill.effectiveChangeAmount().toDouble()},
                  {"remainingBalance", std::max(0.0, (bill.effectiveNetTotal() - bill.paidAmount).toDouble())},
                  {"paymentMethod", bill.paymentMethodText()},
                  {"invoiceMode", toText(bill.invoiceMode)},
                  {"notes", bill.notes.value_or(QString())}};
    QString partyName = bill.partyName.value_or(QString());
    QString partyPhone = bill.partyPhone.value_or(QString());
    if (customer) {
        if (partyName.trimmed().isEmpty())
            partyName = customer->name;
        if (partyPhone.trimmed().isEmpty())
            partyPhone = customer->phoneNumber;
    }
    m.insert("partyName", partyName.trimmed().isEmpty() ? QStringLiteral("Walk-in / Cash Customer") : partyName);
    if (!partyPhone.isEmpty())
        m.insert("partyPhone", partyPhone);
    putIfSet(m, "customerId", bill.customerId);
    putIfSet(m, "bankName", bill.bankName);
    putIfSet(m, "referenceNo", bill.referenceNo);
    putIfSet(m, "cashierName", bill.cashierName);
    putIfSet(m, "cashierSlot", bill.cashierSlot);
    putIfSet(m, "fbrInvoiceNumber", bill.fbrInvoiceNumber);
    putIfSet(m, "fbrStatus", bill.fbrStatus);
    putIfSet(m, "fbrQrCode", bill.fbrQrCode);
    putIfSet(m, "fbrPosId", bill.fbrPosId);
    return m;
}

} // namespace tv
