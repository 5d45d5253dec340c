// The opening balance of a new customer or supplier: its sign in each store, the items text, and
// the stock movements of the goods behind it, both planned and booked on a real database.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/services/party_opening.h"
#include "features/products/state/product_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"
#include "support/products_listed.h"

namespace tv {
namespace {

// Checks how an opening balance becomes a plan and how that plan changes stock. The first test
// calls planOpening alone and compares the signed balance, the items text and the list of stock
// movements. The second adds real products to the app's offline database, passes the planned
// movements to bookOpeningStock, and reads back both the product's stock and the stored movement.
// Who owes whom decides the direction of the goods, while the sign of the balance also depends on
// the kind of party.
TransactionItem stocked(const char* id, const char* name, double quantity, Money rate)
{
    return TransactionItem{QString::fromLatin1(id), QString::fromLatin1(name), quantity, rate};
}

TEST(PartyOpeningTest, PlanFollowsTheDirectionOfMoneyAndGoods)
{
    const Money rice = Money::fromRupees(150);
    // 9990 paisas is 99.90 rupees. Two units of rice and 1.5 of oil make 30000 + 14985 = 44985
    // paisas, the total expected in the rows below.
    const Money oil = Money::fromPaisas(9990);
    const QList<TransactionItem> twoStocked{stocked("p1", "Rice", 2, rice), stocked("p2", "Oil", 1.5, oil)};
    // The second item has no product id. It adds 3 x 1000 paisas to the 30000 for rice, which
    // gives 33000.
    const QList<TransactionItem> withTyped{stocked("p1", "Rice", 2, rice), TransactionItem{std::nullopt, "Loose sugar", 3, Money::fromRupees(10)}};
    struct Row {
        const char* what;
        PartyKind kind;
        const char* amount;
        QList<TransactionItem> items;
        bool partyOwes;
        qint64 balancePaisas; // in the store's sign
        QList<StockDirection> moves;
    };
    // A customer's balance is positive when the customer owes, a supplier's when the shop owes.
    // Goods go out when the party owes and come in when the shop does, for both kinds. Once there
    // are items their total replaces the typed amount, so "999" beside 44985 paisas of goods is
    // ignored. Text that does not read as a plain number counts as zero.
    const Row rows[] = {
        {"customer owes an amount", PartyKind::customer, "500", {}, true, 50000, {}},
        {"shop owes the customer", PartyKind::customer, "500", {}, false, -50000, {}},
        {"grouped digits are no amount", PartyKind::customer, "1,500", {}, true, 0, {}},
        {"blank amount", PartyKind::customer, "  ", {}, true, 0, {}},
        {"goods given to a customer on credit go out", PartyKind::customer, "999", twoStocked, true, 44985,
         {StockDirection::stockOut, StockDirection::stockOut}},
        {"goods taken from a customer the shop now owes come in", PartyKind::customer, "", twoStocked, false, -44985,
         {StockDirection::stockIn, StockDirection::stockIn}},
        {"goods bought on credit from a supplier come in", PartyKind::supplier, "", twoStocked, false, 44985,
         {StockDirection::stockIn, StockDirection::stockIn}},
        {"goods given to a supplier who now owes go out", PartyKind::supplier, "", twoStocked, true, -44985,
         {StockDirection::stockOut, StockDirection::stockOut}},
        {"supplier amount the shop owes", PartyKind::supplier, "250", {}, false, 25000, {}},
        {"supplier owes an amount", PartyKind::supplier, "250", {}, true, -25000, {}},
        {"a typed item adds money but moves no stock", PartyKind::customer, "", withTyped, true, 33000, {StockDirection::stockOut}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The spaces around the name are there on purpose: the notes checked below must hold it
        // trimmed.
        const OpeningPlan plan = planOpening({row.kind, QString::fromLatin1(row.amount), row.items, row.partyOwes, QStringLiteral(" Sajid ")});
        EXPECT_EQ(plan.balance.paisas(), row.balancePaisas);
        // The description exists only to carry the items, so a plain amount leaves it unset.
        EXPECT_EQ(plan.description.has_value(), !row.items.isEmpty());
        if (plan.description) {
            // Parsing the text back must give the same items, including the one without a product
            // id.
            EXPECT_EQ(TransactionItem::fromItemsText(*plan.description), std::optional(row.items));
        }
        // Must stop the row on a mismatch, since the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(plan.stockMoves.size(), row.moves.size());
        // Movement i is compared with item i. That works because the typed item comes last in its
        // list; placed earlier, it would shift the indexes and its missing product id would be
        // dereferenced.
        for (int i = 0; i < row.moves.size(); ++i) {
            const StockMovementRequest& move = plan.stockMoves[i];
            EXPECT_EQ(move.direction, row.moves[i]);
            EXPECT_EQ(move.productId, *row.items[i].productId);
            EXPECT_EQ(move.quantity, row.items[i].quantity);
            EXPECT_EQ(move.notes, QStringLiteral("Opening Balance — Sajid"));
            EXPECT_EQ(move.referenceType, row.kind == PartyKind::customer ? StockReference::customer : StockReference::supplier);
        }
    }
}

class OpeningStockTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Connectivity is set to off, so the test works against the local database.
        test::fakeConnectivity().set(false);
        // The stores load in the background, so adding a product waits until products, customers
        // and suppliers have finished.
        ASSERT_TRUE(test::waitUntil([] { return test::productsListed() && !customersProvider().state().isLoading()
                                                && !suppliersProvider().state().isLoading(); }));
    }
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    // Returns the id at the head of the product list, so it relies on a newly added product being
    // listed first.
    static QString addProduct(const QString& name, double stock)
    {
        ProductModel p = ProductNotifier::draft();
        p.name = name;
        p.stockQuantity = stock;
        p.sellingPrice = Money::fromRupees(150);
        EXPECT_TRUE(test::run(productsProvider().addProduct(p)));
        return productsProvider().state().list().first().id;
    }
};

TEST_F(OpeningStockTest, BookedMovementsChangeTheStockTheRightWay)
{
    struct Row {
        const char* what;
        PartyKind kind;
        bool partyOwes;
        const char* direction;
        double stockAfter;
    };
    // Each product starts at 10 and the item moves 2, so the stock must end at 8 or 12.
    const Row rows[] = {
        {"customer owes for goods given", PartyKind::customer, true, "stock_out", 8},
        {"shop owes a customer for goods taken", PartyKind::customer, false, "stock_in", 12},
        {"bought on credit from a supplier", PartyKind::supplier, false, "stock_in", 12},
        {"supplier owes for goods returned", PartyKind::supplier, true, "stock_out", 8},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new product for each row keeps the starting stock at 10 and leaves one booked movement
        // for the query to find.
        const QString product = addProduct(QStringLiteral("Rice %1").arg(++n), 10);
        const OpeningPlan plan = planOpening({row.kind, {}, {stocked("", "Rice", 2, Money::fromRupees(150))}, row.partyOwes, "Khalid"});
        ASSERT_EQ(plan.stockMoves.size(), 0) << "an item without a product moves nothing";
        // Same goods, now tied to the product just added, so the plan holds a movement to book.
        OpeningPlan booked = planOpening({row.kind, {}, {TransactionItem{product, "Rice", 2, Money::fromRupees(150)}}, row.partyOwes, "Khalid"});
        test::run(bookOpeningStock(context().scope(), booked.stockMoves));
        EXPECT_EQ(productsProvider().productById(product).value().stockQuantity, row.stockAfter);
        // Joins four columns into one text, so that a single value can be compared. Movements with
        // the reference 'opening' are left out, as they are not the ones booked here. The quantity
        // is a real number, which SQLite writes as 2.0.
        EXPECT_EQ(scalar("SELECT direction || '|' || quantity || '|' || reference_type || '|' || notes FROM stock_movements WHERE product_id = '"
                         + product + "' AND reference_type <> 'opening'"),
                  QString::fromLatin1(row.direction) + "|2.0|" + (row.kind == PartyKind::customer ? "customer" : "supplier")
                      + "|Opening Balance — Khalid");
    }
}

} // namespace
} // namespace tv
