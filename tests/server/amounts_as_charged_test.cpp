// A basket line with its own discount, through the payment step, the bill preview's save and the
// sync to the backend: the stored bill, its lines on this PC and on the server, and both receipts
// carry the figures the counter showed, to the paisa, however the line's rate rounds per unit.
#include "features/bill_book/services/bill_receipt_input.h"
#include "features/bill_book/services/bill_sale_of_preview.h"
#include "features/bill_book/state/bill_save_once.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "features/customers/models/customer_model.h"
#include "features/pos/services/bill_preview_extra.h"
#include "features/pos/services/payment_bill.h"
#include "features/pos/state/invoice_notifier.h"
#include "support/local_bills.h"
#include "support/money_printer.h"
#include "support/queue_drain.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

// One basket line with the bill's percents and the figures expected for them. Expected amounts are
// whole paisas, so a drift of a single paisa fails the comparison.
struct ChargedCase {
    const char* name;
    double quantity;
    qint64 pricePaisas;
    // The line's own discount: an amount in paisas, or a percent.
    double lineDiscount;
    // Decides how lineDiscount is read: with false, 1000 means 1000 paisas off the whole line, not
    // off each unit; with true, 12.5 is a percent of the line.
    bool lineDiscountIsPercent;
    // Percents of the bill; 0 for none.
    double billDiscountPercent, taxPercent;
    // What the counter shows for the line and the bill, in paisas.
    qint64 line, total;
};

Money paisas(qint64 p)
{
    return Money::fromPaisas(p);
}

// Adds up what amount() gives for each receipt line, so the result can be held against the
// subtotal the receipt states separately.
Money receiptLinesSum(const ReceiptDocumentData& receipt)
{
    Money sum;
    for (const ReceiptLineItem& line : receipt.items)
        sum += line.amount();
    return sum;
}

class AmountsAsChargedTest : public test::TwoCounterTest {
protected:
    // Without a backend it returns before opening a shop, and the test then skips itself. If the
    // invoices never load, the fatal assertion ends SetUp and the test body does not run.
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("charged", "Noor Traders");
        SyncEngine::instance().initialize();
        ASSERT_TRUE(test::waitUntil([] { return invoicesProvider().state().loaded(); }));
    }

    // Builds a cart with one custom line that brings its own unit price, so no product has to
    // exist. The bill's discount and tax are both set as percents.
    static CartState basketOf(const ChargedCase& c)
    {
        CartState b;
        CartLineItem l;
        l.lineKey = QStringLiteral("custom-1");
        l.name = QStringLiteral("Basmati 1kg");
        l.quantity = c.quantity;
        l.customUnitPrice = paisas(c.pricePaisas);
        // A discount in paisas goes through Money to reach the unit the cart line uses, so 1000
        // becomes 10; a percent such as 12.5 is passed as it is.
        l.discount = c.lineDiscountIsPercent ? c.lineDiscount : paisas(qint64(c.lineDiscount)).toDouble();
        l.isDiscountPercent = c.lineDiscountIsPercent;
        b.lines.put(l);
        b.discount = c.billDiscountPercent;
        b.isDiscountAmount = false;
        b.tax = c.taxPercent;
        b.isTaxAmount = false;
        return b;
    }

    // The payment step's map as the router hands it to the preview.
    static BillPreviewInput pushedToPreview(const CartState& basket, Money shownTotal)
    {
        // Cash of 2000 covers the largest total among the cases, 1398.15, so the payment must not
        // be refused and each bill ends with change to give back.
        PaymentChoice choice;
        choice.tab = PaymentTab::cash;
        choice.grandTotal = shownTotal;
        choice.enteredAmount = QStringLiteral("2000");
        EXPECT_FALSE(payment_bill::refusal(choice));
        const QList<TransactionItem> lines = payment_bill::linesOf(basket, [](const QString&) -> const ProductModel* { return nullptr; });
        const QString number = test::run(invoicesProvider().nextBillNumber());
        return routed(payment_bill::billExtra(choice, basket, lines, number, Clock::instance().now()));
    }
    // Sends the map through the app's own route table and reads the preview's input from the
    // arguments that come out, so a value lost on the way shows up as a wrong figure. It serves
    // both the new bill and the stored one opened again.
    static BillPreviewInput routed(const QVariantMap& pushed)
    {
        RouteMemory memory;
        AppRouter router{appRoutes(memory)};
        const RouteResolution r = router.resolve(QStringLiteral("/bill_preview"), pushed);
        EXPECT_EQ(r.page.page, "BillPreviewScreen");
        return BillPreviewInput::fromRoute(r.page.args);
    }
    static QString local(const QByteArray& sql, const QVariantList& binds)
    {
        return OfflineDatabase::instance().connection().scalar(sql, binds).toString();
    }
};

TEST_F(AmountsAsChargedTest, TheStoredBillAndItsReceiptsHoldWhatTheCounterShowed)
{
    if (!harness)
        GTEST_SKIP() << "no backend";
    // The second case shows the order of the steps: 70.00 less 1.00 is 69.00, 5 % off leaves
    // 65.55, and 17 % tax on that gives 76.6935, shown as 76.69. In the third, 17 % of 1195.00 is
    // 203.15, which makes 1398.15.
    const ChargedCase cases[] = {
        {"three at 100 less 10: 96.67 a unit would make 290.01", 3, 10000, 1000, false, 0, 0, 29000, 29000},
        {"seven at 10 less 1, 5 % off the bill, 17 % tax", 7, 1000, 100, false, 5, 17, 6900, 7669},
        {"twelve at 100 less 5, 17 % tax", 12, 10000, 500, false, 0, 17, 119500, 139815},
        {"three at 33.33, 12.5 % off the line: 29.16 a unit would make 87.48", 3, 3333, 12.5, true, 0, 0, 8749, 8749},
    };
    for (const ChargedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CartState basket = basketOf(c);
        // The lookup finds no product for any id; the line's custom price is enough to compute the
        // subtotal.
        const auto noProducts = [](const QString&) -> const ProductModel* { return nullptr; };
        const Money subtotal = basket.computeSubtotal(noProducts);
        const Money shown = basket.computeGrandTotal(subtotal);
        // Fatal, because subtotal and shown are what the later checks compare with: if the cart
        // itself were off, agreement further on would prove nothing.
        ASSERT_EQ(subtotal, paisas(c.line)) << "the counter's own figures";
        ASSERT_EQ(shown, paisas(c.total));
        const Money change = test::rs(2000) - shown;

        // The preview over the pushed bill shows and saves the counter's figures.
        const BillPreviewInput input = pushedToPreview(basket, shown);
        BillPreviewState state = BillPreviewState::opening(input);
        const BillPreviewFigures figures = BillPreviewFigures::of(input, state);
        EXPECT_EQ(figures.subTotal, subtotal);
        EXPECT_EQ(figures.grandTotal, shown);
        const ReceiptDocumentData printed = receiptOfPreview(input, state, figures, kWalkInCustomer, QString(), {}, ReceiptShop{});
        // A line worked out from a rounded rate would fail here: 290.01 from the lines against a
        // subtotal of 290.00.
        EXPECT_EQ(receiptLinesSum(printed), printed.subtotal) << "the preview's receipt lines add up";
        EXPECT_EQ(printed.netTotal, shown);
        EXPECT_EQ(printed.changeAmount, change);

        // The lambda builds the sale when it is called, from the state as it then stands. It holds
        // input, state and basket by reference, so they must outlive the saver.
        BillSaveOnce saver(input, state, [&] {
            BillSaleContext who{kWalkInCustomer, QString(), {}, basket, std::nullopt};
            return billSaleOf(input, state, BillPreviewFigures::of(input, state), who);
        });
        ASSERT_TRUE(test::run(saver.saveOnce())) << saver.lastError().toStdString();
        // The bill is looked up by the draft id in state, which is read only once the save has
        // succeeded.
        const std::optional<InvoiceModel> stored = test::localBill(state.draftInvoiceId);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->totalAmount, shown);
        EXPECT_EQ(stored->paidAmount, shown) << "a walk-in customer paying cash owes nothing";
        EXPECT_EQ(stored->effectiveChangeAmount(), change);
        EXPECT_EQ(stored->computedSubtotal(), subtotal);
        ASSERT_TRUE(stored->items);
        // These assertions must stop the test, since the next line takes the first item without
        // checking that there is one.
        ASSERT_EQ(stored->items->size(), 1);
        const InvoiceItemModel line = stored->items->first();
        EXPECT_EQ(line.totalPrice, paisas(c.line)) << "the line keeps what it was charged";
        EXPECT_EQ(line.discountAmount, basket.lines.list().first().lineDiscountAmount(basket.priceTier, nullptr)) << "and its own discount";
        // Each bill has a single line, so the sum is that line's stored price and no adding of
        // doubles can blur the exact comparison.
        EXPECT_EQ(local("SELECT sum(total_price) FROM invoice_items WHERE invoice_id = ?", {stored->id}).toDouble(), paisas(c.line).toDouble());

        // The reprint is built from the stored bill alone, without the basket or the preview's
        // figures, so it shows whether the saved record is enough to give the same receipt.
        const ReceiptDocumentData reprint = receiptOfStoredBill(*stored, CustomerModel{}, QStringLiteral("Noor Traders"), ReceiptShop{}, {});
        EXPECT_EQ(receiptLinesSum(reprint), reprint.subtotal) << "the reprint's lines add up";
        EXPECT_EQ(reprint.subtotal, subtotal);
        EXPECT_EQ(reprint.netTotal, shown);
        EXPECT_EQ(reprint.changeAmount, change);
        EXPECT_FALSE(reprint.balanceDue) << "nothing is left owing";

        // The stored bill opened again from the bill book shows the same figures.
        const BillPreviewInput reopened = routed(buildBillPreviewExtra(*stored));
        const BillPreviewState reopenedState = BillPreviewState::opening(reopened);
        EXPECT_EQ(BillPreviewFigures::of(reopened, reopenedState).subTotal, subtotal);

        // The queue must be empty before the backend is asked, or the queries below could run
        // before the bill has arrived there.
        ASSERT_TRUE(test::drainQueue()) << "still waiting: " << test::waitingChanges();
        for (const char* column : {"total_amount", "paid_amount"})
            EXPECT_EQ(harness->sql(QStringLiteral("SELECT %1 FROM invoices WHERE id = '%2'").arg(QLatin1String(column), stored->id)).toDouble(),
                      shown.toDouble())
                << column;
        EXPECT_EQ(harness->sql("SELECT sum(total_price) FROM invoice_items WHERE invoice_id = '" + stored->id + "'").toDouble(),
                  paisas(c.line).toDouble())
            << "the backend holds the charged line";
    }
}

} // namespace
} // namespace tv
