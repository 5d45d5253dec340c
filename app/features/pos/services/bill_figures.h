#pragma once
// The bill book's figures as SQL aggregates over the stored bills of a business, by the rules of
// bill_sums: no figure walks a list of bills.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace bill_figures {

// The net sales of now's calendar month (local time): the month's bills that are no return and
// not returned, each at its amount after returns as the bill's detail shows it
// (InvoiceModel::effectiveNetTotal), as monthlySalesTotal counts them. Throws SqliteError.
Money monthSales(SqliteConnection& c, const QString& businessId, const QDateTime& now);

} // namespace bill_figures
} // namespace tv
