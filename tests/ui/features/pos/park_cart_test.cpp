// Parking the basket: the note, the figures taken from the basket when "Hold Bill" is pressed,
// the basket emptied only once the bill is stored, and parked baskets kept per business and
// across a restart.
#include "features/pos/widgets/park_cart.h"

#include "core/utils/async.h"
#include "core/widgets/snack_bar.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace tv::test {
namespace {

// The tests press the real dialog's widgets and then read the outcome from three places: the list
// in posHoldsProvider(), the lines left in cart(), and the last snack bar text. The park() helper
// ties these together, and it can run several times in one test because parked bills pile up in
// the same provider.
class ParkCartTest : public CounterCartTest {
protected:
    // Presses "Hold", types the note and answers the dialog; false when no dialog came.
    bool park(const QString& note, bool hold = true)
    {
        // A window made by an earlier call or by the test itself is used again.
        if (!host)
            window();
        // The wait further down ends as soon as any text is present, so a message left by an
        // earlier park would end it before this bill is stored.
        SnackBar::clearLast();
        // Parking stays pending while its dialog is open, so it is started without waiting for it
        // and the lines below supply the answer.
        startDetached(parkCurrentCart(host.get()));
        QDialog* dialog = waitForDialog("parkCartDialog");
        if (!dialog)
            return false;
        QTest::keyClicks(dialog->findChild<QLineEdit*>("parkCartNote"), note);
        QTest::mouseClick(dialog->findChild<QPushButton*>(hold ? "parkCartHold" : "parkCartCancel"), Qt::LeftButton);
        // A hold gets up to 3 seconds for its message. A cancel gets 200 ms, enough for a bill
        // parked by mistake to show up. The result of the wait is ignored: true from park() means
        // only that the dialog was answered, so callers check the stored bill themselves.
        waitUntil([] { return !SnackBar::lastText().isEmpty(); }, std::chrono::milliseconds(hold ? 3000 : 200));
        settle();
        return true;
    }
};

TEST_F(ParkCartTest, HoldOnAnEmptyBasketSaysSoAndAsksNothing)
{
    window();
    startDetached(parkCurrentCart(host.get()));
    settle();
    EXPECT_EQ(SnackBar::lastText(), "Cart is empty.");
    EXPECT_EQ(host->findChildren<QDialog*>().size(), 0);
    EXPECT_TRUE(posHoldsProvider().state().isEmpty());
}

TEST_F(ParkCartTest, TheNoteOrTheHoldNumberNamesTheParkedBill)
{
    cart().addProduct(product("chai", 150), 2);
    // The blanks typed around the note are dropped, both in the message and in the stored
    // reference.
    ASSERT_TRUE(park(QStringLiteral("  Table 4  ")));
    EXPECT_EQ(SnackBar::lastText(), "Bill parked (Table 4)");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::warning) << "amber for a parked bill";
    EXPECT_TRUE(cart().state().lines.isEmpty());
    ASSERT_EQ(posHoldsProvider().state().size(), 1);
    EXPECT_EQ(posHoldsProvider().state()[0].referenceNote, "Table 4");

    cart().addProduct(product("rice", 80), 1);
    ASSERT_TRUE(park(QString()));
    ASSERT_EQ(posHoldsProvider().state().size(), 2);
    // The newest bill comes first, so the second one parked is at index 0.
    const PosHeldBillModel& second = posHoldsProvider().state()[0];
    // A blank note is stored as no value rather than as an empty string, and the message falls
    // back to the hold number.
    EXPECT_FALSE(second.referenceNote.has_value());
    ASSERT_TRUE(second.holdNumber.has_value());
    EXPECT_EQ(SnackBar::lastText(), "Bill parked (" + *second.holdNumber + ")");
}

TEST_F(ParkCartTest, AResumedBasketParkedAgainIsHeldOnce)
{
    cart().addProduct(product("chai", 150), 2);
    ASSERT_TRUE(park(QStringLiteral("Table 4")));
    ASSERT_EQ(posHoldsProvider().state().size(), 1);
    const QString first = posHoldsProvider().state()[0].id;

    // Resumed, changed and parked again: the new held bill replaces the one it came from.
    cart().loadFromHold(posHoldsProvider().state()[0]);
    // This id links the basket to the bill it came from; parking again relies on it to know which
    // bill to replace.
    ASSERT_EQ(cart().state().heldBillId, first);
    cart().addProduct(product("rice", 80), 1);
    ASSERT_TRUE(park(QStringLiteral("Table 4")));
    ASSERT_EQ(posHoldsProvider().state().size(), 1) << "one basket, one held bill: it cannot be sold twice";
    // Replacing gives the bill a new id, so an id kept from before the second park no longer finds
    // it.
    EXPECT_NE(posHoldsProvider().state()[0].id, first);
    EXPECT_EQ(SnackBar::lastText(), "Bill parked (Table 4)");
    EXPECT_TRUE(cart().state().lines.isEmpty());
}

TEST_F(ParkCartTest, CancelKeepsTheBasketAndParksNothing)
{
    cart().addProduct(product("chai", 150), 2);
    ASSERT_TRUE(park(QStringLiteral("Table 9"), false));
    EXPECT_EQ(cart().state().lines.size(), 1);
    EXPECT_TRUE(posHoldsProvider().state().isEmpty());
}

TEST_F(ParkCartTest, AScanWhileTheBillIsStoredStaysInTheBasket)
{
    cart().addProduct(product("chai", 150), 2);
    // The held bill is in the store before parking goes on: a scan lands right then.
    QMetaObject::Connection scan = QObject::connect(&posHoldsProvider(), &Notifier::changed, [this] {
        // Only a list that holds a bill counts as the moment of storing; a change that leaves it
        // empty adds nothing.
        if (!posHoldsProvider().state().isEmpty())
            cart().addProduct(product("rice", 80), 1);
    });
    ASSERT_TRUE(park(QStringLiteral("Table 2")));
    QObject::disconnect(scan);
    ASSERT_EQ(posHoldsProvider().state().size(), 1);
    // Emptying the whole basket after the store would leave 0 lines here, and leaving it untouched
    // would leave 2.
    ASSERT_EQ(cart().state().lines.size(), 1) << "the parked lines left, the new scan stayed";
    EXPECT_EQ(cart().state().lines.list().first().productId, "rice");
}

TEST_F(ParkCartTest, TheHeldBillCarriesTheBasketsFiguresAsAmounts)
{
    // Each flag tells whether the number before it is an amount (true) or a percentage (false).
    // The stored figures are amounts in either case.
    struct Case {
        const char* name;
        double discount;
        bool discountIsAmount;
        double tax;
        bool taxIsAmount;
        double other;
        bool otherIsAmount;
        double storedDiscount, storedTax, storedOther, storedTotal;
    };
    // A subtotal of 500: two chai at 150 and one rice at 200.
    const Case cases[] = {
        {"10 % off", 10, false, 0, true, 0, true, 50, 0, 0, 450},
        {"30 off", 30, true, 0, true, 0, true, 30, 0, 0, 470},
        {"5 % tax after the discount, 2 % other", 100, true, 5, false, 2, false, 100, 20, 10, 430},
        {"amounts of tax and delivery", 0, true, 25, true, 40, true, 0, 25, 40, 565},
    };
    // In the third case 500 less 100 is 400, and 5 % tax on that is 20. The 2 % for other charges
    // is taken from the full 500, giving 10 and not 8, so the total is 400 + 20 + 10 = 430.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cart().addProduct(product("chai", 150), 2);
        cart().addProduct(product("rice", 200), 1);
        cart().setDiscount(c.discount, c.discountIsAmount);
        cart().setTax(c.tax, c.taxIsAmount);
        cart().setOtherCharges(c.other, c.otherIsAmount);
        cart().setCustomer(QStringLiteral("cust-7"));
        ASSERT_TRUE(park(QString::fromUtf8(c.name)));
        // Bills from earlier rounds stay in the list, so the first entry is this round's.
        const PosHeldBillModel held = posHoldsProvider().state().value(0);
        EXPECT_EQ(held.referenceNote, QString::fromUtf8(c.name));
        EXPECT_EQ(held.discount.toDouble(), c.storedDiscount);
        EXPECT_EQ(held.taxAmount.toDouble(), c.storedTax);
        EXPECT_EQ(held.otherCharges.toDouble(), c.storedOther);
        EXPECT_EQ(held.totalAmount.toDouble(), c.storedTotal);
        EXPECT_EQ(held.customerId, "cust-7");
        EXPECT_TRUE(held.itemsJson.contains("chai") && held.itemsJson.contains("rice"));
        EXPECT_TRUE(cart().state().lines.isEmpty());
        // Neutral values again, so that no charge or customer from this round reaches the next.
        cart().setDiscount(0, true);
        cart().setTax(0, true);
        cart().setOtherCharges(0, true);
        cart().setCustomer(std::nullopt);
    }
}

TEST_F(ParkCartTest, ParkedBasketsStayWithTheirBusinessAndSurviveARestart)
{
    cart().addProduct(product("chai", 150), 2);
    ASSERT_TRUE(park(QStringLiteral("Table 4")));
    cart().addProduct(product("rice", 80), 3);
    // The rice is left unparked and has to be saved before the switch, as it is expected back when
    // shop A returns.
    ASSERT_TRUE(cart().flushSaved());

    activate(kCartShopB);
    EXPECT_TRUE(posHoldsProvider().state().isEmpty()) << "the other shop's sheet is empty";
    EXPECT_TRUE(cart().state().lines.isEmpty()) << "and so is its basket";
    cart().addProduct(product("soap", 60), 1);
    ASSERT_TRUE(cart().flushSaved());

    activate(kCartShopA);
    ASSERT_EQ(posHoldsProvider().state().size(), 1);
    EXPECT_EQ(posHoldsProvider().state()[0].referenceNote, "Table 4");
    // The open basket comes back with the rice alone; the parked chai stays in its bill.
    ASSERT_EQ(cart().state().lines.size(), 1);
    EXPECT_EQ(cart().state().lines.list()[0].productId, "rice");

    host.reset();
    restartApp();
    activate(kCartShopA);
    ASSERT_EQ(posHoldsProvider().state().size(), 1) << "parked before the restart";
    // Held as a copy, since it is loaded into the basket further down.
    const PosHeldBillModel held = posHoldsProvider().state()[0];
    EXPECT_EQ(held.referenceNote, "Table 4");
    EXPECT_EQ(cart().state().lines.list().value(0).productId, "rice");
    // Loading a bill replaces the open basket instead of adding to it: the rice goes and the two
    // chai remain.
    cart().loadFromHold(held);
    ASSERT_EQ(cart().state().lines.size(), 1);
    EXPECT_EQ(cart().state().lines.list()[0].productId, "chai");
    EXPECT_EQ(cart().state().lines.list()[0].quantity, 2);

    activate(kCartShopB);
    EXPECT_TRUE(posHoldsProvider().state().isEmpty());
    // Shop B's basket also outlives the restart, untouched by the bill just loaded in shop A.
    EXPECT_EQ(cart().state().lines.list().value(0).productId, "soap");
}

} // namespace
} // namespace tv::test
