#include "bill_sale_of_preview.h"

#include "features/suppliers/models/supplier_model.h"

#include <QtCore/QMetaType>

#include <algorithm>

namespace tv {

namespace {

// The basket line a sold line was made from: the same product under the same shown name (the
// unit in brackets when it is not a single piece), else the first line of that product.
const CartLineItem* saleBasketLineOf(const TransactionItem& item, const CartState& basket)
{
    const QString productId = item.productId.value_or(QString());
    if (productId.isEmpty())
        return nullptr;
    const CartLineItem* sameProduct = nullptr;
    for (const CartLineItem& line : basket.lines) {
        if (line.productId != productId)
            continue;
        const QString shown = line.unitMultiplier != 1 ? line.name + QStringLiteral(" (") + line.unitName + u')' : line.name;
        if (shown == item.name)
            return &line;
        if (!sameProduct)
            sameProduct = &line;
    }
    return sameProduct;
}

SaleLine saleLineOf(const TransactionItem& item, const std::optional<CartState>& basket)
{
    SaleLine line;
    line.productId = item.productId.value_or(QString());
    line.productName = item.name;
    line.quantity = item.quantity;
    line.unitPrice = item.rate;
    line.totalPrice = item.total();
    line.discountAmount = item.discount;
    line.unitName = QStringLiteral("Pcs");
    if (const CartLineItem* from = basket ? saleBasketLineOf(item, *basket) : nullptr) {
        line.unitName = from->unitName;
        line.unitMultiplier = from->unitMultiplier;
        line.imeiSerial = from->imeiSerial;
        line.batchNumber = from->batchNumber;
        line.variationId = from->variationId;
    }
    return line;
}

QString saleStatusOf(const QString& paymentMethod)
{
    const QString method = paymentMethod.toLower();
    if (method.contains(QStringLiteral("credit")))
        return QStringLiteral("unpaid");
    if (method.contains(QStringLiteral("partial")))
        return QStringLiteral("partial");
    return QStringLiteral("paid");
}

std::optional<QString> saleGiven(const std::optional<QString>& v)
{
    if (!v || v->trimmed().isEmpty())
        return std::nullopt;
    return v;
}

} // namespace

NewSale billSaleOf(const BillPreviewInput& input, const BillPreviewState& state, const BillPreviewFigures& figures,
                   const BillSaleContext& context)
{
    NewSale sale;
    sale.draftId = state.draftInvoiceId;
    sale.billNumber = input.billNo;
    for (const TransactionItem& item : state.currentItems)
        sale.items.append(saleLineOf(item, context.basket));

    const Money total = figures.grandTotal;
    sale.status = saleStatusOf(input.paymentMethod);
    // A bill that names no paid amount (one written by hand) is paid what was received: short (a
    // Cash bill of 160 with 100 taken) it is paid in part, only that in the till and the rest
    // owed; with nothing taken it is owed whole.
    if (sale.status == QStringLiteral("paid") && !input.paidAmount && input.receivedAmount < total)
        sale.status = input.receivedAmount.isPositive() ? QStringLiteral("partial") : QStringLiteral("unpaid");
    const bool credit = sale.status == QStringLiteral("unpaid");
    const bool partial = sale.status == QStringLiteral("partial");

    sale.customerId = saleGiven(input.customerId);
    if (!sale.customerId && input.party.metaType() == QMetaType::fromType<CustomerModel>())
        sale.customerId = saleGiven(input.party.value<CustomerModel>().id);
    sale.supplierId = saleGiven(input.supplierId);
    if (!sale.supplierId && input.party.metaType() == QMetaType::fromType<SupplierModel>())
        sale.supplierId = saleGiven(input.party.value<SupplierModel>().id);

    sale.paidAmount = input.paidAmount ? *input.paidAmount : credit ? Money{} : partial ? std::min(input.receivedAmount, total) : total;
    if (input.remainingBalance) {
        sale.remainingBalance = *input.remainingBalance;
    } else if (credit) {
        sale.remainingBalance = total;
    } else if (partial) {
        sale.remainingBalance = std::max(Money{}, total - sale.paidAmount);
    }

    if (input.otherCharges.isPositive()) {
        sale.otherCharges = input.otherCharges;
    } else if (context.basket) {
        sale.otherCharges = context.basket->otherChargesAmount(figures.subTotal);
    }
    sale.receivedAmount = input.receivedAmount.isPositive() ? input.receivedAmount : sale.paidAmount;
    sale.changeAmount = input.changeAmount;

    if (!input.notes.isEmpty()) {
        sale.notes = input.notes;
    } else if (const std::optional<QString> held = context.heldBillNote ? context.heldBillNote
                                                   : context.basket ? context.basket->heldBillNote
                                                                    : std::nullopt;
               held && !held->isEmpty()) {
        sale.notes = held;
    } else {
        sale.notes = QString();
    }
    sale.priceTier = context.basket ? context.basket->priceTier : CartState::kRetail;

    sale.subtotal = figures.subTotal;
    sale.discount = figures.discountAmt;
    sale.taxAmount = input.tax;
    sale.totalAmount = total;
    sale.paymentMethod = input.paymentMethod;
    sale.bankId = input.bankId;
    sale.bankName = input.bankName;
    sale.referenceNo = input.referenceNo;
    sale.partyName = context.partyName;
    sale.partyPhone = context.partyPhone;
    sale.invoiceMode = input.invoiceMode;
    sale.fbrInvoiceNumber = input.fbrInvoiceNumber;
    sale.fbrStatus = input.fbrStatus;
    sale.fbrQrCode = input.fbrQrCode;
    sale.fbrPosId = input.fbrPosId;
    sale.cashierName = context.cashier.name;
    sale.cashierSlot = context.cashier.slot;
    return sale;
}

} // namespace tv
