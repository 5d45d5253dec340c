#include "invoice_kinds.h"

#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

const StoredText<InvoiceStatus> kInvoiceStatuses[] = {
    {InvoiceStatus::paid, "paid"},
    {InvoiceStatus::unpaid, "unpaid"},
    {InvoiceStatus::partial, "partial"},
    {InvoiceStatus::returned, "returned"},
};

const StoredText<PaymentMethod> kPaymentMethods[] = {
    {PaymentMethod::cash, "cash"},
    {PaymentMethod::bank, "Bank"},
    {PaymentMethod::bankTransfer, "Bank Transfer"},
    {PaymentMethod::online, "Online"},
    {PaymentMethod::onlinePayment, "Online Payment"},
    {PaymentMethod::jazzCash, "JazzCash"},
    {PaymentMethod::easyPaisa, "EasyPaisa"},
    {PaymentMethod::card, "Card"},
    {PaymentMethod::cheque, "Cheque"},
    {PaymentMethod::credit, "Credit"},
    {PaymentMethod::partial, "Partial"},
};

const StoredText<PriceTier> kPriceTiers[] = {
    {PriceTier::retail, "retail"},
    {PriceTier::wholesale, "wholesale"},
};

const StoredText<InvoiceMode> kInvoiceModes[] = {
    {InvoiceMode::normal, "normal"},
    {InvoiceMode::fbr, "fbr"},
};

} // namespace

InvoiceStatus invoiceStatusFromText(const QString& text)
{
    return fromStoredText(kInvoiceStatuses, text, InvoiceStatus::paid);
}

QString toText(InvoiceStatus status)
{
    return toStoredText(kInvoiceStatuses, status);
}

PaymentMethod paymentMethodFromText(const QString& text)
{
    return fromStoredText(kPaymentMethods, text, PaymentMethod::cash);
}

QString toText(PaymentMethod method)
{
    return toStoredText(kPaymentMethods, method);
}

PriceTier priceTierFromText(const QString& text)
{
    return fromStoredText(kPriceTiers, text, PriceTier::retail);
}

QString toText(PriceTier tier)
{
    return toStoredText(kPriceTiers, tier);
}

InvoiceMode invoiceModeFromText(const QString& text)
{
    return fromStoredText(kInvoiceModes, text, InvoiceMode::normal);
}

QString toText(InvoiceMode mode)
{
    return toStoredText(kInvoiceModes, mode);
}

} // namespace tv
