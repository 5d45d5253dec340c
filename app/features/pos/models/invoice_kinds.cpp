/*
 * Ties each closed set of a bill to its stored texts. One table per enum lists the value and text
 * pairs, and a macro builds from it a function that reads a text and one that writes a value. Both
 * directions share the table, so a new value needs just its enum entry and its row here.
 */
#include "invoice_kinds.h"

#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

// Unpaid has two rows, so the original wording is not kept: a bill read as "overdue" is written
// back as "unpaid".
const StoredText<InvoiceStatus> kInvoiceStatuses[] = {
    {InvoiceStatus::paid, "paid"},
    {InvoiceStatus::unpaid, "unpaid"},
    {InvoiceStatus::partial, "partial"},
    {InvoiceStatus::returned, "returned"},
    // Overdue is still owed: read as paid it was money the shop never got.
    {InvoiceStatus::unpaid, "overdue"},
};

// InvoiceModel::fromJson compares these spellings with the stored text to spot an unknown method,
// so a value without a row here would upset that check too.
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

// Each set reads through its table with its default and writes its table's spelling.
#define TV_STORED_KIND(Enum, fromTextName, table, fallback)                                          \
    Enum fromTextName(const QString& text) { return fromStoredText(table, text, fallback); }        \
    QString toText(Enum value) { return toStoredText(table, value); }

// The fallbacks match the member defaults of InvoiceModel.
TV_STORED_KIND(InvoiceStatus, invoiceStatusFromText, kInvoiceStatuses, InvoiceStatus::paid)
TV_STORED_KIND(PaymentMethod, paymentMethodFromText, kPaymentMethods, PaymentMethod::cash)
TV_STORED_KIND(PriceTier, priceTierFromText, kPriceTiers, PriceTier::retail)
TV_STORED_KIND(InvoiceMode, invoiceModeFromText, kInvoiceModes, InvoiceMode::normal)

#undef TV_STORED_KIND

} // namespace tv
