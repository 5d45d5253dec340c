// Two counters of one shop keep one cash book through the real backend: entries added offline on
// both and one deleted on one; once they sync, both show the same till (its rows and its cash in
// hand as the cash book's store reads them), the deleted entry never comes back, and its restore
// from the recycle bin brings the entry, its party's ledger entry and its goods back on both.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/providers/provider_scope.h"
#include "core/utils/text_values.h"
#include "features/cashbook/state/cash_book_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

#include <algorithm>

namespace tv {
namespace {

using test::rs;

constexpr double kOpening = 10;

// What a counter's cash book shows: its rows as "id direction paisas", in its order, and the cash
// in hand.
struct Till {
    QStringList rows;
    Money cash;
    bool operator==(const Till&) const = default;
};

void PrintTo(const Till& t, std::ostream* out)
{
    *out << "cash " << t.cash.toDouble() << " [" << t.rows.join(", ").toStdString() << "]";
}

class CashBookTwoCountersTest : public test::TwoCounterTest {
protected:
    // Counter A opens the shop with Ali and 10 Chai; B has both before either goes offline. A is
    // current afterwards.
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("cash-two", "Chai Corner");
        SyncEngine::instance().initialize();
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223", .id = ali})));
        chai = stockedProduct("Chai", kOpening);
        ASSERT_FALSE(chai.isEmpty());
        pushHere();

        openCounterB();
        SyncEngine::instance().initialize();
        test::run(SyncEngine::instance().syncAll(true));
        ASSERT_TRUE(test::waitUntil([this] { return stockHere() == kOpening; })) << "B never had the product";
        ASSERT_TRUE(test::waitUntil([this] { return live("customers", ali); })) << "B never had Ali";
        counterA->makeCurrent();
    }

    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    static CashBookNotifier& book() { return cashBookProvider(AppContext::current().scope()); }
    double stockHere() const { return db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {chai}).toDouble(); }
    static bool live(const char* table, const QString& id)
    {
        return db().scalar(QByteArray("SELECT count(*) FROM ") + table + " WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id})
                   .toInt()
               == 1;
    }
    // A sync asked while one runs (a live notice's pull) only asks for one more after it and
    // returns: the counter is in step once the engine is idle again.
    static void syncHere()
    {
        test::run(SyncEngine::instance().syncAll(true));
        EXPECT_TRUE(test::waitUntil([] { return SyncEngine::instance().status() == SyncStatus::idle; }))
            << "the sync under way ends";
    }

    // An entry of the current counter, with its goods when it sells Chai; its id.
    QString add(CashDirection direction, qint64 rupees, bool aliWithChai = false)
    {
        const QString id = newUuid();
        CashEntryNotifier::NewCashEntry e{.direction = direction, .amount = rs(rupees), .id = id};
        if (aliWithChai) {
            e.category = QStringLiteral("Sales");
            e.partyId = ali;
            e.partyType = CashEntryModel::kCustomer;
            e.alongside = productsProvider().bookingsOf({{.direction = StockDirection::stockOut, .productId = chai, .quantity = 3,
                                                          .referenceType = StockReference::transaction, .referenceId = id}});
        }
        EXPECT_TRUE(test::run(cashEntryProvider().addCashEntry(e))) << cashEntryProvider().errorMessage().value_or("").toStdString();
        return id;
    }

    static QString rowOf(const CashEntryModel& e)
    {
        return e.id + (e.isCashIn() ? " in " : " out ") + QString::number(e.amount.paisas());
    }
    // The till the current counter's cash book shows once it has read what the file holds; the
    // store reads again by itself after a write or a pull.
    static std::optional<Till> shownHere(const QStringList& ids)
    {
        std::optional<Till> shown;
        const bool settled = test::waitUntil([&] {
            const CashBookState& s = book().state();
            if (!s.loaded() || s.isLoading())
                return false;
            Till t{{}, s.value->figures.cashInHand};
            QStringList found;
            for (const CashEntryModel& e : s.value->overview) {
                t.rows << rowOf(e);
                found << e.id;
            }
            shown = t;
            std::sort(found.begin(), found.end());
            QStringList wanted = ids;
            std::sort(wanted.begin(), wanted.end());
            return found == wanted;
        });
        if (!settled)
            ADD_FAILURE() << "the cash book never showed the entries; it shows " << testing::PrintToString(shown.value_or(Till{}));
        return shown;
    }
    // Both counters show the entries of these ids alike, with this cash in hand.
    void bothShow(const QStringList& ids, Money cash)
    {
        counterA->makeCurrent();
        const std::optional<Till> onA = shownHere(ids);
        counterB->makeCurrent();
        const std::optional<Till> onB = shownHere(ids);
        ASSERT_TRUE(onA && onB);
        EXPECT_EQ(onA->cash, cash) << "counter A";
        EXPECT_EQ(*onA, *onB) << "the two counters show the same cash book";
    }

    const QString ali = newUuid();
    QString chai;
};

TEST_F(CashBookTwoCountersTest, BothCountersShowOneCashBookAndADeleteAndItsRestoreReachBoth)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    goOnline(false);
    counterA->makeCurrent();
    const QString sold = add(CashDirection::cashIn, 150, true);
    const QString rent = add(CashDirection::cashOut, 200);
    counterB->makeCurrent();
    const QString float_ = add(CashDirection::cashIn, 300);
    const QString tea = add(CashDirection::cashOut, 40);

    goOnline(true);
    for (AppContext* c : {counterA, counterB.get(), counterA}) {
        c->makeCurrent();
        pushHere();
        syncHere();
    }
    bothShow({sold, rent, float_, tea}, rs(210));
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        EXPECT_EQ(stockHere(), kOpening - 3) << (c == counterA ? "counter A" : "counter B");
        EXPECT_TRUE(live("transactions", sold)) << "Ali's ledger entry of the sale";
    }

    // B deletes A's sale while the shop is offline.
    goOnline(false);
    counterB->makeCurrent();
    ASSERT_TRUE(test::run(cashEntryProvider().deleteEntry(sold))) << cashEntryProvider().errorMessage().value_or("").toStdString();
    goOnline(true);
    for (AppContext* c : {counterB.get(), counterA, counterB.get(), counterA}) {
        c->makeCurrent();
        pushHere();
        syncHere();
    }
    bothShow({rent, float_, tea}, rs(60));
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        SCOPED_TRACE(c == counterA ? "counter A" : "counter B");
        EXPECT_EQ(stockHere(), kOpening) << "the goods came back";
        EXPECT_FALSE(live("cash_entries", sold));
        EXPECT_FALSE(live("transactions", sold)) << "Ali's ledger entry went with it";
    }
    EXPECT_EQ(harness->sql("SELECT count(*) FROM cash_entries WHERE id = '" + sold + "'"), "0") << "the server dropped it";
    EXPECT_EQ(serverStockOf(chai), kOpening);

    // B puts it back from its recycle bin: the entry (under a new id), Ali's ledger entry and the
    // goods come back on both counters.
    counterB->makeCurrent();
    ASSERT_TRUE(test::waitUntil([] { return !recycleBinProvider().state().items.isEmpty(); }));
    const QList<RecycleBinItem> items = recycleBinProvider().state().items;
    const auto item = std::find_if(items.cbegin(), items.cend(), [](const RecycleBinItem& i) { return i.entityType == "cash_entry"; });
    ASSERT_NE(item, items.cend());
    const RecycleBinRestore back = test::run(recycleBinProvider().restoreItem(item->id));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    const QString restored = db().scalar("SELECT id FROM cash_entries WHERE id NOT IN (?, ?, ?) AND coalesce(_sync_status, '') <> 'pending_delete'",
                                         {rent, float_, tea})
                                 .toString();
    ASSERT_FALSE(restored.isEmpty());
    for (AppContext* c : {counterB.get(), counterA}) {
        c->makeCurrent();
        pushHere();
        syncHere();
    }
    bothShow({restored, rent, float_, tea}, rs(210));
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        SCOPED_TRACE(c == counterA ? "counter A" : "counter B");
        EXPECT_EQ(stockHere(), kOpening - 3) << "the goods left again, once";
        EXPECT_TRUE(live("transactions", restored)) << "Ali's ledger entry is back";
        EXPECT_EQ(db().scalar("SELECT customer_id FROM transactions WHERE id = ?", {restored}).toString(), ali);
        EXPECT_FALSE(live("cash_entries", sold)) << "the deleted id never returns";
    }
    EXPECT_EQ(serverStockOf(chai), kOpening - 3);
}

} // namespace
} // namespace tv
