/*
 * Prints, saves or shares the receipt of a stored bill. The three entry points are coroutines that
 * first have the PDF drawn by one shared helper, then hand its bytes to the print, save or share
 * step. They take the bill and texts by value, so these outlive each suspension, and hold the
 * widget in a QPointer, which reads null once the widget is gone. Whatever is thrown on the way is
 * caught in the entry point and ends as a logged notice and, while the widget lives, an error
 * snack bar.
 */
#include "stored_bill_receipt.h"

#include "core/services/pdf_file_handoff.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/widgets/print_or_preview.h"
#include "core/widgets/snack_bar.h"
#include "features/bill_book/services/bill_preview_input.h"
#include "features/bill_book/services/bill_receipt_input.h"
#include "features/customers/state/customer_notifier.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "l10n/translate.h"

#include <stdexcept>

namespace tv {

namespace {

// The sheet may have been built before the customers loaded: a walk-in stand-in for a bill that
// names a customer becomes that customer once the list has it.
CustomerModel receiptCustomerOf(const InvoiceModel& bill, CustomerModel customer)
{
    // A customer under any other name is kept as passed, and a bill without a customer id has
    // nothing to look up.
    if (customer.name != kWalkInCustomer || !bill.customerId || bill.customerId->isEmpty())
        return customer;
    for (const CustomerModel& c : customersProvider().state().listOrEmpty())
        if (c.id == bill.customerId)
            return c;
    return customer;
}

// Rendered afresh from today's profile, shop and notes; throws when nothing could be drawn.
QCoro::Task<QByteArray> storedBillReceiptPdf(InvoiceModel bill, CustomerModel customer, QString storeName)
{
    QCoro::Task<ReceiptShop> shopping = ReceiptShop::current();
    const ReceiptShop shop = co_await std::move(shopping);
    // The customer is looked up after the wait for the shop, so a list that finished loading
    // meanwhile is already used.
    const ReceiptDocumentData data = receiptOfStoredBill(bill, receiptCustomerOf(bill, std::move(customer)), storeName, shop);
    QByteArray pdf = generateUniversalReceiptPdf(data, printerStudioProvider().state());
    // Throwing here sends an empty result down the callers' failure path, so no empty document
    // reaches the printer or a file.
    if (pdf.isEmpty())
        throw std::runtime_error("the receipt could not be drawn");
    co_return pdf;
}

void showReceiptFailure(const QPointer<QWidget>& context, const char* english, const QString& reason)
{
    notice(QStringLiteral("Stored bill receipt: "), reason);
    // The reason is filled in after translating, so the text looked up stays the fixed English one
    // with its %1.
    if (context)
        SnackBar::show(context, translate(QString::fromUtf8(english)).arg(reason), SnackKind::error);
}

} // namespace

QCoro::Task<> printStoredBillReceipt(QPointer<QWidget> context, InvoiceModel bill, CustomerModel customer, QString storeName)
{
    try {
        // The bill is copied, not moved, because its number is still needed once the drawing is
        // done.
        QCoro::Task<QByteArray> rendering = storedBillReceiptPdf(bill, std::move(customer), std::move(storeName));
        QByteArray pdf = co_await std::move(rendering);
        // With the widget gone after the drawing, printing is dropped silently; saving and sharing
        // have no such check and carry on.
        if (!context)
            co_return;
        const QString number = bill.invoiceNumber;
        QCoro::Task<> printing = printOrPreviewDoc(context, std::move(pdf), QStringLiteral("Bill_") + number,
                                                   printerStudioProvider().state().toPdfPageFormat(), QStringLiteral("Bill #") + number);
        co_await std::move(printing);
    } catch (...) {
        showReceiptFailure(context, "The receipt could not be printed: %1", error_hooks::currentExceptionText());
    }
}

QCoro::Task<> downloadStoredBillReceipt(QPointer<QWidget> context, InvoiceModel bill, CustomerModel customer, QString storeName)
{
    PdfHandoff saved;
    try {
        QCoro::Task<QByteArray> rendering = storedBillReceiptPdf(bill, std::move(customer), std::move(storeName));
        QByteArray pdf = co_await std::move(rendering);
        QCoro::Task<PdfHandoff> saving = savePdfAs(std::move(pdf), billPdfFileName(bill.invoiceNumber), translate(QStringLiteral("Save PDF")));
        saved = co_await std::move(saving);
    } catch (...) {
        // A thrown error becomes a failed handoff, so the branch below reports it the same way as
        // a failure that savePdfAs returns.
        saved = {PdfHandoff::Kind::failed, {}, error_hooks::currentExceptionText()};
    }
    // A result that is neither failed nor written ends without any message.
    if (saved.kind == PdfHandoff::Kind::failed)
        showReceiptFailure(context, "The receipt could not be downloaded: %1", saved.error);
    else if (saved.written() && context)
        SnackBar::show(context, translate(QStringLiteral("✓ POS Receipt downloaded successfully!")), SnackKind::success);
}

QCoro::Task<> shareStoredBillReceipt(QPointer<QWidget> context, InvoiceModel bill, CustomerModel customer, QString storeName)
{
    PdfHandoff shared;
    try {
        QCoro::Task<QByteArray> rendering = storedBillReceiptPdf(bill, std::move(customer), std::move(storeName));
        QByteArray pdf = co_await std::move(rendering);
        QCoro::Task<PdfHandoff> sharing = sharePdfFile(std::move(pdf), billPdfFileName(bill.invoiceNumber), QStringLiteral("Bill #") + bill.invoiceNumber);
        shared = co_await std::move(sharing);
    } catch (...) {
        shared = {PdfHandoff::Kind::failed, {}, error_hooks::currentExceptionText()};
    }
    // Only a failure is reported here; a completed share shows nothing.
    if (shared.kind == PdfHandoff::Kind::failed)
        showReceiptFailure(context, "The receipt could not be shared: %1", shared.error);
}

} // namespace tv
