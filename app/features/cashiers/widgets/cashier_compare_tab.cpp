#include "cashier_compare_tab.h"

#include "features/cashiers/state/cashier_sales_figures.h"

namespace tv {

// First form: the tab's owner replaces these bodies.
CashierCompareTab::CashierCompareTab(CashierSalesFigures& figures, QWidget* parent) : QWidget(parent), m_figures(figures) {}

void CashierCompareTab::setCashiers(QStringList, QString) {}

} // namespace tv

#include "moc_cashier_compare_tab.cpp"
