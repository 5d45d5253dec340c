/*
 * Keeps one process-wide reporter and hands it bill ids, answering with an empty, non-error report
 * while none is set.
 */
#include "saved_bill_report.h"

#include "core/utils/start_only.h"

namespace tv {

namespace {

SavedBillReporter& installedReporter()
{
    static SavedBillReporter reporter;
    return reporter;
}

} // namespace

TV_START_ONLY void installSavedBillReporter(SavedBillReporter reporter)
{
    installedReporter() = std::move(reporter);
}

QCoro::Task<SavedBillReport> reportSavedBill(QString billId)
{
    // A copy, so installing another reporter during the await leaves this call's own in place.
    const SavedBillReporter reporter = installedReporter();
    if (!reporter)
        co_return SavedBillReport{};
    QCoro::Task<SavedBillReport> reporting = reporter(std::move(billId));
    co_return co_await reporting;
}

} // namespace tv
