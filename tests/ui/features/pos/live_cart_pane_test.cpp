// The live basket pane: its head, cards, buttons and totals follow the basket by themselves, one
// changed line repaints one card, and it reads in English and Urdu at the counter's size.
#include "features/pos/widgets/live_cart_line_delegate.h"
#include "features/pos/widgets/live_cart_lines_model.h"
#include "features/pos/widgets/live_cart_pane.h"

#include "core/widgets/buttons.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtTest/QSignalSpy>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QListView>

namespace tv::test {
namespace {

// The tests change the basket through the cart notifier and then look at what the pane made of it,
// without telling the pane anything. Head, buttons and totals are widgets found by name, while the
// cards are rows of a list model, so their texts come from model roles and their buttons are
// clicked at positions computed by the delegate. The pane must be built and laid out before cards
// are read or clicked. The helpers share one pane pointer, which is set anew whenever a pane is
// built.
class LiveCartPaneTest : public CounterCartTest {
protected:
    LiveCartPane& showPane()
    {
        QWidget& w = window();
        // The stretch comes before the pane and pushes it to the trailing edge, as at the counter.
        auto* row = new QHBoxLayout(&w);
        row->addStretch(1);
        // The window owns the pane through Qt's parent link; the fixture's pointer only borrows
        // it.
        pane = new LiveCartPane(&w);
        row->addWidget(pane);
        // Clicks rely on the rectangles of the rows, which are meaningful only after the layout
        // has run.
        settleLayout();
        return *pane;
    }
    QStringList cards() const
    {
        QStringList out;
        // There is no widget per card to search for, so the texts are read from the roles that the
        // model offers, joined as name, price line and line total.
        const QAbstractItemModel* m = pane->lineList()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            out << i.data().toString() + " | " + i.data(LiveCartLinesModel::PriceLineRole).toString() + " | "
                       + i.data(LiveCartLinesModel::LineTotalRole).toString();
        }
        return out;
    }
    // Clicks the card's minus or plus button where the user sees it.
    void clickOn(int row, bool plus)
    {
        QListView* list = pane->lineList();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // The button positions come from the delegate's own layout function, so the test follows a
        // change in the card's design. The list's direction is passed because the buttons are
        // mirrored in Urdu.
        const LiveCartLineDelegate::Layout l = LiveCartLineDelegate::layoutOf(rect, list->layoutDirection());
        // Row rectangles are in viewport coordinates, so the click has to go to the viewport and
        // not to the list. The row must be scrolled into view for the click to land.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, (plus ? l.plus : l.minus).center());
    }
    // True only when both are enabled. Its negation would already hold with one disabled, so a
    // test for "both disabled" has to check each by itself.
    bool buttonsEnabled() const { return find<KitButton>("liveCartHold")->isEnabled() && find<KitButton>("liveCartCheckout")->isEnabled(); }

    LiveCartPane* pane = nullptr;
};

TEST_F(LiveCartPaneTest, TheHeadCountsLinesAndTheCardsShowPriceTimesQuantity)
{
    cart().addProduct(product("chai", 150), 3);
    cart().addProduct(product("rice", 80, "Kg"), 1.25);
    cart().addProduct(product("salt", 40), 3);
    // This takes one unit off and not the whole line: salt goes from 3 to 2 and keeps its card.
    cart().removeItem(QStringLiteral("salt"));
    showPane();
    const QString rs = symbol();
    EXPECT_EQ(text("liveCartTitle"), "Current Basket (3)") << "lines, not the 8.25 units";
    EXPECT_EQ(cards(), (QStringList{"Chai | " + rs + "150 × 3 Pcs | " + rs + "450", "Rice | " + rs + "80 × 1.25 Kg | " + rs + "100",
                                    "Salt | " + rs + "40 × 2 Pcs | " + rs + "80"}));
    EXPECT_EQ(text("liveCartNetCaption"), "Net Total (retail)");
    // 150 × 3 = 450, 80 × 1.25 = 100 and 40 × 2 = 80 make 630. The net total shows two decimals,
    // while the cards show whole amounts without them.
    EXPECT_EQ(text("liveCartNetTotal"), rs + " 630.00");
    EXPECT_TRUE(buttonsEnabled());

    // It follows the basket without being told.
    cart().setPriceTier(CartState::kWholesale);
    // A product not yet in the basket makes a fourth line, so the head must go from 3 to 4 on the
    // pane that is already open.
    cart().addProduct(product("sugar", 200));
    EXPECT_EQ(text("liveCartTitle"), "Current Basket (4)");
    EXPECT_EQ(text("liveCartNetCaption"), "Net Total (wholesale)");
}

TEST_F(LiveCartPaneTest, TheNetCaptionNamesItsTierOnceInEveryLanguage)
{
    struct Row {
        const char* language;
        // A reference to the cart's own tier constant, so the row tests exactly the value the cart
        // uses.
        const QString& tier;
        const char* caption;
    };
    const Row rows[] = {
        {"en", CartState::kRetail, "Net Total (retail)"},
        {"en", CartState::kWholesale, "Net Total (wholesale)"},
        {"ur_roman", CartState::kRetail, "Kul Raqam (Parchoon)"},
        {"ur_roman", CartState::kWholesale, "Kul Raqam (Thok)"},
        {"ur", CartState::kRetail, "کل رقم (ریٹیل)"},
        {"ur", CartState::kWholesale, "کل رقم (ہول سیل)"},
    };
    cart().addProduct(product("chai", 150), 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " " + row.tier.toStdString());
        chooseLanguage(QString::fromLatin1(row.language));
        cart().setPriceTier(row.tier);
        // A new pane is built for each row, after language and tier are set, so the caption is
        // checked as first shown.
        showPane();
        EXPECT_EQ(text("liveCartNetCaption"), QString::fromUtf8(row.caption));
        // The tier's words could bring brackets of their own into a caption that already has a
        // pair; counting the opening ones catches that.
        EXPECT_EQ(text("liveCartNetCaption").count(u'('), 1) << "one pair of brackets";
    }
    chooseLanguage(QStringLiteral("en"));
}

TEST_F(LiveCartPaneTest, ClearEmptiesTheBasketAtOnceAndDisablesHoldAndCheckout)
{
    cart().addProduct(product("chai", 150), 2);
    cart().addProduct(product("rice", 80), 1);
    showPane();
    // The button is looked up once and used again after the click, since an empty basket hides it
    // and does not destroy it.
    auto* clear = find<KitButton>("liveCartClear");
    ASSERT_TRUE(clear && clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    settle();
    EXPECT_TRUE(cart().state().lines.isEmpty());
    EXPECT_EQ(find<QDialog>("parkCartDialog"), nullptr);
    // The named dialog is checked above; this count also rules out any other dialog under the
    // window.
    EXPECT_EQ(host->findChildren<QDialog*>().size(), 0) << "no question asked";
    EXPECT_EQ(text("liveCartTitle"), "Current Basket (0)");
    EXPECT_TRUE(find("liveCartEmpty")->isVisible());
    EXPECT_EQ(text("liveCartEmpty"), "Tap products or scan barcode\nto build current sale");
    EXPECT_FALSE(find("liveCartList")->isVisible());
    EXPECT_FALSE(clear->isVisible());
    // Each button is checked separately, because buttonsEnabled() would also be false with only
    // one of them disabled.
    EXPECT_FALSE(find<KitButton>("liveCartHold")->isEnabled());
    EXPECT_FALSE(find<KitButton>("liveCartCheckout")->isEnabled());
}

TEST_F(LiveCartPaneTest, MinusAndPlusChangeTheLineByOne)
{
    struct Case {
        const char* name;
        double quantity;
        bool plus;
        QStringList lines; // what is left, "key=quantity"
        const char* priceLine;
    };
    // A click moves the quantity by a whole unit even when it is fractional: 1.5 − 1 leaves 0.5,
    // which stays as a line, while 1 − 1 leaves nothing and the line goes.
    const Case cases[] = {
        {"minus on 1 removes the line", 1, false, {}, nullptr},
        {"minus on 1.5 leaves 0.50", 1.5, false, {"chai=0.5"}, "150 × 0.50 Pcs"},
        {"minus on 3 leaves 2", 3, false, {"chai=2"}, "150 × 2 Pcs"},
        {"plus on 2 gives 3", 2, true, {"chai=3"}, "150 × 3 Pcs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The basket lives on between cases, and adding the same product again would raise the
        // quantity left by the case before.
        cart().clearCart();
        cart().addProduct(product("chai", 150), c.quantity);
        showPane();
        clickOn(0, c.plus);
        settle();
        QStringList left;
        // The raw quantity prints as 0.5 here, while the card's price line pads it to 0.50; the
        // case table therefore spells the two differently.
        for (const CartLineItem& l : cart().state().lines)
            left << l.lineKey + "=" + QString::number(l.quantity);
        EXPECT_EQ(left, c.lines);
        // A null price line marks the case that empties the basket. Otherwise the expected total
        // is worked out from the quantity after the equals sign: "chai=0.5" gives 150 × 0.5 = 75.
        if (c.priceLine)
            EXPECT_EQ(cards(), QStringList{"Chai | " + symbol() + c.priceLine + " | " + symbol() + QString::number(150 * c.lines[0].section('=', 1).toDouble())});
        else
            EXPECT_TRUE(find("liveCartEmpty")->isVisible());
    }
}

TEST_F(LiveCartPaneTest, OneScanIntoALongBasketRepaintsOneCard)
{
    // Item number i costs 10 + i, so the later scan of item120 at 130 repeats a product already in
    // the basket at the same price.
    for (int i = 0; i < 200; ++i)
        cart().addProduct(product(QStringLiteral("item%1").arg(i).toUtf8().constData(), 10 + i));
    showPane();
    const QAbstractItemModel* model = pane->lineList()->model();
    // The spies are attached after the pane is shown, so that filling the list at the start is not
    // counted.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    cart().addProduct(product("item120", 130));
    EXPECT_EQ(resets.size(), 0);
    // Exactly one signal is required before the lines below index into it; an empty spy would be
    // read out of bounds.
    ASSERT_EQ(changes.size(), 1);
    // The first argument is the top-left index and the second the bottom-right. Both on row 120
    // means the change covers a single card.
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 120);
    EXPECT_EQ(changes[0][1].value<QModelIndex>().row(), 120);
    cart().addProduct(product("new", 5));
    EXPECT_EQ(resets.size(), 0);
    // A new product must arrive as one insertion and not as a reset, which would make the view
    // rebuild all 201 rows.
    EXPECT_EQ(inserts.size(), 1);
    EXPECT_EQ(model->rowCount(), 201);
    EXPECT_EQ(text("liveCartTitle"), "Current Basket (201)");
}

TEST_F(LiveCartPaneTest, ThePaneWithLinesReadsAtTheCounterInEnglishAndUrdu)
{
    cart().addProduct(product("chai", 150), 2);
    // The long name puts pressure on the layout: it must not run into the total or the buttons.
    cart().addProduct(product("basmati rice with a name longer than the card", 320, "Kg"), 1.25);
    cart().addProduct(product("sugar", 95), 4);
    struct Language {
        const char* code;
        ScreenTest::Look look;
        const char* title;
    };
    const Language languages[] = {{"en", {"en_desktop", false, false, 1366, 768}, "Current Basket (3)"},
                                  {"ur", {"ur_desktop", false, true, 1366, 768}, "موجودہ ٹوکری (3)"}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.code);
        // The locale is switched before the pane is built, and each look is rendered on its own
        // for that reason.
        run(localeProvider().setLocale(QLatin1String(language.code)));
        renderLooks(
            "live_cart_pane",
            [this] {
                auto* w = new QWidget;
                auto* row = new QHBoxLayout(w);
                row->addStretch(1);
                // The shared pointer is replaced for each look, so the checks below work on the
                // pane of the window being rendered.
                pane = new LiveCartPane(w);
                row->addWidget(pane);
                return w;
            },
            [this, &language](QWidget& w) -> QWidget* {
                const bool rtl = w.layoutDirection() == Qt::RightToLeft;
                const QRect inWindow(pane->mapTo(&w, QPoint(0, 0)), pane->size());
                EXPECT_TRUE(QRect(QPoint(0, 0), w.size()).contains(inWindow));
                EXPECT_EQ(pane->width(), LiveCartPane::kWidth);
                // The pane sits at the trailing side: right in English, left in Urdu.
                if (rtl)
                    EXPECT_LT(inWindow.left(), w.width() / 2);
                else
                    EXPECT_GT(inWindow.left(), w.width() / 2);
                EXPECT_EQ(w.findChild<QLabel*>("liveCartTitle")->text(), QString::fromUtf8(language.title));
                QListView* list = pane->lineList();
                EXPECT_TRUE(list->isVisible());
                EXPECT_EQ(list->model()->rowCount(), 3);
                // Every card in sight, inside the list and clear of the next; its parts apart and
                // mirrored, the buttons at its trailing edge.
                QRect last;
                // The previous card's rectangle starts out empty, and an empty rectangle
                // intersects nothing, so the first row passes the overlap check without a special
                // case.
                for (int r = 0; r < 3; ++r) {
                    const QRect card = list->visualRect(list->model()->index(r, 0));
                    EXPECT_TRUE(list->viewport()->rect().contains(card)) << r;
                    EXPECT_FALSE(card.intersects(last)) << r;
                    last = card;
                    const auto l = LiveCartLineDelegate::layoutOf(card, list->layoutDirection());
                    EXPECT_TRUE(l.card.contains(l.minus) && l.card.contains(l.plus) && l.card.contains(l.name)) << r;
                    // Neighbours are compared in pairs, name with total, total with minus, minus
                    // with plus.
                    EXPECT_FALSE(l.name.intersects(l.total) || l.total.intersects(l.minus) || l.minus.intersects(l.plus)) << r;
                    if (rtl)
                        EXPECT_LT(l.plus.left(), l.name.left()) << r;
                    else
                        EXPECT_GT(l.plus.left(), l.name.left()) << r;
                }
                return nullptr;
            },
            std::span<const ScreenTest::Look>(&language.look, 1));
    }
}

} // namespace
} // namespace tv::test
