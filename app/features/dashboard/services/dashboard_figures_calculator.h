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
    bool storesLoaded = false;
    // The language the chart's labels are written in.
    AppLocale locale;
};

namespace dashboard_figures {

// ready is set; the period's series, the month's sales (the "This Month" series' total), the
// month's purchases and expenses, each in one pass over its list. The sales of today and
// yesterday are the books' own aggregate (home_sales_rows), not worked out here.
DashboardFigures compute(const DashboardFiguresInput& in, const QString& period, const QDateTime& now);

Money monthPurchases(const QList<TransactionModel>& ledger, const QList<CashEntryModel>& cash, const QDateTime& now);
Money monthExpenses(const QList<ExpenseEntryModel>& expenses, const QDateTime& now);

} // namespace dashboard_figures
} // namespace tv
