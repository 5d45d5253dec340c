// A product with variations sold at the counter: each sale, return, delete and restore of a bill
// moves the stock of the variation its line sold, on this PC's file and in the listed product,
// so the stock the product shows (the sum of its variations) follows every bill.
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "support/shop_books.h"

#include "core/offline/local_unit_of_work.h"

#include <QtCore/QStringList>

#include <functional>

namespace tv {
namespace {

// Sets up a shirt with two variations, 20 Small and 10 Large, and an open shift. The helpers sell
// and give back through the invoice notifier, and stock() reads the result from both the product
// list and the database.
class VariationSaleStockTest : public test::ShopBooksTest {
protected:
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        // Waits for the bills to load, so a load finishing late cannot interfere with the sales
        // made by the tests.
        ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
        // Stands in for the recycle bin: it keeps the deleted bill's data for the restore step and
        // adds no writes of its own to the delete.
        invoicesProvider().setRecycleBin([this](RecycleBinNotifier::NewItem item, const QString&) {
            binned.append(item);
            return LocalUnitOfWork{};
        });
        ASSERT_TRUE(test::run(posShiftsProvider().openShift("Asad", "Counter 1", test::rs(1000))));
        ProductModel p = ProductNotifier::draft();
        p.name = "Shirt";
        p.sellingPrice = test::rs(1000);
        // Equals the sum of the variations below, 20 + 10, so the product starts out in agreement
        // with them.
        p.stockQuantity = 30;
        p.variationsJson = R"([{"id": "s", "name": "Small", "stock_quantity": 20}, {"id": "l", "name": "Large", "stock_quantity": 10}])";
        ASSERT_TRUE(test::run(productsProvider().addProduct(p)));
        // The id is looked up by name in the listed products, which also proves that the new
        // product reached the list.
        for (const ProductModel& listed : productsProvider().state().list())
            if (listed.name == "Shirt")
                shirt = listed.id;
        ASSERT_FALSE(shirt.isEmpty());
    }

    // A plain product passes nullopt for the variation; the line then moves the product's own
    // stock.
    static SaleLine lineOf(const QString& product, const char* name, std::optional<QString> variation, double quantity)
    {
        SaleLine l;
        l.productId = product;
        l.productName = QString::fromLatin1(name);
        l.variationId = std::move(variation);
        l.quantity = quantity;
        l.unitPrice = test::rs(1000);
        return l;
    }
    QString sell(QList<SaleLine> lines)
    {
        NewSale s;
        s.items = lines;
        for (const SaleLine& l : lines)
            s.subtotal += l.lineTotal();
        // Paid in full, so no credit enters into these bills.
        s.totalAmount = s.paidAmount = s.subtotal;
        EXPECT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        return invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->id : QString();
    }
    InvoiceModel stored(const QString& id)
    {
        // Reads the rows afresh, so a second return on a bill sees the lines left by the first.
        // The results are dereferenced, so the id must be that of a stored bill.
        InvoiceModel bill = *InvoiceModel::fromJson(QJsonObject::fromVariantMap(db().query("SELECT * FROM invoices WHERE id = ?", {id}).first()));
        QList<InvoiceItemModel> lines;
        for (const QVariantMap& row : db().query("SELECT * FROM invoice_items WHERE invoice_id = ? ORDER BY sort_order", {id}))
            lines.append(*InvoiceItemModel::fromJson(QJsonObject::fromVariantMap(row)));
        bill.items = lines;
        return bill;
    }
    // The bill's line of that name, with a return of `back` of its units.
    bool giveBack(const QString& id, const QString& name, double back)
    {
        // Turns a return into what the update expects: lines that stay, lines that come back, the
        // refund and the new total. For one Large back from 2 Large, 1 Small and 1 Chai at 1000
        // each, 3 units stay for a total of 3000 and 1000 is refunded.
        const InvoiceModel bill = stored(id);
        QList<KeptLine> kept;
        QList<ReturnedLine> returned;
        Money refund, total;
        for (const InvoiceItemModel& l : *bill.items) {
            // An earlier return is a line of its own, already booked.
            if (!(l.quantity > 0))
                continue;
            // Lines with another name stay whole. A line given back entirely comes to 0 and is
            // left out of the kept ones, as with the single Small.
            const double stays = l.productName == name ? l.quantity - back : l.quantity;
            if (stays > 0)
                kept.append(KeptLine{.id = l.id, .productId = l.productId.value_or(QString()), .name = l.productName, .quantity = stays,
                                     .unitPrice = l.unitPrice});
            total += l.unitPrice.times(stays);
            if (l.productName == name) {
                // No variation id is passed here or on the kept lines, so the update itself has to
                // work out which variation gets the units back.
                returned.append(ReturnedLine{.productId = *l.productId, .name = l.productName, .quantity = back, .unitPrice = l.unitPrice});
                refund += l.unitPrice.times(back);
            }
        }
        return test::run(invoicesProvider().updateInvoice(id, kept, returned, "paid", {}, refund, {}, total));
    }
    // "Small,Large|shown" as the listed product and the file both hold it.
    QString stock()
    {
        const ProductModel listed = productsProvider().productById(shirt).value_or(ProductModel{});
        // A copy of the listed product with its variations taken from the file, so both texts are
        // made by the same code and differ only if the stock does.
        ProductModel file = listed;
        file.variationsJson = db().scalar("SELECT variations_json FROM products WHERE id = ?", {shirt}).toString();
        const auto text = [](const ProductModel& p) {
            QStringList parts;
            for (const ProductVariation& v : p.variations())
                parts << QString::number(v.stockQuantity);
            return parts.join(',') + '|' + QString::number(p.stockOnHand());
        };
        const QString shown = text(listed);
        // When the two disagree, the text holds both, so it matches no expected stock and the
        // failure shows each side.
        return shown == text(file) ? shown : shown + " but the file holds " + text(file);
    }

    QString shirt;
    QList<RecycleBinNotifier::NewItem> binned;
};

TEST_F(VariationSaleStockTest, EveryBillMovesTheVariationItsLineSold)
{
    QString first, second;
    const double chaiBefore = books().chai;
    struct Step {
        const char* what;
        std::function<bool()> act;
        const char* stock;
    };
    // The steps share the two bills and run in order, each stock figure following from the one
    // before. Selling 3 Small turns 20,10 into 17,10, and the second bill takes 1 Small and 2
    // Large, giving 16,8. Deleting that bill at the end brings back just 1 Large, because its
    // Small and other Large had already been returned.
    const QList<Step> steps{
        {"3 Small sold", [&] { return !(first = sell({lineOf(shirt, "Shirt (Small)", "s", 3)})).isEmpty(); }, "17,10|27"},
        {"2 Large and 1 Small on one bill, with a Chai", [&] {
             second = sell({lineOf(shirt, "Shirt (Large)", "l", 2), lineOf(shirt, "Shirt (Small)", "s", 1), lineOf(chai, "Chai", std::nullopt, 1)});
             return !second.isEmpty();
         },
         "16,8|24"},
        {"1 Large of that bill comes back to Large", [&] { return giveBack(second, "Shirt (Large)", 1); }, "16,9|25"},
        {"1 Small of that bill comes back to Small", [&] { return giveBack(second, "Shirt (Small)", 1); }, "17,9|26"},
        {"the first bill deleted: its 3 Small come back", [&] { return test::run(invoicesProvider().deleteInvoice(first)); }, "20,9|29"},
        {"the first bill restored: they leave again", [&] { return test::run(invoicesProvider().restoreInvoice(binned.last().originalData)); },
         "17,9|26"},
        {"the second bill deleted: the 1 Large it kept comes back", [&] { return test::run(invoicesProvider().deleteInvoice(second)); },
         "17,10|27"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Stops at the first step that fails, since the later ones would work on the wrong stock
        // or on a bill that does not exist.
        ASSERT_TRUE(step.act()) << invoicesProvider().lastError().value_or(QString()).toStdString();
        EXPECT_EQ(stock(), step.stock);
    }
    // The one Chai left with the second bill and came back when that bill was deleted.
    EXPECT_EQ(books().chai, chaiBefore) << "a plain product's line moves its own figure, as before: sold and given back";
    // Opening rows are left out of the count; the rule is checked on the movements made by the
    // bills.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM stock_movements WHERE product_id = ? AND reference_type <> 'opening' AND variation_id IS NULL", {shirt})
                  .toInt(),
              0)
        << "every movement of the shirt names its variation";
    EXPECT_EQ(db().scalar("SELECT count(*) FROM stock_movements WHERE product_id = ? AND variation_id IS NOT NULL", {chai}).toInt(), 0);
}

TEST_F(VariationSaleStockTest, AVariationCountTypedInTheEditorTravelsAsItsMovement)
{
    ProductEdit edit;
    // Changes one count, leaves one alone and adds a new variation: Small goes from 20 to 25,
    // Large stays at 10 and XL arrives with 4, for a sum of 39.
    edit.variationsJson = R"([{"id": "s", "name": "Small", "stock_quantity": 25}, {"id": "l", "name": "Large", "stock_quantity": 10}, )"
                          R"({"id": "x", "name": "XL", "stock_quantity": 4}])";
    ASSERT_TRUE(test::run(productsProvider().updateProduct(shirt, edit, false)));
    EXPECT_EQ(stock(), "25,10,4|39");
    const QList<QVariantMap> moved = db().query("SELECT variation_id, direction, quantity FROM stock_movements WHERE product_id = ? "
                                                "AND reference_type <> 'opening'",
                                                {shirt});
    ASSERT_EQ(moved.size(), 1) << "the new XL brings its own stock; Small's count is a movement";
    EXPECT_EQ(moved.first().value("variation_id").toString(), "s");
    EXPECT_EQ(moved.first().value("direction").toString(), "stock_in");
    // The movement carries the difference, 25 - 20 = 5, and not the count typed in.
    EXPECT_EQ(moved.first().value("quantity").toDouble(), 5);
}

} // namespace
} // namespace tv
