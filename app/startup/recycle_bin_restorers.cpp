/*
 * Runs the features' restorer registrations one after another inside a single call_once. The first
 * call does the work, a concurrent call waits for it to finish, and later calls return at once.
 * The standard startup reaches it through initSqliteFactory, after the synced tables are
 * registered and before the database is opened.
 */
#include "recycle_bin_restorers.h"

#include "core/utils/start_only.h"
#include "entry_goods_keeper.h"

#include "features/banks/state/bank_restorer.h"
#include "features/cashiers/state/cashier_restorer.h"
#include "features/customers/state/customer_restorer.h"
#include "features/expenses/state/expense_restorer.h"
#include "features/ledger/state/entry_restorers.h"
#include "features/pos/state/invoice_restorer.h"
#include "features/products/state/product_restorer.h"
#include "features/installments/state/installment_notifier.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "features/suppliers/state/supplier_restorer.h"

#include <mutex>

namespace tv {

TV_START_ONLY void registerRecycleBinRestorers()
{
    static std::once_flag once;
    // If a registration throws, the flag stays unset and the exception reaches the caller. The
    // next call then starts again from the customers.
    std::call_once(once, [] {
        registerCustomerRestorer();
        registerSupplierRestorer();
        registerEntryRestorers();
        // An entry's delete gives its goods back and its restore takes them again.
        registerEntryGoodsKeeper();
        registerProductRestorer();
        registerInvoiceRestorer();
        registerExpenseRestorer();
        registerBankRestorer();
        registerCashierRestorer();
        registerStaffRestorer();
        registerStaffPaymentRestorer();
        registerInstallmentRestorer();
    });
}

} // namespace tv
