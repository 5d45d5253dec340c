#pragma once
// Where the hub's sales records read the period's bills: its summary and its pages. The providers
// of the books, unless a test hands its own.
#include "core/providers/query_outcome.h"
#include "features/ledger/services/ledger_totals.h"
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace tv {

class ProviderScope;
struct PeriodBillsSummary;
template <typename T>
class ReportQueryNotifier;

struct PeriodSalesSources {
    std::function<ReportQueryNotifier<PeriodBillsSummary>&(ReportPeriod)> summary;
    // count < 0: all from offset.
    std::function<QCoro::Task<QueryOutcome<QList<InvoiceModel>>>(ReportPeriod, qint64 offset, int count)> bills;

    static PeriodSalesSources providers(ProviderScope& scope);
};

} // namespace tv
