#include "cashier_sales_figures.h"

namespace tv {

// First form: the figures' owner replaces these bodies.
CashierSalesFigures::CashierSalesFigures(AppContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    m_state.loading = false;
}

CashierSalesFigures::~CashierSalesFigures() = default;

void CashierSalesFigures::setPeriod(CashierPeriod period)
{
    m_state.period = std::move(period);
    emit changed();
}

void CashierSalesFigures::setSlotFilter(std::optional<QString> slot)
{
    m_state.slotFilter = std::move(slot);
    emit changed();
}

void CashierSalesFigures::setTracking(std::optional<QString>, QString) { emit changed(); }
void CashierSalesFigures::setCompareCashier(QString) { emit changed(); }

} // namespace tv

#include "moc_cashier_sales_figures.cpp"
