#include "cashier_dashboard_screen.h"

namespace tv {

// First form: the hub's owner registers the page here.
void registerCashierDashboardPage() {}

} // namespace tv
