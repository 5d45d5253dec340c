#pragma once
// The income statement and the sales-tax report of a date range, each read from the books by SQL
// on the database worker (data/profit_loss_rows, data/tax_report_rows). Keyed by the range: two
// ranges with the same start and end are one report.
#include "features/reports/models/profit_loss_statement.h"
#include "features/reports/models/tax_report.h"
#include "features/reports/state/report_query_notifier.h"

#include <QCoro/QCoroTask>

namespace tv {

class AppContext;
class ProviderScope;

using ProfitLossNotifier = ReportQueryNotifier<ProfitLossStatement>;
using TaxReportNotifier = ReportQueryNotifier<TaxReport>;

// Counts whole local days: from 00:00 of the start's day to 23:59:59.999 of the end's.
ProfitLossNotifier& profitLossProvider(ProviderScope& scope, const ReportDateRange& range);
// The range's own instants are its bounds.
TaxReportNotifier& taxReportProvider(ProviderScope& scope, const ReportDateRange& range);

// The bills of a tax report in its order, `count` from `offset` (count < 0: all of them), read on
// the worker for the active business.
QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>> readTaxInvoices(AppContext& context, ReportDateRange range, qint64 offset, int count);

} // namespace tv
