// The invoice store's sales not yet in the books: the vouchers the books refused at the sale,
// posted again until they land.
#include "invoice_notifier.h"

#include "features/pos/services/unbooked_sales.h"
#include "features/vouchers/data/voucher_repository.h"
#include "features/vouchers/state/voucher_providers.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/providers/record_store_steps.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

const QString kWaitingSalesError = QStringLiteral("Error posting waiting sales: ");

} // namespace

// Finds the active business and the counter tag, then hands both to postWaitingSalesOf. A failure
// ends in a notice here, so whoever awaits this task gets no exception from the posting.
QCoro::Task<> InvoiceNotifier::postWaitingSales()
{
    const QPointer<InvoiceNotifier> self(this);
    try {
        AppContext& ctx = context();
        const ContextAlive alive = ContextAlive::of(ctx);
        QCoro::Task<QString> asking = record_store_steps::business(ctx);
        const QString business = co_await asking;
        // The context or this notifier may be gone after a co_await, so both are checked again
        // before they are used.
        alive.check();
        if (!self || business.isEmpty())
            co_return;
        QCoro::Task<QString> tagging = voucherRepositoryProvider(ctx.scope()).counterTag();
        const QString tag = co_await tagging;
        alive.check();
        if (self)
            postWaitingSalesOf(business, tag);
    } catch (...) {
        notice(kWaitingSalesError, error_hooks::currentExceptionText());
    }
}

// Runs from start to end without suspending. The result holds the vouchers that were stored, and
// is empty when nothing waits, nothing lands or the transaction fails.
QList<VoucherModel> InvoiceNotifier::postWaitingSalesOf(const QString& business, const QString& tag)
{
    AppContext& ctx = context();
    // Declared outside the try block because the steps after the commit still need it.
    QList<VoucherModel> landed;
    try {
        SqliteConnection& c = ctx.service<OfflineDatabase>().connection();
        const QList<VoucherModel> waiting = unbooked_sales::waiting(c, business);
        if (waiting.isEmpty())
            return {};
        VoucherRepository& vouchers = voucherRepositoryProvider(ctx.scope());
        SqliteTransaction tx(c);
        // One that the books still refuse waits on; the others land.
        for (const VoucherModel& draft : waiting)
            if (std::optional<VoucherModel> stored = storeInSavepoint(c, vouchers, draft, tag))
                landed.append(std::move(*stored));
        QStringList bills;
        for (const VoucherModel& v : landed)
            bills.append(v.invoiceId.value_or(QString()));
        // The landed bills are forgotten in the same transaction that stores their vouchers, so
        // one commit covers both and a posted sale does not stay in the waiting list.
        unbooked_sales::forget(c, bills);
        tx.commit();
    } catch (...) {
        // Vouchers may already be in the landed list when this is reached, but without a commit
        // they do not count, so the caller gets an empty list and no one is told of them.
        notice(kWaitingSalesError, error_hooks::currentExceptionText());
        return {};
    }
    if (landed.isEmpty())
        return {};
    // Their rows wait in the queue; they may be sent now that they are committed.
    ctx.service<OfflineRepository>().unitStored({});
    afterVouchersChanged(landed);
    return landed;
}

} // namespace tv
