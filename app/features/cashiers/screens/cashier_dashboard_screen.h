#pragma once
// The owner's cashier hub at "/cashier-dashboard": the roster with each cashier's figures of the
// chosen period, the before/after comparison and the day by day audit, each with its PDF.
namespace tv {

void registerCashierDashboardPage();

} // namespace tv
