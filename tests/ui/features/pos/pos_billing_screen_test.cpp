// The billing counter's frame: the cashier's confinement (no bottom navigation, back opens the
// terminal dialog), the held-bills badge, and the counter's pictures in every window.
#include "core/providers/device_permission_notifier.h"
#include "core/widgets/hardware_barcode_listener.h"
#include "core/widgets/overflow_tool_row.h"
#include "features/bill_book/screens/bill_book_pages.h"
#include "features/pos/screens/pos_billing_screen.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"
#include "features/pos/widgets/live_cart_pane.h"
#include "features/pos/widgets/sale_product_model.h"
#include "features/pos/widgets/sale_tab.h"
#include "features/shell/widgets/desktop_header.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "ui/features/chosen_language.h"
#include "ui/features/products/products_screen_fixture.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>

#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>

namespace tv {
namespace {

using namespace test;

// Drives a real counter window against the shared cart, permission and holds providers, which live
// outside the screen. A test first sets provider state, then calls open() for a given window size,
// and reads the result from the widgets. Because provider state outlasts the screen, the fixture
// empties the cart and restores the permissions around every test.
class PosBillingScreenTest : public test::ProductsScreenTest<POSBillingScreen> {
protected:
    // The base fixture is set up first. The permissions are copied here, before a test can call
    // beCashier(), so that TearDown has the untouched state to put back.
    void SetUp() override
    {
        ProductsScreenTest::SetUp();
        cartProvider().clearCart();
        m_permissions = devicePermissionProvider().state();
    }
    // Undoes SetUp in reverse: the providers are put back while the base fixture is still up, and
    // the base is torn down last.
    void TearDown() override
    {
        devicePermissionProvider().setState(m_permissions);
        cartProvider().clearCart();
        ProductsScreenTest::TearDown();
    }
    // Starts from a copy of the current state and changes just the owner flag and the role, so
    // every other permission field keeps its value. The change stays in force for later calls to
    // open() until TearDown restores the snapshot.
    void beCashier()
    {
        DevicePermissionState cashier = devicePermissionProvider().state();
        cashier.isOwner = false;
        cashier.role = "cashier";
        devicePermissionProvider().setState(cashier);
    }
    // Replaces the current screen. The new counter is constructed before the assignment deletes
    // the old one, so a test that must not have two alive at once calls screen.reset() first.
    // settle() runs before returning so that callers read finished geometry.
    void open(int width, int height = 768)
    {
        screen = std::make_unique<POSBillingScreen>();
        screen->resize(width, height);
        screen->show();
        settle();
    }
    DevicePermissionState m_permissions;
};

TEST_F(PosBillingScreenTest, ACashierStaysAtTheCounter)
{
    beCashier();
    open(400, 800);
    EXPECT_FALSE(screen->bottomNavigation()->isVisible()) << "no bottom navigation on a cashier device";
    EXPECT_TRUE(screen->header()->isVisible());
    screen->requestBack();
    settle();
    // findChild also returns hidden dialogs, so finding one is not enough and its visibility is
    // checked too.
    auto* dialog = screen->window()->findChild<QDialog*>("cashierTerminalDialog");
    ASSERT_TRUE(dialog && dialog->isVisible()) << "back opens the terminal dialog";
    dialog->reject();
    settle();

    screen.reset();
    open(1366);
    EXPECT_TRUE(screen->header()->isVisible()) << "a cashier on a wide window keeps the counter's header";
    EXPECT_TRUE(screen->saleTab()->toolbar()->isVisible()) << "beside the sale tab's toolbar";
}

TEST_F(PosBillingScreenTest, AWideCounterResizedStraightToAPhoneTakesThePhoneWidth)
{
    cartProvider().addProduct(addListed("Chai", 10), 1);
    open(1366);
    // Every layout request of the wide counter is taken, so the window's minimum is the wide one's.
    for (int pass = 0; pass < 8; ++pass)
        settle();
    // Qt does not let a window shrink below its layout's minimum, so a wide layout asking for more
    // than 400 px would make the resize below stop short.
    EXPECT_LE(screen->minimumSizeHint().width(), 400) << "the wide layout holds the window no wider than a phone";
    screen->resize(400, 768);
    for (int pass = 0; pass < 6; ++pass)
        settle();
    // Read after several passes, because a late layout request could still push the window wider
    // after the resize.
    EXPECT_EQ(screen->width(), 400);
}

TEST_F(PosBillingScreenTest, TheCounterIsTitledInTheChosenLanguage)
{
    struct Row {
        const char* language;
        const char* title;
    };
    for (const Row& row : {Row{"en", "Point of Sale (POS Terminal)"}, Row{"ur_roman", "Farokht Counter (POS)"},
                           Row{"ur", "پوائنٹ آف سیل (پی او ایس ٹرمینل)"}}) {
        SCOPED_TRACE(row.language);
        // The language is chosen before open(), so each counter is built in it. The codes are
        // plain ASCII, while the titles need fromUtf8 for the Urdu script.
        chooseLanguage(QString::fromLatin1(row.language));
        open(1366);
        auto* frame = screen->findChild<DesktopLayoutScaffold*>();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->header()->titleLabel()->text(), QString::fromUtf8(row.title));
    }
    // This fixture's SetUp and TearDown do not touch the language, so English is put back here for
    // the tests that follow.
    chooseLanguage(QStringLiteral("en"));
}

TEST_F(PosBillingScreenTest, AnOwnerGetsTheFrameOnWideWindowsAndTheNavigationOnNarrowOnes)
{
    registerBillBookPages();
    open(400, 800);
    EXPECT_TRUE(screen->bottomNavigation()->isVisible());
    EXPECT_TRUE(screen->header()->isVisible());
    EXPECT_FALSE(screen->saleTab()->toolbar()->isVisible()) << "no toolbar below 850 px";
    // The same screen is resized rather than reopened, so this checks the live switch between
    // frames. 1366 is past both the 850 px toolbar limit and the 960 px basket limit.
    screen->resize(1366, 768);
    settle();
    EXPECT_FALSE(screen->bottomNavigation()->isVisible());
    EXPECT_FALSE(screen->header()->isVisible()) << "the desktop frame's header stands in";
    EXPECT_TRUE(screen->saleTab()->liveCartPane()->isVisible()) << "the live basket from 960 px";

    EXPECT_TRUE(screen->scanListener()->isEnabled());
    screen->tabs()->setCurrentIndex(1);
    // No settle() comes between the tab change and this check: the scanner must go off at once,
    // not on a later event pass.
    EXPECT_FALSE(screen->scanListener()->isEnabled()) << "the scanner is off while Bills shows";
    EXPECT_TRUE(screen->findChild<QWidget*>("billBookScreen")->isVisible()) << "the bill book is the Bills tab";
    screen->tabs()->setCurrentIndex(0);
    EXPECT_TRUE(screen->scanListener()->isEnabled());
}

TEST_F(PosBillingScreenTest, EveryHeaderToolIsReachableFromPhoneWidth)
{
    const QStringList names = {"posHeaderTier", "posHeaderWeight", "posHeaderRegister", "posHeaderHeld",
                               "posHeaderView", "posHeaderHub", "posHeaderPrinter", "posHeaderSettings", "posHeaderReport"};
    // With a line in the basket, so the summary bar shows its buttons too.
    cartProvider().addProduct(addListed("Tapal Danedar 950g", 20), 12);
    open(400, 800);
    EXPECT_EQ(screen->width(), 400) << "neither the header nor the summary bar holds the window wider";
    EXPECT_TRUE(screen->findChild<QWidget*>("saleCheckout")->isVisible());
    for (const char* name : {"posHeaderHeld", "posHeaderTitle"})
        EXPECT_TRUE(screen->findChild<QWidget*>(name)->isVisible()) << name << " stays in the row";
    OverflowToolRow* tools = screen->headerTools();
    QToolButton* more = tools->moreButton();
    ASSERT_TRUE(more->isVisible()) << "the tools that do not fit wait behind the more button";
    // A widget clipped by its parent still reports itself visible, so the button's rectangle is
    // mapped into screen coordinates and must lie wholly inside.
    EXPECT_TRUE(screen->rect().contains(QRect(more->mapTo(screen.get(), QPoint()), more->size())));
    QStringList inMenu;
    for (QAction* action : tools->moreMenu()->actions())
        inMenu << action->objectName();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        auto* tool = screen->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(tool);
        const bool inRow = tool->isVisible();
        // Comparing the two flags as unequal demands exactly one place: a tool in both the row and
        // the menu fails, and so does a tool in neither.
        EXPECT_NE(inRow, inMenu.contains(name)) << "in the row or in the menu, once";
        if (inRow) {
            EXPECT_TRUE(tools->rect().contains(QRect(tool->mapTo(tools, QPoint()), tool->size()))) << "not cut by the row";
        }
    }
    // Without this, an empty menu would let the loop below pass with nothing checked.
    EXPECT_FALSE(inMenu.isEmpty());
    for (QAction* action : tools->moreMenu()->actions())
        EXPECT_FALSE(action->text().isEmpty()) << "listed by its tooltip";
    expectSoundLayout(QStringLiteral("pos_header_phone"), *screen);

    // A tool in the menu does what it does in the row.
    QAction* view = nullptr;
    for (QAction* action : tools->moreMenu()->actions())
        if (action->objectName() == QLatin1String("posHeaderView"))
            view = action;
    ASSERT_TRUE(view) << "the view toggle waits in the menu at phone width";
    EXPECT_EQ(view->text(), QStringLiteral("Switch to Compact List View"));
    // The mode is remembered before the trigger, so the check is that it flips.
    const bool compact = screen->saleTab()->isCompactList();
    view->trigger();
    settle();
    EXPECT_NE(screen->saleTab()->isCompactList(), compact);

    // Wide enough, every tool shows in the row and the more button goes.
    beCashier();
    // The switch to cashier matters here: an owner's header is hidden at this width, which would
    // hide the more button whatever the row had room for. A cashier keeps the header.
    screen->resize(1366, 768);
    settle();
    EXPECT_FALSE(screen->headerTools()->moreButton()->isVisible());
    EXPECT_TRUE(screen->headerTools()->overflowed().isEmpty());
}

TEST_F(PosBillingScreenTest, TheHeldBillBadgeCountsHeldBills)
{
    const ProductModel tea = addListed("Tapal Tea", 20);
    open(400, 800);
    // Looks the label up afresh on each call, so no pointer is kept across the header updates that
    // holding bills may cause.
    auto badge = [this] { return screen->findChild<QLabel*>("posHeldBadge"); };
    ASSERT_TRUE(badge());
    EXPECT_FALSE(badge()->isVisibleTo(screen.get())) << "hidden with no held bills";
    for (int i = 0; i < 3; ++i) {
        cartProvider().addProduct(tea, 1);
        // The lines are exported before clearCart() empties the basket. Each round therefore holds
        // its own one-line bill, and three rounds give the "3" expected below.
        ASSERT_TRUE(run(posHoldsProvider().holdBill(std::nullopt, cartProvider().exportLinesForHold(), CartState::kRetail, QString(),
                                                    Money(), Money(), Money(), Money::fromRupees(250))));
        cartProvider().clearCart();
    }
    settle();
    ASSERT_TRUE(badge());
    EXPECT_TRUE(badge()->isVisibleTo(screen.get()));
    EXPECT_EQ(badge()->text(), QStringLiteral("3"));
}

// The grid's tiles sit side by side in the product area: none reaches into another or out of
// the area's width (the area scrolls down), and a row leaves less than a tile's width unused.
void expectTilesFillTheArea(QListView& view, const char* shown)
{
    SCOPED_TRACE(shown);
    // visualRect() answers in viewport coordinates, so the viewport's own rectangle is the one to
    // compare with.
    const QRect area = view.viewport()->rect();
    QList<QRect> tiles;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        tiles << view.visualRect(view.model()->index(row, 0));
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_GE(tiles.size(), 3);
    int rowEnd = 0;
    for (int i = 0; i < tiles.size(); ++i) {
        EXPECT_TRUE(tiles[i].left() >= area.left() && tiles[i].right() <= area.right()) << "tile " << i << " within the area's width";
        // Starting at i + 1 compares each pair once and never a tile with itself.
        for (int j = i + 1; j < tiles.size(); ++j)
            EXPECT_FALSE(tiles[i].intersects(tiles[j])) << "tiles " << i << " and " << j << " overlap";
        // Only tiles level with the first one count, so rowEnd becomes the right edge of the top
        // row.
        if (tiles[i].top() == tiles[0].top())
            rowEnd = std::max(rowEnd, tiles[i].right());
    }
    // The last tile lying lower proves that the top row wrapped and is full; a single short row
    // may rightly leave space. With an area 380 wide and tiles 180 wide, a row ending at 369
    // leaves 11 and passes, while one ending at 179 leaves 201 and fails.
    if (tiles.last().top() > tiles[0].top()) {
        EXPECT_LT(area.width() - rowEnd, tiles[0].width()) << "a full row leaves no tile's room unused";
    }
}

TEST_F(PosBillingScreenTest, TheCounterLooksRightInEveryWindow)
{
    const ProductModel tea = addListed("Tapal Danedar 950g", 20);
    addListed("Dalda Cooking Oil 1L", 8);
    addListed("Lux Soap", 0);
    cartProvider().addProduct(tea, 2);
    renderLooks(QStringLiteral("pos_counter"), [] { return new POSBillingScreen; }, {}, kWindowLooks);
    open(1366);
    EXPECT_TRUE(screen->saleTab()->liveCartPane()->isVisible());
    EXPECT_EQ(screen->saleTab()->productModel()->rowCount(), 4);
    // More tiles give the overlap and wrap checks more to work on, and they arrive while the
    // counter is open, so the grid has to lay itself out again.
    for (int i = 0; i < 6; ++i)
        addListed(QStringLiteral("Item %1").arg(i).toUtf8().constData(), 5);
    settle();
    expectTilesFillTheArea(*screen->saleTab()->productView(), "1366 px");
    EXPECT_GE(screen->saleTab()->searchField()->height(), screen->saleTab()->searchField()->minimumSizeHint().height())
        << "the search field is not pressed below its text";
    // The wide counter is destroyed first, so the phone-width one is built fresh and alone instead
    // of being resized from it.
    screen.reset();
    open(400, 800);
    expectTilesFillTheArea(*screen->saleTab()->productView(), "400 px");
    EXPECT_GE(screen->saleTab()->searchField()->height(), screen->saleTab()->searchField()->minimumSizeHint().height());
}

} // namespace
} // namespace tv
