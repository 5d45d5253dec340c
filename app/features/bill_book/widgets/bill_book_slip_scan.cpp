/*
 * Decides what a scanned or typed text means in the bill book. The text is parsed as a slip token
 * and also looked up as a bill; if both fail it becomes the list's search, otherwise the slip
 * sheet opens with whatever was found. The camera path only obtains a text and passes it on to the
 * same handler. The screen can close during a wait, so its pointer is checked after each one
 * before it is used.
 */
#include "bill_book_slip_scan.h"

#include "bill_detail_sheet.h"

#include "core/app_context.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/widgets/barcode_scanner_sheet.h"
#include "features/bill_book/screens/bill_book_screen.h"
#include "features/pos/services/bill_lookup.h"
#include "features/pos/widgets/pos_dialog_launchers.h"
#include "features/pos/widgets/scanned_slip_action_sheet.h"
#include "features/pos/widgets/scanned_slip_launch.h"
#include "features/printer/services/receipt_qr_helper.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

namespace tv {

QCoro::Task<> handleBillBookSlipScan(QPointer<BillBookScreen> screen, QString text)
{
    const QString scanned = text.trimmed();
    if (scanned.isEmpty() || !screen)
        co_return;
    const ReceiptQrHelper qr;
    // Kept apart from the lookup: a readable slip whose bill is not found still gets its sheet,
    // just without open and return.
    std::optional<ReceiptQrParseResult> token = qr.parseScannedToken(scanned);
    QCoro::Task<std::optional<InvoiceModel>> finding = bill_lookup::forSlip(AppContext::current().scope(), scanned);
    std::optional<InvoiceModel> bill = co_await finding;
    if (!screen)
        co_return;
    // Neither a slip nor a known bill: a product code or a name, which narrows the list.
    if (!bill && !token) {
        screen->setScanSearch(scanned);
        co_return;
    }
    QCoro::Task<QString> asking = BusinessService::instance().getActiveBusinessId();
    QString shopId = co_await std::move(asking);
    if (!screen)
        co_return;
    // A provisional id is not passed on as this shop's identity; the sheet gets an empty one
    // instead.
    if (BusinessService::instance().isProvisional(shopId))
        shopId.clear();
    const QString symbol = currencyProvider().state().symbol();

    // Offered for a matched bill only; the sheet's verdict keeps returns to this shop's own
    // bills, from a signed slip or once the cashier confirms the bill found.
    std::function<void()> open;
    // Both stay empty when only a token was read. They carry their own copy of the bill, because
    // the original is moved into the sheet below, and they test the screen again since they run
    // later, at the cashier's tap.
    std::function<void()> giveBack;
    if (bill) {
        open = [screen, symbol, matched = *bill] {
            if (screen)
                showInvoiceDetails(screen, symbol, matched);
        };
        giveBack = [screen, matched = *bill] {
            if (!screen)
                return;
            // The edit tells the bill book itself.
            showEditBillReturnSheet(screen, returnPartyName(matched), matched, {});
        };
    }
    // The bill is moved here, so the callbacks above must have taken their copies before this
    // call.
    showScannedSlipActionSheet(screen, shopId, symbol, std::move(bill), std::move(open), std::move(giveBack), std::move(token), scanned);
}

QCoro::Task<> scanBillBookSlipWithCamera(QPointer<BillBookScreen> screen)
{
    if (!screen)
        co_return;
    BarcodeScannerOptions options;
    options.title = translate(QStringLiteral("Scan Slip QR / Bill Barcode"));
    options.subtitle = translate(QStringLiteral("Verify authentic Talvoro receipt & open returns/payments"));
    QCoro::Task<std::optional<QString>> scanning = showUniversalBarcodeScanner(screen, std::move(options));
    const std::optional<QString> code = co_await std::move(scanning);
    // A scanner closed without a code and a blank code end the same way: nothing happens and the
    // list stays as it was.
    if (!screen || !code || code->trimmed().isEmpty())
        co_return;
    QCoro::Task<> handling = handleBillBookSlipScan(screen, code->trimmed());
    co_await std::move(handling);
}

} // namespace tv
