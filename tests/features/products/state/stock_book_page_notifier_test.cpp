// The stock list read a stretch at a time: the rows on screen and near them are held, a row out of
// the stretch moves it and reads again (keeping the count), a new query starts from the top, and
// the expiring list's next minute reads the same stretch again.
#include "features/products/state/stock_book_page_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

const QString kStretchShop = QStringLiteral("7a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d");

class StockBookPageNotifierTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        test::run(context().service<BusinessService>().setActiveBusinessId(kStretchShop));
        SqliteConnection& c = context().service<OfflineDatabase>().connection();
        // More products than a stretch holds, twice over; every tenth is low.
        SqliteTransaction tx(c);
        for (int i = 0; i < 2 * StockBookPageNotifier::kStretch + 100; ++i)
            c.run("INSERT INTO products (id, business_id, name, stock_quantity, low_stock_threshold) VALUES (?, ?, ?, ?, 5)",
                  {QStringLiteral("p%1").arg(i), kStretchShop, QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')), i % 10 == 0 ? 1 : 50});
        tx.commit();
    }
    static bool read(const StockBookPageNotifier& page)
    {
        return test::waitUntil([&page] { return page.state().loaded(); });
    }
    static QString nameAt(const StockBookPageNotifier& page, int row)
    {
        const ProductModel* p = page.at(row);
        return p ? p->name : QString();
    }
};

TEST_F(StockBookPageNotifierTest, TheStretchFollowsTheRowsOnScreen)
{
    StockBookPageNotifier page(context(), StockBookQuery{});
    ASSERT_TRUE(read(page));
    const int all = 2 * StockBookPageNotifier::kStretch + 100;
    EXPECT_EQ(page.total(), all);
    EXPECT_EQ(nameAt(page, 0), "Item 0000");
    EXPECT_EQ(page.held().size(), StockBookPageNotifier::kStretch);
    EXPECT_EQ(page.at(StockBookPageNotifier::kStretch), nullptr) << "past the stretch: not read yet";

    page.show(10, 40);
    EXPECT_FALSE(page.state().isLoading()) << "rows already held read nothing";

    const int far = all - 20;
    page.show(far, far + 19);
    ASSERT_TRUE(page.state().isLoading());
    EXPECT_EQ(nameAt(page, 0), "Item 0000") << "the rows held stay in sight while the next stretch is read";
    ASSERT_TRUE(read(page));
    EXPECT_EQ(nameAt(page, far), QStringLiteral("Item %1").arg(far, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(nameAt(page, all - 1), QStringLiteral("Item %1").arg(all - 1, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(page.at(0), nullptr);
    EXPECT_EQ(page.total(), all) << "the count stands whatever stretch is held";

    StockBookQuery low;
    low.list = StockList::atOwnLevel;
    page.setQuery(low);
    ASSERT_TRUE(read(page));
    EXPECT_EQ(page.total(), all / 10);
    EXPECT_EQ(nameAt(page, 0), "Item 0000") << "a new query reads from the top";
    EXPECT_EQ(nameAt(page, 1), "Item 0010");
}

// A move of the stretch counts nothing: the count read with the query stands until a read for
// another reason (here products written behind the page's back, then invalidate()).
TEST_F(StockBookPageNotifierTest, AMoveOfTheStretchKeepsTheCountAnyOtherReadCountsAgain)
{
    StockBookPageNotifier page(context(), StockBookQuery{});
    ASSERT_TRUE(read(page));
    const int all = 2 * StockBookPageNotifier::kStretch + 100;
    SqliteConnection& c = context().service<OfflineDatabase>().connection();
    for (int i = 0; i < 5; ++i)
        c.run("INSERT INTO products (id, business_id, name) VALUES (?, ?, ?)", {QStringLiteral("late%1").arg(i), kStretchShop,
                                                                                QStringLiteral("Zz late %1").arg(i)});
    page.show(all - 20, all - 1);
    ASSERT_TRUE(read(page));
    EXPECT_EQ(page.total(), all) << "the stretch moved: not counted again";
    EXPECT_EQ(nameAt(page, all - 1), QStringLiteral("Item %1").arg(all - 1, 4, 10, QLatin1Char('0')));
    page.invalidate();
    ASSERT_TRUE(read(page));
    EXPECT_EQ(page.total(), all + 5) << "any other read counts again";
    page.show(0, 10);
    ASSERT_TRUE(read(page));
    EXPECT_EQ(page.total(), all + 5);
}

// The expiring list's time moves by the minute; the list read again stays where it was shown.
TEST_F(StockBookPageNotifierTest, TheExpiringListsNextMinuteReadsTheSameStretch)
{
    SqliteConnection& c = context().service<OfflineDatabase>().connection();
    const QDateTime now = QDateTime::fromString("2026-06-15T10:00:00.000Z", Qt::ISODateWithMs);
    c.run("UPDATE products SET expiry_date = ?", {now.addDays(3).toString(Qt::ISODateWithMs)});
    StockBookQuery expiring;
    expiring.list = StockList::expiring;
    expiring.now = now.toMSecsSinceEpoch();
    StockBookPageNotifier page(context(), expiring);
    ASSERT_TRUE(read(page));
    const int far = page.total() - 20;
    ASSERT_GT(far, StockBookPageNotifier::kStretch);
    page.show(far, far + 19);
    ASSERT_TRUE(read(page));
    expiring.now += 60000;
    page.setQuery(expiring);
    ASSERT_TRUE(read(page));
    EXPECT_EQ(nameAt(page, far), QStringLiteral("Item %1").arg(far, 4, 10, QLatin1Char('0'))) << "not thrown back to the top";
    EXPECT_EQ(page.query().now, expiring.now);
}

} // namespace
} // namespace tv
