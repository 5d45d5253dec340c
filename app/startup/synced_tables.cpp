#include "synced_tables.h"

#include "core/offline/pending_tables.h"
#include "features/auth/data/profile_tables.h"
#include "features/business/data/business_tables.h"
#include "features/customers/data/customer_tables.h"
#include "features/ledger/data/ledger_tables.h"
#include "features/printer/data/printer_tables.h"
#include "features/products/data/product_tables.h"
#include "features/suppliers/data/supplier_tables.h"

#include <mutex>

namespace tv {

void registerSyncedTables()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerBusinessTables();
        registerProfileTables();
        registerCustomerTables();
        registerSupplierTables();
        registerLedgerTables();
        registerPendingTableSpecs();
        registerProductTables();
        registerPrinterTables();
    });
}

} // namespace tv
