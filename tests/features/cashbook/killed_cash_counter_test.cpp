// A counter selling on the cash page, each sale to a customer with a bag of goods, and deleting now
// and then an earlier one, is killed with SIGKILL again and again over a thousand saves: every cash
// row has its ledger entry and its bag, every delete took all of them back with its recycle-bin
// copy, the stock is its movements, and every finished save and delete is there.
#include "core/offline/offline_database.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "support/child_routine.h"
#include "support/killed_counter.h"
#include "support/products_listed.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

const QString kRice = QStringLiteral("Rice");
const QString kAli = QStringLiteral("8d7c6b5a-4f3e-4d2c-9b1a-0e9f8d7c6b5a");

int sellOnTheCashPageUntilKilled()
{
    test::installFakePlugins();
    test::fakeConnectivity().set(false);
    AppContext context(qEnvironmentVariable("TALVORO_HOME"));
    auto& products = productsProvider(context.scope());
    auto& cash = cashEntryProvider(context.scope());
    if (!test::waitUntil([&] { return test::productsListed(products); }))
        return 3;
    const std::optional<QString> rice = test::productOfCounter(products, kRice, 100000);
    if (!rice)
        return 4;
    QStringList sold;
    for (int i = 0;; ++i) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        StockMovementRequest bag{.direction = StockDirection::stockOut, .productId = *rice, .quantity = 1,
                                 .referenceType = StockReference::transaction, .referenceId = id};
        CashEntryNotifier::NewCashEntry sale{.category = QStringLiteral("Sales"), .direction = CashDirection::cashIn, .partyId = kAli,
                                             .amount = Money::fromRupees(250), .partyType = CashEntryModel::kCustomer, .id = id};
        sale.alongside = products.bookingsOf({bag});
        if (test::run(cash.addCashEntry(sale))) {
            sold << id;
            test::acknowledge("sold " + id.toUtf8());
        }
        if (i % 7 == 6 && sold.size() > 3) {
            const QString gone = sold.takeAt(sold.size() - 3);
            // Told first: a kill between the delete's commit and its acknowledgement leaves the
            // sale gone (never sent, so no row is kept) without a "deleted" line.
            test::acknowledge("deleting " + gone.toUtf8());
            if (test::run(cash.deleteEntry(gone)))
                test::acknowledge("deleted " + gone.toUtf8());
        }
    }
}

const bool registered = test::registerChildRoutine("cash-page-counter", sellOnTheCashPageUntilKilled);

TEST(KilledCashCounterTest, EverySaveAndDeleteIsWholeAcrossAThousandSaves)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = test::counterEnvironment(home);
    QSet<QString> sold, deleted, deleting;
    int saves = 0;
    for (int round = 0; saves < 1000; ++round) {
        ASSERT_LT(round, 60) << "the counter makes too few saves before each kill";
        // Killed at a different point of its work each time.
        const QByteArrayList acked = test::runAndKill("cash-page-counter", env, 30 + (round * 37) % 71);
        ASSERT_FALSE(acked.isEmpty()) << "round " << round << ": the counter did not get going";
        for (const QByteArray& line : acked) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.value(0) == "sold")
                sold.insert(QString::fromUtf8(parts.value(1))), ++saves;
            else if (parts.value(0) == "deleted")
                deleted.insert(QString::fromUtf8(parts.value(1)));
            else if (parts.value(0) == "deleting")
                deleting.insert(QString::fromUtf8(parts.value(1)));
        }
    }
    ASSERT_FALSE(deleted.isEmpty());

    auto c = OfflineDatabase::openFile(home.path() + "/talvoro_offline.db");
    EXPECT_EQ(c->scalar("PRAGMA integrity_check").toString(), "ok");
    test::expectEveryRowQueued(*c, {"cash_entries", "transactions", "stock_movements", "recycle_bin_items"});
    const test::StockAgainstMovements stock = test::stockAgainstMovements(*c, kRice);
    EXPECT_EQ(stock.held, stock.moved);

    const QByteArray live = " coalesce(_sync_status, '') <> 'pending_delete'";
    // Each cash row with its ledger entry and its one bag; no ledger entry without its cash row.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM cash_entries e WHERE" + live + " AND NOT EXISTS (SELECT 1 FROM transactions t WHERE t.id = e.id AND "
                        "coalesce(t._sync_status, '') <> 'pending_delete')")
                  .toInt(),
              0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM transactions t WHERE" + live + " AND NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = t.id AND "
                        "coalesce(e._sync_status, '') <> 'pending_delete')")
                  .toInt(),
              0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM cash_entries e WHERE" + live + " AND (SELECT coalesce(sum(CASE WHEN m.direction = 'stock_out' THEN "
                        "m.quantity ELSE -m.quantity END), 0) FROM stock_movements m WHERE m.reference_id = e.id) <> 1")
                  .toInt(),
              0)
        << "a live sale holds its bag out";
    // A deleted sale gave its bag back and left its copy in the bin; none is there twice.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM stock_movements m WHERE m.reference_type = 'transaction' AND NOT EXISTS (SELECT 1 FROM cash_entries e "
                        "WHERE e.id = m.reference_id AND coalesce(e._sync_status, '') <> 'pending_delete') GROUP BY m.reference_id HAVING "
                        "sum(CASE WHEN m.direction = 'stock_out' THEN m.quantity ELSE -m.quantity END) <> 0")
                  .toInt(),
              0)
        << "no goods of a deleted sale stay out";
    for (const QString& id : deleted) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(c->scalar("SELECT count(*) FROM cash_entries WHERE id = ? AND" + live, {id}).toInt(), 0);
        EXPECT_EQ(c->scalar("SELECT count(*) FROM transactions WHERE id = ? AND" + live, {id}).toInt(), 0);
        EXPECT_EQ(c->scalar("SELECT count(*) FROM recycle_bin_items WHERE instr(original_data, ?) > 0", {id}).toInt(), 1);
    }
    // Every save the counter had finished before a kill is there, unless a delete of it began.
    const QSet<QString> lost = test::acknowledgedButLost(*c, "cash_entries", sold - deleted - deleting);
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " finished sales were lost";
}

} // namespace
} // namespace tv
