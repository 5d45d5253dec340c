#pragma once
// Where the hub's analytics card reads its figures: the period totals, the period's bills, the
// chart series and the trend. The providers of the books, unless a test hands its own.
#include "features/ledger/services/ledger_totals.h"

#include <functional>

namespace tv {

class ProviderScope;
struct ChartDataSeries;
struct PeriodBillsSummary;
struct PeriodFigures;
template <typename T>
class ReportQueryNotifier;

struct ReportsGraphSources {
    std::function<ReportQueryNotifier<PeriodFigures>&(ReportPeriod)> stats;
    std::function<ReportQueryNotifier<PeriodBillsSummary>&(ReportPeriod)> bills;
    std::function<ReportQueryNotifier<ChartDataSeries>&(ReportPeriod)> series;
    std::function<ReportQueryNotifier<double>&(ReportPeriod)> trend;

    static ReportsGraphSources providers(ProviderScope& scope);
};

} // namespace tv
