// The edit-bill sheet on the real stores: the cash a return hands back is booked into the open
// shift with the return, and a shift that cannot be stored keeps the return out and says so.
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/pos/widgets/edit_bill_return_sheet.h"
#include "features/products/state/product_notifier.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/snack_bar.h"
#include "support/money_printer.h"
#include "ui/features/screen_test.h"
#include "support/products_listed.h"

#include <QtCore/QPointer>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Takes one cash bill through a partial return, with the invoice store, the shift store and the
// SQLite file all real. SetUp builds what the return depends on in order: the active business, a
// product, an open shift, the sale, then a window to hold the sheet. The test first blocks the
// shift's update and expects the bill to stay as it was, then confirms the same sheet again and
// expects both records to change.
const QString kReturnShop = QStringLiteral("c0000000-0000-4000-8000-00000000c0d4");

class BillReturnShiftTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Set before the business is chosen, so the loading that follows already finds the device
        // offline.
        test::fakeConnectivity().set(false);
        test::run(BusinessService::instance().setActiveBusinessId(kReturnShop));
        // Both stores load in the background; the product and the sale are added once their lists
        // are in.
        ASSERT_TRUE(test::waitUntil([] { return test::productsListed() && invoicesProvider().state().loaded(); }));
        ProductModel chai = ProductNotifier::draft();
        chai.name = QStringLiteral("Chai");
        chai.stockQuantity = 10;
        ASSERT_TRUE(test::run(productsProvider().addProduct(chai)));
        // The shift is opened before the sale, and it is the active shift that the refund is
        // booked into later.
        ASSERT_TRUE(test::run(posShiftsProvider().openShift("Asad", "Counter 1", Money::fromRupees(1000))));
        // 3 Chai at 100, paid in cash by a walk-in customer.
        NewSale s;
        SaleLine line;
        // The id comes from the stored product, not from the draft, so the sale line points at a
        // real row.
        line.productId = productsProvider().state().list().first().id;
        line.productName = chai.name;
        line.quantity = 3;
        line.unitPrice = Money::fromRupees(100);
        s.items = {line};
        s.subtotal = s.totalAmount = s.paidAmount = Money::fromRupees(300);
        ASSERT_TRUE(test::run(invoicesProvider().createInvoice(s)));
        bill = *invoicesProvider().lastSaved();
        host = std::make_unique<QWidget>();
        host->resize(400, 800);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    void TearDown() override
    {
        // The sheet is a child of this window and goes with it; settle() then lets pending events
        // run before the base class tears down.
        host.reset();
        test::settle();
        ScreenTest::TearDown();
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // Reads the row in the file rather than the invoice store, so it shows what was really
    // written.
    Money storedTotal() const { return Money::fromDouble(db().scalar("SELECT total_amount FROM invoices WHERE id = ?", {bill.id}).toDouble()).value(); }
    // Without an active shift this gives zero returns instead of failing.
    static Money returns() { return posShiftsProvider().activeShift().value_or(PosShiftModel{}).returnsTotal; }

    InvoiceModel bill;
    std::unique_ptr<QWidget> host;
};

TEST_F(BillReturnShiftTest, TheRefundIsBookedInTheShiftWithTheReturnOrTheSheetSaysNeitherWasStored)
{
    int saved = 0;
    // The QPointer turns null if the sheet is deleted, which lets the test tell a closed sheet
    // from one that is still open. The callback just counts successful saves.
    QPointer<EditBillReturnSheet> sheet = new EditBillReturnSheet(bill, QString(), [&](auto, auto, Money) { ++saved; }, BillReturnActions::fromStores(),
                                                                  host.get());
    sheet->open();
    test::settle();
    // One step up returns one of the 3 Chai, worth 100.
    sheet->findChild<QToolButton*>("returnPlus_0")->click();

    // Aborts updates of pos_shifts while other tables stay writable. The invoice write could
    // succeed by itself, so an unchanged total shows that the two are stored together or not at
    // all.
    db().run("CREATE TRIGGER stuck BEFORE UPDATE ON pos_shifts BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    sheet->confirmButton()->click();
    // The pointer is tested first because the sheet could be gone by the time the condition runs.
    ASSERT_TRUE(test::waitUntil([&] { return sheet && !sheet->isSaving(); }));
    db().run("DROP TRIGGER stuck");
    test::settle();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(SnackBar::lastText(), "Failed to update bill. Please try again.");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible()) << "the edit stays for another try";
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(storedTotal(), Money::fromRupees(300)) << "the return is not stored without its refund in the shift";
    EXPECT_EQ(returns(), Money{});

    // The sheet still holds the chosen quantity, so confirming again is enough: 300 - 100 leaves
    // 200 on the bill and puts 100 in the shift's returns.
    sheet->confirmButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return saved == 1; }));
    EXPECT_EQ(storedTotal(), Money::fromRupees(200));
    EXPECT_EQ(returns(), Money::fromRupees(100));
    EXPECT_EQ(db().scalar("SELECT returns_total FROM pos_shifts WHERE id = ?", {posShiftsProvider().activeShift()->id}).toDouble(), 100);
}

} // namespace
} // namespace tv
