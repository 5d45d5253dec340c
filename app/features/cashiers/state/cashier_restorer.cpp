/*
 * Lets the recycle bin put removed cashiers back: the handler registered here passes an item's
 * stored data to the roster and turns its answer into the bin's result.
 */
#include "cashier_restorer.h"

#include "core/app_context.h"
#include "core/utils/start_only.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

namespace tv {

namespace {

QCoro::Task<RecycleBinRestore> restoreCashier(AppContext& context, RecycleBinItem item)
{
    CashierAllocationNotifier& roster = cashierAllocationProvider(context.scope());
    QCoro::Task<bool> restoring = roster.restoreAllocation(item.originalData);
    // Read straight after the await, since the next roster operation replaces lastError.
    if (!co_await restoring)
        co_return RecycleBinRestore::failed(roster.lastError());
    co_return RecycleBinRestore::done();
}

} // namespace

TV_START_ONLY void registerCashierRestorer()
{
    // Keyed by the roster's own constant, the kind its removed entries carry.
    RecycleBinRestorers::add(CashierAllocationNotifier::kBinKind, &restoreCashier);
}

} // namespace tv
