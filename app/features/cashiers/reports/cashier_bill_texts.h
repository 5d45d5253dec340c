#pragma once
// What the cashier sales sheet and its PDF say about one bill: whom it was for, what it sold, what
// came back. Shared so the sheet and the printed report always agree.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace tv {

// The returned-line value of a line (quantity below zero): its |total| when that is not zero,
// else |quantity| x unit price. Zero for any other line.
Money cashierReturnedLineValue(const CashierBillLine& line);
// The bill's returned lines added up (a return bill's own net is not among them).
Money cashierReturnedValue(const CashierBill& bill);
// The trimmed party name; else the customer's name by id; else the fallback.
QString cashierBillCustomer(const CashierBill& bill, const QHash<QString, QString>& customerNames, const QString& fallback);
// "Sugar (2x), Tea (1.50x)" style lists: each line's product name ("Item" when blank) and the
// quantity as the quantity rule writes it, in the pattern given ("%1 (%2x)", "%1 ×%2").
QString cashierSoldLinesText(const CashierBill& bill, const QString& pattern, const QString& itemWord, bool withUnitPrice = false);
QString cashierReturnedLinesText(const CashierBill& bill, const QString& itemWord);

} // namespace tv
