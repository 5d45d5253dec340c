#pragma once
// A report period of the hub as the hub shows it: the totals of the combined book (party ledger,
// cash book, expenses), its entries newest first read in pages, the period's sales bills read in
// pages with their summary. All read by SQL on the database worker (data/period_rows).
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/ledger_totals.h"
#include "features/pos/models/invoice_model.h"
#include "features/reports/models/period_figures.h"
#include "features/reports/state/report_query_notifier.h"

#include <QCoro/QCoroTask>

namespace tv {

class AppContext;
class ProviderScope;

// The period's sales bills as one line sums them: every bill counts, returns apart.
struct PeriodBillsSummary {
    int bills = 0;
    Money gross{};
    Money returns{};
    // The net totals after returns of the bills that are no return bills (the graphs' sales).
    Money salesTotal{};
    Money net() const { return gross - returns; }
    bool operator==(const PeriodBillsSummary&) const = default;
};

ReportQueryNotifier<PeriodFigures>& reportStatsProvider(ProviderScope& scope, ReportPeriod period);
// Bills created at or after the period's start (no upper bound).
ReportQueryNotifier<PeriodBillsSummary>& periodBillsSummaryProvider(ProviderScope& scope, ReportPeriod period);

// Of the active business, read on the worker; count < 0: all from offset.
// The period's entries, newest first, as the hub's list and its CSV show them.
QCoro::Task<QueryOutcome<QList<TransactionModel>>> readPeriodEntries(AppContext& context, ReportPeriod period, qint64 offset, int count);
// The period's bills with their lines, newest first.
QCoro::Task<QueryOutcome<QList<InvoiceModel>>> readPeriodBills(AppContext& context, ReportPeriod period, qint64 offset, int count);

} // namespace tv
