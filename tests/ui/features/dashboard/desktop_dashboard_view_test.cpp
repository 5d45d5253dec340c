// The desktop home as the shop sees it: the money cards and quick figures from the business's
// own books (never the sample figures), the newest entries, the sales card's period and its
// honest waiting state, where each card and tile leads, English texts in Urdu, and its pictures.
#include "core/widgets/elided_label.h"
#include "desktop_dashboard_fixture.h"
#include "features/admin/state/admin_notifier.h"
#include "features/calculator/widgets/smart_calculator_sheet.h"
#include "features/dashboard/widgets/desktop_all_modules_dialog.h"
#include "features/dashboard/widgets/desktop_hero_banner.h"
#include "features/dashboard/widgets/desktop_module_tile.h"
#include "features/dashboard/widgets/desktop_sales_chart.h"
#include "features/pos/state/invoice_notifier.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <functional>

namespace tv {
namespace {

// Writes a small book of customers, suppliers and entries, opens the home over it, and reads its
// labels, rows and tiles back by object name. Entries go in through the stores, a worker makes
// HomeFigures of them, and the view shows those. openView() waits for that read, so the tests that
// check figures of their own publish them after it. shown() takes an elided label's full text, so
// a narrow window does not change what is compared, and otherwise a plain label's. Tests that
// switch the theme or the language end on light and English.
QString shown(const QWidget& root, const char* name)
{
    if (auto* e = root.findChild<ElidedLabel*>(QLatin1String(name)))
        return e->fullText();
    return test::labelText(&root, name);
}

// The fixture opens no view itself: a test first puts in what the page should find, then calls
// openView().
class DesktopDashboardViewTest : public test::DesktopDashboardTest {
protected:
    // Ali buys on credit and pays a part today, Khalid buys today, Shop Two supplies and is
    // partly paid back today.
    void fillBook()
    {
        const QString ali = addCustomer(QStringLiteral("Ali"));
        const QString khalid = addCustomer(QStringLiteral("Khalid"));
        const QString shop = addSupplier(QStringLiteral("Shop Two"));
        // In rupees, Ali owes 3,000 less 1,234.60, which is 1,765.40; with Khalid's 800.40 the
        // receivable is 2,565.80, shown as 2,566. The shop is owed 999.50 less 250.50, which is
        // 749. Several tests expect these sums, so a change here changes them too.
        add(300000, TransactionSubType::creditEntry, 3, ali);
        add(123460, TransactionSubType::paymentReceived, 0, ali);
        add(80040, TransactionSubType::creditEntry, 0, khalid, {}, {}, 5);
        add(99950, TransactionSubType::creditEntry, 2, {}, shop);
        add(25050, TransactionSubType::debitEntry, 0, {}, shop, {}, 10);
        test::settle();
    }
    static QStringList sampleFiguresIn(const QWidget& view)
    {
        // Returns the offending texts, not a yes or no, so a failure can print them. Hidden labels
        // and tooltips are searched as well. A test that uses this must not put in figures that
        // contain one of these strings, such as a rise of 12.5%.
        QStringList found;
        for (const QString& t : allLabelTexts(view))
            for (const char* sample : {"27,398", "18,750", "8,648", "124,560", "12.5%"})
                if (t.contains(QLatin1String(sample)))
                    found << t;
        return found;
    }
    // The missing button's name goes into the failure. The assertion leaves only this helper, so
    // the calling test runs on to its own checks.
    static void click(QWidget& view, const char* name)
    {
        auto* w = view.findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        w->click();
        test::settle();
    }
    // Searches by the module's English title and returns null when no tile has it; the test of
    // where things lead relies on that to tell a tile from a button.
    static DesktopModuleTile* tile(QWidget& view, const QString& title)
    {
        for (auto* t : view.findChildren<DesktopModuleTile*>())
            if (t->module().title == title)
                return t;
        return nullptr;
    }
};

TEST_F(DesktopDashboardViewTest, TheCardsAndQuickFiguresShowTheBusinessesOwnFigures)
{
    fillBook();
    auto view = openView();
    // Whole units, half away from zero: 1,234.60 reads 1,235.
    EXPECT_EQ(shown(*view, "moneyAmount_received"), "Rs. 1,235");
    // "Today" belongs to the amount: with nothing received today the same card shows the all-time
    // sum and says so, as the next test checks.
    EXPECT_EQ(shown(*view, "moneySub_received"), "Cash Inflow \u00B7 Today");
    EXPECT_EQ(shown(*view, "moneyAmount_receivable"), "Rs. 2,566");
    EXPECT_EQ(shown(*view, "moneyAmount_payable"), "Rs. 749");
    // Only Khalid's 800.40 counts. Ali's credit is three days old, and the shop's entry is a
    // purchase.
    EXPECT_EQ(shown(*view, "moneyAmount_todaySales"), "Rs. 800");
    // 250.50 lies exactly halfway and goes up to 251, away from zero.
    EXPECT_EQ(shown(*view, "moneyAmount_todayDebits"), "Rs. 251");
    EXPECT_EQ(shown(*view, "heroTodaySales"), "Rs. 800");
    // Suppliers are parties too, but the figure counts the customers.
    EXPECT_EQ(shown(*view, "quickValue_parties"), "2");
    EXPECT_EQ(shown(*view, "quickValue_sales"), "Rs. 800");
    EXPECT_EQ(shown(*view, "quickCaption_sales"), "Today");

    // Until the month's figures are in, their places wait instead of showing zeros.
    homeFiguresProvider(AppContext::current().scope()).setState({});
    test::settle();
    // The state was emptied after real figures had been on the page, so each place has to go back
    // to waiting and not keep its old number.
    EXPECT_TRUE(view->salesChart()->isLoading());
    EXPECT_EQ(shown(*view, "salesTotal"), "Loading\u2026");
    EXPECT_EQ(shown(*view, "quickValue_purchase"), "Loading\u2026");
    EXPECT_EQ(shown(*view, "quickValue_profit"), "Loading\u2026");
    EXPECT_EQ(shown(*view, "heroTodayCompare"), "Loading\u2026");
    EXPECT_EQ(shown(*view, "heroTodaySales"), "Loading\u2026");
    EXPECT_EQ(shown(*view, "moneyAmount_todaySales"), "Loading\u2026");
    EXPECT_TRUE(sampleFiguresIn(*view).isEmpty()) << sampleFiguresIn(*view).join(" | ").toStdString();

    // Yesterday's 640.32 against today's 800.40 is a quarter up; the month lost 700.
    publishFigures({.series = series({"1-5 Dec", "6-10 Dec", "11-15 Dec", "16-20 Dec", "21-25 Dec", "26-31 Dec"}, {0, 1200, 0, 3000, 800, 0}),
                    .monthSales = Money::fromRupees(5000),
                    .monthPurchases = Money::fromRupees(1200),
                    .monthExpenses = Money::fromRupees(4500),
                    .todaySales = Money::fromPaisas(80040),
                    .yesterdaySales = Money::fromPaisas(64032)});
    test::settle();
    EXPECT_FALSE(view->salesChart()->isLoading());
    // The total is the sum of the series, 1,200 and 3,000 and 800, not the separate monthSales,
    // which is given the same value here.
    EXPECT_EQ(shown(*view, "salesTotal"), "Total: Rs. 5,000");
    EXPECT_EQ(shown(*view, "quickValue_purchase"), "Rs. 1,200");
    EXPECT_EQ(shown(*view, "quickCaption_purchase"), "This month");
    // Profit is sales less purchases and expenses: 5,000 less 1,200 less 4,500 gives -700.
    EXPECT_EQ(shown(*view, "quickValue_profit"), "Rs. -700");
    // shown() gives only the text, so the label itself is fetched for its colour.
    auto* profit = view->findChild<ElidedLabel*>(QStringLiteral("quickValue_profit"));
    ASSERT_NE(profit, nullptr);
    EXPECT_TRUE(profit->styleSheet().contains(QStringLiteral("#ef4444"))) << "a loss reads in red";
    EXPECT_EQ(shown(*view, "heroTodayCompare"), "\u2191 25.0% vs yesterday");
    EXPECT_TRUE(sampleFiguresIn(*view).isEmpty()) << sampleFiguresIn(*view).join(" | ").toStdString();
}

TEST_F(DesktopDashboardViewTest, WithNothingTodayTheCardsFallBackToFiguresThatSayWhatTheyAre)
{
    const QString ali = addCustomer(QStringLiteral("Ali"));
    add(150000, TransactionSubType::creditEntry, 6, ali);
    add(70000, TransactionSubType::paymentReceived, 4, ali);
    test::settle();
    auto view = openView();
    // Nothing came in today: the card shows all that ever came in, and says so.
    EXPECT_EQ(shown(*view, "moneyAmount_received"), "Rs. 700");
    EXPECT_EQ(shown(*view, "moneySub_received"), "Cash Inflow \u00B7 All time");
    EXPECT_EQ(shown(*view, "moneyAmount_todaySales"), "Rs. 0");
    EXPECT_EQ(shown(*view, "heroTodaySales"), "Rs. 0");

    // Today's sales are left at zero, which makes the quick figure fall back to the month and
    // change its caption. Purchases and expenses are left out too, so the profit equals the 1,500
    // of sales.
    publishFigures({.monthSales = Money::fromRupees(1500), .yesterdaySales = Money{}});
    test::settle();
    EXPECT_EQ(shown(*view, "quickValue_sales"), "Rs. 1,500");
    EXPECT_EQ(shown(*view, "quickCaption_sales"), "This month");
    EXPECT_EQ(shown(*view, "quickValue_profit"), "Rs. 1,500");
    // A percentage of zero sales cannot be worked out, so words take its place.
    EXPECT_EQ(shown(*view, "heroTodayCompare"), "No sales yesterday");
    EXPECT_TRUE(sampleFiguresIn(*view).isEmpty()) << sampleFiguresIn(*view).join(" | ").toStdString();
}

// Today's sales are the day's bills and the credit sales typed in: a counter sale counts, a
// purchase on credit and a customer's opening balance do not.
TEST_F(DesktopDashboardViewTest, TodaySalesAreTheDaysBillsNotItsPurchasesOrOpeningBalances)
{
    const QString shop = addSupplier(QStringLiteral("Shop Two"));
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = QStringLiteral("Ali"), .phone = QStringLiteral("0300 1234599"),
                                                     .openingBalance = Money::fromRupees(5000)})));
    // A purchase of 15,000 and an opening balance of 5,000 are both dated today or just made; if
    // either counted as a sale, the card would not read zero.
    add(1500000, TransactionSubType::creditEntry, 0, {}, shop);
    auto view = openView();
    EXPECT_EQ(shown(*view, "moneyAmount_todaySales"), "Rs. 0");

    NewSale sale;
    SaleLine line;
    line.productName = QStringLiteral("Chai");
    line.quantity = 3;
    line.unitPrice = Money::fromRupees(50);
    // The line is copied into the list, so it must be complete before this.
    sale.items = {line};
    // Three at 50 make 150, and the bill is paid in full: it counts as a sale without leaving
    // anything owed.
    sale.subtotal = sale.totalAmount = sale.paidAmount = line.lineTotal();
    ASSERT_TRUE(test::run(invoicesProvider().createInvoice(sale)));
    // The view is already open, and the bill reaches it only after the figures have been worked
    // out again. That takes an unknown time, so the test waits for the text instead of settling
    // once.
    EXPECT_TRUE(test::waitUntil([&] { return shown(*view, "moneyAmount_todaySales") == "Rs. 150"; })) << shown(*view, "moneyAmount_todaySales").toStdString();
    EXPECT_EQ(shown(*view, "heroTodaySales"), "Rs. 150");
    EXPECT_EQ(shown(*view, "quickValue_sales"), "Rs. 150");
    EXPECT_EQ(shown(*view, "quickCaption_sales"), "Today");
}

TEST_F(DesktopDashboardViewTest, ComparisonWithYesterday)
{
    struct Row {
        qint64 today, yesterday;
        const char* reads;
    };
    // Amounts are in paisas. The change is measured against yesterday: 100,001 against 300,000 is
    // 66.67% less, shown with one decimal as 66.7%, and the arrow carries the sign. A zero
    // yesterday gives the same words whatever today is.
    const Row rows[] = {
        {112500, 100000, "\u2191 12.5% vs yesterday"},
        {50000, 100000, "\u2193 50.0% vs yesterday"},
        {0, 100000, "\u2193 100.0% vs yesterday"},
        {100000, 100000, "Same as yesterday"},
        {100000, 0, "No sales yesterday"},
        {0, 0, "No sales yesterday"},
        {100001, 300000, "\u2193 66.7% vs yesterday"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reads);
        EXPECT_EQ(DesktopHeroBanner::comparisonText(Money::fromPaisas(r.today), Money::fromPaisas(r.yesterday)), QString::fromUtf8(r.reads));
    }
}

TEST_F(DesktopDashboardViewTest, RecentActivitiesShowTheFiveNewestEntries)
{
    {
        // This view lives in a block of its own, so it is gone before any entry is written and the
        // second view is built from a filled book.
        auto view = openView();
        EXPECT_EQ(shown(*view, "recentEmpty"), "No recent activities yet");
        EXPECT_TRUE(test::namedChild(view.get(), "recentEmpty")->isVisible());
    }
    const QString ali = addCustomer(QStringLiteral("Ali"));
    const QString shop = addSupplier(QStringLiteral("Shop Two"));
    // Seven entries go in, oldest first. The page has room for five, so the two marked oldest must
    // not appear.
    add(10000, TransactionSubType::creditEntry, 7, ali, {}, QStringLiteral("oldest"));
    add(20000, TransactionSubType::creditEntry, 6, ali, {}, QStringLiteral("second oldest"));
    add(30000, TransactionSubType::paymentReceived, 5, ali, {}, QStringLiteral("  rice 10 kg  "));
    add(40000, TransactionSubType::creditEntry, 4, ali);
    add(50000, TransactionSubType::paymentReceived, 3, ali);
    add(60000, TransactionSubType::creditEntry, 2, {}, shop);
    add(70000, TransactionSubType::debitEntry, 1, {}, shop);
    test::settle();
    auto view = openView();
    // With entries to show, the empty notice is not merely hidden: no such widget exists.
    EXPECT_EQ(test::namedChild(view.get(), "recentEmpty"), nullptr);
    EXPECT_EQ(test::namedChild(view.get(), "recentDescription_5"), nullptr) << "five rows only";

    struct Row {
        const char* description;
        const char* amount;
        bool red;
        const char* type;
        int daysAgo;
    };
    const Row rows[] = {
        // Named by the party's kind: paying a supplier debits their account, goods got from them
        // credit it; a customer is debited a sale on credit and credited a payment.
        {"Payment Made", "Rs. 700", true, "Debit", 1},
        {"Purchase", "Rs. 600", false, "Credit", 2},
        {"Payment Received", "Rs. 500", false, "Credit", 3},
        {"Credit Sale", "Rs. 400", true, "Debit", 4},
        {"rice 10 kg", "Rs. 300", false, "Credit", 5}, // notes, trimmed, name the entry
    };
    for (int i = 0; i < 5; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.description);
        const QByteArray n = QByteArray::number(i);
        // The row's number ends each object name. The joined name is a temporary that lives to the
        // end of the statement, long enough for constData().
        EXPECT_EQ(shown(*view, ("recentDescription_" + n).constData()), r.description);
        EXPECT_EQ(shown(*view, ("recentAmount_" + n).constData()), r.amount);
        EXPECT_EQ(shown(*view, ("recentType_" + n).constData()), r.type);
        // The expected date is written with an English locale, so the result does not depend on
        // the machine's own.
        EXPECT_EQ(shown(*view, ("recentDate_" + n).constData()),
                  QLocale(QLocale::English).toString(QDate::currentDate().addDays(-r.daysAgo), QStringLiteral("dd MMM")));
        // The colour follows the party's account, not the flow of cash: debit entries are red and
        // credit ones green, so a payment to a supplier is red and so is a sale on credit.
        const QString colour = r.red ? QStringLiteral("#ef4444") : QStringLiteral("#10b981");
        EXPECT_TRUE(test::namedChild<QLabel>(view.get(), ("recentAmount_" + n).constData())->styleSheet().contains(colour));
        EXPECT_TRUE(test::namedChild<QLabel>(view.get(), ("recentType_" + n).constData())->styleSheet().contains(colour));
    }
}

// Entries typed with earlier dates come in front of the ledger's list as they are added: the rows
// follow the entries' dates, not the list's order.
TEST_F(DesktopDashboardViewTest, RecentActivitiesFollowTheDatesOfEntriesTypedOutOfOrder)
{
    const QString ali = addCustomer(QStringLiteral("Ali"));
    for (const int daysAgo : {3, 1, 6, 5, 2, 7, 4})
        add(1000 * daysAgo, TransactionSubType::creditEntry, daysAgo, ali, {}, QStringLiteral("%1 days ago").arg(daysAgo));
    test::settle();
    auto view = openView();
    // The entries went in as 3, 1, 6, 5, 2, 7 and 4 days ago. Row 0 must be the one of 1 day ago,
    // row 4 that of 5 days, and those of 6 and 7 days drop out.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown(*view, ("recentDescription_" + QByteArray::number(i)).constData()), QStringLiteral("%1 days ago").arg(i + 1));
    }
    EXPECT_EQ(test::namedChild(view.get(), "recentDescription_5"), nullptr);
}

// Each read of the figures refreshes the page: the rows of the newest entries are made again only
// when what they show changed.
TEST_F(DesktopDashboardViewTest, ARefreshWithTheSameActivitiesKeepsItsRows)
{
    const QString ali = addCustomer(QStringLiteral("Ali"));
    add(10000, TransactionSubType::creditEntry, 2, ali, {}, QStringLiteral("older"));
    add(20000, TransactionSubType::paymentReceived, 1, ali, {}, QStringLiteral("newest"));
    test::settle();
    auto view = openView();
    // A copy, not a reference: each case publishes over the provider's state and must still be
    // able to start from what was first read. The value is there because openView() waited for it.
    const HomeFigures read = *homeFiguresProvider(AppContext::current().scope()).state().value;
    ASSERT_EQ(read.recent.size(), 2);

    struct Case {
        const char* what;
        std::function<void(HomeFigures&)> change;
        bool rowsKept;
        const char* newestAmount;
    };
    // The second case changes figures outside the rows, the third an amount inside one; only the
    // third may make the rows again.
    const Case cases[] = {
        {"the same figures read again", [](HomeFigures&) {}, true, "Rs. 200"},
        {"other figures moved, the same entries", [](HomeFigures& f) { f.customers += 3; f.todaySales += Money::fromRupees(9); }, true, "Rs. 200"},
        {"the newest entry changed", [](HomeFigures& f) { f.recent[0].amount = Money::fromRupees(250); }, false, "Rs. 250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first goes back to the figures as read, since the one before may have left
        // others on the page. The widgets are collected only after that has settled.
        publishFigures(read);
        test::settle();
        // A QPointer turns null when its widget is deleted, which tells rows that were kept from
        // new ones that look the same.
        QList<QPointer<QWidget>> before;
        for (QWidget* w : test::namedChild(view.get(), "recentRows")->findChildren<QWidget*>())
            before << w;
        ASSERT_FALSE(before.isEmpty());
        HomeFigures next = read;
        c.change(next);
        publishFigures(next);
        test::settle();
        // Kept means that every widget found before is still alive; a single one made again is
        // enough to make this false.
        const bool kept = std::all_of(before.begin(), before.end(), [](const QPointer<QWidget>& w) { return !w.isNull(); });
        EXPECT_EQ(kept, c.rowsKept);
        // The count must hold in all three cases: rows made again replace the old ones and do not
        // pile up beside them.
        EXPECT_EQ(test::namedChild(view.get(), "recentRows")->findChildren<QWidget*>().size(), before.size()) << "no row added";
        EXPECT_EQ(shown(*view, "recentAmount_0"), c.newestAmount);
        EXPECT_EQ(shown(*view, "recentDescription_1"), "older");
    }
}

TEST_F(DesktopDashboardViewTest, CardsGoToTheirPagesAndTilesOpenTheirsOnTop)
{
    // One view serves all the clicks. The test owns it and the router does not, so it stays in
    // place while the router's stack changes.
    auto view = openView();
    struct Go {
        const char* button;
        const char* location;
    };
    const Go goes[] = {
        {"moneyCard_receivable", "/customers"}, {"moneyCard_payable", "/suppliers"}, {"moneyCard_received", "/cash_book"},
        {"moneyCard_todaySales", "/pos"},       {"moneyCard_todayDebits", "/cash_book"}, {"recentViewAll", "/all-transactions"},
    };
    for (const Go& g : goes) {
        SCOPED_TRACE(g.button);
        routerProvider().go(QStringLiteral("/dashboard"));
        test::settle();
        click(*view, g.button);
        // Gone to: the page replaces the home.
        EXPECT_EQ(routerProvider().location(), g.location);
        // The size of the stack is what tells the two kinds of navigation apart; the location
        // alone would read the same for a page pushed on top.
        EXPECT_EQ(routerProvider().stack().size(), 1);
    }

    struct Push {
        const char* tile; // a module tile's title, or the cloud box's button
        const char* location;
    };
    const Push pushes[] = {
        {"Party", "/customers"},   {"Cash", "/cash_book"},     {"Banks", "/party?tab=banks"}, {"Expenses", "/expense_book"},
        {"Stock", "/inventory"},   {"Reports", "/reports"},    {"POS", "/pos"},               {"Suppliers", "/suppliers"},
        {"Installments", "/installments"}, {"Vouchers", "/vouchers"}, {"Partnership", "/partnership"}, {"Backup", "/backup"},
        {"cloudStatus", "/backup"},
    };
    for (const Push& p : pushes) {
        SCOPED_TRACE(p.tile);
        routerProvider().go(QStringLiteral("/dashboard"));
        test::settle();
        // The name is tried as a tile's title first. "cloudStatus" matches none and is clicked as
        // a button; a tile that went missing takes the same way and fails there with its name.
        if (DesktopModuleTile* t = tile(*view, QString::fromUtf8(p.tile))) {
            t->click();
            test::settle();
        } else {
            click(*view, p.tile);
        }
        // Opened on top: going back returns to the home.
        ASSERT_EQ(routerProvider().stack().size(), 2);
        EXPECT_EQ(routerProvider().stack().first().location, "/dashboard");
        EXPECT_EQ(routerProvider().location(), p.location);
    }

    // The tools open over the home.
    routerProvider().go(QStringLiteral("/dashboard"));
    test::settle();
    ASSERT_NE(tile(*view, QStringLiteral("Calculator")), nullptr);
    tile(*view, QStringLiteral("Calculator"))->click();
    test::settle();
    auto* calculator = view->window()->findChild<SmartCalculatorSheet*>();
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->isVisible());
    // A tool is a sheet over the window and not a page, so the router must not have moved.
    EXPECT_EQ(routerProvider().stack().size(), 1);
    calculator->reject();
    test::settle();
    EXPECT_EQ(view->findChildren<DesktopModuleTile*>().size(), 15);

    // "View All" opens every module in the launcher, over the home.
    click(*view, "modulesViewAll");
    DesktopAllModulesDialog* launcher = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<DesktopAllModulesDialog*>(w); d && d->isVisible())
            launcher = d;
    ASSERT_NE(launcher, nullptr);
    // The launcher lists all twenty-two modules, while the home itself carries fifteen tiles.
    EXPECT_EQ(launcher->tiles().size(), 22);
    EXPECT_EQ(routerProvider().stack().size(), 1);
    launcher->reject();
    test::settle();
}

TEST_F(DesktopDashboardViewTest, ASwitchOfThemeRecoloursThePageAndKeepsItsFigures)
{
    fillBook();
    QJsonArray banners;
    for (int i = 0; i < 2; ++i)
        banners.append(QJsonObject{{"id", QString::number(i)}, {"title", QStringLiteral("Offer %1").arg(i)}, {"active", true}});
    adminProvider().applyConfigMap(QJsonObject{{"banners", banners}});
    auto view = openView();
    // The slider's own paging would move it on after five seconds, which a busy machine may take.
    view->hero()->pagingTimer()->stop();
    // The slider is moved off its first page before the switch; on page 0, a slider that started
    // again would look just like one that kept its place.
    view->hero()->showNext();
    ASSERT_TRUE(test::waitUntil([&view] { return !view->hero()->isMoving(); }));
    const QColor light = test::namedChild(view.get(), "dashboardContent")->palette().color(QPalette::Window);
    useTheme(true);
    test::settle();
    test::settleLayout();
    // The content widget is looked up again by name, as the page may have been made anew and the
    // earlier pointer must not be relied on.
    const QColor dark = test::namedChild(view.get(), "dashboardContent")->palette().color(QPalette::Window);
    EXPECT_LT(dark.lightness(), light.lightness());
    EXPECT_TRUE(view->hero()->isVisible());
    EXPECT_EQ(view->hero()->currentPage(), 1) << "the slider keeps its page";
    EXPECT_EQ(shown(*view, "moneyAmount_received"), "Rs. 1,235");
    EXPECT_EQ(view->findChildren<DesktopModuleTile*>().size(), 15);
    useTheme(false);
}

// The page shows its frame at once and its blocks one a turn after: each block shows the
// figures read before it came, and a change of theme while the blocks come makes one whole page.
TEST_F(DesktopDashboardViewTest, ThePageComesABlockATurnAndEachBlockShowsTheFiguresReadBeforeIt)
{
    fillBook();
    // This view is opened only to be dropped: openView() waits for the figures, so they are
    // already in when the views below make their first block.
    openView().reset();
    // Gives one count for each block in the order of this list, so "1 0 0 0 1 0" means the money
    // cards and the quick figures are there. A 2 would show a block made twice.
    const auto blocksOf = [](const QWidget& view) {
        QStringList made;
        for (const char* name : {"moneyCard_receivable", "modulesCard", "salesCard", "recentCard", "quickFigures", "cloudBox"})
            made << QString::number(view.findChildren<QWidget*>(QLatin1String(name)).size());
        return made.join(u' ');
    };
    for (const bool switchTheme : {false, true}) {
        SCOPED_TRACE(switchTheme ? "the theme switched while the blocks come" : "one build");
        // Built by hand, since openView() would settle and wait until the steps under test were
        // over.
        DesktopDashboardView view;
        view.resize(1366, 768);
        view.show();
        // No event has been processed since show(), so the three checks here see the page as its
        // first turn left it.
        EXPECT_FALSE(view.isBuiltWhole());
        EXPECT_EQ(blocksOf(view), "0 0 0 0 0 0") << "the frame's own turn makes no block";
        EXPECT_EQ(view.hero(), nullptr);
        // Each pass of the loop makes at most one block, however long the machine takes.
        for (int pass = 0; pass < 1000 && !view.hero(); ++pass)
            QCoreApplication::processEvents();
        // The loop above gives up after 1,000 passes, so this catches a hero that never came
        // before it is used below.
        ASSERT_NE(view.hero(), nullptr);
        EXPECT_FALSE(view.isBuiltWhole()) << "one block a turn";
        EXPECT_EQ(blocksOf(view), "1 0 0 0 1 0") << "the figures first";
        EXPECT_EQ(shown(view, "moneyAmount_receivable"), "Rs. 2,566") << "the figures read before the block came";
        EXPECT_EQ(shown(view, "quickValue_parties"), "2");
        // The theme changes with some blocks made and others still to come. The counts further
        // down must still be one each, with neither doubles from the first build nor gaps.
        if (switchTheme)
            useTheme(true);
        ASSERT_TRUE(test::waitUntil([&view] { return view.isBuiltWhole(); }));
        test::settle();
        EXPECT_EQ(blocksOf(view), "1 1 1 1 1 1") << "every block once";
        EXPECT_EQ(view.findChildren<DesktopModuleTile*>().size(), 15);
        // The hero must sit on the content that is shown, not on one that a change of theme
        // replaced.
        EXPECT_EQ(view.hero()->parentWidget(), test::namedChild(&view, "dashboardContent")) << "the hero is on the page shown";
        EXPECT_TRUE(view.hero()->isVisible());
        EXPECT_EQ(shown(view, "quickValue_parties"), "2");
        EXPECT_EQ(shown(view, "moneyAmount_payable"), "Rs. 749");
        EXPECT_FALSE(view.salesChart()->isLoading());
        EXPECT_FALSE(shown(view, "recentDescription_0").isEmpty()) << "the newest entries in their block";
        // Light is put back for the next round, which has to start from it for its own switch to
        // be a change.
        useTheme(false);
        test::settle();
    }
}

TEST_F(DesktopDashboardViewTest, ModulesOfALaterVersionAreMarkedSoon)
{
    auto view = openView();
    // These titles are named one by one, as a comparison with ready() alone would not notice if
    // one of them stopped being ready.
    for (const char* title : {"Party", "Suppliers", "POS", "Backup", "Business Card", "Cash Counter", "Calculator"}) {
        SCOPED_TRACE(title);
        ASSERT_NE(tile(*view, QString::fromUtf8(title)), nullptr);
        EXPECT_FALSE(tile(*view, QString::fromUtf8(title))->marksSoon());
    }
    for (DesktopModuleTile* t : view->findChildren<DesktopModuleTile*>())
        EXPECT_EQ(t->marksSoon(), !t->module().ready()) << t->module().title.toStdString();
}

TEST_F(DesktopDashboardViewTest, ThePeriodSwitchAsksForThePeriodAndShowsItsFigures)
{
    auto view = openView();
    publishFigures({.series = series({"1-5 Dec", "6-10 Dec", "11-15 Dec", "16-20 Dec", "21-25 Dec", "26-31 Dec"}, {100, 0, 0, 0, 0, 0})});
    test::settle();
    QComboBox* period = view->periodBox();
    EXPECT_EQ(period->currentText(), "This Month");
    EXPECT_EQ(shown(*view, "salesTotal"), "Total: Rs. 100");

    // Setting the index from code does not make a combo box emit activated(), which Qt keeps for a
    // choice by the user, so it is emitted by hand. The search by English text works because this
    // test runs in English.
    period->setCurrentIndex(period->findText(QStringLiteral("This Year")));
    emit period->activated(period->currentIndex());
    test::settle();
    // The provider knows the new period at once, but its figures still belong to the old one until
    // the worker is done; waitForFigures() waits until the two agree.
    EXPECT_EQ(homeFiguresProvider(AppContext::current().scope()).period(), "This Year");
    waitForFigures();
    // The real figures are copied and only their series replaced, so what is published keeps the
    // period "This Year".
    HomeFigures year = *homeFiguresProvider(AppContext::current().scope()).state().value;
    EXPECT_EQ(year.period, "This Year");
    year.series = series({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
                         {1000, 2000, 0, 0, 0, 0, 0, 0, 0, 0, 9345, 0});
    publishFigures(year);
    test::settle();
    // 1,000 and 2,000 and 9,345 make 12,345.
    EXPECT_EQ(shown(*view, "salesTotal"), "Total: Rs. 12,345");
    // Twelve months are thinned to every second label, starting with the first. The six spans of a
    // month are few enough to be shown whole, as the end of this test checks.
    EXPECT_EQ(view->salesChart()->shownLabels(), QStringList({"Jan", "Mar", "May", "Jul", "Sep", "Nov"}));

    period->setCurrentIndex(period->findText(QStringLiteral("This Month")));
    emit period->activated(period->currentIndex());
    test::settle();
    waitForFigures();
    HomeFigures month = *homeFiguresProvider(AppContext::current().scope()).state().value;
    EXPECT_EQ(month.period, "This Month");
    month.series = series({"1-5 Dec", "6-10 Dec", "11-15 Dec", "16-20 Dec", "21-25 Dec", "26-31 Dec"}, {0, 0, 0, 0, 0, 50});
    publishFigures(month);
    test::settle();
    EXPECT_EQ(shown(*view, "salesTotal"), "Total: Rs. 50");
    EXPECT_EQ(view->salesChart()->shownLabels().size(), 6);
}

TEST_F(DesktopDashboardViewTest, TheHomeReadsInTheChosenLanguage)
{
    fillBook();
    test::chooseLanguage(QStringLiteral("ur"));
    auto view = openView();
    const QStringList texts = test::textsShown(view.get());
    // Each text is checked three ways: it has a translation, the translation is on the page, and
    // the English is not there beside it.
    for (const char* english : {"Total Receivable", "You will get", "Business Modules", "View All", "Sales Overview", "Recent Activities",
                                "View All \u2192", "Date", "Description", "Total Parties", "Net Profit", "Cloud Status",
                                "Manage Your Business Anywhere, Anytime", "Grow Your Business with Talvoro", "Total Sales Today"}) {
        SCOPED_TRACE(english);
        const QString urdu = translate(QString::fromUtf8(english));
        EXPECT_NE(urdu, QString::fromUtf8(english)) << "no Urdu for it";
        EXPECT_TRUE(texts.contains(urdu));
        EXPECT_FALSE(texts.contains(QString::fromUtf8(english)));
    }
    auto* period = view->findChild<QComboBox*>(QStringLiteral("salesPeriod"));
    ASSERT_NE(period, nullptr);
    // The item's text is for the reader and its data for the figures. Were the translated text
    // passed on as the period, the two could no longer match.
    EXPECT_EQ(period->itemText(2), translate(QStringLiteral("This Year")));
    EXPECT_EQ(period->itemData(2).toString(), "This Year") << "the figures still know the period by its English name";
    EXPECT_EQ(view->layoutDirection(), Qt::RightToLeft) << "the page still follows the reading direction";
    test::chooseLanguage(QStringLiteral("en"));
}

// The chart's days and the newest entries' dates name their months in the language, and a switch
// of language writes the chart again.
TEST_F(DesktopDashboardViewTest, TheChartsDaysAndTheEntriesDatesFollowTheLanguage)
{
    const QString ali = addCustomer(QStringLiteral("Ali"));
    add(10000, TransactionSubType::creditEntry, 1, ali);
    test::settle();
    // The entry's day is worked out apart from today's month: on the first of a month, yesterday's
    // entry belongs to the month before the chart's.
    const QDate entryDay = QDate::currentDate().addDays(-1);
    const QString urduMonth = QLocale(QLocale::Urdu, QLocale::Pakistan).monthName(QDate::currentDate().month(), QLocale::ShortFormat);
    struct Row {
        const char* language;
        QString month, date;
    };
    // In Urdu only the month's name is translated, and the day keeps the plain digits of QDate's
    // own toString(). Roman Urdu takes the same month names as English.
    const Row rows[] = {
        {"ur", urduMonth, entryDay.toString(QStringLiteral("dd ")) + QLocale(QLocale::Urdu, QLocale::Pakistan).monthName(entryDay.month(), QLocale::ShortFormat)},
        {"ur_roman", QLocale::c().monthName(QDate::currentDate().month(), QLocale::ShortFormat),
         QLocale::c().toString(entryDay, QStringLiteral("dd MMM"))},
        {"en", QLocale::c().monthName(QDate::currentDate().month(), QLocale::ShortFormat), QLocale::c().toString(entryDay, QStringLiteral("dd MMM"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        test::chooseLanguage(QString::fromLatin1(row.language));
        // The labels are written with the figures, so after a switch of language the test waits
        // for figures whose last label, such as "26-31 Dec", ends in the right month. From Roman
        // Urdu to English the names stay the same and the wait can end at once.
        EXPECT_TRUE(test::waitUntil([&row] {
            const std::optional<HomeFigures>& f = homeFiguresProvider(AppContext::current().scope()).state().value;
            // The figures may be missing or have no labels while they are read again, and last()
            // on an empty list is not allowed, so both are checked first.
            return f && !f->series.labels.isEmpty() && f->series.labels.last().endsWith(row.month);
        }));
        auto view = openView();
        EXPECT_EQ(shown(*view, "recentDate_0"), row.date);
    }
}

TEST_F(DesktopDashboardViewTest, ANarrowPageTakesTwoRowsForTheCards)
{
    fillBook();
    auto view = openView(1116, 768);
    // Tops are mapped to the view's coordinates, as the blocks may have different parents. Equal
    // tops mean one row, and a greater one means a lower row.
    const auto top = [&view](const char* name) { return test::namedChild(view.get(), name)->mapTo(view.get(), QPoint()).y(); };
    EXPECT_EQ(top("moneyCard_receivable"), top("moneyCard_todayDebits"));
    EXPECT_EQ(top("modulesCard"), top("recentCard"));
    EXPECT_EQ(top("quickFigures"), top("cloudBox"));
    // The same view is narrowed, so its blocks have to be laid out again and not just built for
    // the width: the cards wrap, and modules, sales and entries stand below each other.
    view->resize(600, 768);
    test::settle();
    test::settleLayout();
    EXPECT_GT(top("moneyCard_todayDebits"), top("moneyCard_receivable"));
    EXPECT_GT(top("salesCard"), top("modulesCard"));
    EXPECT_GT(top("recentCard"), top("salesCard"));
    // Nothing reaches past the page's right edge.
    for (const char* name : {"heroBanner", "moneyCard_received", "salesCard", "recentCard", "cloudBox"}) {
        const QWidget* w = test::namedChild(view.get(), name);
        // The mapped point lies just past the widget's last pixel, so a block that ends flush with
        // the viewport still passes.
        EXPECT_LE(w->mapTo(view.get(), QPoint(w->width(), 0)).x(), view->page()->viewport()->width()) << name;
    }
    EXPECT_GT(top("cloudBox"), top("quickFigures"));
    EXPECT_EQ(shown(*view, "moneyAmount_received"), "Rs. 1,235");
    test::expectSoundLayout(QStringLiteral("desktop_dashboard_600"), *view);
}

TEST_F(DesktopDashboardViewTest, Pictures)
{
    fillBook();
    // The series adds up to the month's 5,000 of sales, and the expenses are lower than in the
    // test above, so the profit comes to 3,000 where that one had a loss.
    publishFigures({.series = series({"1-5 Dec", "6-10 Dec", "11-15 Dec", "16-20 Dec", "21-25 Dec", "26-31 Dec"}, {0, 1200, 0, 3000, 800, 0}),
                    .monthSales = Money::fromRupees(5000),
                    .monthPurchases = Money::fromRupees(1200),
                    .monthExpenses = Money::fromRupees(800),
                    .todaySales = Money::fromPaisas(80040),
                    .yesterdaySales = Money::fromRupees(640)});
    routerProvider().go(QStringLiteral("/dashboard"));
    test::settle();
    // The whole window, the page beside the sidebar in a window of 1366, and in one of 850 (the
    // narrowest that gets the desktop frame).
    static constexpr Look looks[] = {
        {"light_desktop", false, false, 1366, 768}, {"dark_desktop", true, false, 1366, 768}, {"rtl_desktop", false, true, 1366, 768},
        {"light_framed", false, false, 1116, 768},  {"light_narrowest", false, false, 600, 768}, {"rtl_dark_narrowest", true, true, 600, 768},
    };
    // The empty third argument means that nothing is done to the page once it is built; the
    // launcher's pictures use that place to open their dialog.
    renderLooks(QStringLiteral("desktop_dashboard"), [] { return new DesktopDashboardView; }, {}, looks);

    // With three banners of the operator, the slider in place of the default card.
    QJsonArray banners;
    // The second title is empty on purpose, to have a card without one among the three. The ids
    // come from the list's size before each is added: B0, B1, B2.
    for (const char* title : {"Ramadan offers", "", "New: FBR invoicing"})
        banners.append(QJsonObject{{"id", QStringLiteral("B%1").arg(banners.size())}, {"title", QString::fromUtf8(title)}, {"subtitle", "Bill faster this month"},
                                   {"active", true}, {"button_text", "Explore"}, {"button_link", "/reports"}});
    adminProvider().applyConfigMap(QJsonObject{{"banners", banners}});
    // Only the first look, the light one, is drawn with banners.
    renderLooks(QStringLiteral("desktop_dashboard_banners"), [] { return new DesktopDashboardView; }, {}, std::span(looks).first(1));

    // An empty list takes the banners away again, so the Urdu picture shows the default card.
    adminProvider().applyConfigMap(QJsonObject{{"banners", QJsonArray()}});
    test::chooseLanguage(QStringLiteral("ur"));
    // One look from index 2 is the right-to-left one, which is how Urdu is read.
    renderLooks(QStringLiteral("desktop_dashboard_ur"), [] { return new DesktopDashboardView; }, {}, std::span(looks).subspan(2, 1));
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
