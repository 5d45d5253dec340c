#pragma once
// Works the home's figures out from the stores' lists at a given moment. Pure, so it runs on a
// worker thread over copies of the lists.
#include "features/dashboard/models/dashboard_figures.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace tv {

struct CashEntryModel;
struct ExpenseEntryModel;
struct InvoiceModel;
struct TransactionModel;

struct DashboardFiguresInput {
    QList<InvoiceModel> invoices;
    QList<TransactionModel> ledger;
    QList<CashEntryModel> cash;
    QList<ExpenseEntryModel> expenses;
    // The combined entry list today's sales are counted over, for yesterday's.
    QList<TransactionModel> combined;
    bool storesLoaded = false;
};

namespace dashboard_figures {

// ready is set; the period's series, the month's sales (the "This Month" series' total), the
// month's purchases and expenses and yesterday's sales, each in one pass over its list.
DashboardFigures compute(const DashboardFiguresInput& in, const QString& period, const QDateTime& now);

Money monthPurchases(const QList<TransactionModel>& ledger, const QList<CashEntryModel>& cash, const QDateTime& now);
Money monthExpenses(const QList<ExpenseEntryModel>& expenses, const QDateTime& now);
// The credit entries of the local day before now's, by the rule today's sales follow.
Money yesterdaySales(const QList<TransactionModel>& combined, const QDateTime& now);

} // namespace dashboard_figures
} // namespace tv
