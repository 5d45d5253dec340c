/*
 * Registers the dashboard page and fills the shared launcher slots with functions that open the
 * allocation dialog and the sales report sheet, so callers can open them through the launchers
 * without including these widgets' headers.
 */
#include "cashier_pages.h"

#include "core/services/cashier_launchers.h"
#include "core/utils/start_only.h"
#include "features/cashiers/screens/cashier_dashboard_screen.h"
#include "features/cashiers/widgets/cashier_allocation_dialog.h"
#include "features/cashiers/widgets/cashier_sales_report_sheet.h"

namespace tv {

TV_START_ONLY void registerCashierPages()
{
    registerCashierDashboardPage();
    CashierLaunchers& launchers = cashierLaunchers();
    launchers.allocationDialog = [](QWidget* parent) { return showCashierAllocationDialog(parent); };
    launchers.salesReportSheet = [](QWidget* parent, std::optional<QString> name) {
        return showCashierSalesReportSheet(parent, std::move(name));
    };
}

} // namespace tv
