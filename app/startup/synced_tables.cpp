#include "synced_tables.h"

#include "backup_books_registration.h"
#include "core/offline/feature_made_tables.h"
#include "core/utils/start_only.h"
#include "features/auth/data/profile_tables.h"
#include "features/banks/data/bank_tables.h"
#include "features/business/data/business_mirror_domains.h"
#include "features/business/data/business_tables.h"
#include "features/customers/data/customer_mirror_domains.h"
#include "features/customers/data/customer_tables.h"
#include "features/installments/data/installment_tables.h"
#include "features/customers/data/loyalty_point_tables.h"
#include "features/expenses/data/expense_mirror_domains.h"
#include "features/expenses/data/expense_tables.h"
#include "features/ledger/data/ledger_mirror_domains.h"
#include "features/ledger/data/ledger_tables.h"
#include "features/partnerships/data/partnership_tables.h"
#include "features/reminders/data/reminder_tables.h"
#include "features/pos/data/pos_mirror_domains.h"
#include "features/pos/data/pos_tables.h"
#include "features/printer/data/printer_mirror_domains.h"
#include "features/printer/data/printer_tables.h"
#include "features/products/data/product_mirror_domains.h"
#include "features/products/data/product_tables.h"
#include "features/partnerships/data/partnership_mirror_domains.h"
#include "features/staff/data/staff_mirror_domains.h"
#include "features/staff/data/staff_tables.h"
#include "features/recycle_bin/data/recycle_bin_tables.h"
#include "features/suppliers/data/supplier_tables.h"
#include "features/tax_authority/data/fbr_tables.h"
#include "features/vouchers/data/voucher_tables.h"

#include <mutex>

namespace tv {

namespace {

// A later table may read what an earlier one brought: the parties come before the ledger entries
// that name them, and the other tables after both.
TV_START_ONLY void registerTablesInPullOrder()
{
    registerBusinessTables();
    registerProfileTables();
    registerCustomerTables();
    registerSupplierTables();
    registerLedgerTables();
    registerExpenseTables();
    registerProductTables();
    registerStaffTables();
    registerInvoiceTables();
    registerVoucherTables();
    registerInstallmentTables();
    registerReminderTables();
    registerBankTables();
    registerLoyaltyPointTables();
    registerExpenseBookTables();
    registerItemAttributeTables();
    registerPosSessionTables();
    registerBarcodeLabelTables();
    registerStockMovementTables();
    registerPrinterTables();
    registerFbrTables();
    // Last: an item's record comes with the tables above.
    registerRecycleBinTables();
}

// The refreshed domains come down in this order; the others are only known by name.
TV_START_ONLY void registerMirrorDomainsInRefreshOrder()
{
    registerProductMirrorDomains();
    registerPosMirrorDomains();
    registerPrinterMirrorDomains();
    registerStaffMirrorDomains();
    registerExpenseMirrorDomains();
    registerCustomerMirrorDomains();
    registerLedgerMirrorDomains();
    registerBusinessMirrorDomains();
    // Replaces the business's bare entry in its place with how the book's lists merge.
    registerPartnershipMirrorDomains();
}

} // namespace

TV_START_ONLY void registerSyncedTables()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerTablesInPullOrder();
        registerMirrorDomainsInRefreshOrder();
        // Not synced row by row, but a restored backup brings their rows.
        feature_made_tables::add(&partnership_tables::create);
        registerBackupBooks();
    });
}

} // namespace tv
