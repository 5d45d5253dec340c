// The stock import through the product store on a real local database: a file imported twice
// updates the products it made instead of making them again, a changed stock travels as one
// movement to the file's figure, bad rows are named by line while the rest is imported, and a
// device that may not add imports nothing and says so.
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/products/data/product_meta_mirror.h"
#include "features/products/state/product_notifier.h"
#include "features/products/state/stock_csv_importer.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"
#include "support/products_listed.h"

#include <QtCore/QFile>
#include <QtCore/QThread>

#include <atomic>
#include <cstring>

namespace tv {
namespace {

// Runs importStockCsv on CSV text built in memory and checks the outcome from several sides: the
// report, the product list, the SQL tables, the stock movement ledger and the field mirror. The
// fixture goes offline and waits for the first listing, so a test starts from a loaded list. Most
// tests run an import to its end before looking; two instead park the database worker on a flag,
// start the import, book a sale and then release the worker, an order they depend on. The header
// below fixes the column order, and a row may stop early, leaving its last cells absent.
const QByteArray kImportFileHeader = "name,barcode,sku,purchase_price,selling_price,wholesale_price,opening_stock,category,brand,unit,rack\r\n";

class StockCsvImporterTest : public test::AppTest {
protected:
    // The wait comes last because tests compare list sizes and look products up in the list
    // straight away. A fatal assertion here keeps the test body from running on a list that was
    // not read.
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] { return test::productsListed(); }));
    }
    static ProductNotifier& store() { return productsProvider(); }
    // Returns the first value as text, so counts are compared with strings such as "3". An SQL
    // NULL turns into an empty string, which is how movementsOf() shows a product without
    // movements.
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    // Returns once the import has finished. Tests that must act in the middle of an import, or
    // listen to its progress, call importStockCsv() themselves.
    static StockImportReport import(const QByteArray& content) { return test::run(importStockCsv(store(), content)); }
    // Compares the name exactly, letter case included, and gives the first match in list order.
    // The result is a copy, so it keeps its old figures after a later import; tests look the
    // product up again to see new ones.
    static std::optional<ProductModel> named(const QString& name)
    {
        for (const ProductModel& p : store().state().list())
            if (p.name == name)
                return p;
        return std::nullopt;
    }
    // Writes the ledger of one product as direction|quantity|before|after|reason, with ";" between
    // movements. The inner query sorts by rowid so that they read in the order they were stored.
    // The quantities are reals, hence "40.0" in the expected texts.
    static QString movementsOf(const QString& id)
    {
        return scalar("SELECT group_concat(direction || '|' || quantity || '|' || previous_stock || '|' || new_stock || '|' || reference_type, ';') "
                      "FROM (SELECT * FROM stock_movements WHERE product_id = '" + id + "' ORDER BY rowid)");
    }
};

TEST_F(StockCsvImporterTest, ImportingTheSameFileAgainUpdatesTheSameProducts)
{
    // The rice name is quoted because it holds a comma. The sugar and tea rows end at the opening
    // stock, so category, brand, unit and rack are absent rather than empty.
    const QByteArray first = kImportFileHeader +
                             "\"Rice, Basmati 5kg\",8960011223344,SKU-101,1400,1650,1550,40,Grocery,Zelvar,Bag,Rack A1\r\n"
                             "Sugar,,SKU-7,140,160,,10\r\n"
                             "\xDA\x86\xD8\xA7\xD8\xA6\xDB\x92,,,300,350,,0\r\n"; // چائے: no barcode, no SKU
    const StockImportReport once = import(first);
    EXPECT_EQ(once.added, 3);
    EXPECT_EQ(once.updated, 0);
    EXPECT_EQ(store().state().list().size(), 3);
    const ProductModel rice = named("Rice, Basmati 5kg").value();
    // The file has a single unit column, and its value fills both the sale unit and the purchase
    // unit.
    EXPECT_EQ(rice.saleUnit, "Bag");
    EXPECT_EQ(rice.purchaseUnit, "Bag");
    EXPECT_EQ(rice.categoryName, "Grocery");
    // No column carries a threshold, so 5 is the default a newly imported product gets.
    EXPECT_EQ(rice.lowStockThreshold, 5);
    EXPECT_EQ(movementsOf(rice.id), "stock_in|40.0|0.0|40.0|opening");
    const ProductModel tea = named(QStringLiteral("چائے")).value();
    ASSERT_TRUE(tea.barcode.has_value()) << "a product without a barcode gets one";
    EXPECT_TRUE(tea.barcode->startsWith("TV"));
    EXPECT_EQ(movementsOf(tea.id), "") << "no opening stock, no movement";
    const ProductModel sugar = named("Sugar").value();
    EXPECT_NE(sugar.barcode, tea.barcode) << "generated barcodes never repeat within one file";

    // The same file from the spreadsheet, with new prices and stock; the tea row is matched by
    // its name in any letter case and spacing.
    const QByteArray again = kImportFileHeader +
                             "\"Rice, Basmati 5kg\",8960011223344,SKU-101,1450,1700,,35,Grocery,Zelvar,Bag,Rack B2\r\n"
                             "SUGAR WHITE,,SKU-7,,165,,12\r\n"
                             "  \xDA\x86\xD8\xA7\xD8\xA6\xDB\x92  ,,,,360\r\n";
    // The sugar row has a new name and no barcode, which leaves the SKU as its one link to the
    // stored product. The rice row agrees in barcode, SKU and name.
    const StockImportReport twice = import(again);
    EXPECT_EQ(twice.added, 0);
    EXPECT_EQ(twice.updated, 3);
    EXPECT_EQ(store().state().list().size(), 3) << "nothing is duplicated";
    EXPECT_EQ(scalar("SELECT count(*) FROM products"), "3");
    const ProductModel rice2 = *store().productById(rice.id);
    EXPECT_EQ(rice2.purchasePrice, Money::fromRupees(1450));
    EXPECT_EQ(rice2.sellingPrice, Money::fromRupees(1700));
    EXPECT_EQ(rice2.wholesalePrice, Money::fromRupees(1550)) << "an empty cell keeps the value";
    EXPECT_EQ(rice2.rackLocation, "Rack B2");
    EXPECT_EQ(rice2.stockQuantity, 35);
    // The list and the table are checked apart, since a right figure in memory would not prove
    // that the row was written.
    EXPECT_EQ(scalar("SELECT stock_quantity FROM products WHERE id = '" + rice.id + "'").toDouble(), 35);
    // The file's stock is a count, not an amount to add: 40 in the shop and 35 in the file books a
    // stock_out of 5, after the opening movement.
    EXPECT_EQ(movementsOf(rice.id), "stock_in|40.0|0.0|40.0|opening;stock_out|5.0|40.0|35.0|bulk_update") << "the stock moves as a movement";
    const ProductModel sugar2 = *store().productById(sugar.id);
    EXPECT_EQ(sugar2.name, "SUGAR WHITE") << "matched by its SKU, renamed";
    EXPECT_EQ(sugar2.purchasePrice, Money::fromRupees(140));
    EXPECT_EQ(sugar2.stockQuantity, 12);
    EXPECT_EQ(sugar2.barcode, sugar.barcode);
    const ProductModel tea2 = *store().productById(tea.id);
    EXPECT_EQ(tea2.sellingPrice, Money::fromRupees(360));
    EXPECT_EQ(tea2.name, QStringLiteral("چائے"));
    EXPECT_EQ(movementsOf(tea.id), "") << "no stock cell: the stock stays";

    test::run(store().loadProducts());
    EXPECT_EQ(store().state().list().size(), 3);
    EXPECT_EQ(store().productById(rice.id)->rackLocation, "Rack B2") << "a reload shows the import";
    const std::optional<QJsonObject> meta =
        ProductMetaMirror::getCachedProductMeta(RetailCloudMirror::instance(), rice.businessId, rice.id);
    ASSERT_TRUE(meta.has_value()) << "the extended fields reach the mirror";
}

// A sale booked while an import's batch waits for the database worker: the batch is not written
// over it there, but built again from the list (which has the sale) and stored.
// Rows are matched against the products the file holds, not the list: one another counter added,
// pulled and not read into the list yet, is updated by its code, name or SKU rather than made again.
TEST_F(StockCsvImporterTest, ARowNamingAProductTheListHasNotReadUpdatesIt)
{
    ASSERT_EQ(import(kImportFileHeader + "Salt,,,40,50,,5\r\n").added, 1);
    // The rows inserted next need the business id the store works with, or they would belong to
    // another shop and could not be matched.
    const QString business = named("Salt")->businessId;
    // Plain SQL goes round the store, so the list stays unaware of both rows. The first barcode is
    // stored with spaces around it while the file has it bare, so matching has to ignore them.
    OfflineDatabase::instance().connection().run(
        "INSERT INTO products (id, business_id, name, barcode, sku, selling_price, stock_quantity) VALUES "
        "('pulled-1', ?, 'Tea 200g', ' 8961000001 ', NULL, 300, 4), ('pulled-2', ?, 'Cooking Oil', NULL, 'OIL-5', 900, 2)",
        {business, business});
    ASSERT_FALSE(named("Tea 200g")) << "the list has not read them";

    // One row for each way to match: the tea by barcode, the oil by SKU, the salt by name in
    // another letter case and spacing. The first two carry names that differ from the stored ones,
    // so a name match cannot explain their update.
    const StockImportReport report = import(kImportFileHeader + "Tea,8961000001,,250,320,,4\r\n"
                                                                "Oil 5L,,OIL-5,800,950,,2\r\n"
                                                                "  SALT ,,,40,55,,5\r\n");
    EXPECT_EQ(report.added, 0) << report.summary().toStdString();
    EXPECT_EQ(report.updated, 3);
    // Three is Salt and the two inserted rows; a missed match would add a fourth.
    EXPECT_EQ(scalar("SELECT count(*) FROM products"), "3");
    EXPECT_EQ(scalar("SELECT name || '|' || selling_price FROM products WHERE id = 'pulled-1'"), "Tea|320.0");
    EXPECT_EQ(scalar("SELECT name || '|' || selling_price FROM products WHERE id = 'pulled-2'"), "Oil 5L|950.0");
}

// The steps must keep this order: park the worker, start the import so that its batch queues
// behind, book the sale, release. With the sale booked before the import began, the batch would be
// built from the right figure at once and the test would show nothing.
TEST_F(StockCsvImporterTest, ASaleBookedWhileABatchWaitsIsNotOverwritten)
{
    ProductModel p = ProductNotifier::draft();
    p.name = QStringLiteral("Sugar");
    p.sku = QStringLiteral("SKU-7");
    p.stockQuantity = 10;
    p.sellingPrice = Money::fromRupees(160);
    ASSERT_TRUE(test::run(store().addProduct(p)));
    const QString id = store().state().list().first().id;
    // The worker is busy with another long job until the sale is in.
    std::atomic<bool> release{false};
    std::function<int(SqliteConnection&)> hold = [&release](SqliteConnection&) {
        while (!release)
            QThread::msleep(1);
        return 0;
    };
    QCoro::Task<int> holding = DatabaseWorker::run(OfflineDatabase::instance(), std::move(hold));
    QCoro::Task<StockImportReport> importing = importStockCsv(store(), kImportFileHeader + "Sugar,,SKU-7,,165,,15\r\n");
    // The condition is never true, so this is a plain wait of 300 ms, time for the import to build
    // its batch from a stock of 10 and reach the held worker. The result is ignored on purpose.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    StockMovementRequest sale;
    sale.productId = id;
    sale.quantity = 2;
    sale.reason = StockReason::sale;
    // This must finish while the worker is still held, because the release comes after it.
    ASSERT_TRUE(test::run(store().addStockMovement(sale)));
    release = true;
    // Waiting for the held job also ends its use of the local flag, which it reads by reference.
    test::run(std::move(holding));
    const StockImportReport report = test::run(std::move(importing));
    EXPECT_EQ(report.updated, 1);
    // The file's count wins over the sale: the stock ends at 15, not at 15 less the 2 sold.
    EXPECT_EQ(store().productById(id)->stockQuantity, 15);
    EXPECT_EQ(scalar("SELECT stock_quantity FROM products WHERE id = '" + id + "'").toDouble(), 15);
    // The ledger tells the two cases apart where the final stock cannot. Built from the old list,
    // the import would book 5 in from 10 and also end at 15; built again after the sale, it books
    // 7 in from 8.
    EXPECT_EQ(movementsOf(id), "stock_in|10.0|0.0|10.0|opening;stock_out|2.0|10.0|8.0|manual;stock_in|7.0|8.0|15.0|bulk_update")
        << "the movements add up: the count counts from the figure after the sale";
}

// The import builds its next batch while the worker stores the one before: a sale booked then on
// a product of that next batch still counts, the batch built again from the list that has it.
TEST_F(StockCsvImporterTest, ASaleBookedWhileAnEarlierBatchIsStoredCountsInTheNextBatch)
{
    // A hundred rows more than a batch make a full batch and a short second one. The barcodes
    // depend on the row number alone, so a second file with another stock names the same products.
    const auto supplierList = [](int stock) {
        QByteArray content = kImportFileHeader;
        for (int i = 0; i < ProductNotifier::kImportBatch + 100; ++i)
            content += QStringLiteral("Item %1,896%2,,10,12,,%3\n").arg(i).arg(1000000000 + i).arg(stock).toUtf8();
        return content;
    };
    ASSERT_EQ(import(supplierList(3)).added, ProductNotifier::kImportBatch + 100);
    // Fifty rows past the first batch, so this product lies in the second one.
    const QString id = named(QStringLiteral("Item %1").arg(ProductNotifier::kImportBatch + 50))->id;
    std::atomic<bool> release{false};
    std::function<int(SqliteConnection&)> hold = [&release](SqliteConnection&) {
        while (!release)
            QThread::msleep(1);
        return 0;
    };
    QCoro::Task<int> holding = DatabaseWorker::run(OfflineDatabase::instance(), std::move(hold));
    QCoro::Task<StockImportReport> importing = importStockCsv(store(), supplierList(6));
    // By the end of this wait the first batch should be stuck behind the held job and the second
    // built with the stock still at 3, so the sale makes that second batch out of date.
    test::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    StockMovementRequest sale;
    sale.productId = id;
    sale.quantity = 1;
    sale.reason = StockReason::sale;
    ASSERT_TRUE(test::run(store().addStockMovement(sale)));
    release = true;
    test::run(std::move(holding));
    const StockImportReport report = test::run(std::move(importing));
    EXPECT_EQ(report.updated, ProductNotifier::kImportBatch + 100);
    EXPECT_EQ(store().productById(id)->stockQuantity, 6);
    EXPECT_EQ(scalar("SELECT stock_quantity FROM products WHERE id = '" + id + "'").toDouble(), 6);
    // From 3 the sale leaves 2, and the file's 6 then needs 4 in. A batch kept from before the
    // sale would have booked 3 in from 3.
    EXPECT_EQ(movementsOf(id), "stock_in|3.0|0.0|3.0|opening;stock_out|1.0|3.0|2.0|manual;stock_in|4.0|2.0|6.0|bulk_update")
        << "the count counts from the figure after the sale";
}

TEST_F(StockCsvImporterTest, BadRowsAreSaidByLineAndTheRestIsImported)
{
    const QByteArray content = kImportFileHeader +
                               "Rice,,,,300\r\n"
                               "Tea,,,,\r\n"
                               ",,,,50\r\n"
                               "Milk,,,Rs 100,180\r\n"
                               "Daal,,,,240\r\n"
                               "Daal,,,,250,,4\r\n"; // the same name again: the product of the line above
    const StockImportReport report = import(content);
    // Rice and Daal. The repeated Daal row adds nothing to the count, yet its price of 250 and
    // stock of 4 replace what the earlier row said.
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(store().state().list().size(), 2);
    EXPECT_EQ(named("Daal")->sellingPrice, Money::fromRupees(250));
    EXPECT_EQ(named("Daal")->stockQuantity, 4);
    EXPECT_EQ(report.summary(), "Imported 2 items (2 new, 0 updated). 1 rows repeat an item of an earlier row and were merged into it: "
                                "line 7. 3 rows skipped: line 3 (no selling price), line 4 (no name), line 5 (unreadable number)");

    // A header without rows is reported by a flag of its own, not as an import of zero items.
    const StockImportReport tooShort = import(kImportFileHeader);
    EXPECT_TRUE(tooShort.tooShort);
}

// Each file imported into a shop that holds Surf Excel (barcode 8964000111222): what was stored and
// what the summary says of every row.
TEST_F(StockCsvImporterTest, TheSummarySaysWhatHappenedToEveryRow)
{
    ProductModel surf = ProductNotifier::draft();
    surf.name = QStringLiteral("Surf Excel 1kg");
    surf.barcode = QStringLiteral("8964000111222");
    surf.sellingPrice = Money::fromRupees(650);
    ASSERT_TRUE(test::run(store().addProduct(surf)));
    // Kept because the second case renames the product, after which its old name no longer finds
    // it.
    const QString surfId = named("Surf Excel 1kg").value().id;
    // The cases run one after another in the same shop, so products from earlier ones stay listed
    // and the list size is compared with the size just before each import. The first field labels
    // a failing case.
    struct Case {
        const char* what;
        QByteArray content;
        int added;
        int updated;
        QString summary;
    };
    // A bad row must cost itself and no more. The unclosed quote takes its own line while the two
    // below are still read, and the oversized price, stock and name each lose one row while Marie
    // gets in. The picture is refused whole, without naming rows; its signature is given a length
    // of 16 because it holds zero bytes, at which a plain C string would end.
    const Case cases[] = {
        {"two rows of one new barcode", kImportFileHeader + "Lux,8964000222333,,,100\r\nLux Soap,8964000222333,,,110,,4\r\n", 1, 0,
         "Imported 1 items (1 new, 0 updated). 1 rows repeat an item of an earlier row and were merged into it: line 3."},
        {"two rows of a listed barcode", kImportFileHeader + "Surf,8964000111222,,,660\r\nSurf Excel,8964000111222,,,670\r\n", 0, 1,
         "Imported 1 items (0 new, 1 updated). 1 rows repeat an item of an earlier row and were merged into it: line 3."},
        {"a stray quote", kImportFileHeader + "\"Tapal Tea,,,,250\r\nNestle Milk,,,,180\r\nDalda Ghee,,,,500\r\n", 2, 0,
         "Imported 2 items (2 new, 0 updated). 1 rows skipped: line 2 (a quote mark that does not close its cell)"},
        {"figures and names past a shop's sizes",
         kImportFileHeader + "Sooper,,,,1e300\r\nRio,,,,50,,1e308\r\n" + QByteArray(5'000'000, 'x') + ",,,,30\r\nMarie,,,,40\r\n", 1, 0,
         "Imported 1 items (1 new, 0 updated). 3 rows skipped: line 2 (a number far larger than any a shop keeps), line 3 (a number far "
         "larger than any a shop keeps), line 4 (a text longer than 100,000 characters)"},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(15000, '\xff') + QByteArray(300, '\n'), 0, 0,
         "This is not a CSV file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = store().state().list().size();
        const StockImportReport report = import(c.content);
        EXPECT_EQ(report.added, c.added);
        EXPECT_EQ(report.updated, c.updated);
        EXPECT_EQ(store().state().list().size(), before + c.added);
        EXPECT_EQ(report.summary(), c.summary);
    }
    EXPECT_EQ(named("Lux Soap")->stockQuantity, 4) << "the later row's figures over the earlier's";
    // The later of the two rows sets the price, 670 over 660, although the report counts one
    // updated product.
    EXPECT_EQ(store().productById(surfId)->sellingPrice, Money::fromRupees(670));
}

TEST_F(StockCsvImporterTest, ADeviceThatMayNotAddImportsNothingAndSaysSo)
{
    // The session has to be in place before the import, which is refused by what this device may
    // do and not by what the file holds.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    const StockImportReport report = import(kImportFileHeader + "Rice,,,,300\r\nSugar,,,,160\r\n");
    EXPECT_EQ(report.imported(), 0);
    // Refused rows are counted apart from skipped ones: both rows are well formed, so the summary
    // gives the device as the reason and names no lines.
    EXPECT_EQ(report.refused, 2);
    EXPECT_TRUE(store().state().list().isEmpty());
    EXPECT_EQ(report.summary(), "Imported 0 items (0 new, 0 updated). 2 rows not imported: this device may not add or edit items.");
}

TEST_F(StockCsvImporterTest, AThousandRowsAreWrittenInBatchesWithTheEventLoopTurning)
{
    QByteArray content = kImportFileHeader;
    for (int i = 0; i < 1200; ++i)
        content += QStringLiteral("Item %1,896%2,,10,12,,3\n").arg(i).arg(1000000000 + i).toUtf8();
    QList<std::pair<int, int>> heard;
    // The progress callback gets the rows done so far and the total. It writes to a local list,
    // which is sound because the call returns only when the import has ended.
    const StockImportReport report = test::run(importStockCsv(store(), content, [&](int done, int total) { heard.append({done, total}); }));
    EXPECT_EQ(report.added, 1200);
    EXPECT_EQ(scalar("SELECT count(*) FROM products"), "1200");
    EXPECT_EQ(scalar("SELECT count(*) FROM stock_movements WHERE reference_type = 'opening'"), "1200");
    // With batches of 500, 1200 rows are stored as 500, 500 and 200, which makes three steps.
    ASSERT_GE(heard.size(), 3) << "progress after each batch";
    EXPECT_EQ(heard.last(), std::make_pair(1200, 1200));
    EXPECT_EQ(store().state().list().first().name, "Item 0") << "the new products first, in file order";
}

// Each stored batch is listed as it lands, after the batches before it and before what the list
// held; an import of edits shows each batch's new figures as it lands; every imported product's
// fields reach the mirror.
TEST_F(StockCsvImporterTest, EachStoredBatchIsListedAsItLandsAndEveryProductsFieldsReachTheMirror)
{
    constexpr int kRows = ProductNotifier::kImportBatch + 100;
    const auto supplierList = [](int price) {
        QByteArray content = kImportFileHeader;
        for (int i = 0; i < kRows; ++i)
            content += QStringLiteral("Item %1,896%2,,10,%3,,3,,Zelvar\n").arg(i).arg(1000000000 + i).arg(price).toUtf8();
        return content;
    };
    // A product from before the import that the file does not name. It shows that new products go
    // ahead of the older ones and that an import leaves it alone.
    ProductModel kept = ProductNotifier::draft();
    kept.name = QStringLiteral("Kept");
    kept.sellingPrice = Money::fromRupees(5);
    // Gives an empty name past the end of the list, so a step that lists too few rows shows up as
    // a difference in the text.
    ASSERT_TRUE(test::run(store().addProduct(kept)));
    // What the list shows at each progress step: its size and the names at three places.
    const auto listed = [](qsizetype at) { return at < store().state().list().size() ? store().state().list().at(at).name : QString(); };
    QStringList seen;
    // Called during the import, it reads the store at that very moment, so each line records what
    // a user would see at that step. A product not listed yet has "-" for its price.
    const auto watch = [&](int done, int) {
        const auto price = [](const QString& name) {
            const std::optional<ProductModel> p = named(name);
            return p ? QString::number(p->sellingPrice.paisas() / 100) : QStringLiteral("-");
        };
        seen << QStringLiteral("%1: %2 listed, %3 | %4 | %5, prices %6 %7")
                    .arg(done)
                    .arg(store().state().list().size())
                    .arg(listed(0), listed(ProductNotifier::kImportBatch - 1), listed(ProductNotifier::kImportBatch), price("Item 0"),
                         price(QStringLiteral("Item %1").arg(kRows - 1)));
    };
    ASSERT_EQ(test::run(importStockCsv(store(), supplierList(12), watch)).added, kRows);
    // The same barcodes with another price, so this run only edits. Its steps are added to the
    // same record, which makes four lines in the end.
    ASSERT_EQ(test::run(importStockCsv(store(), supplierList(15), watch)).updated, kRows);
    // At the first step 500 new rows and Kept make 501, Kept stands at index 500 and Item 599 is
    // still missing. In the second run the size stays 601, and at its first step Item 0 already
    // costs 15 while Item 599 still shows 12. The texts spell out 500 and 600, so a new batch size
    // means new texts here.
    EXPECT_EQ(seen.join(u'\n'), QStringList({"500: 501 listed, Item 0 | Item 499 | Kept, prices 12 -",
                                              "600: 601 listed, Item 0 | Item 499 | Item 500, prices 12 12",
                                              "500: 601 listed, Item 0 | Item 499 | Item 500, prices 15 12",
                                              "600: 601 listed, Item 0 | Item 499 | Item 500, prices 15 15"})
                                     .join(u'\n'));
    EXPECT_EQ(store().state().list().last().name, "Kept");
    // Kept has no brand, so the count should equal the file's rows and not the length of the list.
    int withFields = 0;
    for (const ProductModel& p : store().state().list()) {
        const std::optional<QJsonObject> meta = ProductMetaMirror::getCachedProductMeta(RetailCloudMirror::instance(), p.businessId, p.id);
        if (meta && meta->value("brand_name").toString() == "Zelvar")
            ++withFields;
    }
    EXPECT_EQ(withFields, kRows);
}

// Frames of the WAL file not yet copied back into the database, read from the WAL index without
// touching it: its header's last frame (offset 16) less the checkpoint's backfill (offset 96).
int walFramesWaiting()
{
    QFile index(OfflineDatabase::instance().connection().path() + QStringLiteral("-shm"));
    if (!index.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = index.read(100);
    if (head.size() < 100)
        return -1;
    quint32 last = 0;
    quint32 backfilled = 0;
    std::memcpy(&last, head.constData() + 16, sizeof last);
    std::memcpy(&backfilled, head.constData() + 96, sizeof backfilled);
    return int(last) - int(backfilled);
}

TEST_F(StockCsvImporterTest, AnImportLeavesNoCheckpointWaitingAndTheSettingAsItWas)
{
    const auto supplierList = [](int stock) {
        QByteArray content = kImportFileHeader;
        for (int i = 0; i < 1200; ++i)
            content += QStringLiteral("Item %1,896%2,,10,12,,%3\n").arg(i).arg(1000000000 + i).arg(stock).toUtf8();
        return content;
    };
    SqliteConnection& gui = OfflineDatabase::instance().connection();
    // The setting belongs to a connection, so it is read on the one the test shares with the
    // store, before the first import, and compared after both.
    const int pages = gui.scalar("PRAGMA wal_autocheckpoint").toInt();
    // The first round adds the products and the second changes their stock from 3 to 6, so both
    // kinds of import are measured.
    for (const int stock : {3, 6}) {
        SCOPED_TRACE(stock);
        const StockImportReport report = import(supplierList(stock));
        EXPECT_EQ(report.added + report.updated, 1200);
        EXPECT_EQ(walFramesWaiting(), 0) << "the import's WAL frames were copied back before it ended";
        EXPECT_EQ(gui.scalar("PRAGMA wal_autocheckpoint").toInt(), pages);
    }
    // One movement per product from the second round; those of the first are booked as "opening".
    EXPECT_EQ(scalar("SELECT count(*) FROM stock_movements WHERE reference_type = 'bulk_update'"), "1200");
}

} // namespace
} // namespace tv
