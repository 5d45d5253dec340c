#include "cashier_tracking_tab.h"

#include "features/cashiers/state/cashier_sales_figures.h"

namespace tv {

// First form: the tab's owner replaces these bodies.
CashierTrackingTab::CashierTrackingTab(CashierSalesFigures& figures, QWidget* parent) : QWidget(parent), m_figures(figures) {}

void CashierTrackingTab::setCashierNames(QStringList) {}

} // namespace tv

#include "moc_cashier_tracking_tab.cpp"
