// A counter selling bills of two and three lines is killed with SIGKILL again and again until it
// has stored 1,000: the file opens clean, every bill has its lines and every line its bill, every
// product line its stock-out against the bill, no bill number is there twice, each row waits with
// its queued change, the stock is the opening less what the lines sold, and every bill the counter
// had finished is there.
#include "core/offline/offline_database.h"
#include "features/pos/state/invoice_notifier.h"
#include "support/child_routine.h"
#include "support/killed_counter.h"
#include "support/products_listed.h"

#include <QtCore/QRandomGenerator>

namespace tv {
namespace {

constexpr int kKilledBills = 1000;
constexpr double kKilledOpening = 100000;
const QString kKilledChai = QStringLiteral("Chai");
const QString kKilledSugar = QStringLiteral("Sugar");
const QByteArray kKilledFull = "full";

SaleLine killedLine(const QString& product, const QString& name, double quantity, double multiplier, qint64 price)
{
    SaleLine l;
    l.productId = product;
    l.productName = name;
    l.quantity = quantity;
    l.unitMultiplier = multiplier;
    l.unitPrice = Money::fromRupees(price);
    return l;
}

// Cash bills with a blank number, every other one with a third line of a half-dozen pack, until
// the file holds kKilledBills of them; then it says so and waits to be killed.
int sellBillsUntilKilled()
{
    test::installFakePlugins();
    test::fakeConnectivity().set(false);
    AppContext context(qEnvironmentVariable("TALVORO_HOME"));
    auto& products = productsProvider(context.scope());
    auto& bills = invoicesProvider(context.scope());
    if (!test::waitUntil([&] { return test::productsListed(products) && bills.state().loaded(); }))
        return 3;
    const std::optional<QString> chai = test::productOfCounter(products, kKilledChai, kKilledOpening);
    const std::optional<QString> sugar = test::productOfCounter(products, kKilledSugar, kKilledOpening);
    if (!chai || !sugar)
        return 4;
    SqliteConnection& c = context.service<OfflineDatabase>().connection();
    for (int i = 0; c.scalar("SELECT count(*) FROM invoices").toInt() < kKilledBills; ++i) {
        NewSale sale;
        sale.items = {killedLine(*chai, kKilledChai, 1, 1, 120), killedLine(*sugar, kKilledSugar, 2, 1, 90)};
        if (i % 2)
            sale.items.append(killedLine(*chai, kKilledChai, 1, 6, 650));
        for (const SaleLine& l : sale.items)
            sale.totalAmount += l.lineTotal();
        sale.subtotal = sale.paidAmount = sale.totalAmount;
        if (test::run(bills.createInvoice(sale)) && bills.lastSaved())
            test::acknowledge(bills.lastSaved()->id.toUtf8());
    }
    for (int i = 0; i < kKilledBills; ++i)
        test::acknowledge(kKilledFull);
    test::waitUntil([] { return false; }, std::chrono::minutes(2));
    return 0;
}

const bool registered = test::registerChildRoutine("sale-counter", sellBillsUntilKilled);

TEST(KilledSaleCounterTest, EveryBillIsWholeWithItsLinesStockAndQueue)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = test::counterEnvironment(home);
    // Killed after a different count each run, so at a different point of a save; the last run
    // reaches the thousand.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    QList<int> rounds;
    int left = kKilledBills;
    for (int i = 0; i < 4; ++i) {
        const int acks = 80 + int(random.bounded(160));
        rounds.append(acks);
        left -= acks;
    }
    rounds.append(left);
    QSet<QString> acknowledged;
    for (const int acks : rounds) {
        const QByteArrayList acked = test::runAndKill("sale-counter", env, acks, std::chrono::seconds(90));
        ASSERT_FALSE(acked.isEmpty()) << "the counter did not get going";
        for (const QByteArray& id : acked)
            if (id != kKilledFull)
                acknowledged.insert(QString::fromUtf8(id));
    }

    auto c = OfflineDatabase::openFile(home.path() + "/talvoro_offline.db");
    EXPECT_EQ(c->scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(c->scalar("SELECT count(*) FROM invoices").toInt(), kKilledBills);

    // Each bill whole, and nothing of a bill without it.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM invoices b WHERE NOT EXISTS (SELECT 1 FROM invoice_items l WHERE l.invoice_id = b.id)").toInt(), 0)
        << "bills without lines";
    EXPECT_EQ(c->scalar("SELECT count(*) FROM invoices b WHERE (SELECT count(*) FROM invoice_items l WHERE l.invoice_id = b.id) NOT IN (2, 3)")
                  .toInt(),
              0)
        << "bills with lines missing";
    EXPECT_EQ(c->scalar("SELECT count(*) FROM invoice_items l WHERE NOT EXISTS (SELECT 1 FROM invoices b WHERE b.id = l.invoice_id)").toInt(), 0)
        << "lines without their bill";
    EXPECT_EQ(c->scalar("SELECT count(*) FROM invoice_items l WHERE l.product_id IS NOT NULL AND (SELECT count(*) FROM stock_movements m "
                        "WHERE m.reference_id = l.invoice_id AND m.product_id = l.product_id AND m.direction = 'stock_out') = 0")
                  .toInt(),
              0)
        << "product lines without their stock movement";
    EXPECT_EQ(c->scalar("SELECT count(*) FROM stock_movements m WHERE m.reference_type = 'invoice' AND NOT EXISTS "
                        "(SELECT 1 FROM invoices b WHERE b.id = m.reference_id)")
                  .toInt(),
              0)
        << "movements without their bill";
    EXPECT_EQ(c->scalar("SELECT count(*) FROM (SELECT invoice_number FROM invoices GROUP BY invoice_number HAVING count(*) > 1)").toInt(), 0)
        << "bill numbers given twice";

    // Offline all along: every row waits with its queued change, and every queued change has its row.
    test::expectEveryRowQueued(*c, {"invoices", "invoice_items", "stock_movements"});

    // The stock is the opening less the base units the lines sold, and what its movements add up to.
    for (const QString& name : {kKilledChai, kKilledSugar}) {
        SCOPED_TRACE(name.toStdString());
        const double sold = c->scalar("SELECT coalesce(sum(l.quantity * l.unit_multiplier), 0) FROM invoice_items l "
                                      "JOIN products p ON p.id = l.product_id WHERE p.name = ?",
                                      {name})
                                .toDouble();
        const test::StockAgainstMovements stock = test::stockAgainstMovements(*c, name);
        EXPECT_GT(sold, 0);
        EXPECT_EQ(stock.held, kKilledOpening - sold);
        EXPECT_EQ(stock.held, stock.moved);
    }

    const QSet<QString> lost = test::acknowledgedButLost(*c, "invoices", acknowledged);
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " finished bills were lost";
}

} // namespace
} // namespace tv
