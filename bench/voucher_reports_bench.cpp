// The accounting reports over a three-year voucher book, 300,000 vouchers with 900,000 ledger
// lines: opening the reports screen until its four books show (goal: read off the GUI thread,
// whose longest gap stays under 50 ms), the profit and loss and balance sheet from 2,000
// trial-balance rows in one walk (goal: within 5 ms), and a day book of 3,000 lines printed (goal:
// within 2 s, the GUI's longest gap under 50 ms). Each figure is the median of rounds; printed,
// never checked.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/documents/report_theme.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/provider_scope.h"
#include "core/utils/clock.h"
#include "features/vouchers/reports/widgets/accounting_report_print.h"
#include "features/vouchers/screens/voucher_reports_list.h"
#include "features/vouchers/screens/voucher_reports_screen.h"
#include "features/vouchers/services/financial_statements.h"
#include "features/vouchers/state/voucher_report_providers.h"

#include <QtCore/QElapsedTimer>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kVouchers = 300'000;
constexpr int kLinesPerVoucher = 3;
constexpr int kSecondsApart = 315; // 300,000 vouchers over about three years
constexpr int kAccounts = 400;
constexpr int kRounds = 5;
constexpr int kTickMs = 4;
constexpr int kWaitMs = 180'000;
const QString kBusiness = QStringLiteral("7c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f");

bool waitFor(QApplication& app, const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    app.processEvents();
    return done();
}

// The book ends now: a cash, a bank and a counter line per voucher, a few drafts and
// cancellations.
void fill(SqliteConnection& db)
{
    const QDateTime first = Clock::instance().now().toLocalTime().addSecs(-qint64(kVouchers) * kSecondsApart);
    const QString start = first.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    SqliteTransaction tx(db);
    db.run("INSERT INTO bank_accounts (id, business_id, bank_name) VALUES ('bank-1', ?, 'Meezan')", {kBusiness});
    db.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?2) "
           "INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, total_amount, created_at, party_name, "
           "payment_method, account_id) "
           "SELECT 'v-' || i, ?1, 'JV-' || i, 'journal', strftime('%Y-%m-%dT%H:%M:%S.000', ?3, '+' || (i * ?4) || ' seconds'), "
           "CASE WHEN i % 50 = 0 THEN 'draft' WHEN i % 97 = 0 THEN 'cancelled' ELSE 'approved' END, 100 + (i % 5000), "
           "strftime('%Y-%m-%dT%H:%M:%S.000', ?3, '+' || (i * ?4) || ' seconds'), 'Party ' || (i % 900), "
           "CASE WHEN i % 3 = 1 THEN 'bank_transfer' ELSE 'cash' END, CASE WHEN i % 3 = 1 THEN 'bank-1' ELSE 'cash_in_hand' END FROM n",
           {kBusiness, kVouchers, start, kSecondsApart});
    db.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?2), k(j) AS (VALUES (0), (1), (2)) "
           "INSERT INTO voucher_entries (id, voucher_id, business_id, account_id, account_name, account_type, debit, credit, entry_date) "
           "SELECT 'v-' || i || '-e' || j, 'v-' || i, ?1, "
           "CASE WHEN j = 0 THEN CASE WHEN i % 3 = 1 THEN 'bank-1' ELSE 'cash_in_hand' END ELSE 'acc-' || ((i * 7 + j) % ?5) END, "
           "CASE WHEN j = 0 THEN CASE WHEN i % 3 = 1 THEN 'Meezan Bank' ELSE 'Cash in Hand' END ELSE 'Account ' || ((i * 7 + j) % ?5) END, "
           "CASE WHEN j = 0 THEN 'asset' ELSE CASE ((i * 7 + j) % ?5) % 5 WHEN 0 THEN 'asset' WHEN 1 THEN 'liability' WHEN 2 THEN 'equity' "
           "WHEN 3 THEN 'revenue' ELSE 'expense' END END, "
           "CASE WHEN j = 0 THEN 2 * (100 + (i % 5000)) ELSE 0 END, CASE WHEN j = 0 THEN 0 ELSE 100 + (i % 5000) END, "
           "strftime('%Y-%m-%dT%H:%M:%S.000', ?3, '+' || (i * ?4) || ' seconds') FROM n, k",
           {kBusiness, kVouchers, start, kSecondsApart, kAccounts});
    tx.commit();
    db.exec("ANALYZE");
}

QList<TrialBalanceRow> manyAccounts(int n)
{
    QList<TrialBalanceRow> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        TrialBalanceRow r;
        r.accountId = QStringLiteral("acc-%1").arg(i);
        r.accountName = QStringLiteral("Account %1").arg(i);
        r.accountType = VoucherAccountType(i % 5);
        r.totalDebit = Money::fromPaisas(100'000 + i * 37);
        r.totalCredit = Money::fromPaisas(90'000 + i * 41);
        rows.append(std::move(r));
    }
    return rows;
}

QList<DayBookRow> dayOfLines(int n)
{
    QList<DayBookRow> rows;
    rows.reserve(n);
    const QDateTime day = Clock::instance().now().toLocalTime();
    for (int i = 0; i < n; ++i) {
        DayBookRow r;
        r.voucher.voucherNumber = QStringLiteral("JV-%1").arg(i / 3);
        r.voucher.voucherDate = day;
        r.voucher.partyName = QStringLiteral("Party %1").arg(i % 90);
        r.voucher.status = i % 50 == 0 ? VoucherModel::kDraft : VoucherModel::kApproved;
        r.entryAccount = QStringLiteral("Account %1").arg(i % 400);
        r.debit = i % 3 == 0 ? Money::fromPaisas(20'000 + i) : Money();
        r.credit = i % 3 == 0 ? Money() : Money::fromPaisas(10'000 + i);
        rows.append(std::move(r));
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    setReportFontDirectory(QStringLiteral(TALVORO_BIN_DIR "/data/fonts"));
    fill(OfflineDatabase::instance().connection());
    std::printf("voucher_reports_bench: %d vouchers, %d ledger lines over %d accounts, seeded by SQL\n", kVouchers, kVouchers * kLinesPerVoucher,
                kAccounts + 2);
    ProviderScope& scope = AppContext::current().scope();
    registerVoucherReportsPage();

    bool failed = false;
    int dayLines = 0, cashLines = 0, bankLines = 0, accounts = 0;
    const Rounds open = runRounds(kRounds, [&](Rounds& r) {
        // A change of the book reads the trial balance again; the books are new keys per opening.
        trialBalanceReportProvider(scope).invalidate();
        GuiGapWatch watch(kTickMs);
        QElapsedTimer since;
        since.start();
        auto* screen = new VoucherReportsScreen;
        screen->resize(1366, 768);
        screen->show();
        const VoucherDateRange range{screen->selectedRange().start, screen->selectedRange().end};
        const bool read = waitFor(app, [&] {
            return dayBookReportProvider(scope, screen->selectedDate()).state().loaded() && cashBookReportProvider(scope, range).state().loaded()
                && bankBookReportProvider(scope, range).state().loaded() && trialBalanceReportProvider(scope).state().loaded();
        });
        (void)screen->grab();
        r.record("open", double(since.nsecsElapsed()) / 1e6);
        r.record("gap", watch.stop());
        GuiGapWatch sheetWatch(kTickMs);
        r.time("sheet", [&] {
            screen->showTab(VoucherReportsScreen::balanceSheetTab);
            (void)screen->grab();
        });
        r.record("sheet gap", sheetWatch.stop());
        dayLines = screen->listModel(VoucherReportsScreen::dayBookTab)->rowCount();
        cashLines = screen->listModel(VoucherReportsScreen::cashBookTab)->rowCount();
        bankLines = screen->listModel(VoucherReportsScreen::bankBookTab)->rowCount();
        accounts = screen->listModel(VoucherReportsScreen::trialBalanceTab)->rowCount();
        failed = failed || !read || accounts == 0 || cashLines == 0 || bankLines == 0;
        delete screen;
        app.processEvents();
    });
    if (failed) {
        std::printf("  FAILED: the four books were not read within %d s (%d accounts, %d cash and %d bank lines); no figures\n", kWaitMs / 1000,
                    accounts, cashLines, bankLines);
        return 1;
    }
    std::printf("  books shown: day %d lines, cash %d and bank %d lines of 30 days, trial balance %d accounts\n", dayLines, cashLines, bankLines,
                accounts);
    printGoalFigure("open until the four books show", open.spread("open"), "(read off the GUI thread)");
    printGoalFigure("longest GUI gap while they are read", open.spread("gap"), "< 50 ms");
    printGoalFigure("Balance Sheet tab shown, its lines built", open.spread("sheet"), "(no goal)");

    const QList<TrialBalanceRow> rows = manyAccounts(2000);
    Money check;
    const Rounds statements = runRounds(51, [&](Rounds& r) {
        r.time("walk", [&] {
            const FinancialStatements s = financialStatements(rows);
            check += s.balanceSheet.difference();
        });
    });
    printGoalFigure("P&L and balance sheet of 2,000 accounts", statements.spread("walk"), "<= 5 ms");

    auto* host = new VoucherReportsScreen;
    host->resize(1366, 768);
    host->show();
    auto& printing = *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
    AccountingReportRequest dayBook;
    dayBook.kind = AccountingReport::dayBook;
    dayBook.business = {QStringLiteral("Bench Store"), QStringLiteral("0300-1234567"), QStringLiteral("Mall Road")};
    dayBook.day = dayBook.today = Clock::instance().now().toLocalTime().date();
    dayBook.dayRows = dayOfLines(3000);
    bool printed = true;
    const Rounds print = runRounds(kRounds, [&](Rounds& r) {
        printing.jobs.clear();
        GuiGapWatch watch(kTickMs);
        QElapsedTimer since;
        since.start();
        const bool done = QCoro::waitFor(printAccountingReport(host, dayBook));
        r.record("print", double(since.nsecsElapsed()) / 1e6);
        r.record("gap", watch.stop());
        printed = printed && done && printing.jobs.size() == 1 && printing.jobs[0].pdf.size() > 100'000;
    });
    delete host;
    if (!printed) {
        std::printf("  FAILED: the day book of 3,000 lines did not reach the print dialog; no figures\n");
        return 1;
    }
    printGoalFigure("Day Book of 3,000 lines to the print dialog", print.spread("print"), "<= 2000 ms");
    printGoalFigure("longest GUI gap while it is printed", print.spread("gap"), "<= 50 ms");
    return 0;
}
