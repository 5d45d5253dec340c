// A pulled product's stock beside a sale the backend took from this counter while its answer was
// on the way: the answer may have been made before or after the sale arrived, so the file keeps
// its own figure, and the answer's point is not stored (the next pull asks for the product again).
#include "core/offline/offline_database.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sent_log.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/offline/table_description.h"
#include "core/services/business_service.h"
#include "core/sync/pull_points.h"
#include "features/products/state/product_notifier.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"
#include "support/products_listed.h"

#include <QtCore/QJsonArray>

namespace tv {
namespace {

constexpr double kOpening = 10;
constexpr double kSold = 3;

class PulledStockTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] { return test::productsListed(); }));
        business = test::run(BusinessService::instance().getActiveBusinessId());
    }
    // A product stocked with 10, as the backend has it; no point stored.
    void stock(const QString& name)
    {
        ProductModel p = ProductNotifier::draft();
        p.name = name;
        p.stockQuantity = kOpening;
        ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
        product = db().scalar("SELECT id FROM products WHERE name = ?", {name}).toString();
        ASSERT_FALSE(product.isEmpty());
        sentAll();
        pull_points::forgetAll(db());
    }
    // A sale of 3 booked here, not sent yet.
    void sell()
    {
        ASSERT_TRUE(test::run(productsProvider().adjustStock(product, -kSold)));
        sale = db().scalar("SELECT id FROM stock_movements WHERE product_id = ? AND direction = 'stock_out'", {product}).toString();
        ASSERT_EQ(storedStock(), kOpening - kSold);
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // What the push leaves once the backend took every change.
    static void sentAll()
    {
        db().exec("DELETE FROM _sync_queue");
        db().exec("UPDATE products SET _sync_status = 'synced'");
        db().exec("UPDATE stock_movements SET _sync_status = 'synced'");
    }
    double storedStock() const { return db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {product}).toDouble(); }
    // The backend's product row, with the stock it held when it answered, merged as a pull
    // merges it, with the mark the pull took of what the backend had taken as it asked.
    void merge(double answered, quint64 sentMark, const QString& askedAt = utcNowText())
    {
        const QString name = db().scalar("SELECT name FROM products WHERE id = ?", {product}).toString();
        QJsonObject row{{"id", product}, {"business_id", business}, {"name", name}, {"stock_quantity", answered}};
        RemoteRows remote = remoteRowsFor(context(), TableSpecs::of("products"), QJsonArray{row}, business, false);
        remote.changePoint = "700";
        remote.changeAskedAt = askedAt;
        remote.sent = sent;
        remote.sentMark = sentMark;
        mergeRemoteRows(db(), remote);
    }
    bool pointStored() const { return pull_points::since(db(), "products", business, "900").has_value(); }

    // The backend took the sale from this file, as the push leaves it.
    void saleTaken()
    {
        sent->note("stock_movements", {sale});
        db().run("DELETE FROM _sync_queue WHERE record_id = ?", {sale});
        db().run("UPDATE stock_movements SET _sync_status = 'synced' WHERE id = ?", {sale});
    }

    std::shared_ptr<SentLog> sent = std::make_shared<SentLog>();
    QString business, product, sale;
};

TEST_F(PulledStockTest, ASaleSentWhileTheProductsWereAskedForStaysInTheFigure)
{
    enum class Taken { not_, beforeAsking, afterAsking };
    struct Case {
        const char* what;
        bool soldBeforeAsking;
        Taken taken;
        double answered; // the backend's figure in its answer
        double stored;   // the file's figure after the merge
        bool pointStored;
    };
    const Case cases[] = {
        {"the sale still waits to be sent", true, Taken::not_, kOpening, kOpening - kSold, true},
        {"the sale reached the backend after it answered", true, Taken::afterAsking, kOpening, kOpening - kSold, false},
        {"the sale was booked and reached the backend after it answered", false, Taken::afterAsking, kOpening, kOpening - kSold, false},
        // The backend took the sale after the ask, but before it made its answer.
        {"the sale reached the backend after the ask and the answer counted it", true, Taken::afterAsking, kOpening - kSold,
         kOpening - kSold, false},
        {"the sale was booked after the ask and the answer counted it", false, Taken::afterAsking, kOpening - kSold, kOpening - kSold,
         false},
        {"the sale reached the backend before the products were asked for", true, Taken::beforeAsking, kOpening - kSold, kOpening - kSold,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stock(QString::fromUtf8(c.what));
        if (c.soldBeforeAsking)
            sell();
        if (c.taken == Taken::beforeAsking)
            saleTaken();
        // The pull asks for the products now.
        const quint64 mark = sent->mark();
        if (!c.soldBeforeAsking)
            sell();
        if (c.taken == Taken::afterAsking)
            saleTaken();
        merge(c.answered, mark);
        EXPECT_EQ(storedStock(), c.stored);
        EXPECT_EQ(pointStored(), c.pointStored);
    }
}

// More movements taken while the answer was on its way than the log keeps: any product of the
// answer may have been moved by one of them, so every answered figure stays the file's own.
TEST_F(PulledStockTest, AnAnswerOutlivingTheLogOfTakenMovementsLeavesTheFiguresAsTheyWere)
{
    stock(QStringLiteral("Tea"));
    sell();
    const quint64 mark = sent->mark();
    saleTaken();
    QStringList others;
    for (int i = 0; i < 10000; ++i)
        others << QStringLiteral("elsewhere-%1").arg(i);
    sent->note("stock_movements", others);
    ASSERT_FALSE(sent->since("stock_movements", mark).has_value());
    merge(kOpening, mark);
    EXPECT_EQ(storedStock(), kOpening - kSold);
    EXPECT_FALSE(pointStored());
}

// A sale refused for good while an answer for the products was on its way: the refusal forgot
// every point so that the next pull asks for every product again (the file's figure still counts
// the sale); the answer asked before it stores no point of its own either.
TEST_F(PulledStockTest, AnAnswerAskedBeforeASaleWasRefusedStoresNoPoint)
{
    test::FakeClock clock;
    const struct {
        const char* what;
        bool soldBeforeAsking;
    } cases[] = {
        {"the sale was on its way when the products were asked for", true},
        {"the sale was booked after the products were asked for", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stock(QString::fromUtf8(c.what));
        if (c.soldBeforeAsking)
            sell();
        const QString askedAt = utcNowText();
        const quint64 mark = sent->mark();
        if (!c.soldBeforeAsking)
            sell();
        clock.advance(std::chrono::seconds(1));
        // As the push leaves a change refused for good.
        db().run("DELETE FROM _sync_queue WHERE record_id = ?", {sale});
        db().run("UPDATE stock_movements SET _sync_status = 'synced' WHERE id = ?", {sale});
        pull_points::forgetAll(db());
        merge(kOpening, mark, askedAt);
        EXPECT_FALSE(pointStored());
        // The next pull, asked after the refusal, takes the backend's figure and keeps its point.
        clock.advance(std::chrono::seconds(1));
        merge(kOpening, sent->mark());
        EXPECT_EQ(storedStock(), kOpening);
        EXPECT_TRUE(pointStored());
    }
}

} // namespace
} // namespace tv
