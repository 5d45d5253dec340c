#pragma once
// The bill book's figures as SQL aggregates over the stored bills of a business, by the rules of
// bill_sums: no figure walks a list of bills.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace bill_figures {

// The net sales of now's calendar month (local time): each counted bill at the amount its detail
// shows (bill_sums); a bill that returns another's goods is left out. Throws SqliteError.
Money monthSales(SqliteConnection& c, const QString& businessId, const QDateTime& now);

} // namespace bill_figures
} // namespace tv
