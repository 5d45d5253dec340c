#include "cashier_sales_analytics.h"

namespace tv {

// First form: the analytics' owner replaces these bodies.
bool CashierBill::isReturn() const
{
    return returnedFromInvoiceId.has_value() || status.toLower() == QLatin1String("returned");
}

Money CashierBill::billNet() const
{
    return effectiveNetTotal.abs();
}

QString resolveInvoiceSlotLabel(const CashierBill&, const QList<CashierAllocationModel>&)
{
    return QStringLiteral("Unscheduled / General");
}

QList<CashierSalesSummary> computeCashierSalesSummaries(const CashierBills&, const QList<CashierAllocationModel>&, const QString&,
                                                        std::optional<CashierDateRange>, std::optional<QString>)
{
    return {};
}

QList<WholeTrackingDateGroup> buildWholeTrackingDateGroups(const CashierBills&, std::optional<CashierDateRange>, std::optional<QString>,
                                                           const QString&)
{
    return {};
}

CashierBeforeAfterComparison computeCashierBeforeAfterComparison(const CashierBills&, const QString& cashierName,
                                                                 std::optional<CashierDateRange>, const QString&)
{
    CashierBeforeAfterComparison c;
    c.cashierName = normalizeReportCashierName(cashierName);
    return c;
}

QString formatCashierQuantity(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace tv
