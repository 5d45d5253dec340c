#include "expense_reports.h"

#include "expense_book_report.h"
#include "expense_summary_report.h"
#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"

namespace tv {

namespace {

// What every expense report takes on the interface's thread before its worker starts: the
// logo and the theme (the worker only reads the faces it names).
struct ReportStart {
    ReportHeaderInfo header;
};

QCoro::Task<ReportStart> startExpenseReport(const QString& title, const ReportDateRange& range, const QString& businessName)
{
    const std::optional<QByteArray> logo = co_await ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
    ReportStart start;
    start.header.title = title;
    start.header.start = range.start;
    start.header.end = range.end;
    start.header.businessName = businessName;
    start.header.businessLogo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    start.header.generatedAt = Clock::instance().now();
    co_return start;
}

QString expenseReportFileName(const QString& prefix, const ReportDateRange& range)
{
    return safePdfFileName(prefix + ReportDateRange::formatDay(range.start) + u'_' + ReportDateRange::formatDay(range.end)
                           + QStringLiteral(".pdf"));
}

} // namespace

QCoro::Task<ReportDocument> buildComprehensiveExpensePdfDoc(QList<ExpenseAccountModel> accounts, QString businessName,
                                                            QString currencySymbol, QList<ExpenseEntryModel> entries,
                                                            ReportDateRange range)
{
    QCoro::Task<ReportStart> starting = startExpenseReport(kExpenseSummaryTitle, range, businessName);
    ReportStart start = co_await std::move(starting);
    auto work = [kit = ReportKit(reportTheme()), start = std::move(start), currencySymbol = std::move(currencySymbol), range,
                 accounts = std::move(accounts), entries = std::move(entries)] {
        const ExpenseSummaryContent content = expenseSummaryContent(accounts, entries, range);
        return layOutExpenseSummary(kit, start.header, currencySymbol, content);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

QCoro::Task<ReportDocument> buildExpenseBookPdfDoc(QString businessName, QString currencySymbol, QList<ExpenseEntryModel> entries,
                                                   ReportDateRange range)
{
    QCoro::Task<ReportStart> starting = startExpenseReport(kExpenseBookTitle, range, businessName);
    ReportStart start = co_await std::move(starting);
    auto work = [kit = ReportKit(reportTheme()), start = std::move(start), currencySymbol = std::move(currencySymbol), range,
                 entries = std::move(entries)] {
        const ExpenseBookContent content = expenseBookContent(entries, range);
        return layOutExpenseBook(kit, start.header, currencySymbol, content);
    };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

QString comprehensiveExpenseFileName(const ReportDateRange& range)
{
    return expenseReportFileName(QStringLiteral("ComprehensiveExpense_"), range);
}

QString expenseBookFileName(const ReportDateRange& range)
{
    return expenseReportFileName(QStringLiteral("ExpenseBook_"), range);
}

} // namespace tv
