/*
 * One shared set of callbacks, filled from outside, lets both open functions show their dialogs
 * without knowing them; an unset callback makes the call finish at once.
 */
#include "cashier_launchers.h"

namespace tv {

CashierLaunchers& cashierLaunchers()
{
    static CashierLaunchers launchers;
    return launchers;
}

QCoro::Task<> openCashierAllocationDialog(QWidget* parent)
{
    if (const auto& open = cashierLaunchers().allocationDialog)
        co_await open(parent);
}

QCoro::Task<> openCashierSalesReportSheet(QWidget* parent, std::optional<QString> cashierName)
{
    if (const auto& open = cashierLaunchers().salesReportSheet)
        co_await open(parent, std::move(cashierName));
}

} // namespace tv
