// The page of one expense account of 20,000 entries (in a book of 30,000), seeded by SQL into the
// app's own file:
//  - one page read as the account page asks it (the all-time totals, the count, a stretch of the
//    newest entries), by SQL on this thread: the yardstick;
//  - the page opened at 1366 x 768 until its first cards show (the worker's read included), and the
//    longest GUI gap meanwhile;
//  - scrolling the whole list a viewport at a time, then back to the top, each step shown (its
//    stretch read when it comes into sight): the longest GUI gap;
//  - the cards that exist while it shows.
// Figures are medians of rounds, printed beside their goals; a round whose work failed prints
// FAILED and no figure.
#include "bench_rounds.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/expenses/screens/expense_account_detail_screen.h"
#include "features/expenses/widgets/expense_entry_card.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 3;
constexpr int kWaitMs = 120'000;
constexpr int kEntries = 20'000;
constexpr int kOthers = 10'000;
constexpr int kStretch = 150;
const QString kBusiness = QStringLiteral("5a2c7e14-8b3d-4f90-a1c6-2e7d9b4f0a35");
const QString kAccount = QStringLiteral("acc-stall");

template <typename F>
bool turnUntil(QApplication& app, F done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kWaitMs)
        app.processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Two years of entries up to today; one in eight money in, one in six names a party, one in nine
// has a bill file; the other entries in twenty other accounts.
void seed(SqliteConnection& c)
{
    SqliteTransaction tx(c);
    c.run("INSERT INTO expense_accounts (id, business_id, name, created_at, _sync_status) VALUES (?1, ?2, 'Stall', "
          "strftime('%Y-%m-%dT%H:%M:%S.000', 'now', 'localtime', '-800 day'), 'synced')",
          {kAccount, kBusiness});
    const QByteArray n = QByteArray::number(kEntries + kOthers);
    c.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + n +
              ") INSERT INTO expense_entries (id, business_id, expense_account_id, amount, description, category, attachment_url, expense_date, "
              "created_at, _sync_status) SELECT 'exp-' || i, ?2, CASE WHEN i < " + QByteArray::number(kEntries) +
              " THEN ?1 ELSE 'acc-' || (i % 20) END, (100 + (i * 7919) % 900000) / 100.0, "
              "'Paid for item ' || i || CASE WHEN i % 6 = 0 THEN ' [Party:customer:c' || (i % 40) || ':Customer ' || (i % 40) || ']' ELSE '' END || "
              "CASE WHEN i % 8 = 0 THEN ' [Type:cash_in]' ELSE ' [Type:cash_out]' END, 'Transport', "
              "CASE WHEN i % 9 = 0 THEN 'https://files.example/bill-' || i || '.jpg' END, "
              "strftime('%Y-%m-%dT%H:%M:%S.000', 'now', 'localtime', '-' || (i * 730 / " + n + ") || ' day', '-' || (i % 1440) || ' minute'), "
              "strftime('%Y-%m-%dT%H:%M:%S.000', 'now', 'localtime'), 'synced' FROM n",
          {kAccount, kBusiness});
    tx.commit();
    c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// The list's scroller, whichever kind the page holds.
QAbstractScrollArea* scrollerOf(QWidget* page)
{
    for (const char* name : {"expenseAccountEntryList", "expenseAccountScroll"})
        if (auto* s = page->findChild<QAbstractScrollArea*>(QLatin1String(name)))
            return s;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    seed(db);
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
    std::printf("expense_account_bench: an account of %d entries in a book of %d, seeded by SQL\n", kEntries, kEntries + kOthers);

    ExpenseAccountModel account;
    account.id = kAccount;
    account.businessId = kBusiness;
    account.name = QStringLiteral("Stall");
    Rounds rounds;
    bool failed = false;
    for (int round = 0; round < kRounds && !failed; ++round) {
        rounds.time("page read", [&] {
            (void)expense_book_rows::accountTotals(db, kBusiness, kAccount);
            (void)db.scalar("SELECT count(*) FROM expense_entries WHERE business_id = ? AND expense_account_id = ? AND "
                            "coalesce(_sync_status, '') <> 'pending_delete'",
                            {kBusiness, kAccount});
            (void)expense_book_rows::entries(db, kBusiness, kAccount, std::nullopt, std::nullopt, kStretch);
        });

        ExpenseAccountDetailScreen* page = nullptr;
        {
            GuiGapWatch gaps(2);
            QElapsedTimer since;
            since.start();
            page = new ExpenseAccountDetailScreen(account);
            page->resize(1366, 768);
            page->show();
            if (!turnUntil(app, [&] { return !page->reading() && !page->entryCards().isEmpty(); })) {
                std::printf("  FAILED: the page showed no cards; no figures\n");
                failed = true;
                break;
            }
            rounds.record("first cards", double(since.nsecsElapsed()) / 1e6);
            rounds.record("open gap", gaps.stop());
        }
        rounds.record("cards", double(page->findChildren<ExpenseEntryCard*>().size()));
        QAbstractScrollArea* scroller = scrollerOf(page);
        if (!scroller) {
            std::printf("  FAILED: no list to scroll; no figures\n");
            failed = true;
            break;
        }
        {
            QScrollBar* bar = scroller->verticalScrollBar();
            GuiGapWatch gaps(2);
            QElapsedTimer since;
            since.start();
            const auto shows = [&](int value) {
                bar->setValue(value);
                // Shown: a card sits at the top of the viewport once its stretch is read.
                return turnUntil(app, [&] {
                    for (ExpenseEntryCard* c : page->entryCards())
                        if (c->isVisible() && c->mapTo(scroller->viewport(), QPoint(0, c->height() - 1)).y() >= 0)
                            return true;
                    return false;
                });
            };
            bool shown = true;
            int steps = 0;
            for (int value = 0; shown && value < bar->maximum(); value += bar->pageStep(), ++steps)
                shown = shows(value);
            shown = shown && shows(bar->maximum()) && shows(0);
            if (!shown) {
                std::printf("  FAILED: a stretch never showed while scrolling; no figures\n");
                failed = true;
                break;
            }
            rounds.record("scroll", double(since.nsecsElapsed()) / 1e6);
            rounds.record("scroll gap", gaps.stop());
            rounds.record("steps", steps);
        }
        rounds.record("cards after", double(page->findChildren<ExpenseEntryCard*>().size()));
        delete page;
        app.processEvents();
    }
    if (failed)
        return 1;
    const double read = rounds.spread("page read").median;
    const double first = rounds.spread("first cards").median;
    printGoalFigure("one page read by SQL (totals, count, stretch)", rounds.spread("page read"), "none: the yardstick");
    printGoalFigure("opened until its first cards show", rounds.spread("first cards"), "<= 2x the page read");
    std::printf("  %-46s %-44.2f goal <= 2\n", "ratio", first / std::max(0.001, read));
    printGoalFigure("longest GUI gap, open to first cards", rounds.spread("open gap"), "<= 50 ms");
    std::printf("  %-46s %-44s goal -\n", "scrolled a viewport at a time, bottom and top",
                (QString::number(rounds.spread("steps").median) + QStringLiteral(" steps in ") + QString::number(rounds.spread("scroll").median, 'f', 0) +
                 QStringLiteral(" ms"))
                    .toUtf8()
                    .constData());
    printGoalFigure("longest GUI gap while scrolling", rounds.spread("scroll gap"), "<= 50 ms");
    std::printf("  %-46s %-44.0f goal a screenful\n", "entry cards that exist, first shown", rounds.spread("cards").median);
    std::printf("  %-46s %-44.0f goal a screenful\n", "entry cards that exist, after scrolling", rounds.spread("cards after").median);
    return 0;
}
