/*
 * Opens a report's bill in the bill preview by its id, after reading it again from the bill book.
 * The entry function only starts a detached coroutine, which reads the bill, tells a failed read
 * from a missing bill, and pushes the preview route with the bill and its customer.
 */
#include "cashier_bill_preview.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/snack_bar.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/services/bill_lookup.h"
#include "features/pos/services/bill_preview_extra.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

namespace {

std::optional<CustomerModel> previewCustomerOf(const InvoiceModel& bill)
{
    if (!bill.customerId)
        return std::nullopt;
    for (const CustomerModel& c : customersProvider().state().listOrEmpty())
        if (c.id == *bill.customerId)
            return c;
    return std::nullopt;
}

QCoro::Task<> openStoredCashierBill(QPointer<QWidget> context, QString billId, QString number)
{
    // The report holds a compact copy: the preview shows the bill as the book keeps it now.
    QCoro::Task<QueryOutcome<std::optional<InvoiceModel>>> reading = bill_lookup::readById(AppContext::current().scope(), billId);
    const QueryOutcome<std::optional<InvoiceModel>> answer = co_await reading;
    // The widget may be destroyed or hidden while the read runs; the check then ends the coroutine
    // and nothing opens.
    if (!context || !context->isVisible())
        co_return;
    // A read that failed is no proof the bill is gone: the owner may try again.
    if (!answer.ok()) {
        SnackBar::show(context, translate(QStringLiteral("Bill %1 could not be read. Please try again.")).arg(number), SnackKind::error);
        co_return;
    }
    // The read's value is itself optional: a successful read with nothing inside means the book
    // holds no bill with that id.
    const std::optional<InvoiceModel>& stored = *answer.value;
    if (!stored) {
        SnackBar::show(context, translate(QStringLiteral("Bill %1 is no longer in the bill book.")).arg(number), SnackKind::error);
        co_return;
    }
    startDetached(routerProvider().push(QStringLiteral("/bill_preview"), buildBillPreviewExtra(*stored, previewCustomerOf(*stored))));
}

} // namespace

void openCashierBillPreview(QWidget* context, const CashierBill& bill)
{
    // The id and number are copied into the coroutine's own parameters, since it can outlive the
    // bill reference.
    startDetached(openStoredCashierBill(QPointer<QWidget>(context), bill.id, bill.invoiceNumber));
}

} // namespace tv
