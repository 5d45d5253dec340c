// The expense book of a big shop: 50,000 entries in 200 accounts, seeded by SQL into the app's own
// file.
//  - the book's figures (each account's money in and out this month, and the month's total) read
//    in one SQL pass as the book's store reads them on the worker, against one scan of the same
//    entries into records summed in memory (what holding the whole book did);
//  - one entry added through the entry store (its row and queued change in one transaction, the
//    device's copy and the mirror document after the save) against the same row and queue entry
//    inserted raw in one transaction;
//  - a second load of the unchanged book: the changes it queues and the documents it writes
//    (what would reach the backend).
// Figures are medians of rounds, printed beside their goals; a round whose work failed prints
// FAILED and no figure.
#include "bench_rounds.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/utils/text_values.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/services/expense_mirror.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_book_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonObject>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 5;
constexpr int kWaitMs = 120'000;
constexpr int kEntries = 50'000;
constexpr int kAccounts = 200;
const QString kBusiness = QStringLiteral("3e1f0a2b-5c4d-4e6f-9a8b-7c6d5e4f3a21");

template <typename F>
bool turnUntil(QApplication& app, F done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kWaitMs)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    app.processEvents();
    return done();
}

// Two years of entries up to today, one in eight money in (by tag or category).
void seed(SqliteConnection& c)
{
    const QByteArray n = QByteArray::number(kEntries);
    const QByteArray a = QByteArray::number(kAccounts);
    SqliteTransaction tx(c);
    c.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + a +
              ") INSERT INTO expense_accounts (id, business_id, name, created_at, _sync_status) SELECT 'acc-' || i, ?1, 'Account ' || i, "
              "strftime('%Y-%m-%dT%H:%M:%S.000', 'now', 'localtime', '-' || (800 - i) || ' day'), 'synced' FROM n",
          {kBusiness});
    c.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + n +
              ") INSERT INTO expense_entries (id, business_id, expense_account_id, amount, description, category, expense_date, created_at, "
              "_sync_status) SELECT 'exp-' || i, ?1, 'acc-' || (i % " + a + "), (100 + (i * 7919) % 900000) / 100.0, "
              "CASE WHEN i % 8 = 0 THEN 'Back [Type:cash_in]' ELSE 'Paid [Type:cash_out]' END, CASE i % 5 WHEN 0 THEN 'Rent' WHEN 1 THEN 'Sales' "
              "ELSE 'Transport' END, strftime('%Y-%m-%dT%H:%M:%S.000', 'now', 'localtime', '-' || ((" + n + " - 1 - i) * 730 / " + n +
              ") || ' day'), strftime('%Y-%m-%dT%H:%M:%S.000', 'now', 'localtime'), 'synced' FROM n",
          {kBusiness});
    tx.commit();
    c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// The month's figures as a whole list in memory gives them: every entry read into a record, then
// summed by the type tag.
ExpenseBookView scanned(SqliteConnection& c)
{
    const auto [from, to] = expense_book_rows::monthOf(Clock::instance().now());
    ExpenseBookView v;
    for (const QVariantMap& row : c.query("SELECT * FROM expense_entries WHERE business_id = ?", {kBusiness})) {
        const std::optional<ExpenseEntryModel> e = ExpenseEntryModel::fromJson(QJsonObject::fromVariantMap(row));
        if (!e || e->expenseDate < from || e->expenseDate > to)
            continue;
        const bool in = ExpenseEntryHelper::isCashIn(*e);
        (in ? v.accounts[e->expenseAccountId].in : v.accounts[e->expenseAccountId].out) += e->amount;
        (in ? v.total.in : v.total.out) += e->amount;
    }
    return v;
}

qint64 count(SqliteConnection& c, const char* sql)
{
    return c.scalar(sql).toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    seed(db);
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
    std::printf("expense_book_bench: %d entries in %d accounts over two years, seeded by SQL\n", kEntries, kAccounts);

    Rounds rounds;
    const auto [from, to] = expense_book_rows::monthOf(Clock::instance().now());
    for (int round = 0; round < kRounds; ++round) {
        ExpenseBookView book, scan;
        rounds.time("book", [&] { book = expense_book_rows::book(db, kBusiness, from, to); });
        rounds.time("scan", [&] { scan = scanned(db); });
        if (book.total != scan.total || book.accounts.size() != scan.accounts.size()) {
            std::printf("  FAILED: the SQL figures and the scan disagree; no figures\n");
            return 1;
        }
    }
    printGoalFigure("book figures of the month, one SQL pass", rounds.spread("book"), "well under the scan");
    printGoalFigure("one scan of the same entries into records", rounds.spread("scan"), "none: the yardstick");
    std::printf("  %-46s %-44.2f goal < 1\n", "ratio", rounds.spread("book").median / std::max(0.001, rounds.spread("scan").median));

    // The book's store: its first answer, on the worker.
    ExpenseBookNotifier& bookStore = expenseBookProvider(AppContext::current().scope());
    QElapsedTimer firstAnswer;
    firstAnswer.start();
    if (!turnUntil(app, [&] { return bookStore.state().loaded(); })) {
        std::printf("  FAILED: the book's store never answered; no figures\n");
        return 1;
    }
    std::printf("  %-46s %-44s goal -\n", "the book's store: first answer", (QString::number(firstAnswer.elapsed()) + QStringLiteral(" ms")).toUtf8().constData());

    ExpenseAccountNotifier& accounts = expenseAccountsProvider(AppContext::current().scope());
    if (!turnUntil(app, [&] { return accounts.state().loaded(); }) || accounts.state().listOrEmpty().size() != kAccounts) {
        std::printf("  FAILED: the accounts were not listed; no figures\n");
        return 1;
    }
    ExpenseEntryNotifier& entries = expenseEntriesProvider(AppContext::current().scope());
    const QDateTime now = Clock::instance().now();
    for (int round = 0; round < kRounds; ++round) {
        auto saved = std::make_shared<std::optional<bool>>();
        QElapsedTimer clock;
        clock.start();
        startDetached([](ExpenseEntryNotifier& s, QDateTime at, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            const bool ok = co_await s.addEntry(QStringLiteral("acc-7"), QStringLiteral("Rent"), QStringLiteral("March [Type:cash_out]"), at,
                                                Money::fromRupees(1200), std::nullopt, std::nullopt);
            *out = ok;
        }(entries, now, saved));
        if (!turnUntil(app, [&] { return saved->has_value(); }) || !**saved) {
            std::printf("  FAILED: the entry was not saved: %s; no figures\n", qPrintable(entries.lastError().value_or(QString())));
            return 1;
        }
        rounds.record("add", double(clock.nsecsElapsed()) / 1e6);
        rounds.time("raw", [&] {
            const QString id = newUuid();
            const QString at = now.toString(Qt::ISODateWithMs);
            SqliteTransaction tx(db);
            db.run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, description, category, expense_date, created_at, "
                   "_sync_status, _local_updated_at) VALUES (?, ?, 'acc-7', 1200, 'March [Type:cash_out]', 'Rent', ?, ?, 'pending_create', ?)",
                   {id, kBusiness, at, at, at});
            db.run("INSERT INTO _sync_queue (table_name, record_id, operation, payload, created_at, status) VALUES ('expense_entries', ?, 'insert', ?, ?, "
                   "'pending')",
                   {id, QStringLiteral("{\"id\":\"%1\",\"amount\":1200}").arg(id), at});
            tx.commit();
        });
    }
    const double addRatio = rounds.spread("add").median / std::max(0.001, rounds.spread("raw").median);
    printGoalFigure("one entry added through the store", rounds.spread("add"), "<= 3x raw");
    printGoalFigure("the same row and queue entry raw, one transaction", rounds.spread("raw"), "none: the yardstick");
    std::printf("  %-46s %-44.2f goal <= 3\n", "ratio", addRatio);

    // A second load of the unchanged book: what it queues for the backend and the documents it writes.
    QCoro::waitFor(AppContext::current().service<ExpenseMirror>().flush());
    app.processEvents();
    db.run("DELETE FROM _sync_queue");
    db.run("UPDATE expense_entries SET _sync_status = 'synced'");
    const qint64 queuedBefore = count(db, "SELECT count(*) FROM _sync_queue");
    ExpenseMirror& mirror = AppContext::current().service<ExpenseMirror>();
    const int savedBefore = mirror.saved();
    QElapsedTimer loading;
    loading.start();
    QCoro::waitFor(accounts.loadAccounts());
    QCoro::waitFor(accounts.loadAccounts());
    const qint64 loadMs = loading.elapsed();
    QCoro::waitFor(mirror.flush());
    const int documents = mirror.saved() - savedBefore;
    const qint64 queued = count(db, "SELECT count(*) FROM _sync_queue") - queuedBefore;
    std::printf("  %-46s %-44s goal 0\n", "second load: changes queued for the backend", QByteArray::number(queued).constData());
    std::printf("  %-46s %-44s goal 0\n", "second load: mirror documents written", QByteArray::number(documents).constData());
    std::printf("  %-46s %-44s goal -\n", "two loads of the accounts", (QString::number(loadMs) + QStringLiteral(" ms")).toUtf8().constData());
    return 0;
}
