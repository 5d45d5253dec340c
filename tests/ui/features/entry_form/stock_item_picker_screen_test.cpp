// The stock item picker as a keyboard user drives it: search, walk into the list, pick, change the
// quantity and save; a custom item; refusals that keep what was typed; Escape back to the list
// and out without an item; and its pictures.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/services/business_service.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/async.h"
#include "features/entry_form/screens/stock_item_picker_screen.h"
#include "features/products/state/counter_search_notifier.h"
#include "features/products/state/product_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/held_worker.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

const QColor kCashIn(0x1B, 0x7A, 0x3A);

// The picker is a child of host, and its outcome arrives through the pair answer and answered.
// answered is needed because an empty answer alone cannot tell a picker closed without an item
// from one still open.
class StockItemPickerScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        // The picker searches the products, so the tests wait until the store can be looked up in.
        ASSERT_TRUE(test::waitUntil([] { return productsProvider().canLookUp(); }));
        host.resize(400, 800);
        host.show();
        // Keys are sent to the application's focus widget, which exists only while one of its
        // windows is active.
        QApplication::setActiveWindow(&host);
    }
    void TearDown() override
    {
        // A test that stopped early may leave its picker open. Closing it and settling lets the
        // waiting coroutine write its answer while the fixture's members still exist.
        if (StockItemPickerScreen* open = picker())
            open->reject();
        test::settle();
        ScreenTest::TearDown();
    }
    static void addProduct(const char* name, double price, double stock)
    {
        ProductModel draft = ProductNotifier::draft();
        draft.name = QString::fromUtf8(name);
        // fromDouble's result is dereferenced unchecked, so price must be an amount it accepts.
        draft.sellingPrice = *Money::fromDouble(price);
        draft.stockQuantity = stock;
        ASSERT_TRUE(test::run(productsProvider().addProduct(draft)));
    }
    // Opens the picker; the answer lands in `answer` once it closes.
    void open()
    {
        // Reset for tests that open the picker more than once; a leftover true would end their
        // next wait immediately.
        answered = false;
        // The fixture is passed as a parameter and not captured: the lambda is a temporary that is
        // gone after this statement, while a coroutine keeps copies of its parameters. answer is
        // assigned before answered, so whoever sees the flag can read the answer.
        startDetached([](StockItemPickerScreenTest* t) -> QCoro::Task<> {
            t->answer = co_await StockItemPickerScreen::pick(&t->host, kCashIn);
            t->answered = true;
        }(this));
        test::settle();
        ASSERT_TRUE(picker());
    }
    // Searched for at each call instead of kept, so no stale pointer remains once a picker has
    // been deleted.
    StockItemPickerScreen* picker() { return host.findChild<StockItemPickerScreen*>(); }
    // The products the list shows once its search is answered.
    QList<ProductModel> listed()
    {
        // An ASSERT cannot stand in a function that returns a value, so a timeout is recorded as a
        // failure and whatever is listed then is still returned.
        EXPECT_TRUE(test::waitUntil([this] { return !picker()->isSearching(); })) << "the search answers";
        return picker()->listed();
    }
    QString text(const char* name) { return picker()->findChild<QLabel*>(QLatin1String(name))->text(); }
    QLineEdit* field(const char* name) { return picker()->findChild<QLineEdit*>(QLatin1String(name)); }
    static QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    static void type(const QString& s) { QTest::keyClicks(QApplication::focusWidget(), s); }
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    QWidget host;
    // Empty when the picker was closed without an item.
    std::optional<TransactionItem> answer;
    bool answered = false;
};

TEST_F(StockItemPickerScreenTest, PickingAProductByKeyboardKeepsTheRatesPaisas)
{
    addProduct("Basmati rice 5kg", 149.75, 12);
    addProduct("Brown Rice", 99.99, 0);
    addProduct("Sugar 1kg", 160, 3);
    open();
    EXPECT_EQ(text("pickerTitle"), "Select Stock Item");
    EXPECT_EQ(focusName(), "pickerSearch") << "the search takes the keys first";
    EXPECT_EQ(listed().size(), 3) << "sold-out products are listed too";
    type("RICE");
    ASSERT_EQ(listed().size(), 2);
    // Each product's rate as filled in, and its total at a quantity of 2.5.
    const QHash<QString, QPair<QString, QString>> expected{{"Basmati rice 5kg", {"149.75", "Rs 374"}}, {"Brown Rice", {"99.99", "Rs 250"}}};
    // The names are read from the list, so the test holds in whatever order the two products come.
    const QString second = listed()[1].name;
    // The first row is already current while the search has the focus, so one Down reaches the
    // second.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(picker()->view(), StockItemPickerScreen::View::itemDetail);
    EXPECT_EQ(text("pickerTitle"), second) << "Down walked from the search into the list's second row";
    EXPECT_EQ(focusName(), "pickerQuantity");
    EXPECT_EQ(field("pickerRate")->text(), expected[second].first) << "the price keeps its paisas";
    EXPECT_EQ(field("pickerQuantity")->text(), "1");
    EXPECT_FALSE(field("pickerName")->isVisibleTo(picker())) << "a product's name is not edited";
    // Typing replaces the "1" already in the field, so its text must be selected on arrival. Were
    // the keys put before or after it, the quantity would be 2.51 or 12.5 and the total would not
    // match.
    type("2.5");
    // Totals show whole rupees, rounded: 2.5 x 149.75 = 374.375 gives Rs 374, and 2.5 x 99.99 =
    // 249.975 gives Rs 250.
    EXPECT_EQ(text("pickerTotal"), expected[second].second);
    press(Qt::Key_Escape);
    EXPECT_EQ(picker()->view(), StockItemPickerScreen::View::productList) << "Escape in the detail goes back to the list";
    EXPECT_EQ(field("pickerSearch")->text(), "RICE") << "with the search still applied";
    EXPECT_EQ(listed().size(), 2);
    const QString first = listed()[0].name;
    // No Down this time: coming back from the detail leaves the first row as the one Return picks.
    press(Qt::Key_Return);
    EXPECT_EQ(text("pickerTitle"), first);
    EXPECT_EQ(field("pickerRate")->text(), expected[first].first);
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return answered; }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->name, first);
    // The 2.5 typed for the other product was dropped by Escape; this detail began again at 1.
    EXPECT_EQ(answer->quantity, 1);
    // In paisas the rate is exact, 149.75 being 14975, so a rate rounded to whole rupees anywhere
    // on the way would show.
    EXPECT_EQ(answer->rate.paisas(), first == "Brown Rice" ? 9999 : 14975);
    EXPECT_TRUE(answer->productId && !answer->productId->isEmpty());
}

// The picker looks in the name alone, in any letter case, for the text as typed.
TEST_F(StockItemPickerScreenTest, TheSearchLooksInTheNameForTheTextAsTyped)
{
    addProduct("Basmati rice 5kg", 149.75, 12);
    addProduct("Brown Rice", 99.99, 0);
    // The category and brand hold words that the name lacks, so a search for "milk" or "nurpur"
    // would find this product if either field were looked at.
    ProductModel cream = ProductNotifier::draft();
    cream.name = QStringLiteral("Pak Cream");
    cream.categoryName = QStringLiteral("Milk");
    cream.brandName = QStringLiteral("Nurpur");
    cream.sellingPrice = Money::fromRupees(90);
    ASSERT_TRUE(test::run(productsProvider().addProduct(cream)));
    open();
    // "rice " with its trailing space finds "Basmati rice 5kg" but not "Brown Rice", where nothing
    // follows the word; the search text is therefore not trimmed.
    const struct {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"RICE", {"Basmati rice 5kg", "Brown Rice"}},
        {"rice ", {"Basmati rice 5kg"}},
        {"ri", {"Basmati rice 5kg", "Brown Rice"}},
        {"milk", {}},
        {"nurpur", {}},
        {"cream", {"Pak Cream"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // One picker serves all the cases. setText replaces the previous search, and listed() then
        // waits for the new answer.
        field("pickerSearch")->setText(QString::fromUtf8(c.typed));
        QStringList names;
        for (const ProductModel& p : listed())
            names << p.name;
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(StockItemPickerScreenTest, TheListReadsAFewScreensAtATimeAndMoreAsItScrolls)
{
    // Ten more than the first read asks for, so exactly one further read is needed. The numbers
    // are padded to three digits, as in "Item 007", which makes the order of names the order of
    // numbers.
    for (int i = 0; i < CounterSearchNotifier::kFirstAsked + 10; ++i)
        addProduct(QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), 10, 1);
    open();
    ASSERT_EQ(listed().size(), CounterSearchNotifier::kFirstAsked) << "not the whole inventory at once";
    QScrollBar* bar = picker()->findChild<QListWidget*>("pickerList")->verticalScrollBar();
    // Reaching the end of the scroll bar is what asks for the next rows.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(test::waitUntil([&] { return !picker()->isSearching() && picker()->listed().size() == CounterSearchNotifier::kFirstAsked + 10; }))
        << "scrolled to the end, the rest is read";
    // Had the list been filled afresh instead of added to, the bar would have gone back to the
    // top.
    EXPECT_GT(bar->value(), 0) << "the list kept its place as the rest came in";
    {
        // Held, so a busy machine's answer cannot come before the keystroke returns.
        test::HeldWorker held(OfflineDatabase::instance());
        field("pickerSearch")->setText("item 12");
        EXPECT_TRUE(picker()->isSearching()) << "the keystroke returned before its answer";
    }
    // The worker is released at the end of the block above, and the answer can come. "item 12"
    // fits Item 120 to Item 129, ten names; Item 012 does not fit because of its leading zero. The
    // count therefore relies on at least 130 products, that is, on kFirstAsked being 120 or more.
    EXPECT_TRUE(test::waitUntil([&] { return !picker()->isSearching() && listed().size() == 10; })) << listed().size();
}

TEST_F(StockItemPickerScreenTest, CustomItemsAndRefusedLines)
{
    // No product has been added, so the picker opens on its empty state, whose own button leads to
    // the custom form.
    open();
    EXPECT_EQ(text("pickerEmpty"), "Koi item nahi mila");
    picker()->findChild<QPushButton*>("pickerEmptyCustom")->click();
    EXPECT_EQ(text("pickerTitle"), "Custom Item");
    EXPECT_EQ(focusName(), "pickerName");
    // total is what the form shows while the line is still one it will refuse: the running total
    // and the check on saving are separate.
    struct Row {
        const char* what;
        const char* name;
        const char* quantity;
        const char* rate;
        const char* total;
    };
    // A name of spaces does not disturb the total, 2 x 500 = Rs 1,000, but is refused as blank.
    // "1,000" is not read as a number, so its total is Rs 0 and not Rs 5,000. An empty rate
    // likewise counts as nothing.
    for (const Row r : {Row{"a name of spaces", "   ", "2", "500", "Rs 1,000"}, Row{"a grouped quantity", "Rice 5kg", "1,000", "5", "Rs 0"},
                        Row{"no rate", "Rice 5kg", "2", "", "Rs 0"}}) {
        SCOPED_TRACE(r.what);
        // The three refusals share one text, so the last one must be cleared for this row to prove
        // its own.
        SnackBar::clearLast();
        field("pickerName")->setText(r.name);
        field("pickerQuantity")->setText(r.quantity);
        field("pickerRate")->setText(r.rate);
        EXPECT_EQ(text("pickerTotal"), r.total);
        // Return is pressed in the last field, which tries to save just as the button does.
        field("pickerRate")->setFocus();
        press(Qt::Key_Return);
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), "Sab fields fill karein");
        EXPECT_FALSE(answered);
        EXPECT_EQ(field("pickerName")->text(), r.name) << "everything typed stays";
        EXPECT_EQ(field("pickerQuantity")->text(), r.quantity);
    }
    // The spaces around the name are dropped in the answer, which also carries no product id,
    // since the item does not come from the inventory.
    field("pickerName")->setText(" Rice 5kg ");
    field("pickerQuantity")->setText("2");
    field("pickerRate")->setText("500");
    EXPECT_EQ(text("pickerTotal"), "Rs 1,000");
    picker()->findChild<QPushButton*>("pickerSave")->click();
    ASSERT_TRUE(test::waitUntil([this] { return answered; }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->name, "Rice 5kg");
    EXPECT_FALSE(answer->productId);
    EXPECT_EQ(answer->total(), Money::fromRupees(1000));
}

TEST_F(StockItemPickerScreenTest, EscapeFromTheListAnswersNothing)
{
    addProduct("Sugar 1kg", 160, 3);
    open();
    press(Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([this] { return answered; }));
    // With answered true, the missing item means that the picker closed without a choice. The same
    // key in the detail view would have gone back to the list.
    EXPECT_FALSE(answer);
}

// An inventory that could not be read is said to be so, not shown as an empty one; Retry reads
// it again, and a custom item stays reachable meanwhile.
TEST_F(StockItemPickerScreenTest, AFailedProductLoadShowsAnErrorWithARetry)
{
    SqliteConnection& db = OfflineDatabase::instance().connection();
    // With its table renamed away, a read of the products fails as it would on a damaged file, and
    // the rows can be brought back later.
    db.run("ALTER TABLE products RENAME TO products_away");
    // The failure does not come out of the call; it is left in the state as loadFailed.
    test::run(productsProvider().loadProducts());
    ASSERT_TRUE(productsProvider().state().loadFailed);
    open();
    // A widget that does not exist counts as not shown. isVisibleTo asks about visibility within
    // the picker, whether or not the window itself is on screen.
    const auto shown = [&](const char* name) {
        auto* w = picker()->findChild<QWidget*>(QLatin1String(name));
        return w && w->isVisibleTo(picker());
    };
    // The picker's own read of the missing table fails in its turn on the worker.
    ASSERT_TRUE(test::waitUntil([&] { return shown("pickerLoadFailed"); })) << "the failed read is said";
    EXPECT_EQ(text("pickerLoadFailed"), "Products load nahi hue");
    EXPECT_FALSE(shown("pickerEmpty")) << "a failure is not an empty inventory";
    EXPECT_TRUE(shown("pickerRetry"));
    EXPECT_TRUE(shown("pickerCustom")) << "a custom item can still be added";

    db.run("ALTER TABLE products_away RENAME TO products");
    const QString business = test::run(BusinessService::instance().getActiveBusinessId());
    // Written straight to the database, past productsProvider, so the product can appear in the
    // picker only through a new read, which is what Retry must do.
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
        "products", "p1", {{"business_id", business}, {"name", "Sugar 1kg"}, {"selling_price", 160.0}, {"stock_quantity", 3.0}})));
    QTest::mouseClick(picker()->findChild<QPushButton*>("pickerRetry"), Qt::LeftButton);
    // The failed read left nothing listed, so the wait repeats until the new read brings the one
    // product.
    ASSERT_TRUE(test::waitUntil([&] { return listed().size() == 1; })) << "Retry reads the inventory again";
    EXPECT_FALSE(shown("pickerLoadFailed"));
    EXPECT_TRUE(shown("pickerList"));
}

TEST_F(StockItemPickerScreenTest, Pictures)
{
    addProduct("Basmati rice 5kg", 149.75, 12);
    addProduct("Brown Rice", 99.99, 0);
    addProduct("Sugar 1kg", 160, 3);
    for (const bool detail : {false, true}) {
        open();
        if (detail)
            picker()->goToDetail(productsProvider().state().list().first());
        test::settle();
        test::expectSoundLayout(detail ? "stock_item_picker_detail" : "stock_item_picker_list", host);
        test::renderPng(host, detail ? "stock_item_picker_detail" : "stock_item_picker_list", 400, 800);
        picker()->reject();
        // The first picker's coroutine must finish before the next open() resets answered, or its
        // late answer would be taken for the second picker's.
        ASSERT_TRUE(test::waitUntil([this] { return answered; }));
    }
}

// In Urdu the picker, its custom item form and its refusal read Urdu.
TEST_F(StockItemPickerScreenTest, SpeaksUrdu)
{
    // Set before the picker is built, so its texts are made in Urdu from the start.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    addProduct("Basmati rice 5kg", 150, 12);
    open();
    EXPECT_EQ(text("pickerTitle"), QStringLiteral("اسٹاک آئٹم منتخب کریں"));
    EXPECT_EQ(field("pickerSearch")->placeholderText(), QStringLiteral("اشیاء تلاش کریں..."));
    EXPECT_EQ(picker()->findChild<QPushButton*>("pickerCustom")->text(), QStringLiteral("+ اپنی چیز"));
    picker()->findChild<QPushButton*>("pickerCustom")->click();
    test::settle();
    EXPECT_EQ(text("pickerTitle"), QStringLiteral("اپنی چیز"));
    const struct {
        const char* field;
        QString placeholder;
    } fields[] = {{"pickerName", QStringLiteral("مثلاً چاول 5kg")}, {"pickerQuantity", QStringLiteral("مثلاً 2")}, {"pickerRate", QStringLiteral("مثلاً 500")}};
    for (const auto& f : fields)
        EXPECT_EQ(field(f.field)->placeholderText(), f.placeholder) << f.field;
    QStringList labels;
    // The captions are looked up by their text among all the picker's labels, so the test does not
    // depend on where they stand or what they are called.
    for (const QLabel* l : picker()->findChildren<QLabel*>())
        labels << l->text();
    for (const QString& want : {QStringLiteral("آئٹم کا نام"), QStringLiteral("مقدار"), QStringLiteral("ریٹ / قیمت (Rs)"), QStringLiteral("خودکار کل")})
        EXPECT_TRUE(labels.contains(want)) << want.toStdString() << " in " << labels.join(u'|').toStdString();
    EXPECT_EQ(picker()->findChild<QPushButton*>("pickerSave")->text(), QStringLiteral("آئٹم محفوظ کریں"));
    SnackBar::clearLast();
    // The custom form has been left empty, so saving is refused and the refusal can be read in
    // Urdu.
    picker()->findChild<QPushButton*>("pickerSave")->click();
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("تمام خانے پُر کریں"));
    EXPECT_FALSE(answered);
    // Other tests here compare English texts such as "Select Stock Item", and the locale is
    // shared.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
