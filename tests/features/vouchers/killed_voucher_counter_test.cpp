// A counter saving approved sales vouchers is killed with SIGKILL again and again until it has
// saved 1,000: the file opens clean, every voucher has its lines, its audit row and every posting
// it makes, no posting is there without its voucher, each posted row has its queued change, and
// every voucher the counter had finished is there.
#include "core/offline/offline_database.h"
#include "features/vouchers/data/voucher_repository.h"
#include "support/child_routine.h"
#include "support/killed_counter.h"
#include "support/products_listed.h"

namespace tv {
namespace {

constexpr int kVouchers = 1000;
const QString kRice = QStringLiteral("Rice");
// A customer of another counter, not pulled here yet: the posting keeps its ledger entry all the same.
const QByteArray kFull = "full";
const QString kCustomer = QStringLiteral("8d3f2a61-5b0e-4c8a-9f1d-2e7b6c4a9d30");

// Sales of one bag each, part paid in cash, until the file holds kVouchers of them; then it says
// so and waits to be killed.
int saveVouchersUntilKilled()
{
    test::installFakePlugins();
    test::fakeConnectivity().set(false);
    AppContext context(qEnvironmentVariable("TALVORO_HOME"));
    auto& products = productsProvider(context.scope());
    if (!test::waitUntil([&] { return test::productsListed(products); }))
        return 3;
    const std::optional<QString> rice = test::productOfCounter(products, kRice, 100000);
    if (!rice)
        return 4;
    SqliteConnection& c = context.service<OfflineDatabase>().connection();
    const QString business = c.scalar("SELECT business_id FROM products WHERE id = ?", {*rice}).toString();
    auto& vouchers = context.service<VoucherRepository>();
    while (c.scalar("SELECT count(*) FROM vouchers").toInt() < kVouchers) {
        VoucherModel v;
        v.businessId = business;
        v.voucherType = VoucherType::sales;
        v.partyType = QStringLiteral("customer");
        v.partyId = kCustomer;
        v.partyName = QStringLiteral("Ali");
        v.accountId = VoucherModel::kCashInHand;
        v.totalAmount = Money::fromRupees(250);
        v.paidAmount = Money::fromRupees(100);
        VoucherItemModel bag;
        bag.productId = *rice;
        bag.productName = kRice;
        bag.quantity = 1;
        bag.rate = Money::fromRupees(250);
        bag.totalAmount = Money::fromRupees(250);
        v.items = {bag};
        const VoucherSaveOutcome saved = test::run(vouchers.saveVoucher(v, true));
        if (saved.ok())
            test::acknowledge(saved.voucher->id.toUtf8());
    }
    // Whatever count the parent waits for, it is reached now.
    for (int i = 0; i < kVouchers; ++i)
        test::acknowledge(kFull);
    test::waitUntil([] { return false; }, std::chrono::minutes(2));
    return 0;
}

const bool registered = test::registerChildRoutine("voucher-counter", saveVouchersUntilKilled);

TEST(KilledVoucherCounterTest, EveryVoucherIsWholeWithItsPostings)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = test::counterEnvironment(home);
    QSet<QString> acknowledged;
    // Killed at a different point of its work each time; the last round reaches the thousand.
    for (const int acks : {137, 251, 389, 223}) {
        const QByteArrayList acked = test::runAndKill("voucher-counter", env, acks, std::chrono::seconds(90));
        ASSERT_FALSE(acked.isEmpty()) << "the counter did not get going";
        for (const QByteArray& id : acked)
            if (id != kFull)
                acknowledged.insert(QString::fromUtf8(id));
    }

    auto c = OfflineDatabase::openFile(home.path() + "/talvoro_offline.db");
    EXPECT_EQ(c->scalar("PRAGMA integrity_check").toString(), "ok");
    const int vouchers = c->scalar("SELECT count(*) FROM vouchers").toInt();
    EXPECT_EQ(vouchers, kVouchers);

    // Each voucher whole: its line, its balanced ledger lines and its audit row.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM vouchers v WHERE (SELECT count(*) FROM voucher_items i WHERE i.voucher_id = v.id) != 1").toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM vouchers v WHERE (SELECT count(*) FROM voucher_audit_logs a WHERE a.voucher_id = v.id) != 1").toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM vouchers v WHERE (SELECT count(*) FROM voucher_entries e WHERE e.voucher_id = v.id) < 2 OR "
                        "(SELECT round(sum(debit) - sum(credit), 2) FROM voucher_entries e WHERE e.voucher_id = v.id) != 0")
                  .toInt(),
              0);

    // Each with every posting it makes: the customer's entry for the bill and for what he paid on it, the cash taken,
    // the bag sold; and none of them without its voucher.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM vouchers v WHERE (SELECT count(*) FROM transactions t WHERE t.customer_id = ? AND "
                        "t.sub_type = 'credit_entry' AND t.amount = 250 AND t.notes = 'Sale Invoice: ' || v.voucher_number || ' - ') != 1",
                        {kCustomer})
                  .toInt(),
              0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM vouchers v WHERE (SELECT count(*) FROM cash_entries e WHERE e.amount = 100 AND "
                        "e.description = 'Sales Invoice Cash Received: ' || v.voucher_number) != 1")
                  .toInt(),
              0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM vouchers v WHERE (SELECT count(*) FROM stock_movements m WHERE m.reference_id = v.id AND "
                        "m.direction = 'stock_out' AND m.quantity = 1) != 1")
                  .toInt(),
              0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM transactions WHERE sub_type = 'payment_received' AND amount = 100").toInt(), vouchers);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM transactions").toInt(), 2 * vouchers);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM cash_entries").toInt(), vouchers);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM stock_movements WHERE reference_type = 'sales'").toInt(), vouchers);

    // The stock is what its movements add up to.
    const test::StockAgainstMovements stock = test::stockAgainstMovements(*c, kRice);
    EXPECT_EQ(stock.held, stock.moved);
    EXPECT_EQ(stock.moved, 100000 - vouchers);

    // Offline all along: every posted row waits with its queued change, and every queued change has its row.
    test::expectEveryRowQueued(*c, {"transactions", "cash_entries", "stock_movements"});

    // Every voucher the counter had finished before a kill is there.
    const QSet<QString> lost = test::acknowledgedButLost(*c, "vouchers", acknowledged);
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " finished vouchers were lost";
}

} // namespace
} // namespace tv
