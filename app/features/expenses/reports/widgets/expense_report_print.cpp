// The expense reports' direct print, the one part of them that needs the window.
#include "features/expenses/reports/expense_reports.h"

#include "features/expenses/reports/expense_book_report.h"
#include "features/expenses/reports/expense_summary_report.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/report_delivery.h"
#include "core/utils/ui_text.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

#include <exception>

namespace tv {

namespace {

// The progress dialog over the parent's window while the document is built and painted; the
// failure goes to the caller once the dialog is gone.
QCoro::Task<> buildAndPrint(QWidget* parent, ReportBuildOperation build, QString fileName, QString title)
{
    // Becomes null by itself if the dialog is destroyed during one of the awaits, for example
    // together with its parent window.
    QPointer<AppDialog> progress;
    // Without a visible parent no progress dialog is opened, but the report is still built and
    // printed.
    if (parent && parent->isVisible())
        progress = openReportProgress(parent, uiText(QStringLiteral("Generating %1...")).arg(title));
    std::exception_ptr failure;
    try {
        ReportDocument doc = co_await build();
        // Let go before printing starts, so that the progress dialog does not stay up beside the
        // print dialog.
        if (progress)
            progress->deleteLater();
        co_await printOrDownloadPdf(std::move(doc), fileName);
    } catch (...) {
        failure = std::current_exception();
    }
    // Needed when build() throws, because the line above was then skipped. If the dialog is
    // already waiting to be deleted, asking again changes nothing.
    if (progress)
        progress->deleteLater();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

QCoro::Task<> generateComprehensiveExpensePdf(QWidget* parent, QList<ExpenseAccountModel> accounts, QString businessName,
                                              QString currencySymbol, QList<ExpenseEntryModel> entries, QDate start, QDate end)
{
    // One range serves both the entries chosen and the file name, so the two cannot name different
    // days.
    const ReportDateRange range = expenseReportDays(start, end);
    // The lambda owns its data, since the build runs inside another coroutine. Its captures are
    // const when it is called, so they are handed on as copies and stay intact.
    ReportBuildOperation build = [accounts = std::move(accounts), businessName = std::move(businessName),
                                  currencySymbol = std::move(currencySymbol), entries = std::move(entries), range]() {
        return buildComprehensiveExpensePdfDoc(accounts, businessName, currencySymbol, entries, range);
    };
    QCoro::Task<> printing = buildAndPrint(parent, std::move(build), comprehensiveExpenseFileName(range), translate(kExpenseSummaryTitle));
    co_await std::move(printing);
}

QCoro::Task<> generateExpenseBookPdf(QWidget* parent, QString businessName, QString currencySymbol, QList<ExpenseEntryModel> entries,
                                     QDate start, QDate end)
{
    const ReportDateRange range = expenseReportDays(start, end);
    ReportBuildOperation build = [businessName = std::move(businessName), currencySymbol = std::move(currencySymbol),
                                  entries = std::move(entries), range]() {
        return buildExpenseBookPdfDoc(businessName, currencySymbol, entries, range);
    };
    QCoro::Task<> printing = buildAndPrint(parent, std::move(build), expenseBookFileName(range), translate(kExpenseBookTitle));
    co_await std::move(printing);
}

} // namespace tv
