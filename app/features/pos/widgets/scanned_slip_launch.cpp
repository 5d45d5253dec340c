/*
 * Turns what a scan found into the scanned-slip sheet and hands it two callbacks, built only when
 * there is a bill: one pushes the bill preview, the other opens the return sheet. Party names come
 * from the bill first and from the loaded customers second. The desktop frame reaches the same
 * coroutine through the opener installed at the end, as a detached task.
 */
#include "scanned_slip_launch.h"

#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/start_only.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/services/bill_preview_extra.h"
#include "features/products/state/product_notifier.h"
#include "features/shell/services/global_scan.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "pos_dialog_launchers.h"
#include "scanned_slip_action_sheet.h"

namespace tv {

namespace {

std::optional<CustomerModel> customerOf(const InvoiceModel& bill)
{
    if (!bill.customerId)
        return std::nullopt;
    // Looks only through the customers already in the state, so a bill whose customer is not among
    // them counts as having none.
    for (const CustomerModel& c : customersProvider().state().listOrEmpty())
        if (c.id == bill.customerId)
            return c;
    return std::nullopt;
}

} // namespace

std::optional<QString> billPartyName(const InvoiceModel& bill)
{
    // Names are trimmed before the test: a party name of spaces falls through to the customer's,
    // and a blank customer name to none.
    const QString own = bill.partyName.value_or(QString()).trimmed();
    if (!own.isEmpty())
        return own;
    if (const auto customer = customerOf(bill); customer && !customer->name.trimmed().isEmpty())
        return customer->name.trimmed();
    return std::nullopt;
}

QString returnPartyName(const InvoiceModel& bill)
{
    return billPartyName(bill).value_or(QStringLiteral("Walk-in / Cash Customer"));
}

QCoro::Task<> openScannedSlip(QPointer<QWidget> screen, std::optional<InvoiceModel> bill, std::optional<ReceiptQrParseResult> token,
                              QString code, std::function<void()> beforeOpen)
{
    auto idTask = BusinessService::instance().getActiveBusinessId();
    QString shopId = co_await std::move(idTask);
    // The screen may have been destroyed while the id was awaited, and the QPointer is then null.
    if (!screen)
        co_return;
    if (BusinessService::instance().isProvisional(shopId))
        shopId.clear();
    std::function<void()> open;
    std::function<void()> giveBack;
    if (bill) {
        // Keeps its own copy of the bill, because the optional is moved into the sheet below. The
        // customer is looked up at the press, not now.
        open = [bill = *bill, beforeOpen] {
            if (beforeOpen)
                beforeOpen();
            startDetached(routerProvider().push(QStringLiteral("/bill_preview"), buildBillPreviewExtra(bill, customerOf(bill))));
        };
        giveBack = [screen, bill = *bill] {
            // Checked again because the screen can go while the sheet is open.
            if (!screen)
                return;
            // The edit tells the bill's screens itself.
            showEditBillReturnSheet(screen, returnPartyName(bill), bill,
                                    [](QList<QJsonObject>, QList<QJsonObject>, Money) { startDetached(productsProvider().reload()); });
        };
    }
    showScannedSlipActionSheet(screen, shopId, currencyProvider().state().symbol(), std::move(bill), std::move(open), std::move(giveBack),
                               std::move(token), std::move(code));
}

TV_START_ONLY void installFrameSlipSheet()
{
    DesktopLayoutScaffold::setScannedSlipOpener([](QWidget* frame, const GlobalScanOutcome& outcome) {
        startDetached(openScannedSlip(QPointer<QWidget>(frame), outcome.invoice, outcome.token, outcome.code));
    });
}

} // namespace tv
