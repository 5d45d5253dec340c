// The cash book on a three-year book (10,000 parties, 100,000 ledger entries and 100,000 cash-book
// entries seeded by SQL into the app's own file):
//  - the till's figures, its newest rows and 1,095 day rows (each day's net and closing) read by
//    SQL as the cash book's store reads them on the worker, against one sort of the same entries
//    in memory (what the screen did before: it sorted the whole book, then rescanned it per day);
//    read over the kept till table once its first fill is done, and over the books themselves
//    (what a file that takes no writes, or one still filling, reads);
//  - one new entry through the cash store: how long until the cash book's store has read it, and
//    the GUI thread's longest gap meanwhile (the read runs on the worker, nothing is rebuilt here);
//  - a cash entry with five item lines saved through the store (its row, Ali's ledger entry, the
//    five stock movements, their queued changes, in one transaction) against the same rows
//    inserted raw in one transaction.
// Figures are medians of rounds, printed beside their goals; a round whose work failed prints
// FAILED and no figure.
#include "bench_rounds.h"
#include "big_shop_seed.h"
#include "gui_gap_watch.h"
#include "screen_bench_app.h"

#include "core/offline/offline_database.h"
#include "core/providers/provider_scope.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/utils/text_values.h"
#include "features/cashbook/data/till_party_names.h"
#include "features/cashbook/data/till_rows.h"
#include "features/cashbook/data/till_table.h"
#include "features/cashbook/state/cash_book_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/products/state/product_notifier.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kRounds = 3;
constexpr int kWaitMs = 120'000;
constexpr int kCashEntries = 100'000;
constexpr int kDays = 1'095;
const QString kBusiness = QStringLiteral("5f0c1d2e-3a4b-4c5d-8e6f-7a8b9c0d1e2f");
const QString kOwner = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31");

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

// The cash book's own entries over three years up to today, day-only as the store writes them;
// one in twenty a bank's, one in ten a party's.
void seedCash(SqliteConnection& c)
{
    const QByteArray n = QByteArray::number(kCashEntries);
    SqliteTransaction tx(c);
    c.run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + n +
              ") INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, description, entry_date, created_at, "
              "_sync_status) SELECT 'cash-' || i, ?1, CASE WHEN i % 3 = 0 THEN 'cash_out' ELSE 'cash_in' END, (100 + (i * 7919) % 900000) / 100.0, "
              "CASE i % 5 WHEN 0 THEN 'Sales' WHEN 1 THEN 'Expense' WHEN 2 THEN 'Rent' WHEN 3 THEN 'Utility' ELSE 'Transport' END, "
              "CASE WHEN i % 20 = 7 THEN 'bank' WHEN i % 10 = 3 THEN 'customer' END, CASE WHEN i % 20 = 7 THEN 'bank-1' WHEN i % 10 = 3 THEN 'c-' || (i % 8000) END, "
              "'Note ' || i, date('now', 'localtime', '-' || ((" + n + " - 1 - i) * " + QByteArray::number(kDays - 1) + " / " + n +
              ") || ' day'), strftime('%Y-%m-%dT%H:%M:%S.000', 'now', 'localtime', '-' || ((" + n + " - 1 - i) * " + QByteArray::number(kDays - 1) +
              " / " + n + ") || ' day'), 'synced' FROM n",
          {kBusiness});
    c.run("INSERT INTO bank_accounts (id, business_id, bank_name, cached_balance) VALUES ('bank-1', ?, 'HBL', 0)", {kBusiness});
    tx.commit();
    c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

struct Read {
    till_rows::Figures figures;
    QList<CashEntryModel> latest;
    QList<till_rows::Day> days;
};

Read readTill(SqliteConnection& c, const QDate& today)
{
    Read r;
    r.figures = till_rows::figures(c, kBusiness, today);
    r.latest = till_rows::latest(c, kBusiness, 20);
    r.days = till_rows::days(c, kBusiness, today.addDays(-(kDays - 1)), today);
    return r;
}

// The same entries as records (cash book and ledger), as a whole list in memory holds them.
QList<CashEntryModel> wholeList(SqliteConnection& c)
{
    QList<CashEntryModel> out;
    out.reserve(2 * kCashEntries);
    for (const QVariantMap& row : c.query("SELECT * FROM cash_entries WHERE business_id = ?", {kBusiness}))
        if (auto e = CashEntryModel::fromRow(row))
            out << *e;
    for (const QVariantMap& row : c.query("SELECT id, business_id, CASE WHEN sub_type = 'payment_received' THEN 'cash_in' ELSE 'cash_out' END AS "
                                          "direction, amount, notes AS category, transaction_date AS entry_date, created_at FROM transactions WHERE "
                                          "business_id = ?",
                                          {kBusiness}))
        if (auto e = CashEntryModel::fromRow(row))
            out << *e;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ScreenBenchApp shop(argc, argv, kBusiness);
    QApplication& app = shop.app;
    SqliteConnection& db = OfflineDatabase::instance().connection();
    big_shop::Size size = big_shop::kLedgerPart;
    size.entries = 200'000 - kCashEntries;
    size.products = 50;
    if (const std::optional<QString> failed = big_shop::seed(db, kBusiness, kOwner, size, Clock::instance().now())) {
        std::printf("cash_book_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    seedCash(db);
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});
    std::printf("cash_book_bench: %d cash-book and %d ledger entries over %d days, %d parties, seeded by SQL\n", kCashEntries, size.entries, kDays,
                size.customers + size.suppliers);

    const QDate today = Clock::instance().now().toLocalTime().date();
    const QList<CashEntryModel> whole = wholeList(db);
    Rounds rounds;
    // The first fill of a file seeded without it, batch by batch as the cash book's reads take it.
    int batches = 0;
    QElapsedTimer filling;
    filling.start();
    while (!till_table::settle(db, kBusiness))
        if (++batches > 1'000) {
            std::printf("  FAILED: the till table never filled; no figures\n");
            return 1;
        }
    const qint64 fillMs = filling.elapsed();
    for (int round = 0; round < kRounds; ++round) {
        db.run("PRAGMA query_only = 1");
        Read books;
        rounds.time("books", [&] { books = readTill(db, today); });
        db.run("PRAGMA query_only = 0");
        const Read kept = readTill(db, today);
        if (books.days != kept.days || books.figures != kept.figures || books.latest.size() != kept.latest.size()) {
            std::printf("  FAILED: the kept till and the books disagree; no figures\n");
            return 1;
        }
    }
    const QList<CashEntryModel> todays = till_rows::between(db, kBusiness, today, today);
    for (int round = 0; round < kRounds; ++round) {
        rounds.time("names", [&] { till_party_names::forEntries(db, kBusiness, todays); });
        rounds.time("figures", [&] { till_rows::figures(db, kBusiness, today); });
        rounds.time("latest", [&] { till_rows::latest(db, kBusiness, 20); });
        rounds.time("days", [&] { till_rows::days(db, kBusiness, today.addDays(-(kDays - 1)), today); });
        Read r;
        rounds.time("till", [&] { r = readTill(db, today); });
        if (r.days.size() != kDays || r.latest.size() != 20) {
            std::printf("  FAILED: the till read %lld days and %lld newest rows; no figures\n", qlonglong(r.days.size()), qlonglong(r.latest.size()));
            return 1;
        }
        QList<CashEntryModel> copy = whole;
        rounds.time("sort", [&] {
            std::stable_sort(copy.begin(), copy.end(), [](const CashEntryModel& a, const CashEntryModel& b) {
                return a.entryDate != b.entryDate ? a.entryDate > b.entryDate : a.createdAt > b.createdAt;
            });
        });
    }
    const double ratio = rounds.spread("till").median / std::max(0.001, rounds.spread("sort").median);
    printGoalFigure("figures + 20 newest + 1,095 days, by SQL", rounds.spread("till"), "<= 2x the sort");
    printGoalFigure("  of which the figures", rounds.spread("figures"), "-");
    printGoalFigure("  the 20 newest", rounds.spread("latest"), "-");
    printGoalFigure("  the 1,095 days", rounds.spread("days"), "-");
    printGoalFigure(QStringLiteral("  the parties naming today's %1 rows").arg(todays.size()).toStdString().c_str(), rounds.spread("names"), "-");
    printGoalFigure("one sort of the same 200,000 entries", rounds.spread("sort"), "none: the yardstick");
    std::printf("  %-46s %-44.2f goal <= 2\n", "ratio", ratio);
    printGoalFigure("the same read over the books (no table)", rounds.spread("books"), "-");
    std::printf("  %-46s %-44.2f goal -\n", "ratio over the books",
                rounds.spread("books").median / std::max(0.001, rounds.spread("sort").median));
    std::printf("  %-46s %lld ms over %d reads%*s goal -\n", "first fill of the till table", qlonglong(fillMs), batches + 1, 24, "");

    // One new entry: the cash book's store reads it on the worker.
    CashBookNotifier& book = cashBookProvider(AppContext::current().scope());
    if (!turnUntil(app, [&] { return book.state().loaded(); })) {
        std::printf("  FAILED: the cash book's store never read the till; no figures\n");
        return 1;
    }
    CashEntryNotifier& cash = cashEntryProvider(AppContext::current().scope());
    for (int round = 0; round < kRounds; ++round) {
        const Money before = book.state().value->figures.cashInHand;
        auto saved = std::make_shared<std::optional<bool>>();
        GuiGapWatch gap(2);
        QElapsedTimer clock;
        clock.start();
        startDetached([](CashEntryNotifier& s, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            const bool ok = co_await s.addCashEntry({.category = QStringLiteral("Sales"), .direction = CashDirection::cashIn, .amount = Money::fromRupees(75)});
            *out = ok;
        }(cash, saved));
        const bool read = turnUntil(app, [&] {
            return saved->has_value() && book.state().loaded() && book.state().value->figures.cashInHand == before + Money::fromRupees(75);
        });
        const double longest = gap.stop();
        if (!read || !**saved) {
            std::printf("  FAILED: the new entry was not saved or not read; no figures\n");
            return 1;
        }
        rounds.record("new", double(clock.nsecsElapsed()) / 1e6);
        rounds.record("gap", longest);
    }
    printGoalFigure("new entry: saved and read again by the store", rounds.spread("new"), "none: off the GUI thread");
    printGoalFigure("  the GUI thread's longest gap meanwhile", rounds.spread("gap"), "< 50 ms");

    // A cash entry with five item lines, through the store and raw. The product store lists
    // nothing until a screen asks; the bookings find each product in the file by its key.
    ProductNotifier& products = productsProvider(AppContext::current().scope());
    for (int round = 0; round < kRounds; ++round) {
        const QString id = newUuid();
        QList<StockMovementRequest> moves;
        for (int k = 0; k < 5; ++k)
            moves << StockMovementRequest{.direction = StockDirection::stockOut, .productId = QStringLiteral("p-%1").arg(k + round * 5), .quantity = 1,
                                          .referenceType = StockReference::transaction, .referenceId = id};
        CashEntryNotifier::NewCashEntry e{.category = QStringLiteral("Sales"), .direction = CashDirection::cashIn, .partyId = QStringLiteral("c-1"),
                                          .amount = Money::fromRupees(500), .partyType = CashEntryModel::kCustomer, .id = id};
        e.alongside = products.bookingsOf(moves);
        auto saved = std::make_shared<std::optional<bool>>();
        QElapsedTimer clock;
        clock.start();
        startDetached([](CashEntryNotifier& s, CashEntryNotifier::NewCashEntry entry, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            const bool ok = co_await s.addCashEntry(std::move(entry));
            *out = ok;
        }(cash, e, saved));
        if (!turnUntil(app, [&] { return saved->has_value(); }) || !**saved) {
            std::printf("  FAILED: the entry with item lines was not saved: %s; no figures\n", qPrintable(cash.errorMessage().value_or(QString())));
            return 1;
        }
        rounds.record("save", double(clock.nsecsElapsed()) / 1e6);

        rounds.time("raw", [&] {
            const QString raw = newUuid();
            SqliteTransaction tx(db);
            db.run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, description, entry_date, created_at, "
                   "_sync_status) VALUES (?, ?, 'cash_in', 500, 'Sales', 'customer', 'c-1', 'Note', ?, ?, 'pending_create')",
                   {raw, kBusiness, today.toString(Qt::ISODate), Clock::instance().now().toString(Qt::ISODateWithMs)});
            db.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, payment_method, notes, transaction_date, created_at, "
                   "_sync_status) VALUES (?, ?, 'c-1', 500, 'credit', 'payment_received', 'cash', 'Note', ?, ?, 'pending_create')",
                   {raw, kBusiness, Clock::instance().now().toString(Qt::ISODateWithMs), Clock::instance().now().toString(Qt::ISODateWithMs)});
            const QString now = Clock::instance().now().toString(Qt::ISODateWithMs);
            QList<std::pair<QString, QString>> queued{{QStringLiteral("cash_entries"), raw}, {QStringLiteral("transactions"), raw}};
            for (int k = 0; k < 5; ++k) {
                const QString product = QStringLiteral("p-%1").arg(25 + k + round * 5);
                const QString movement = newUuid();
                db.run("INSERT INTO stock_movements (id, business_id, product_id, direction, quantity, reference_type, reference_id, moved_at, "
                       "_sync_status) VALUES (?, ?, ?, 'stock_out', 1, 'transaction', ?, ?, 'pending_create')",
                       {movement, kBusiness, product, raw, now});
                db.run("UPDATE products SET stock_quantity = stock_quantity - 1 WHERE id = ?", {product});
                queued << std::pair{QStringLiteral("stock_movements"), movement};
            }
            for (const auto& [table, record] : queued)
                db.run("INSERT INTO _sync_queue (table_name, record_id, operation, payload, created_at, status) VALUES (?, ?, 'insert', '{}', ?, "
                       "'pending')",
                       {table, record, now});
            tx.commit();
        });
    }
    const double saveRatio = rounds.spread("save").median / std::max(0.001, rounds.spread("raw").median);
    printGoalFigure("cash entry with five item lines, by the store", rounds.spread("save"), "<= 3x raw");
    printGoalFigure("the same rows inserted raw, one transaction", rounds.spread("raw"), "none: the yardstick");
    std::printf("  %-46s %-44.2f goal <= 3\n", "ratio", saveRatio);
    return 0;
}
