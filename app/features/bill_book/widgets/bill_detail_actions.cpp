/*
 * Carries out what a cashier chooses on an open bill: switch paid and unpaid, delete, edit or
 * return, and show the slip. The two store actions follow one path: wait for the write, take the
 * store's reason, close the sheet and tell the result in a snack bar on the screen behind. An edit
 * goes through its own sheet, whose callback reads the bill again and opens the preview. Bills and
 * customers are passed by value, so they outlive the widgets that started the action.
 */
#include "bill_detail_actions.h"

#include "bill_detail_delete_dialog.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "features/pos/services/bill_lookup.h"
#include "features/pos/services/bill_preview_extra.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/widgets/pos_dialog_launchers.h"
#include "l10n/translate.h"

namespace tv {

namespace {

// The store's reason behind "Failed to …", when it gave one.
QString billDetailFailure(const QString& english, const std::optional<QString>& reason)
{
    // The reason is translated by itself and added after a colon; a missing or empty one leaves
    // the plain sentence.
    const QString failed = translate(english);
    return reason && !reason->isEmpty() ? failed + QStringLiteral(": ") + translate(*reason) : failed;
}

void closeBillSheet(const QPointer<BottomSheet>& sheet)
{
    // The cashier may have closed the sheet while the store was writing, so it can be gone or
    // hidden by now.
    if (sheet && sheet->isVisible())
        sheet->accept();
}

// Runs detached, so it takes copies: references would point at a callback that may have ended
// before the read does.
QCoro::Task<> openEditedBill(InvoiceModel bill, CustomerModel customer, Money newTotal)
{
    // The bill as the edit left it, with every returned line; a copy carrying the new total when
    // it can no longer be read.
    QCoro::Task<std::optional<InvoiceModel>> reading = bill_lookup::byId(AppContext::current().scope(), bill.id);
    std::optional<InvoiceModel> stored = co_await reading;
    InvoiceModel changed = bill;
    if (stored)
        changed = std::move(*stored);
    else
        changed.totalAmount = newTotal;
    openBillPosSlip(changed, customer);
}

} // namespace

QString billDetailStoreName()
{
    // Without an active business a fixed name stands in, so the result is not empty for want of
    // one.
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    return active ? active->name : QStringLiteral("TALVORO");
}

QCoro::Task<> toggleBillPaid(QPointer<QWidget> screen, QPointer<BottomSheet> sheet, InvoiceModel bill)
{
    // Any status other than paid becomes paid; only a paid bill goes back to unpaid.
    const InvoiceStatus next = bill.status == InvoiceStatus::paid ? InvoiceStatus::unpaid : InvoiceStatus::paid;
    // Guarded, because the notifier may be replaced while the write runs; then there is simply no
    // reason to show.
    QPointer<InvoiceNotifier> store(&invoicesProvider());
    QCoro::Task<bool> changing = store->updatePaymentStatus(bill.id, toText(next));
    const bool changed = co_await std::move(changing);
    const std::optional<QString> reason = store ? store->lastError() : std::nullopt;
    // The write has ended either way; without a screen only the message is dropped.
    if (!screen)
        co_return;
    // Closed on failure too: the message is shown on the screen, not in the sheet.
    closeBillSheet(sheet);
    if (!changed) {
        SnackBar::show(screen, billDetailFailure(QStringLiteral("Failed to update status"), reason), SnackKind::error);
        co_return;
    }
    if (next == InvoiceStatus::paid)
        SnackBar::show(screen, translate(QStringLiteral("Invoice %1 marked PAID")).arg(bill.invoiceNumber), SnackKind::success);
    else
        SnackBar::show(screen, translate(QStringLiteral("Invoice %1 marked UNPAID")).arg(bill.invoiceNumber), SnackKind::warning);
}

QCoro::Task<> confirmAndDeleteBill(QPointer<QWidget> screen, QPointer<BottomSheet> sheet, InvoiceModel bill)
{
    if (!screen)
        co_return;
    QPointer<AppDialog> dialog = new BillDeleteDialog(bill.invoiceNumber, screen);
    QCoro::Task<bool> asking = openAndAwaitAccepted(dialog);
    const bool confirmed = co_await std::move(asking);
    // Nothing is deleted if the screen closed while the question was open, even after a yes.
    if (!confirmed || !screen)
        co_return;
    // Fetched after the dialog, which may stay open for long, so the write goes to the notifier in
    // use now.
    QPointer<InvoiceNotifier> store(&invoicesProvider());
    QCoro::Task<bool> deleting = store->deleteInvoice(bill.id);
    const bool deleted = co_await std::move(deleting);
    const std::optional<QString> reason = store ? store->lastError() : std::nullopt;
    if (!screen)
        co_return;
    closeBillSheet(sheet);
    if (deleted)
        SnackBar::show(screen, translate(QStringLiteral("✓ Moved bill #%1 to Recycle Bin")).arg(bill.invoiceNumber), SnackKind::warning);
    else
        SnackBar::show(screen, billDetailFailure(QStringLiteral("Failed to delete bill"), reason), SnackKind::error);
}

void editOrReturnBill(QPointer<QWidget> screen, InvoiceModel bill, CustomerModel customer)
{
    if (!screen)
        return;
    const QString partyName = customer.name;
    // The two lists the sheet hands back are not used: openEditedBill() reads the stored bill, and
    // the new total serves only if that read finds none.
    showEditBillReturnSheet(screen, partyName, bill, [screen, bill, customer](QList<QJsonObject>, QList<QJsonObject>, Money newTotal) {
        // The callback is a plain function and cannot wait, so the read and the opening of the
        // slip go on by themselves.
        if (screen)
            startDetached(openEditedBill(bill, customer, newTotal));
    });
}

void openBillPosSlip(InvoiceModel bill, CustomerModel customer)
{
    // Returns before the preview has opened; the bill and customer travel inside the route's extra
    // data.
    startDetached(routerProvider().push(QStringLiteral("/bill_preview"), buildBillPreviewExtra(bill, customer)));
}

} // namespace tv
