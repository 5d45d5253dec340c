#pragma once
// The month's purchases and expenses worked out over whole lists at a given moment: the rules the
// home's aggregates (home_figures_rows) count by, kept to check them against.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace tv {

struct CashEntryModel;
struct ExpenseEntryModel;
struct InvoiceModel;
struct TransactionModel;

namespace dashboard_figures {

Money monthPurchases(const QList<TransactionModel>& ledger, const QList<CashEntryModel>& cash, const QDateTime& now);
Money monthExpenses(const QList<ExpenseEntryModel>& expenses, const QDateTime& now);

} // namespace dashboard_figures
} // namespace tv
