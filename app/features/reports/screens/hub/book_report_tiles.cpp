/*
 * Makes the grid's tiles and the coroutine that each tap starts. Most taps share one flow: it asks
 * for a range, awaits the records, then gives the sheet an operation that builds the document from
 * its own copies, so a tap supplies just its names, a read and a builder. The daily sales,
 * cashier, FBR and general ledger taps take paths of their own. Reads in the shared flow come back
 * as an outcome, either a value or an error text, and failures are told in one place. The host is
 * a guarded pointer, tested before it is used because the widget can be destroyed during an await.
 */
#include "book_report_tiles.h"

#include "book_report_layout.h"
#include "book_report_reads.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "features/cashbook/reports/cash_book_report.h"
#include "features/cashbook/state/cash_book_notifier.h"
#include "features/cashiers/widgets/cashier_sales_report_sheet.h"
#include "features/expenses/reports/expense_reports.h"
#include "features/expenses/state/expense_book_notifier.h"
#include "features/products/services/stock_book_report.h"
#include "features/products/state/product_notifier.h"
#include "features/reports/services/bill_book_report.h"
#include "features/reports/services/ledger_book_report.h"
#include "features/reports/services/profit_loss_document.h"
#include "features/reports/services/tax_report_document.h"
#include "features/reports/state/profit_loss_providers.h"
#include "features/reports/widgets/report_date_range_sheet.h"
#include "features/staff/reports/staff_book_report.h"
#include "features/tax_authority/reports/fbr_report.h"
#include "features/tax_authority/state/fbr_settings_notifier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <stdexcept>

namespace tv::book_report {

namespace {

using BookReportHost = QPointer<QWidget>;

// Opens the log entry of a failed read: for the ledger the entry starts "Book report: The ledger:
// " and the error follows.
const QString kBookReportNotice = QStringLiteral("Book report: ");

// Filled by position in tiles(), symbol first. Both fields are strings, so a swap would still
// compile and put the currency where the business name belongs.
struct BookReportTexts {
    QString symbol;
    QString business;
};

// The picked range; none when the sheet was dismissed or the hub closed meanwhile.
QCoro::Task<std::optional<ReportDateRange>> bookReportRange(BookReportHost host)
{
    // The pointer turns null once the widget is destroyed, so a closed hub is caught here before
    // the picker gets a raw pointer to it.
    if (!host)
        co_return std::nullopt;
    QCoro::Task<std::optional<ReportDateRange>> asking = showReportDateRangePicker(host.data());
    std::optional<ReportDateRange> range = co_await std::move(asking);
    if (!host)
        co_return std::nullopt;
    // Both a dismissed sheet and a closed hub reach the caller as an empty optional, so one test
    // covers them.
    co_return range;
}

// The sheet under the tile's heading and the file named by the business and the tile's suffix.
QCoro::Task<> bookReportOffer(BookReportHost host, ReportBuildOperation build, BookReportTexts t, QString suffix, QString heading)
{
    // Records may have taken a while to read; if the hub closed in that time, they are dropped
    // without a word.
    if (!host)
        co_return;
    // The build operation is handed over without being run here. Only the file name is worked out
    // at this point, from the business and a suffix such as "_LedgerReport.pdf".
    QCoro::Task<> sheet = showReportActionOptionsSheet(host.data(), std::move(build), fileName(t.business, suffix), std::move(heading));
    co_await std::move(sheet);
}

// A book that could not be read is said so: an empty document would pass for the books.
void bookReportUnread(const BookReportHost& host, const QString& book, const QString& error)
{
    // Logged before the host is tested, so a failure leaves its trace even when the hub has
    // closed. An empty error gets a stand-by wording in the log, while the snack bar just ends
    // after "could not be read".
    notice(kBookReportNotice + book + QStringLiteral(": "), error.isEmpty() ? QStringLiteral("the read did not finish") : error);
    if (host)
        SnackBar::show(host, book + QStringLiteral(" could not be read") + (error.isEmpty() ? QString() : QStringLiteral(": ") + error),
                       SnackKind::error);
}

// A read that throws its failure, as an outcome.
template <typename T>
QCoro::Task<QueryOutcome<T>> bookReportCaught(QCoro::Task<T> reading)
{
    // The await must sit inside the try: a failed task rethrows its exception there, not where the
    // task was made.
    try {
        T value = co_await std::move(reading);
        co_return QueryOutcome<T>{std::move(value), {}};
    } catch (const std::exception& e) {
        // Only exceptions derived from std::exception become an error text; anything else passes
        // on to the awaiting tap.
        co_return QueryOutcome<T>{std::nullopt, QString::fromUtf8(e.what())};
    }
}

// A report's answer once read, as an outcome; a store gone meanwhile is a read that did not finish.
template <typename T>
QCoro::Task<QueryOutcome<T>> bookReportSettled(ReportQueryNotifier<T>& notifier)
{
    // The notifier is used just to start the wait. After the await this coroutine looks at the
    // returned state alone, so it does not touch a store that has gone meanwhile.
    QCoro::Task<std::optional<QueryState<T>>> settling = settledReport(notifier);
    const std::optional<QueryState<T>> state = co_await std::move(settling);
    // All three must hold: a state came back, it is loaded and it carries a value. A loaded state
    // without a value counts as a failure.
    if (state && state->loaded() && state->value)
        co_return QueryOutcome<T>{*state->value, {}};
    // The text may be empty, for a missing state or one without an error; bookReportUnread has
    // wording for that case.
    const QString error = state ? state->error.value_or(QString()) : QString();
    co_return QueryOutcome<T>{std::nullopt, error};
}

// What a tile's book is called in a failure line, its file's suffix and the sheet's heading.
struct BookReportBook {
    // Starts a sentence, as in "The ledger could not be read", so it needs its article and
    // capital.
    QString name;
    QString suffix;
    QString heading;
};

// Starts the read of one book for the picked range. A failure should come back in the outcome,
// since bookRangedTap does not catch exceptions.
template <typename Records>
using BookReportRead = std::function<QCoro::Task<QueryOutcome<Records>>(ReportDateRange)>;
// Makes the document from the texts, range and records. The references point into the build
// operation's captures.
template <typename Records>
using BookReportBuilder = std::function<QCoro::Task<ReportDocument>(const BookReportTexts&, const ReportDateRange&, const Records&)>;

// The flow of a tile over a picked range: the range, its records read on the worker (a failed
// read is said so and opens nothing), then the sheet that builds the book from them.
template <typename Records>
QCoro::Task<> bookRangedTap(BookReportHost host, BookReportTexts t, BookReportBook book, BookReportRead<Records> read,
                            BookReportBuilder<Records> builder)
{
    // The callers are plain functions that return this coroutine's task. All parameters are taken
    // by value, so the frame owns them through every await, whatever becomes of the caller's
    // copies.
    QCoro::Task<std::optional<ReportDateRange>> asking = bookReportRange(host);
    const std::optional<ReportDateRange> range = co_await std::move(asking);
    if (!range)
        co_return;
    // A QCoro task runs as soon as it is created, so the read begins at this call and the next
    // line waits for its result.
    QCoro::Task<QueryOutcome<Records>> reading = read(*range);
    QueryOutcome<Records> records = co_await std::move(reading);
    // Past this test the value is dereferenced, so a read that reports success must also carry a
    // value, even an empty one.
    if (!records.ok()) {
        bookReportUnread(host, book.name, records.error);
        co_return;
    }
    // The operation owns the builder, the range and the records, so it needs nothing from this
    // frame once the tap has ended. The records are moved to spare a copy of a long list, while t
    // is copied because the offer below still needs the business name.
    ReportBuildOperation build = [builder = std::move(builder), t, range = *range, records = std::move(*records.value)] {
        return builder(t, range, records);
    };
    QCoro::Task<> offering = bookReportOffer(host, std::move(build), t, book.suffix, book.heading);
    co_await std::move(offering);
}

// The records of a book whose document reads them itself as the sheet builds it.
struct BookReadByDocument {};

// Lets a self-reading document use the ranged flow: the range is still asked for, but this step
// succeeds at once with an empty record. The value has to be present because bookRangedTap
// dereferences it.
QCoro::Task<QueryOutcome<BookReadByDocument>> bookReadByDocument(ReportDateRange)
{
    co_return QueryOutcome<BookReadByDocument>{BookReadByDocument{}, {}};
}

// The tax report's figures and every one of its bills.
struct BookTaxRecords {
    TaxReport report;
    QList<TaxInvoiceEntry> invoices;
};

// Two reads in a row, joined into one outcome. The bills are asked for only once the figures have
// arrived, and an error in either one fails the whole report, so figures never appear without
// their bills.
QCoro::Task<QueryOutcome<BookTaxRecords>> bookTaxRecords(ReportDateRange range)
{
    AppContext& context = AppContext::current();
    // Resolved when the read runs, after the range was picked, so the scope is the one current at
    // that moment and not the one from when the tiles were made.
    QCoro::Task<QueryOutcome<TaxReport>> settling = bookReportSettled(taxReportProvider(context.scope(), range));
    QueryOutcome<TaxReport> report = co_await std::move(settling);
    if (!report.ok())
        co_return QueryOutcome<BookTaxRecords>{std::nullopt, report.error};
    QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>> listing = readTaxInvoices(context, range, 0, -1);
    QueryOutcome<QList<TaxInvoiceEntry>> invoices = co_await std::move(listing);
    if (!invoices.ok())
        co_return QueryOutcome<BookTaxRecords>{std::nullopt, invoices.error};
    co_return QueryOutcome<BookTaxRecords>{BookTaxRecords{std::move(*report.value), std::move(*invoices.value)}, {}};
}

// --- The taps ------------------------------------------------------------------------------

QCoro::Task<> bookLedgerTap(BookReportHost host, BookReportTexts t)
{
    return bookRangedTap<QList<LedgerBookEntry>>(
        host, t, {QStringLiteral("The ledger"), QStringLiteral("_LedgerReport.pdf"), QStringLiteral("Ledger Report")}, ledgerEntries,
        [](const BookReportTexts& texts, const ReportDateRange& range, const QList<LedgerBookEntry>& entries) {
            return buildLedgerBookPdfDoc(texts.business, texts.symbol, range, entries);
        });
}

// The till is asked by calendar day: the range's clock times are cut off for the read, while the
// document still gets the full range.
QCoro::Task<> bookCashTap(BookReportHost host, BookReportTexts t)
{
    return bookRangedTap<QList<CashEntryModel>>(
        host, t, {QStringLiteral("The cash book"), QStringLiteral("_CashReport.pdf"), QStringLiteral("Cash Book Report")},
        [](ReportDateRange range) {
            CashBookNotifier& till = cashBookProvider(AppContext::current().scope());
            return bookReportCaught(till.entries(range.start.date(), range.end.date()));
        },
        [](const BookReportTexts& texts, const ReportDateRange& range, const QList<CashEntryModel>& entries) {
            return buildCashBookPdfDoc(texts.business, range, entries, texts.symbol);
        });
}

// Asks for no range: the period is fixed at the moment of the tap. The operation holds that range,
// so running it again later still covers midnight up to the tap, not up to the later time.
QCoro::Task<> bookDailySalesTap(BookReportHost host, BookReportTexts t)
{
    const ReportDateRange range = dailySalesPeriod(Clock::instance().now());
    const QString title = QStringLiteral("Daily Sales Report");
    ReportBuildOperation build = [t, range, title]() { return billBookDocument(t.business, t.symbol, range, title); };
    QCoro::Task<> offering = bookReportOffer(host, std::move(build), t, QStringLiteral("_DailySalesReport.pdf"), title);
    co_await std::move(offering);
}

// The sheet does its own work, so neither the texts nor a range is passed on; the empty optional
// goes where a value could be given.
QCoro::Task<> bookCashierTap(BookReportHost host)
{
    if (!host)
        co_return;
    QCoro::Task<> sheet = showCashierSalesReportSheet(host.data(), std::nullopt);
    co_await std::move(sheet);
}

// Builds with the same billBookDocument call as the daily sales tap; only the range and the title
// differ.
QCoro::Task<> bookBillTap(BookReportHost host, BookReportTexts t)
{
    return bookRangedTap<BookReadByDocument>(
        host, t, {QStringLiteral("The bills"), QStringLiteral("_BillReport.pdf"), QStringLiteral("Bill Book Report")}, bookReadByDocument,
        [](const BookReportTexts& texts, const ReportDateRange& range, const BookReadByDocument&) {
            return billBookDocument(texts.business, texts.symbol, range, bill_book_report::kTitle);
        });
}

// The read ignores the range and takes the catalogue as it stands at the tap. The picked dates
// reach the document alone, so they do not select products.
QCoro::Task<> bookStockTap(BookReportHost host, BookReportTexts t)
{
    return bookRangedTap<QList<ProductModel>>(
        host, t, {QStringLiteral("The stock book"), QStringLiteral("_StockReport.pdf"), QStringLiteral("Stock Book Report")},
        [](ReportDateRange) { return bookReportCaught(productsProvider().readCatalogue()); },
        [](const BookReportTexts& texts, const ReportDateRange& range, const QList<ProductModel>& products) {
            return buildStockBookPdfDoc(texts.business, texts.symbol, products, range.start, range.end);
        });
}

// Like the bill report, it has no records of its own to pass: the document call gets just the
// texts and the range.
QCoro::Task<> bookStaffTap(BookReportHost host, BookReportTexts t)
{
    return bookRangedTap<BookReadByDocument>(
        host, t, {QStringLiteral("The staff book"), QStringLiteral("_StaffReport.pdf"), staff_book_report::kTitle}, bookReadByDocument,
        [](const BookReportTexts& texts, const ReportDateRange& range, const BookReadByDocument&) {
            return staffBookDocument(texts.business, texts.symbol, range);
        });
}

// Unlike the cash book, the read gets the range's full moments and not just its days.
QCoro::Task<> bookExpenseTap(BookReportHost host, BookReportTexts t)
{
    return bookRangedTap<QList<ExpenseEntryModel>>(
        host, t, {QStringLiteral("The expense book"), QStringLiteral("_ExpenseReport.pdf"), QStringLiteral("Expense Book Report")},
        [](ReportDateRange range) {
            ExpenseBookNotifier& book = expenseBookProvider(AppContext::current().scope());
            return bookReportCaught(book.entries(range.start, range.end));
        },
        [](const BookReportTexts& texts, const ReportDateRange& range, const QList<ExpenseEntryModel>& entries) {
            return buildExpenseBookPdfDoc(texts.business, texts.symbol, entries, range);
        });
}

// The figures and the bill list travel as one record, so the document gets both from the same tap.
QCoro::Task<> bookTaxTap(BookReportHost host, BookReportTexts t)
{
    return bookRangedTap<BookTaxRecords>(
        host, t, {QStringLiteral("The tax report"), QStringLiteral("_TaxReport.pdf"), QStringLiteral("Tax Report")}, bookTaxRecords,
        [](const BookReportTexts& texts, const ReportDateRange& range, const BookTaxRecords& taxes) {
            return buildTaxReportPdfDoc(texts.business, texts.symbol, range, taxes.report, taxes.invoices);
        });
}

// Waits on a notifier made for the picked range. The builder gets no range of its own, only the
// statement that was read for it.
QCoro::Task<> bookProfitLossTap(BookReportHost host, BookReportTexts t)
{
    return bookRangedTap<ProfitLossStatement>(
        host, t, {QStringLiteral("The profit and loss"), QStringLiteral("_PnL.pdf"), QStringLiteral("Profit & Loss Statement")},
        [](ReportDateRange range) { return bookReportSettled(profitLossProvider(AppContext::current().scope(), range)); },
        [](const BookReportTexts& texts, const ReportDateRange&, const ProfitLossStatement& pnl) {
            return buildProfitLossPdfDoc(texts.business, texts.symbol, pnl);
        });
}

// Written out apart from bookRangedTap because it needs two more steps between the read and the
// sheet: it narrows the bills to the exact moments, and it stops with a message when none are
// left.
QCoro::Task<> bookFbrTap(BookReportHost host, BookReportTexts t)
{
    QCoro::Task<std::optional<ReportDateRange>> asking = bookReportRange(host);
    const std::optional<ReportDateRange> range = co_await std::move(asking);
    if (!range)
        co_return;
    // billsOfDays throws its failure, so it is wrapped to give the same outcome that the shared
    // flow tests.
    QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = bookReportCaught(billsOfDays(*range));
    QueryOutcome<QList<InvoiceModel>> read = co_await std::move(reading);
    if (!read.ok()) {
        bookReportUnread(host, QStringLiteral("The bills"), read.error);
        co_return;
    }
    QList<InvoiceModel> bills = std::move(*read.value);
    // Both ends included, as moments: the range's days were read, its instants bound it.
    QList<InvoiceModel> inRange;
    // For a range from 09:30 to 17:00 on one day, bills made at 09:30 and at 17:00 exactly stay,
    // and one made at 08:15 or 17:01 goes. Each kept bill is moved out, so the first list must not
    // be read after this loop.
    for (InvoiceModel& bill : bills)
        if (bill.createdAt >= range->start && bill.createdAt <= range->end)
            inRange.append(std::move(bill));
    if (!host)
        co_return;
    if (inRange.isEmpty()) {
        SnackBar::show(host, kNoInvoices, SnackKind::error, std::chrono::seconds(4));
        co_return;
    }
    // Read after the last await, then copied into plain strings, so the operation does not hold a
    // reference into the settings. Without saved settings the three numbers are empty and the
    // report is still offered.
    const std::optional<FbrSettingsModel>& settings = fbrSettingsProvider().current();
    const fbr_report::Registration numbers{settings ? settings->ntn : QString(), settings ? settings->strn : QString(),
                                           settings ? settings->posId : QString()};
    // The captured bills are the narrowed list under the old name, not the day-wide list above.
    ReportBuildOperation build = [t, range = *range, numbers, bills = std::move(inRange)]() {
        return buildFbrReportPdfDoc(t.business, t.symbol, bills, numbers.ntn, numbers.posId, range.start, range.end, numbers.strn);
    };
    QCoro::Task<> offering = bookReportOffer(host, std::move(build), t, QStringLiteral("_FBR_Report.pdf"), fbr_report::kSheetTitle);
    co_await std::move(offering);
}

// Needs neither host nor texts, since it leaves the hub for another route. The task ends when the
// push does, and the pushed page's result is dropped.
QCoro::Task<> bookGeneralLedgerTap()
{
    QCoro::Task<QVariant> pushing = routerProvider().push(QStringLiteral("/vouchers/reports"));
    co_await std::move(pushing);
}

} // namespace

ReportDateRange dailySalesPeriod(const QDateTime& now)
{
    // Converted first, because the day must be the local one: at UTC+5, Monday 20:30 UTC is
    // Tuesday 01:30, so the period starts on Tuesday at 00:00 and lasts an hour and a half.
    const QDateTime local = now.toLocalTime();
    return {QDateTime(local.date(), QTime(0, 0)), local};
}

QList<Tile> tiles(QWidget* host, const QString& currencySymbol, const QString& businessName)
{
    // Each tap captures this guarded pointer and its own copy of the texts. They are passed on by
    // value, so a running tap does not depend on the tile list staying alive.
    const BookReportHost h(host);
    const BookReportTexts t{currencySymbol, businessName};
    return {
        {QStringLiteral("Ledger Report"), QStringLiteral("All customer ledger logs"), IconKind::book, QColor(0x5F, 0x5A, 0xF6),
         [h, t] { return bookLedgerTap(h, t); }},
        {QStringLiteral("Cash Report"), QStringLiteral("Cash In / Out records"), IconKind::cash, QColor(0x2E, 0x7D, 0x32),
         [h, t] { return bookCashTap(h, t); }},
        {QStringLiteral("Daily Sales Report"), QStringLiteral("All daily bill & item records"), IconKind::receiptLong, QColor(0x00, 0x89, 0x7B),
         [h, t] { return bookDailySalesTap(h, t); }},
        {QStringLiteral("Cashier Report"), QStringLiteral("Per-cashier bills & items log"), IconKind::badge, QColor(0x8E, 0x24, 0xAA),
         [h] { return bookCashierTap(h); }},
        {QStringLiteral("Bill Report"), QStringLiteral("Sales invoice records"), IconKind::receipt, QColor(0x19, 0x76, 0xD2),
         [h, t] { return bookBillTap(h, t); }},
        {QStringLiteral("Stock Report"), QStringLiteral("Inventory status and value"), IconKind::inventory, QColor(0xEF, 0x6C, 0x00),
         [h, t] { return bookStockTap(h, t); }},
        {QStringLiteral("Staff Report"), QStringLiteral("Staff account listings"), IconKind::groups, QColor(0x6D, 0x4C, 0x41),
         [h, t] { return bookStaffTap(h, t); }},
        {QStringLiteral("Expense Report"), QStringLiteral("Track category-wise expenses"), IconKind::wallet, QColor(0xC6, 0x28, 0x28),
         [h, t] { return bookExpenseTap(h, t); }},
        {QStringLiteral("Tax Report"), QStringLiteral("GST/Sales Tax Summary"), IconKind::percent, QColor(0x39, 0x49, 0xAB),
         [h, t] { return bookTaxTap(h, t); }},
        {QStringLiteral("Profit & Loss"), QStringLiteral("Revenue, COGS, Net Income"), IconKind::trendingUp, QColor(0x0D, 0x94, 0x88),
         [h, t] { return bookProfitLossTap(h, t); }},
        {QStringLiteral("FBR Report"), QStringLiteral("FBR Tax & Compliance PDF"), IconKind::verified, fbr_report::kAccent,
         [h, t] { return bookFbrTap(h, t); }},
        {QStringLiteral("General Ledger"), QStringLiteral("Day Book, Bank Book, Trial Balance"), IconKind::accountTree, QColor(0x45, 0x5A, 0x64),
         [] { return bookGeneralLedgerTap(); }},
    };
}

} // namespace tv::book_report
