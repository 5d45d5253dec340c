// The cash book on a till of 20,000 entries over three years, seeded by SQL into the app's own
// file: the screen opened until its History's days show, a History of three years (1,095 days)
// applied, and the Entire Report's entries read from the till and laid out as the report's
// document, with the GUI thread's longest gap over each. Each figure is a median of rounds,
// printed beside its goal; a round whose answer never came prints FAILED and no figure.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/cashbook/reports/cash_book_report.h"
#include "features/cashbook/screens/cash_book_screen.h"
#include "features/cashbook/state/cash_book_notifier.h"
#include "features/cashbook/widgets/cash_history_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 5;
constexpr int kTickMs = 4;
// The limit for one wait, not for the whole run; the failure message prints it as 120 s.
constexpr int kWaitMs = 120'000;
constexpr int kEntries = 20'000;
constexpr int kDays = 1095;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");

// Runs the event loop on the GUI thread until done() holds or kWaitMs has passed. The condition is
// asked between passes, so it should be cheap and free of side effects.
bool waitFor(QApplication& app, const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    // One last pass delivers what is still queued, and done() is asked again, so an answer that
    // came right at the limit still counts.
    app.processEvents();
    return done();
}

// The entries of the whole till, read on the worker, then the report's document laid out.
QCoro::Task<int> entireReport(CashBookNotifier& book)
{
    QCoro::Task<QList<CashEntryModel>> reading = book.entries(kEverFirst, kEverLast, {});
    QList<CashEntryModel> entries = co_await std::move(reading);
    // Taken now because the list is moved into the report builder below.
    const qsizetype count = entries.size();
    const QDateTime now = Clock::instance().now().toLocalTime();
    // The last entry is taken as the oldest, which relies on the store handing entries over newest
    // first. An empty till gets a fixed day instead, since last() needs at least one entry.
    const QDate first = entries.isEmpty() ? QDate(2020, 1, 1) : entries.last().entryDate.date();
    QCoro::Task<ReportDocument> building =
        buildCashBookPdfDoc(QStringLiteral("Bench Store"), ReportDateRange{QDateTime(first, QTime(0, 0)), now}, std::move(entries), QStringLiteral("Rs"));
    ReportDocument doc = co_await std::move(building);
    (void)doc;
    // The caller compares this count with the number seeded, so a partial read fails the run.
    co_return int(count);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    const QDate today = Clock::instance().now().toLocalTime().date();
    // One day less than kDays, because both ends count: from 1,094 days ago up to and including
    // today makes 1,095 days.
    const QDate first = today.addDays(-(kDays - 1));
    {
        SqliteTransaction tx(db);
        // Whole-number division spreads the entries evenly, oldest day first. Entries 0 to 18 fall
        // on day 0 (18 * 1095 / 20000 = 0), entry 19 on day 1, and entry 19,999 on day 1,094,
        // which is today. Each day so gets 18 or 19 entries.
        db.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?2) "
               "INSERT INTO cash_entries (id, business_id, direction, amount, category, description, entry_date, created_at) "
               "SELECT 'cash-' || i, ?1, CASE WHEN i % 3 = 0 THEN 'cash_out' ELSE 'cash_in' END, 50 + (i % 97) * 12.25, "
               "CASE i % 4 WHEN 0 THEN 'Expense' WHEN 1 THEN 'Sales' WHEN 2 THEN 'Rent' ELSE 'Salary' END, 'Counter note ' || (i % 31), "
               "date(?3, '+' || (i * ?4 / ?2) || ' days'), strftime('%Y-%m-%dT%H:%M:%S.000', 'now', '-' || i || ' minutes') FROM n",
               {kBusiness, kEntries, first.toString(Qt::ISODate), kDays});
        // Committed before the store is first asked for below, so its reads find the whole till.
        tx.commit();
    }
    std::printf("cash_book_screen_bench: %d cash entries over %d days seeded by SQL\n", kEntries, kDays);
    // One store serves all rounds while the screen is built anew in each, so in later rounds its
    // figures may already be loaded when the screen opens.
    CashBookNotifier& book = cashBookProvider(AppContext::current().scope());

    bool failed = false;
    int reported = 0;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        // Started before the screen is constructed, so building and first painting it on the GUI
        // thread count towards the longest gap.
        GuiGapWatch openWatch(kTickMs);
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        auto* screen = new CashBookScreen;
        screen->resize(1366, 768);
        screen->show();
        (void)screen->grab();
        // All three conditions are needed: the figures come from the store, the days from the
        // screen's own read, and the row count rules out the moment when no read is running but no
        // day has arrived either.
        if (!waitFor(app, [&] { return book.state().loaded() && !screen->historyReading() && screen->historyModel()->rowCount() > 0; })) {
            std::printf("  the screen's figures or days never came (figures %s, %d days)\n", book.state().loaded() ? "read" : "not read",
                        screen->historyModel()->rowCount());
            failed = true;
        }
        // Recorded even after a failed wait; the failed flag keeps such times from being printed.
        r.record("open", double(sinceOpen.nsecsElapsed()) / 1e6);
        r.record("open gap", openWatch.stop());

        GuiGapWatch historyWatch(kTickMs);
        QElapsedTimer sinceRange;
        sinceRange.start();
        screen->showTab(CashBookScreen::historyTab);
        // The end is the last second of today, so today's entries lie inside the range.
        screen->applyRange(CashBookRange{QDateTime(first, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)), true});
        // Waits for exactly one row per day, so the rows of the range shown before do not pass for
        // the answer.
        if (!waitFor(app, [&] { return !screen->historyReading() && screen->historyModel()->rowCount() == kDays; })) {
            std::printf("  the three years' days never came (%d days)\n", screen->historyModel()->rowCount());
            failed = true;
        }
        (void)screen->grab();
        r.record("history", double(sinceRange.nsecsElapsed()) / 1e6);
        r.record("history gap", historyWatch.stop());

        GuiGapWatch reportWatch(kTickMs);
        QElapsedTimer sinceReport;
        sinceReport.start();
        // This is QCoro's waitFor, not the one above: it runs an event loop until the task ends,
        // so the gap watch keeps ticking while the report is read and built.
        reported = QCoro::waitFor(entireReport(book));
        r.record("report", double(sinceReport.nsecsElapsed()) / 1e6);
        r.record("report gap", reportWatch.stop());
        // Keeps a failure from an earlier step or round, even when this report is complete.
        failed = reported != kEntries || failed;
        delete screen;
        // Handles what the deleted screen left queued, so that work does not fall into the next
        // round's timing.
        app.processEvents();
    });
    // A single failed round withholds every figure. The count printed here is the last round's, so
    // it can be complete when an earlier wait was what failed.
    if (failed) {
        std::printf("  FAILED: the till was not read within %d s, or the report held %d of %d entries; no figures\n", kWaitMs / 1000, reported,
                    kEntries);
        return 1;
    }
    printGoalFigure("open until the History's days show", rounds.spread("open"), "(no goal)");
    printGoalFigure("longest GUI gap while opening", rounds.spread("open gap"), "< 50 ms");
    printGoalFigure("three years of History applied until shown", rounds.spread("history"), "(no goal)");
    printGoalFigure("longest GUI gap while the History is read", rounds.spread("history gap"), "< 50 ms");
    printGoalFigure("Entire Report: 20,000 entries read and laid out", rounds.spread("report"), "(no goal)");
    printGoalFigure("longest GUI gap while the report is built", rounds.spread("report gap"), "< 50 ms");
    return 0;
}
