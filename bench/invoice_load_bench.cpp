// The local reads of a shop's book of 200,000 bills of 3 lines each: the bill book's first page
// (its bills with their lines and its counts), one bill found by id and by a scanned number; and
// what the bill store now does when it is made on that book (its first pass, the statements it
// runs, the next bill number). Figures are printed beside their goals, never checked.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/bill_book/data/bill_book_rows.h"
#include "features/pos/services/bill_lookup.h"
#include "features/pos/state/invoice_notifier.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <optional>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kBills = 200'000;
constexpr int kLinesPerBill = 3;
constexpr int kProducts = 2'000;
constexpr int kRounds = 5;
constexpr int kTickMs = 4;
const QString kShop = QStringLiteral("b0000000-0000-4000-8000-0000000000ib");

QString idOf(char kind, int n)
{
    return QStringLiteral("%1%2-0000-4000-8000-000000000000").arg(QLatin1Char(kind)).arg(n, 7, 10, QLatin1Char('0'));
}

void fill(SqliteConnection& c)
{
    SqliteTransaction tx(c);
    for (int p = 0; p < kProducts; ++p)
        c.run("INSERT INTO products (id, business_id, name, selling_price) VALUES (?, ?, ?, ?)",
              {idOf('p', p), kShop, QStringLiteral("Product %1").arg(p), 100.0 + p});
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    for (int b = 0; b < kBills; ++b) {
        const QString bill = idOf('b', b);
        c.run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status, cashier_name, created_at, "
              "_sync_status) VALUES (?, ?, ?, 450, 450, 'paid', 'Sana', ?, 'synced')",
              {bill, kShop, QStringLiteral("INV-%1").arg(b), start.addSecs(qint64(b) * 240).toString(Qt::ISODateWithMs)});
        for (int l = 0; l < kLinesPerBill; ++l) {
            // Every third line stores no name of its own and shows its product's.
            const QVariant name = l == 2 ? QVariant() : QVariant(QStringLiteral("Item %1").arg(l));
            c.run("INSERT INTO invoice_items (id, invoice_id, product_id, product_name, sort_order, quantity, unit_price, total_price, "
                  "_sync_status) VALUES (?, ?, ?, ?, ?, 1, 150, 150, 'synced')",
                  {idOf('l', b * kLinesPerBill + l), bill, idOf('p', (b + l) % kProducts), name, kLinesPerBill - l});
        }
    }
    tx.commit();
}

int countStatement(unsigned, void* count, void*, void*)
{
    ++*static_cast<int*>(count);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    test::installFakePlugins();
    registerSyncedTables();

    QTemporaryDir home;
    AppContext device(home.path());
    OfflineDatabase& database = device.service<OfflineDatabase>();
    QCoro::waitFor(database.database());
    QCoro::waitFor(device.service<BusinessService>().setActiveBusinessId(kShop));
    const double filling = millisecondsOf([&] { fill(database.connection()); });
    std::printf("invoice_load_bench: %d bills, %d lines (filled in %.0f ms)\n", kBills, kBills * kLinesPerBill, filling);

    SqliteConnection& c = database.connection();
    qsizetype paged = 0;
    bool found = true;
    const Rounds pages = runRounds(kRounds * 4, [&](Rounds& r) {
        r.time("page", [&] { paged = bill_book_rows::page(c, kShop, {}, 200).bills.rows.size(); });
        r.time("search page", [&] { (void)bill_book_rows::page(c, kShop, {QStringLiteral("INV-1999")}, 200); });
        r.time("by id", [&] { found = bill_lookup::byId(c, kShop, idOf('b', kBills / 2)).has_value() && found; });
        r.time("by number", [&] { found = bill_lookup::forSlip(c, kShop, QStringLiteral("inv-%1").arg(kBills / 3)).has_value() && found; });
    });
    if (paged != 200 || !found) {
        std::printf("  FAILED: the first page held %lld bills, a lookup %s\n", static_cast<long long>(paged), found ? "found its bill" : "found nothing");
        return 1;
    }
    printGoalFigure("bill book's first page (200 bills, lines, counts)", pages.spread("page"), "< 50 ms");
    printGoalFigure("a searched page (number, name, phone, lines)", pages.spread("search page"), "none (on the worker)");
    printGoalFigure("one bill with its lines by id", pages.spread("by id"), "< 5 ms");
    printGoalFigure("one bill with its lines by scanned number", pages.spread("by number"), "< 5 ms");

    // The store made on the big book, as the counter or the bill book makes it: nothing but its
    // first pass (the sales the books refused posted again) may read the book.
    int statements = 0;
    sqlite3_trace_v2(c.raw(), SQLITE_TRACE_STMT, countStatement, &statements);
    GuiGapWatch watch(kTickMs);
    InvoiceNotifier* store = nullptr;
    bool ready = false;
    const double made = millisecondsOf([&] {
        store = &invoicesProvider(device.scope());
        QCoro::waitFor(store->loadInvoices());
        ready = store->state().loaded();
    });
    const double gap = watch.stop();
    sqlite3_trace_v2(c.raw(), 0, nullptr, nullptr);
    // Its first pass alone, as after a business switch: what the making above spends beyond it is
    // the services the store is the first to ask for (the sync engine, the mirror).
    const Rounds passes = runRounds(kRounds, [&](Rounds& r) {
        store->resetState();
        r.time("pass", [&] { QCoro::waitFor(store->loadInvoices()); });
    });
    QString number;
    const Rounds numbers = runRounds(1, [&](Rounds& r) { r.time("number", [&] { number = QCoro::waitFor(store->nextBillNumber()); }); });
    if (!ready || number.isEmpty()) {
        std::printf("  FAILED: the bill store %s\n", ready ? "gave no next bill number" : "never became ready");
        return 1;
    }
    std::printf("  the bill store made and its first pass done on %d bills: %.1f ms   goal: < 50 ms (it reads no bill)\n", kBills, made);
    std::printf("  statements it ran on the window's connection meanwhile: %d   goal: a handful (the refused sales), never one a bill\n",
                statements);
    std::printf("  GUI thread's longest gap between %d ms ticks meanwhile: %.1f ms   goal: < 50 ms\n", kTickMs, gap);
    printGoalFigure("its first pass again, after a reset", passes.spread("pass"), "< 50 ms");
    printGoalFigure("its first next bill number (the counter's last sequence)", numbers.spread("number"), "< 50 ms");
    return 0;
}
