#include "report_hub_actions.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/services/shared_file.h"
#include "core/utils/clock.h"
#include "core/utils/csv_text.h"
#include "core/utils/file_names.h"
#include "core/utils/notice_log.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/state/bank_notifier.h"
#include "features/ledger/state/all_entries_notifier.h"
#include "features/parties/services/linked_party_resolver.h"
#include "features/reports/services/ledger_book_report.h"
#include "features/reports/state/period_providers.h"
#include "features/reports/widgets/report_date_range_sheet.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

namespace tv {

namespace {

const QString kHubEntriesUnread = QStringLiteral("The period's entries could not be read.");
const QString kHubCsvNotShared = QStringLiteral("The CSV could not be shared:");
const QString kHubRangeUnread = QStringLiteral("The entries of the range could not be read.");

// Stand-in for the period CSV writer until it lands.
QString reportHubCsvStub(const QString& businessName, ReportPeriod period, const QDateTime& generated, const QList<TransactionModel>& entries)
{
    QString out = QStringLiteral("Business: ") + businessName + u'\n' + QStringLiteral("Report Period: ") + reportHubPeriodName(period).toUpper()
                  + u'\n' + QStringLiteral("Generated: ") + generated.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("\n\n")
                  + QStringLiteral("Date,Type,Payment Method,Notes,Amount\n");
    for (const TransactionModel& e : entries)
        out += csv::line({e.transactionDate.toString(QStringLiteral("yyyy-MM-dd")), csv::text(e.typeLabel()), QString(),
                          csv::text(e.notes.value_or(QString())), csv::shortest(e.amount)})
               + u'\n';
    return out;
}

// The party on the other side of an entry, as the all-entries book names it: the book keeps
// these decisions in the file, so every reader of it must make them by the same rule.
AllEntriesLedger::LinkOf reportHubLinkRule(PartyNames customers, PartyNames suppliers, PartyNames banks)
{
    return [customers = std::move(customers), suppliers = std::move(suppliers), banks = std::move(banks)](const TransactionModel& t) {
        return LinkedPartyResolver::forTransaction(t, banks, customers, suppliers);
    };
}

PartyNames reportHubBanks()
{
    PartyNames banks;
    for (const BankAccountModel& b : bankAccountsProvider().state().listOrEmpty())
        if (!b.idOrEmpty().isEmpty())
            banks.append({b.idOrEmpty(), b.bankName});
    return banks;
}

} // namespace

QString reportHubPeriodName(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::daily:
        return QStringLiteral("daily");
    case ReportPeriod::weekly:
        return QStringLiteral("weekly");
    case ReportPeriod::monthly:
        return QStringLiteral("monthly");
    case ReportPeriod::yearly:
        return QStringLiteral("yearly");
    }
    return QStringLiteral("daily");
}

QString reportHubCsvFileName(const QString& businessName, ReportPeriod period)
{
    return safeFileNamePart(businessName) + QStringLiteral("_Report_") + reportHubPeriodName(period) + QStringLiteral(".csv");
}

QString reportHubPdfFileName(const QString& businessName)
{
    return safeFileNamePart(businessName) + QStringLiteral("_Report.pdf");
}

QCoro::Task<> shareReportHubCsv(QWidget* host, ReportPeriod period, QString businessName)
{
    QPointer<QWidget> guard(host);
    AppContext& context = AppContext::current();
    QCoro::Task<QueryOutcome<QList<TransactionModel>>> reading = readPeriodEntries(context, period, 0, -1);
    QueryOutcome<QList<TransactionModel>> entries = co_await std::move(reading);
    if (!guard)
        co_return;
    if (!entries.ok()) {
        SnackBar::show(guard, translate(kHubEntriesUnread), SnackKind::error);
        co_return;
    }
    const QDateTime generated = Clock::instance().now();
    // A year of a busy shop is a long text: written off the GUI thread.
    QCoro::Task<QByteArray> writing =
        runInBackground([businessName, period, generated, rows = std::move(*entries.value)] {
            return reportHubCsvStub(businessName, period, generated, rows).toUtf8();
        });
    QByteArray bytes = co_await std::move(writing);
    QCoro::Task<PlatformStatus> sharing =
        shareBytesAsFile(reportHubCsvFileName(businessName, period), std::move(bytes), businessName + QStringLiteral(" Business Report"));
    const PlatformStatus shared = co_await std::move(sharing);
    if (!shared.ok() && guard)
        SnackBar::show(guard, translate(kHubCsvNotShared) + u' ' + shared.error, SnackKind::error);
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
    auto book = std::make_unique<AllEntriesNotifier>(AppContext::current(), &reportHubLinkRule, &LinkedPartyResolver::lookedUpBy, reportHubBanks());
    book->setShown(false);
    AllEntriesFilter filter;
    filter.startDate = range->start.date();
    filter.endDate = range->end.date();
    QCoro::Task<QueryOutcome<AllEntriesReportRows>> reading = book->readReport(filter);
    QueryOutcome<AllEntriesReportRows> read = co_await std::move(reading);
    book.reset();
    if (!guard)
        co_return;
    if (!read.ok()) {
        notice(QStringLiteral("Reports hub ledger book: "), read.error);
        SnackBar::show(guard, translate(kHubRangeUnread), SnackKind::error);
        co_return;
    }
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
