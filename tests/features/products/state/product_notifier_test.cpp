// The product store on a real local database: stock moves only as booked movements, writes that
// land nowhere answer false, the device gate refuses plainly, and loads merge the local rows, the
// mirror's meta and this device's own writes.
#include "support/local_stock_movements.h"
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/table_description.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/notice_log.h"
#include "features/products/data/product_meta_mirror.h"
#include "features/products/services/barcode_digits.h"
#include "features/products/services/product_image_storage.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_movements_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/fake_clock.h"
#include "support/fake_mirror_transport.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"
#include "support/products_listed.h"

#include <QtCore/QJsonDocument>

namespace tv {
namespace {

// Shaped as a UUID because a movement keeps its reference id only in that form. A bill number such
// as INV-0042 is dropped, and the column stays null.
const QString kInvoice = QStringLiteral("7d7b3c52-1c2e-4a8e-9f10-0a1b2c3d4e5f");

// Each test starts offline with the first product load finished. The helpers read the same stock
// from two places, the published list and the SQLite file, so that a test can show whether the two
// agree or, on purpose, differ.
class ProductStoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Several tests look into _sync_queue or set _sync_status by hand, which needs local
        // changes to stay on this device, unsent.
        test::fakeConnectivity().set(false);
        // A first load still under way could publish its list over what a test has just added, and
        // add() relies on the newest product being first in that list.
        ASSERT_TRUE(test::waitUntil([] { return test::productsListed(); }));
    }
    static ProductNotifier& store() { return productsProvider(); }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // A null result turns into an empty string. In SQL one null operand makes a whole || chain
    // null, which is why the queries below wrap nullable columns in coalesce.
    static QString scalar(const QString& sql) { return db().scalar(sql.toUtf8()).toString(); }
    static void setLevel(const char* role, int level)
    {
        // Replaces the session as a whole, so the role and the level always change together. A
        // test that needs rows to work with adds them before it lowers the level.
        DeviceSessionService::instance().setSession({{"role", role}, {"permission_level", level}, {"is_active", true}});
    }

    // Adds a product and answers its id (the newest is first in the list).
    static QString add(const QString& name, double stock, const QString& saleUnit = "Pcs", ItemType type = ItemType::standard)
    {
        ProductModel p = ProductNotifier::draft();
        p.name = name;
        p.stockQuantity = stock;
        p.saleUnit = saleUnit;
        p.itemType = type;
        // Cost and selling price differ on purpose: a movement that books 100 instead of 80 has
        // taken the wrong one.
        p.purchasePrice = Money::fromRupees(80);
        p.sellingPrice = Money::fromRupees(100);
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot stand in
        // a function that answers one. After a failed add the id returned below would belong to
        // some other product.
        EXPECT_TRUE(test::run(store().addProduct(p))) << name.toStdString();
        return store().state().list().first().id;
    }
    // Throws when the product is not in reach, so a lost product fails the test instead of reading
    // as a stock of 0.
    static double listedStock(const QString& id) { return store().productById(id).value().stockQuantity; }
    // Goes round the store straight to the file. A missing row reads as 0 here, so an expected 0
    // would not prove that the row exists.
    static double storedStock(const QString& id) { return scalar("SELECT stock_quantity FROM products WHERE id = '" + id + "'").toDouble(); }
    static QString lastMovement(const QString& id)
    {
        // Ordered by rowid, not by time, since two movements booked within the same millisecond
        // would have no certain order. The real columns print with a decimal, so 10 reads "10.0"
        // in the expected strings.
        return scalar("SELECT direction || '|' || quantity || '|' || unit_name || '|' || previous_stock || '|' || new_stock || '|' || "
                      "reference_type || '|' || coalesce(reference_id, '-') || '|' || reason FROM stock_movements WHERE product_id = '" +
                      id + "' ORDER BY rowid DESC LIMIT 1");
    }
    static int movements(const QString& id) { return scalar("SELECT count(*) FROM stock_movements WHERE product_id = '" + id + "'").toInt(); }
};

TEST_F(ProductStoreTest, EveryStockChangeIsABookedMovement)
{
    // Each case gets a product of its own, so the previous stock in the movement string is the
    // case's start and no case depends on the one before.
    struct Case {
        const char* what;
        double start;
        const char* saleUnit;
        StockMovementRequest request;
        double stock;         // in the list and the file afterwards
        const char* movement; // direction|quantity|unit|previous|new|reference|reference id|reason
    };
    // Leaves productId empty: the table is built before the products exist, and the loop fills the
    // id in.
    const auto req = [](StockDirection d, double qty, StockReason reason, StockReference ref, std::optional<QString> refId = {},
                        double multiplier = 1, std::optional<QString> unit = {}) {
        StockMovementRequest r;
        r.direction = d;
        r.quantity = qty;
        r.reason = reason;
        r.referenceType = ref;
        r.referenceId = refId;
        r.unitMultiplier = multiplier;
        r.unitName = unit;
        r.notes = "n";
        return r;
    };
    // The quantity is booked in the product's sale unit, not in the unit it was sold by: 2 cartons
    // with a multiplier of 12 become 24 Pcs, and 30 less 24 leaves 6. The name "Carton" does not
    // reach the unit column.
    const Case cases[] = {
        {"a sale may take the stock below 0", 2, "Pcs", req(StockDirection::stockOut, 3, StockReason::sale, StockReference::invoice, kInvoice),
         -1, "stock_out|3.0|Pcs|2.0|-1.0|invoice|7d7b3c52-1c2e-4a8e-9f10-0a1b2c3d4e5f|sale"},
        {"a return comes back in", 4, "Pcs", req(StockDirection::stockIn, 2, StockReason::manual, StockReference::invoiceReturn, kInvoice),
         6, "stock_in|2.0|Pcs|4.0|6.0|invoice_return|7d7b3c52-1c2e-4a8e-9f10-0a1b2c3d4e5f|manual"},
        {"a bill number is no document id", 5, "Pcs", req(StockDirection::stockOut, 1, StockReason::sale, StockReference::invoice, "INV-0042"),
         4, "stock_out|1.0|Pcs|5.0|4.0|invoice|-|sale"},
        {"a manual adjustment in boxes", 5, "Box", req(StockDirection::stockIn, 5, StockReason::purchase, StockReference::manual),
         10, "stock_in|5.0|Box|5.0|10.0|manual|-|purchase"},
        {"two cartons of twelve leave as 24 pieces", 30, "Pcs",
         req(StockDirection::stockOut, 2, StockReason::sale, StockReference::invoice, kInvoice, 12, "Carton"),
         6, "stock_out|24.0|Pcs|30.0|6.0|invoice|7d7b3c52-1c2e-4a8e-9f10-0a1b2c3d4e5f|sale"},
        {"half a kilo", 1.5, "Kg", req(StockDirection::stockOut, 0.5, StockReason::wastage, StockReference::manual), 1,
         "stock_out|0.5|Kg|1.5|1.0|manual|-|wastage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = add(QString::fromUtf8(c.what), c.start, c.saleUnit);
        // Copied because the table is const and the product's id is known only now.
        StockMovementRequest r = c.request;
        r.productId = id;
        ASSERT_TRUE(test::run(store().addStockMovement(r)));
        // Exact comparison of doubles holds because the figures used, such as 0.5 and 1.5, have
        // exact binary forms. A case with 0.1 would need a tolerance.
        EXPECT_EQ(listedStock(id), c.stock);
        EXPECT_EQ(storedStock(id), c.stock);
        EXPECT_EQ(lastMovement(id), c.movement);
    }

    const QString opened = add("Opening stock", 10);
    EXPECT_EQ(lastMovement(opened), "stock_in|10.0|Pcs|0.0|10.0|opening|-|opening");
    // No English words stored: the reference type says it is an opening, in every reader's language.
    EXPECT_EQ(scalar("SELECT unit_cost || '|' || coalesce(notes, 'none') FROM stock_movements WHERE product_id = '" + opened + "'"), "80.0|none");

    // setExactStock takes the counted figure, not a change, and books the difference. Here that is
    // 10 less 10, so nothing is booked.
    ASSERT_TRUE(test::run(store().setExactStock(opened, "counted", StockReason::audit, 10)));
    EXPECT_EQ(movements(opened), 1) << "a count equal to the stock books nothing";
    // A count of 7 against 10 books 3 out. The reference stays audit for a count while the reason
    // is the caller's, here damage, so the two columns have to be read separately.
    ASSERT_TRUE(test::run(store().setExactStock(opened, "counted", StockReason::damage, 7)));
    EXPECT_EQ(lastMovement(opened), "stock_out|3.0|Pcs|10.0|7.0|audit|-|damage");
    // adjustStock takes a signed change: 2.5 goes in and makes 7 into 9.5. A negative figure goes
    // out, as the lookups test further down does with -3.
    ASSERT_TRUE(test::run(store().adjustStock(opened, 2.5)));
    EXPECT_EQ(lastMovement(opened), "stock_in|2.5|Pcs|7.0|9.5|manual|-|manual");
    // The direction is left unset, which takes the goods out, as the sales in later tests also
    // rely on.
    StockMovementRequest priced;
    priced.productId = opened;
    priced.quantity = 1;
    priced.unitCost = Money::fromRupees(95);
    // The four costs checked next belong to the opening, the count, the adjustment and this
    // movement, in that order. The inner query sorts by rowid first, because group_concat joins
    // the rows as they reach it.
    ASSERT_TRUE(test::run(store().addStockMovement(priced)));
    // The goods' cost (80), never the selling price (100), unless the caller gives its own.
    EXPECT_EQ(scalar("SELECT group_concat(unit_cost, '|') FROM (SELECT unit_cost FROM stock_movements WHERE product_id = '" + opened +
                     "' ORDER BY rowid)"),
              "80.0|80.0|80.0|95.0");
    // There is no stock to count the difference from, so the answer is false rather than a new
    // row.
    EXPECT_FALSE(test::run(store().setExactStock("no-such-product", "", StockReason::audit, 1)));
    StockMovementRequest unknown;
    unknown.productId = "no-such-product";
    unknown.quantity = 1;
    EXPECT_FALSE(test::run(store().addStockMovement(unknown))) << "a product not in the list cannot move";

    // The typed 10 still stands on the service itself; it just has no movement behind it. A
    // product opened at 0 has none either, since there is nothing to move.
    const QString service = add("Service", 10, "Pcs", ItemType::service);
    EXPECT_EQ(movements(service), 0) << "a service books no opening stock";
    EXPECT_EQ(listedStock(service), 10);
    EXPECT_EQ(movements(add("Empty shelf", 0)), 0);

    // The history the screens read holds every local movement, newest first.
    const QList<StockMovement> history = test::storedMovements();
    EXPECT_EQ(history.size(), scalar("SELECT count(*) FROM stock_movements").toInt());
    // Without two entries the loop below would compare nothing and pass.
    ASSERT_GE(history.size(), 2);
    // Neighbours may carry the same time, as movements of this test can fall in the same
    // millisecond, so equal is allowed and only a later time further down fails.
    for (qsizetype i = 1; i < history.size(); ++i)
        EXPECT_GE(*history[i - 1].movedAt, *history[i].movedAt) << i;
}

TEST_F(ProductStoreTest, AMovementsFiguresAreTheFilesAsItsTransactionStands)
{
    // The file holds 7 of an item the list still shows at 10 (a pull settled it since); the
    // movements of one action are booked by one or more of the action's parts.
    struct Case {
        const char* what;
        // The outer list is the parts of one action and the inner one the quantities in a part:
        // {{2, 1}} is one call with two movements, {{2}, {1}} is two calls with one each.
        QList<QList<double>> parts; // per part of the action, the quantities taken out
        const char* figures;        // previous>new of each movement, in booking order
        double stock;
    };
    const Case cases[] = {
        {"one movement", {{2}}, "7.0>5.0", 5},
        {"two of one part", {{2, 1}}, "7.0>5.0|5.0>4.0", 4},
        {"one each of two parts", {{2}, {1}}, "7.0>5.0|5.0>4.0", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = add(QString::fromUtf8(c.what), 10);
        const QString business = store().productById(id)->businessId;
        // Written past the store, so the list keeps showing 10 while the file says 7. That gap
        // lets the test tell which of the two a movement was counted from.
        db().run("UPDATE products SET stock_quantity = 7 WHERE id = ?", {id});
        // The opening stock has already booked a movement, so the new ones are counted from here.
        const int before = movements(id);
        LocalUnitOfWork unit;
        for (const QList<double>& part : c.parts) {
            QList<StockMovementRequest> requests;
            for (double quantity : part) {
                StockMovementRequest r;
                r.productId = id;
                r.direction = StockDirection::stockOut;
                r.quantity = quantity;
                requests.append(r);
            }
            // bookingsOf answers a function of the business id, and what that gives is only
            // collected here. Each part is prepared before any of them is stored, so the second
            // part cannot know the first one's result yet. Its figures must come from the file as
            // the transaction runs: 7 to 5, then 5 to 4.
            unit.append(store().bookingsOf(requests)(business));
        }
        ASSERT_TRUE(test::run(OfflineRepository::instance().store(unit)));
        // One bar stands between two movements, so "7.0>5.0|5.0>4.0" has one bar and means two new
        // rows.
        EXPECT_EQ(movements(id), before + QString::fromUtf8(c.figures).count('|') + 1);
        // Skips the movements booked before this action. SQLite accepts OFFSET only after a LIMIT,
        // and -1 means no limit.
        EXPECT_EQ(scalar("SELECT group_concat(f, '|') FROM (SELECT previous_stock || '>' || new_stock AS f FROM stock_movements "
                         "WHERE product_id = '" + id + "' ORDER BY rowid LIMIT -1 OFFSET " + QString::number(before) + ")"),
                  QString::fromUtf8(c.figures));
        EXPECT_EQ(storedStock(id), c.stock);
        // With 2 taken out, the list goes from 10 to 5 and not to 8: it takes over the file's
        // figure instead of subtracting from its own stale one.
        EXPECT_EQ(listedStock(id), c.stock) << "the list shows what the file holds";
        // The queued change carries the same figures as the row.
        EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'stock_movements' AND record_id IN "
                         "(SELECT id FROM stock_movements WHERE product_id = '" + id + "') AND json_extract(payload, '$.new_stock') = " +
                         QString::number(c.stock)).toInt(), 1);
    }
}

// A variation's move, on a list whose product figure is stale, moves the variation the list shows
// by the change, as the file's moved.
TEST_F(ProductStoreTest, AVariationsMoveOnAStaleListMovesItByTheChange)
{
    ProductModel p = ProductNotifier::draft();
    p.name = QStringLiteral("Shirt");
    // The only variation holds the whole stock, so product and variation start at the same 10 and
    // the two ways of bringing them up to date can be told apart afterwards.
    p.variationsJson = QStringLiteral(R"([{"id":"blue","name":"Blue","stock_quantity":10}])");
    p.stockQuantity = 10;
    ASSERT_TRUE(test::run(store().addProduct(p)));
    const QString id = store().state().list().first().id;
    // A pull settled the product's own figure in the file since the list read it.
    db().run("UPDATE products SET stock_quantity = 7 WHERE id = ?", {id});
    // The request names both the product and the variation, so the one movement has to change both
    // figures.
    StockMovementRequest r;
    r.productId = id;
    r.variationId = QStringLiteral("blue");
    r.direction = StockDirection::stockOut;
    r.quantity = 2;
    ASSERT_TRUE(test::run(store().addStockMovement(r)));
    const QList<ProductVariation> listed = store().productById(id)->variations();
    ASSERT_EQ(listed.size(), 1);
    // The shown 10 less 2 is 8. Setting the variation from the product's figure in the file, 7
    // less 2, would give 5 and lose stock the variation still has.
    EXPECT_EQ(listed[0].stockQuantity, 8) << "the variation the list shows moved by the change";
}

TEST_F(ProductStoreTest, AReadByIdAnswersWhatTheFileHoldsAndHoldsItForTheWritesThatFollow)
{
    const QString listed = add("Rice", 10);
    const QString business = store().productById(listed)->businessId;
    // Rows stored behind the list (another counter's, not read yet): one of the business, one
    // waiting for deletion and one of another business.
    const QString held = "3f0c1d2e-4b5a-4c6d-8e7f-901a2b3c4d5e";
    const QString gone = "4f0c1d2e-4b5a-4c6d-8e7f-901a2b3c4d5e";
    const QString elsewhere = "5f0c1d2e-4b5a-4c6d-8e7f-901a2b3c4d5e";
    // A copy of a real row brings every column along, whatever the schema holds, so just the
    // columns that matter here need new values.
    db().run("CREATE TEMP TABLE copied AS SELECT * FROM products WHERE id = ?", {listed});
    for (const auto& [id, name, business, status] : {std::tuple{held, "Daal", business, "synced"}, std::tuple{gone, "Gone", business, "pending_delete"},
                                                     std::tuple{elsewhere, "Other", QString("other-business"), "synced"}}) {
        // The temporary table keeps a single row, which is rewritten and then inserted on each
        // turn. Every value set here must therefore be given anew for each product.
        db().run("UPDATE copied SET id = ?, name = ?, business_id = ?, _sync_status = ?, stock_quantity = 4, selling_price = 250",
                 {id, QString::fromUtf8(name), business, QString::fromUtf8(status)});
        db().run("INSERT INTO products SELECT * FROM copied");
    }
    // productInMemory must be asked first: it looks only at what is already loaded, while the
    // lookup by id on the next line goes on to the file.
    EXPECT_FALSE(store().productInMemory(held)) << "neither listed nor held";
    EXPECT_EQ(store().productById(held).value_or(ProductModel{}).name, "Daal") << "found in the file by its key";

    // Six ids are asked and two come back: the unknown one, the one waiting for deletion and the
    // other business's are left out, and the second mention of Daal adds nothing. Rice is already
    // listed and still takes its place in the order asked.
    const QList<ProductModel> read = test::run(store().readProducts({held, "no-such-product", gone, listed, held, elsewhere}));
    QStringList names;
    for (const ProductModel& p : read)
        names.append(p.name);
    EXPECT_EQ(names.join('|'), "Daal|Rice") << "in the order asked, each once, none waiting for deletion or of another business";
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].sellingPrice, Money::fromRupees(250));
    EXPECT_EQ(read[0].stockQuantity, 4);
    ASSERT_TRUE(store().productById(held));
    EXPECT_EQ(store().productById(held)->name, "Daal");
    // The lookup by key obeys the same rule as the read: a row waiting for deletion counts as gone
    // although it is still in the file.
    EXPECT_FALSE(store().productById(gone));

    // A sale of the held product moves its figure with the file's.
    StockMovementRequest sale;
    sale.productId = held;
    sale.direction = StockDirection::stockOut;
    sale.quantity = 1;
    // Stored through the repository and not through addStockMovement, so the held copy has to
    // follow the booking itself. Both figures go from 4 to 3, though the product never entered the
    // list through a load.
    ASSERT_TRUE(test::run(OfflineRepository::instance().store(store().bookingsOf({sale})(business))));
    EXPECT_EQ(storedStock(held), 3);
    EXPECT_EQ(store().productById(held)->stockQuantity, 3);
    EXPECT_TRUE(test::run(store().readProducts({})).isEmpty());
}

TEST_F(ProductStoreTest, WritesStoredNowhereAnswerFalse)
{
    const QString id = add("Sugar", 10);
    const int before = movements(id);
    // With the table away the movement's insert fails inside SQLite while the products table is
    // still writable. A stock change that did not depend on its movement would show up here as a
    // lower figure.
    db().run("ALTER TABLE stock_movements RENAME TO stock_movements_away");
    StockMovementRequest sale;
    sale.productId = id;
    sale.quantity = 3;
    EXPECT_FALSE(test::run(store().addStockMovement(sale))) << "a movement whose insert failed";
    EXPECT_EQ(listedStock(id), 10) << "the stock did not move";
    EXPECT_EQ(storedStock(id), 10);
    // A count takes the same path as a movement and must fail with it, not write the counted 4 on
    // its own.
    EXPECT_FALSE(test::run(store().setExactStock(id, "", StockReason::audit, 4)));
    // Has to be back before the rows are counted, as the count reads this very table.
    db().run("ALTER TABLE stock_movements_away RENAME TO stock_movements");
    EXPECT_EQ(movements(id), before);

    // Now the product's own row cannot be written. Add, edit and delete are each tried, and each
    // must leave the list as it was.
    db().run("ALTER TABLE products RENAME TO products_away");
    const qsizetype listed = store().state().list().size();
    ProductModel p = ProductNotifier::draft();
    p.name = "Rice";
    EXPECT_FALSE(test::run(store().addProduct(p)));
    EXPECT_EQ(store().state().list().size(), listed) << "a product stored nowhere is not shown";
    ProductEdit edit;
    edit.name = "Brown Sugar";
    EXPECT_FALSE(test::run(store().updateProduct(id, edit)));
    // The old name must still show: an edit that changed the list before its write succeeded would
    // leave "Brown Sugar" on the screen with "Sugar" in the file.
    EXPECT_EQ(store().productById(id)->name, "Sugar");
    EXPECT_FALSE(test::run(store().deleteProduct(id)));
    EXPECT_TRUE(store().productById(id));
    db().run("ALTER TABLE products_away RENAME TO products");
    // The failure must also be readable in the notices, since the caller gets no more than false.
    EXPECT_FALSE(notice_log::withPrefix("Error adding product: ").isEmpty());
    // The table is back, so this reads the real rows. It proves that the refused product was not
    // merely hidden from the list.
    test::run(store().loadProducts());
    EXPECT_EQ(store().state().list().size(), listed) << "nor after a reload";
}

TEST_F(ProductStoreTest, TheDeviceGateRefusesWithoutWriting)
{
    // Added before the level is lowered, so there is a product the later refusals could have
    // changed.
    const QString id = add("Tea", 10);
    setLevel("viewer", 1);
    ProductModel p = ProductNotifier::draft();
    p.name = "Milk";
    EXPECT_FALSE(test::run(store().addProduct(p)));
    // Asks the file, because the false answer alone would not show that nothing was written before
    // the refusal.
    EXPECT_EQ(scalar("SELECT count(*) FROM products WHERE name = 'Milk'"), "0");

    setLevel("staff", 2); // may add, may not edit
    StockMovementRequest sale;
    sale.productId = id;
    sale.quantity = 1;
    // Booking a movement counts as an edit for the gate, so level 2 cannot do it either. The one
    // row counted next is the opening from before.
    EXPECT_FALSE(test::run(store().addStockMovement(sale)));
    EXPECT_EQ(movements(id), 1) << "only the opening stock";
    EXPECT_FALSE(test::run(store().adjustStock(id, 1)));
    ProductEdit edit;
    edit.name = "Green Tea";
    EXPECT_FALSE(test::run(store().updateProduct(id, edit)));
    // The bulk update answers the number of products written rather than true or false, so a
    // refusal reads as 0.
    EXPECT_EQ(test::run(store().bulkUpdateProducts({*store().productById(id)})), 0);

    setLevel("manager", 3); // may edit, may not delete
    // An edit needs level 3 and a delete more than that; the product must stay both in the list
    // and at its stock of 10.
    EXPECT_FALSE(test::run(store().deleteProduct(id)));
    EXPECT_TRUE(store().productById(id));
    EXPECT_EQ(listedStock(id), 10);
}

TEST_F(ProductStoreTest, AddEditAndDeleteOutcomes)
{
    ProductModel p = ProductNotifier::draft();
    p.name = "Ghee";
    p.barcode = "8964000000017";
    p.categoryId = "Grocery";
    // A ratio of 0 is not a usable conversion, so it is stored as 1. The checks below find 1 in
    // the list and in the file alike.
    p.unitConversionRatio = 0;
    p.stockQuantity = 10;
    ASSERT_TRUE(test::run(store().addProduct(p)));
    const ProductModel added = store().state().list().first();
    // The test set no threshold, so 5 is the default, and the file must hold it too, not the list
    // alone.
    EXPECT_EQ(added.lowStockThreshold, 5);
    EXPECT_EQ(added.unitConversionRatio, 1);
    EXPECT_EQ(BusinessService::isValidUuid(added.id), true);
    EXPECT_EQ(scalar("SELECT low_stock_threshold || '|' || unit_conversion_ratio FROM products WHERE id = '" + added.id + "'"), "5.0|1.0");
    EXPECT_EQ(test::run(ProductMetaMirror::getAllProductMeta(RetailCloudMirror::instance(), added.businessId)).value(added.id).toObject().value("item_type").toString(),
              "standard") << "its meta travels in the mirror";

    // Fields left unset in an edit mean "keep", which the barcode shows below. Emptying a field
    // has to be asked for with clear().
    ProductEdit edit;
    edit.name = "Desi Ghee";
    edit.categoryId = "Dairy";
    // The edit carries the figure typed, and the store turns it into a movement: 10 to 4 books 6
    // out, with audit as both reference and reason.
    edit.stockQuantity = 4;
    edit.sellingPrice = Money::fromPaisas(99990);
    ASSERT_TRUE(test::run(store().updateProduct(added.id, edit)));
    const ProductModel edited = *store().productById(added.id);
    EXPECT_EQ(edited.name, "Desi Ghee");
    EXPECT_EQ(edited.barcode, "8964000000017") << "no barcode given keeps it";
    EXPECT_EQ(edited.categoryId, "Grocery") << "an edit never moves the counter category";
    EXPECT_EQ(edited.stockQuantity, 4);
    EXPECT_EQ(storedStock(added.id), 4);
    EXPECT_EQ(lastMovement(added.id), "stock_out|6.0|Pcs|10.0|4.0|audit|-|audit") << "a typed stock travels as a count";

    // The queued product still brings its opening stock only: the count travels as its movement.
    const QString queued = scalar("SELECT payload FROM _sync_queue WHERE table_name = 'products' AND record_id = '" + added.id + "'");
    ASSERT_FALSE(queued.isEmpty());
    // The name in the waiting payload is the new one but the stock is still 10. Sending 4 along
    // with the movement of 6 out would count the same change twice.
    EXPECT_EQ(QJsonDocument::fromJson(queued.toUtf8()).object().value("stock_quantity").toDouble(), 10);
    EXPECT_EQ(QJsonDocument::fromJson(queued.toUtf8()).object().value("name").toString(), "Desi Ghee");
    // cleanPayload works on the object it is given. For an update it takes the stock out, since
    // stock changes travel as movements; for an insert it leaves the stock in.
    QJsonObject payload{{"name", "x"}, {"stock_quantity", 3}};
    TableSpecs::of("products").cleanPayload(payload, PayloadPurpose::update);
    EXPECT_FALSE(payload.contains("stock_quantity"));
    QJsonObject insert{{"name", "x"}, {"stock_quantity", 3}};
    TableSpecs::of("products").cleanPayload(insert, PayloadPurpose::insert);
    EXPECT_TRUE(insert.contains("stock_quantity")) << "a new product brings its opening stock";

    ProductModel weighed = ProductNotifier::draft();
    weighed.name = "Dates";
    weighed.saleUnit = "Kg";
    weighed.stockQuantity = 2.5;
    // 9990 paisas are Rs 99.90, and the copy kept on deletion reads "Rs 99": the paisas are cut
    // off, not rounded up to 100.
    weighed.sellingPrice = Money::fromPaisas(9990);
    ASSERT_TRUE(test::run(store().addProduct(weighed)));
    const QString dates = store().state().list().first().id;
    QList<ProductNotifier::DeletedCopy> kept;
    // Takes the place of the app's own handler for this test and answers an empty unit of work, so
    // the delete stores nothing extra. It holds kept by reference, so it must not be called once
    // this test has ended.
    store().setRecycleBin([&kept](ProductNotifier::DeletedCopy copy, const QString&) {
        kept.append(copy);
        return LocalUnitOfWork{};
    });
    ASSERT_TRUE(test::run(store().deleteProduct(dates)));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].title, "Inventory: Dates");
    // Weighed goods show two decimals, "2.50 Kg", while four pieces show as a plain "4 Pcs" in the
    // check further down.
    EXPECT_EQ(kept[0].amountOrDetails, "Stock: 2.50 Kg • Rs 99");
    EXPECT_EQ(kept[0].entityType, "product");
    EXPECT_EQ(kept[0].moduleCategory, "stock");
    EXPECT_FALSE(store().productById(dates));
    EXPECT_EQ(ProductNotifier::deletedCopyOf(edited).amountOrDetails, "Stock: 4 Pcs • Rs 999");
    EXPECT_EQ(movements(dates), 1) << "its movements stay";
    // A delete of an unknown id succeeds, as the product is gone either way. The bin gets no copy
    // of it, because there is nothing to make one from.
    EXPECT_TRUE(test::run(store().deleteProduct("f0f0f0f0-0000-4000-8000-000000000000")));
    EXPECT_EQ(kept.size(), 1) << "nothing to keep of a product the list did not hold";
}

TEST_F(ProductStoreTest, BulkUpdateBooksEachChangedStock)
{
    const QString a = add("Soap", 10);
    const QString b = add("Shampoo", 3);
    // These are copies of the listed products, changed here and handed back whole. The store has
    // to find by itself which stocks differ from the ones it holds.
    ProductModel soap = *store().productById(a);
    ProductModel shampoo = *store().productById(b);
    soap.stockQuantity = 12;
    soap.sellingPrice = Money::fromRupees(120);
    shampoo.sellingPrice = Money::fromRupees(350);
    // Two products written but one movement booked: the answer counts products, also those where
    // just the price changed.
    EXPECT_EQ(test::run(store().bulkUpdateProducts({soap, shampoo})), 2);
    EXPECT_EQ(movements(a), 2);
    // The stock went from 10 to 12, so 2 go in. The reference bulk_update lets the note be worded
    // for each reader without stored words.
    EXPECT_EQ(lastMovement(a), "stock_in|2.0|Pcs|10.0|12.0|bulk_update|-|audit");
    EXPECT_EQ(movements(b), 1) << "an unchanged stock books nothing";
    EXPECT_EQ(store().productById(b)->sellingPrice, Money::fromRupees(350));
    EXPECT_EQ(storedStock(a), 12);

    // The list was already brought up to date by the update. Reading again shows that the file got
    // the values as well.
    test::run(store().loadProducts());
    EXPECT_EQ(store().productById(a)->sellingPrice, Money::fromRupees(120)) << "a reload shows the bulk-updated values";
    EXPECT_EQ(store().productById(a)->stockQuantity, 12);
}

TEST_F(ProductStoreTest, KindsThisBuildDoesNotKnowSurviveAnEdit)
{
    // As another counter on a newer build stored it.
    const QString id = QStringLiteral("0e0e0e0e-0000-4000-8000-000000000001");
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    // item_type, tax_type and barcode_symbology hold texts this build has no value for, the
    // situation of a counter that has not been updated yet.
    const QVariantMap newer{{"id", id},           {"business_id", business},     {"name", "Router"},
                            {"item_type", "bundle_v2"}, {"tax_type", "zero_rated"}, {"barcode_symbology", "DATAMATRIX"}};
    test::run(OfflineRepository::instance().bulkUpsertFromRemote("products", {newer}, business));
    test::run(store().loadProducts());
    ASSERT_TRUE(store().productById(id));
    EXPECT_EQ(store().productById(id)->itemType, ItemType::standard) << "read as the default";
    ProductEdit edit;
    edit.name = "Wifi Router";
    // The model in memory says standard for the unknown kind. Writing that default back with the
    // new name would destroy what the other counter stored, so the columns must keep their raw
    // text.
    ASSERT_TRUE(test::run(store().updateProduct(id, edit)));
    EXPECT_EQ(scalar("SELECT item_type || '|' || tax_type || '|' || barcode_symbology || '|' || name FROM products WHERE id = '" + id + "'"),
              "bundle_v2|zero_rated|DATAMATRIX|Wifi Router");
    // The bulk update gets the whole model, with its default kinds, not a list of changed fields.
    // It needs the same care although the caller never touched those three columns.
    ProductModel listed = *store().productById(id);
    listed.sellingPrice = Money::fromRupees(4500);
    ASSERT_EQ(test::run(store().bulkUpdateProducts({listed})), 1);
    EXPECT_EQ(scalar("SELECT item_type || '|' || tax_type || '|' || barcode_symbology FROM products WHERE id = '" + id + "'"),
              "bundle_v2|zero_rated|DATAMATRIX") << "nor by the bulk update";
}

// Sales booked while a bulk update waits for the cloud mirror stay shown, on the products it
// writes and on the others; each written stock is counted from the figure of its own turn.
TEST_F(ProductStoreTest, ABulkUpdateNeverPutsBackACopyOlderThanASaleBookedMeanwhile)
{
    const QString soap = add("Soap", 10);
    const QString shampoo = add("Shampoo", 10);
    test::FakeMirrorCloud cloud;
    test::Gate gate;
    // Holds each download until the gate is released, which stops the bulk update halfway. The
    // cloud keeps a pointer to the gate, so the gate has to outlive the waiting task.
    cloud.downloadGate = &gate;
    RetailCloudMirror::instance().setTransport(std::make_unique<test::FakeMirrorTransport>(cloud));
    ProductModel edited = *store().productById(soap);
    edited.sellingPrice = Money::fromRupees(120);
    edited.stockQuantity = 15;
    // QCoro tasks start running when called, so the local part of the update is done by the time
    // it first waits. The task is kept so that it can be finished further down.
    QCoro::Task<int> bulk = store().bulkUpdateProducts({edited});
    ASSERT_TRUE(test::waitUntil([&] { return cloud.count("download") > 0; })) << "the bulk waits on the mirror";
    EXPECT_EQ(listedStock(soap), 15) << "the written stock shows at once";

    // One sale is on a product the bulk update writes and one on a product it does not. A bulk
    // update that published its earlier copy of the whole list would undo the second, one that
    // published its own products again the first.
    for (const auto& [id, sold] : {std::pair{soap, 2.0}, std::pair{shampoo, 3.0}}) {
        StockMovementRequest sale;
        sale.productId = id;
        sale.quantity = sold;
        sale.reason = StockReason::sale;
        ASSERT_TRUE(test::run(store().addStockMovement(sale)));
    }
    // The previous figure must be 15, not the 10 from before the bulk update: 15 less 2 leaves 13.
    EXPECT_EQ(lastMovement(soap), "stock_out|2.0|Pcs|15.0|13.0|manual|-|sale") << "counted from the bulk's figure";
    // Released only after both sales are booked, so the rest of the bulk update runs with newer
    // figures around it.
    gate.release();
    EXPECT_EQ(test::run(std::move(bulk)), 1);
    EXPECT_EQ(listedStock(shampoo), 7) << "a product the bulk did not write keeps its sale";
    EXPECT_EQ(listedStock(soap), 13);
    EXPECT_EQ(storedStock(soap), 13);
    EXPECT_EQ(store().productById(soap)->sellingPrice, Money::fromRupees(120));
    // The figures hold after a fresh read too, so both sales are in the file and not just on the
    // screen.
    test::run(store().loadProducts());
    EXPECT_EQ(listedStock(shampoo), 7);
    EXPECT_EQ(listedStock(soap), 13);
}

TEST_F(ProductStoreTest, APictureClearedInTheEditorIsNotLearnedBackFromAStaleRow)
{
    ProductModel p = ProductNotifier::draft();
    p.name = "Kettle";
    p.imageUrl = "https://img/kettle.jpg";
    ASSERT_TRUE(test::run(store().addProduct(p)));
    const ProductModel kettle = store().state().list().first();
    auto& images = AppContext::current().service<ProductImageStorage>();
    // Adding the product has also put the picture's address into this device's image storage, a
    // second place from which the picture could come back later.
    ASSERT_EQ(images.getImage(kettle.businessId, kettle.id), "https://img/kettle.jpg");
    // The edit itself is empty; the last argument alone asks for the picture to be removed.
    ASSERT_TRUE(test::run(store().updateProduct(kettle.id, {}, true)));
    EXPECT_FALSE(store().productById(kettle.id)->imageUrl);
    EXPECT_FALSE(images.getImage(kettle.businessId, kettle.id));
    // The storage remembers which address was removed, not just that there is none now. That is
    // how it can refuse the same address when an old row offers it again.
    EXPECT_TRUE(images.isRemoved(kettle.businessId, kettle.id, "https://img/kettle.jpg"));
    // Plays the stale row: it offers the cleared address once more, as a load would when it learns
    // pictures from rows.
    images.rememberImages(kettle.businessId, {{kettle.id, "https://img/kettle.jpg"}});
    test::run(store().loadProducts());
    EXPECT_FALSE(store().productById(kettle.id)->imageUrl) << "the store does not fill it in again";
}

TEST_F(ProductStoreTest, LoadsMergeTheMetaAndThisDevicesWrites)
{
    const QString id = add("Phone", 1);
    const QString business = store().productById(id)->businessId;
    // Another device's row without the extended fields, and the mirror's meta that completes it.
    db().run("UPDATE products SET item_type = 'standard', brand_name = NULL WHERE id = ?", {id});
    // The file's row now says standard and has no brand, while the meta says imei and Nokia. What
    // the load shows therefore tells which source it took.
    test::run(ProductMetaMirror::saveProductMeta(RetailCloudMirror::instance(), business, id, QJsonObject{{"item_type", "imei"}, {"brand_name", "Nokia"}}));
    // Empties the list, so what shows afterwards comes from the load and not from the product
    // added above.
    store().resetState();
    EXPECT_TRUE(store().state().list().isEmpty());
    test::run(store().loadProducts());
    ASSERT_TRUE(store().productById(id));
    EXPECT_EQ(store().productById(id)->itemType, ItemType::imei);
    EXPECT_EQ(store().productById(id)->brandName, "Nokia");

    // This device's edit keeps showing over a changed row; the stock is always the file's.
    ProductEdit edit;
    edit.name = "Smart Phone";
    ASSERT_TRUE(test::run(store().updateProduct(id, edit)));
    // Both columns change behind the store's back, but they are treated differently: the name this
    // device has just written wins over the row, while the stock of 7 is taken from the file.
    db().run("UPDATE products SET name = 'Renamed elsewhere', stock_quantity = 7 WHERE id = ?", {id});
    test::run(store().loadProducts());
    EXPECT_EQ(store().productById(id)->name, "Smart Phone");
    EXPECT_EQ(store().productById(id)->stockQuantity, 7);

    // A notice of another domain leaves the list alone; one of the product meta reloads it.
    db().run("UPDATE products SET stock_quantity = 9 WHERE id = ?", {id});
    // The file says 9 at this point, so a list still at 7 proves that no load ran.
    emit RetailCloudMirror::instance().changes("printer_studio_settings");
    // Lets the work that is already waiting run first; a check made at once would pass even if a
    // load had been started.
    test::settle();
    EXPECT_EQ(store().productById(id)->stockQuantity, 7);
    emit RetailCloudMirror::instance().changes(ProductMetaMirror::kDomain);
    // The load runs in its own time, so the test waits for the 9 instead of expecting it right
    // after the signal.
    EXPECT_TRUE(test::waitUntil([&] { return store().productById(id)->stockQuantity == 9; }));
}

// A catalogue read in batches is one list in the file's name order (the code points of the
// names, so an emoji comes after a character from U+E000 up), equal names in the order they
// were stored, and another business's rows are left out.
TEST_F(ProductStoreTest, ALargeCatalogueLoadsInTheFilesNameOrder)
{
    const QString seed = store().productById(add("Seed", 1))->businessId;
    const QStringList names{QStringLiteral("چائے"), QStringLiteral("\U0001F600 smile"), QStringLiteral("\uFB50 form"), QStringLiteral("Atta"),
                            QStringLiteral("atta"), QStringLiteral("Zinger"), QStringLiteral("دودھ")};
    {
        // One transaction spares 9,000 separate commits, and without the commit at its end the
        // rows would be rolled back.
        SqliteTransaction tx(db());
        // Stepping by 5 through 7 names visits them all, as 5 and 7 share no factor. Every third
        // row has the bare name, so row 0 and row 21 are both the plain first name; the others get
        // a number from 0 to 49.
        for (int i = 0; i < 9000; ++i) {
            // Every name many times over, so equal names fall into different batches.
            const QString name = names.at((i * 5) % names.size()) + (i % 3 == 0 ? QString() : QStringLiteral(" %1").arg(i % 50));
            // Ids are padded to five digits, and each row whose number ends in 9 goes to the other
            // business. Of the 9,000 rows that is 900, which leaves 8,100.
            db().run("INSERT INTO products (id, business_id, name, barcode, is_active, created_at) VALUES (?, ?, ?, ?, 1, ?)",
                     {QStringLiteral("bulk-%1").arg(i, 5, 10, QLatin1Char('0')), i % 10 == 9 ? QStringLiteral("other-business") : seed, name,
                      QStringLiteral("B%1").arg(i), QStringLiteral("2026-01-05T10:00:00.000")});
        }
        tx.commit();
    }
    store().resetState();
    test::run(store().loadProducts());
    QStringList expected;
    // SQLite compares these names by their UTF-8 bytes, which is code point order. Qt's plain
    // string comparison goes by UTF-16 units and would put the emoji, whose first unit is D83D,
    // before the name starting with U+FB50.
    for (const QVariantMap& r : db().query("SELECT id FROM products WHERE business_id = ? ORDER BY name, rowid", {seed}))
        expected << r.value("id").toString();
    QStringList listed;
    for (const ProductModel& p : store().state().list())
        listed << p.id;
    // The size comes first and stops the test: the lines below take the first product and look
    // others up without asking whether they exist.
    ASSERT_EQ(listed.size(), 8101) << "8,100 of this business and the seed";
    EXPECT_EQ(listed, expected);
    // Capitals come before small letters in code point order, so "Atta" leads and "atta" follows
    // only after "Zinger".
    EXPECT_TRUE(store().state().list().first().name.startsWith(QStringLiteral("Atta")));
    EXPECT_EQ(store().productById(QStringLiteral("bulk-00003"))->createdAt, QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    // The code was stored with a capital B and is still found. Row 8998 belongs to this business,
    // while its neighbour 8999 ends in 9 and does not.
    EXPECT_EQ(store().resolveScannedCode(QStringLiteral("b8998"))->product.id, QStringLiteral("bulk-08998"));
    EXPECT_FALSE(store().resolveScannedCode(QStringLiteral("B8999"))) << "another business's product";
}

TEST_F(ProductStoreTest, APullSettlesStockFromUnsentMovements)
{
    const QString id = add("Flour", 10);
    const QString business = store().productById(id)->businessId;
    // As after a push: the product and its opening stock are on the backend.
    db().run("UPDATE products SET _sync_status = 'synced'");
    db().run("UPDATE stock_movements SET _sync_status = 'synced'");
    StockMovementRequest sale;
    sale.productId = id;
    sale.quantity = 3;
    ASSERT_TRUE(test::run(store().addStockMovement(sale)));
    EXPECT_EQ(storedStock(id), 7);

    // The backend counted another counter's sale of 4 but not this one's, which waits.
    QVariantMap remote = store().productById(id)->toJson().toVariantMap();
    // The backend's view: 10 less the other counter's 4. The rest of the row is this device's own,
    // so the stock alone differs.
    remote.insert("stock_quantity", 6);
    test::run(OfflineRepository::instance().bulkUpsertFromRemote("products", {remote}, business));
    // Taking the pulled 6 as it stands would bring back the 3 already sold here, and the counter
    // would show goods that have left the shelf.
    EXPECT_EQ(storedStock(id), 3) << "the backend's 6 less the 3 sold here";

    // Plays the push of the sale. From here no movement waits, so nothing may be taken off the
    // pulled figure.
    db().run("UPDATE stock_movements SET _sync_status = 'synced'");
    // 10 less 4 less 3, now counted by the backend. Subtracting the sale again would leave 0.
    remote.insert("stock_quantity", 3);
    test::run(OfflineRepository::instance().bulkUpsertFromRemote("products", {remote}, business));
    EXPECT_EQ(storedStock(id), 3) << "once sent, the backend's figure is the whole story";
    test::run(store().loadProducts());
    EXPECT_EQ(listedStock(id), 3);
}

// A sale moves one product's stock in the published list: scans and lookups by id
// see the new stock at once, and an edit afterwards still brings them up to date.
TEST_F(ProductStoreTest, AfterASaleTheListsLookupsFollowAndAnEditStillUpdatesThem)
{
    const QString rice = add("Rice 5kg", 10);
    const QString tea = add("Tea 200g", 4);
    ProductEdit code;
    code.barcode = "8961111111111";
    ASSERT_TRUE(test::run(store().updateProduct(rice, code)));
    // A scan before the sale, so that the lookup by code has been used once and could be out of
    // date afterwards.
    ASSERT_TRUE(store().resolveScannedCode("8961111111111"));

    // Two products change one after the other; each sale has to leave the other's new figure
    // alone.
    ASSERT_TRUE(test::run(store().adjustStock(rice, -3)));
    ASSERT_TRUE(test::run(store().adjustStock(tea, 2)));
    // The scan answers with a whole product and not just an id, so an old copy behind the lookup
    // would still say 10.
    EXPECT_EQ(store().resolveScannedCode("8961111111111")->product.stockQuantity, 7);
    EXPECT_EQ(listedStock(rice), 7);
    EXPECT_EQ(listedStock(tea), 6);
    EXPECT_EQ(store().productById(rice)->stockQuantity, 7);

    ProductEdit renamed;
    renamed.name = "Basmati Rice 5kg";
    renamed.barcode = "8962222222222";
    ASSERT_TRUE(test::run(store().updateProduct(rice, renamed)));
    // The old code must stop answering as well: a lookup that only gained the new code would sell
    // the product under both.
    EXPECT_FALSE(store().resolveScannedCode("8961111111111"));
    EXPECT_EQ(store().resolveScannedCode("8962222222222")->product.id, rice);
    EXPECT_EQ(store().productById(rice)->name, "Basmati Rice 5kg");
    ASSERT_TRUE(test::run(store().deleteProduct(tea)));
    EXPECT_FALSE(store().productById(tea));
    // Removing Tea shifts the places in the list, and Rice must still be found with its own stock.
    EXPECT_EQ(listedStock(rice), 7);
}

// Scans and new codes ask the file, not the list: a product another counter added, stored by a
// pull the list has not read again yet, is found with its variation, and its code is not given out.
TEST_F(ProductStoreTest, ScansAndNewCodesFindWhatTheFileHoldsBeforeTheListDoes)
{
    // Needed for its business id, under which the next row is stored.
    add("Soap", 10);
    const QString business = store().state().list().first().businessId;
    // Written straight into the table, with one variation that has a barcode and one that has just
    // a sku, so the two kinds of code can be told apart.
    db().run("INSERT INTO products (id, business_id, name, barcode, variations_json, stock_quantity) VALUES (?, ?, ?, ?, ?, 4)",
             {"pulled", business, "Shirt", "TV00000001",
              R"([{"id":"red","name":"Red","barcode":"555111","stock_quantity":1},{"id":"blue","name":"Blue","sku":"SH-BLUE","stock_quantity":3}])"});
    // Must be asked before the lookups that read the file, since those could bring the product
    // into memory.
    ASSERT_FALSE(store().productInMemory("pulled")) << "the list has not read it";
    EXPECT_EQ(store().productListedOrHeld("pulled")->name, "Shirt") << "the file holds it";

    // Typed in small letters with a space, it still matches the sku "SH-BLUE", so case and the
    // separator do not count.
    const auto shirt = store().resolveScannedCode("sh blue");
    ASSERT_TRUE(shirt);
    EXPECT_EQ(shirt->product.id, "pulled");
    // This is the product's own total; the variation alone has 3. The match gives both, and a
    // caller has to pick the right one.
    EXPECT_EQ(shirt->product.stockQuantity, 4);
    ASSERT_TRUE(shirt->variation);
    EXPECT_EQ(shirt->variation->id, "blue");
    EXPECT_EQ(store().resolveScannedCode("TV00000001")->product.id, "pulled");

    // A new code skips the one the pulled product holds.
    test::FakeClock clock;
    // New codes are made from the time in milliseconds, so the clock is held still to know which
    // one comes next.
    const qint64 now = clock.now().toMSecsSinceEpoch();
    db().run("UPDATE products SET barcode = ? WHERE id = 'pulled'", {barcode_digits::codeAt(BarcodeSymbology::code128, now)});
    // The code for this millisecond is taken by a product the list does not know. The generator
    // moves on to the next millisecond's code instead of giving one code to two products.
    EXPECT_EQ(store().generateBarcode(), barcode_digits::codeAt(BarcodeSymbology::code128, now + 1));
}

// The running app's stores hand their deleted records to the recycle bin, and the store answers
// scans from the list it publishes.
TEST_F(ProductStoreTest, DeletedProductsAndSuppliersReachTheRecycleBinAndScansFindProducts)
{
    const QString soap = add("Soap", 10);
    ProductEdit edit;
    edit.barcode = "8961234567890";
    ASSERT_TRUE(test::run(store().updateProduct(soap, edit)));
    // Blanks around the scanned text are ignored, so a scanner or a paste that adds them still
    // finds the product.
    const auto match = store().resolveScannedCode(" 8961234567890 ");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->product.id, soap);
    const QString fresh = store().generateBarcode();
    EXPECT_TRUE(fresh.startsWith("TV")) << fresh.toStdString();
    EXPECT_FALSE(store().resolveScannedCode(fresh)) << "a generated code names no product yet";

    ASSERT_TRUE(test::run(store().deleteProduct(soap)));
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Karachi Traders", .phone = "03001234567"})));
    // Read before the delete, as the id cannot be had from the list afterwards.
    const QString supplier = suppliersProvider().state().dataList().value().first().id.value();
    ASSERT_TRUE(test::run(suppliersProvider().deleteSupplier(supplier)));
    // The bin's list follows in its own time, so both entries are waited for before the titles are
    // read.
    ASSERT_TRUE(test::waitUntil([] { return recycleBinProvider().state().items.size() == 2; }));
    QStringList titles;
    for (const RecycleBinItem& item : recycleBinProvider().state().items)
        titles << item.title;
    // The newest deletion comes first, so the supplier stands above the product although the
    // product was deleted earlier.
    EXPECT_EQ(titles, QStringList({"Supplier: Karachi Traders", "Inventory: Soap"}));
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// An emptied field is written empty to the file and to the mirror's meta, so a reload, which
// fills what the row lacks from the meta, does not bring it back.
TEST_F(ProductStoreTest, AFieldAnEditClearsStaysClearedAfterAReload)
{
    ProductModel p = ProductNotifier::draft();
    // The name is the one field that is set and not cleared. It shows at the end that the edit
    // emptied what it was asked to and no more.
    p.name = "Panadol";
    p.sku = "PN-10";
    p.batchNumber = "B-77";
    p.supplierId = "s1";
    p.supplierName = "Khalid Traders";
    p.expiryDate = QDateTime(QDate(2027, 3, 5), QTime(0, 0));
    ASSERT_TRUE(test::run(store().addProduct(p)));
    const QString id = store().state().list().first().id;

    // An unset field in an edit keeps the old value, so emptying one needs its own mark. Leaving
    // sku out here would keep "PN-10".
    ProductEdit edit;
    for (ProductEdit::Field f : {ProductEdit::Field::sku, ProductEdit::Field::batchNumber, ProductEdit::Field::supplierId,
                                 ProductEdit::Field::supplierName, ProductEdit::Field::expiryDate})
        edit.clear(f);
    ASSERT_TRUE(test::run(store().updateProduct(id, edit)));
    // The reload is the real test: a field missing from the meta, rather than stored there as
    // empty, could still be filled from an older entry.
    test::run(store().loadProducts());
    const ProductModel reloaded = store().productById(id).value();
    EXPECT_FALSE(reloaded.sku);
    EXPECT_FALSE(reloaded.batchNumber);
    EXPECT_FALSE(reloaded.supplierId);
    EXPECT_FALSE(reloaded.supplierName);
    EXPECT_FALSE(reloaded.expiryDate);
    EXPECT_EQ(reloaded.name, "Panadol");
    // A dash stands for null, so this shows the columns themselves are empty and the list is not
    // just hiding old values.
    EXPECT_EQ(scalar("SELECT coalesce(sku, '-') || '|' || coalesce(batch_number, '-') FROM products WHERE id = '" + id + "'"), "-|-");
}

} // namespace
} // namespace tv
