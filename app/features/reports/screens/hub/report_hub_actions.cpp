/*
 * Runs the hub's CSV sharing and its ledger book as coroutines started from a host widget. The
 * ledger book goes through picking a range, reading its entries and offering the sheet, and each
 * step starts only if the one before gave a result. The host may be destroyed during any wait, so
 * both keep it in a QPointer and test that before showing anything on it.
 */
#include "report_hub_actions.h"

#include "core/app_context.h"
#include "core/utils/file_names.h"
#include "core/utils/notice_log.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "features/ledger/state/all_entries_notifier.h"
#include "features/parties/services/all_entries_links.h"
#include "features/reports/services/ledger_book_report.h"
#include "features/reports/services/period_entries_csv.h"
#include "features/reports/widgets/report_date_range_sheet.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

namespace tv {

namespace {

const QString kHubCsvNotShared = QStringLiteral("The CSV could not be shared:");
const QString kHubRangeUnread = QStringLiteral("The entries of the range could not be read.");

} // namespace

QString reportHubPdfFileName(const QString& businessName)
{
    return safeFileNamePart(businessName) + QStringLiteral("_Report.pdf");
}

QCoro::Task<> shareReportHubCsv(QWidget* host, ReportPeriod period, QString businessName)
{
    QPointer<QWidget> guard(host);
    // Read and written on the database worker in one job: a year of a busy shop never holds the
    // window up, nor sits in memory as records.
    QCoro::Task<QString> sharing = sharePeriodEntriesCsv(AppContext::current(), period, std::move(businessName));
    const QString failure = co_await std::move(sharing);
    // An empty text means success and shows nothing; a failure whose host is gone is dropped.
    if (!failure.isEmpty() && guard)
        SnackBar::show(guard, translate(kHubCsvNotShared) + u' ' + failure, SnackKind::error);
}

QCoro::Task<> printReportHubLedgerBook(QWidget* host, QString businessName, QString currencySymbol)
{
    QPointer<QWidget> guard(host);
    QCoro::Task<std::optional<ReportDateRange>> picking = showReportDateRangePicker(host);
    const std::optional<ReportDateRange> range = co_await std::move(picking);
    if (!range || !guard)
        co_return;
    // The combined entries of the range's whole days, read on the worker as the all-entries
    // book lists them (with their parties); nothing of the list on screen is read.
    auto book = std::make_unique<AllEntriesNotifier>(AppContext::current(), &allEntriesLinkRule, &LinkedPartyResolver::lookedUpBy, allEntriesBanks());
    book->setShown(false);
    AllEntriesFilter filter;
    filter.startDate = range->start.date();
    filter.endDate = range->end.date();
    QCoro::Task<QueryOutcome<AllEntriesReportRows>> reading = book->readReport(filter);
    QueryOutcome<AllEntriesReportRows> read = co_await std::move(reading);
    // The rows now live in the outcome, so the notifier is released before the sheet opens instead
    // of staying alive as long as it does.
    book.reset();
    // Tested before the outcome, so a closed hub also ends a failed read without a logged notice.
    if (!guard)
        co_return;
    if (!read.ok()) {
        // The log gets the read's own error, the user a general translated sentence.
        notice(QStringLiteral("Reports hub ledger book: "), read.error);
        SnackBar::show(guard, translate(kHubRangeUnread), SnackKind::error);
        co_return;
    }
    // Shared ownership lets copies of the build function use one list, which lives on until the
    // last copy is gone.
    auto entries = std::make_shared<QList<LedgerBookEntry>>();
    entries->reserve(read.value->rows.size());
    for (const entry_links::PageRow& r : read.value->rows)
        entries->append({r.row.transaction, r.row.partyName, r.row.isYouGot});
    ReportBuildOperation build = [businessName, currencySymbol, range = *range, entries]() {
        return buildLedgerBookPdfDoc(businessName, currencySymbol, range, *entries);
    };
    QCoro::Task<> sheet = showReportActionOptionsSheet(guard, std::move(build), reportHubPdfFileName(businessName), businessName + QStringLiteral(" Report"));
    co_await std::move(sheet);
}

} // namespace tv
