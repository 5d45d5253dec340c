/*
 * Checks the analytics page in two layers: its sections alone, fed with lists and read back
 * through the object names of their labels, and then the whole screen on top of the providers in
 * the test's scope. The screen tests let the screen's own reads and fade-ins finish first, then
 * put states into the providers by hand and look at the cards. That order matters, because a read
 * still under way could replace a state set by hand. The picture tests also render the page at
 * fixed widths and measure where the cards lie.
 */
#include "features/analytics/screens/analytics_screen.h"
#include "features/analytics/state/business_net_balance_provider.h"
#include "features/analytics/widgets/analytics_expense_categories.h"
#include "features/analytics/widgets/analytics_palette.h"
#include "features/analytics/widgets/analytics_payment_methods.h"
#include "features/analytics/widgets/analytics_top_customers.h"
#include "features/analytics/widgets/analytics_top_products.h"
#include "core/widgets/elided_label.h"
#include "features/reports/state/analytics_providers.h"
#include "l10n/locale_notifier.h"
#include "support/render_png.h"
#include "support/test_app.h"

#include <QtWidgets/QGraphicsEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace tv {
namespace {

using namespace analytics_palette;

// The result is dereferenced without a check, so the amounts used here have to be ones that
// fromDouble accepts.
Money analyticsRs(double amount)
{
    return *Money::fromDouble(amount);
}

// Collects the texts of the labels with one object name, in the order findChildren meets them,
// which the order checks rely on. An elided label gives its full text, so the result does not
// depend on how wide the widget happens to be.
QStringList analyticsTexts(const QWidget* root, const char* name)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>(QLatin1String(name))) {
        const auto* elided = qobject_cast<const ElidedLabel*>(label);
        texts.append(elided ? elided->fullText() : label->text());
    }
    return texts;
}

TEST(AnalyticsSectionsTest, TopProductsShowTheFirstFiveWithBarsAgainstTheFirst)
{
    struct Row {
        const char* what;
        QList<double> revenues;
        // Its length is also the number of rows expected on show.
        QList<double> wantShares;
    };
    // A share is the revenue divided by the first one: 200 of 400 gives 0.5 and 100 gives 0.25.
    // With a first revenue of -50, dividing would give -80 a share of 1.6, so a first value of
    // zero or less has to empty the bars instead.
    const Row table[] = {
        {"bars against the first", {400, 200, 100}, {1, 0.5, 0.25}},
        {"only the first five", {700, 600, 500, 400, 300, 200, 100}, {1, 6.0 / 7, 5.0 / 7, 4.0 / 7, 3.0 / 7}},
        {"a first revenue of 0 leaves every bar empty", {0, 0}, {0, 0}},
        {"a negative first revenue too", {-50, -80}, {0, 0}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        QList<TopProduct> products;
        for (double r : row.revenues)
            products.append({QStringLiteral("Item %1").arg(products.size() + 1), analyticsRs(r), 1});
        AnalyticsTopProducts view;
        view.setProducts(products, QStringLiteral("Rs."));
        const QList<AnalyticsShareBar*> bars = view.findChildren<AnalyticsShareBar*>();
        ASSERT_EQ(bars.size(), row.wantShares.size());
        // Compared with a tolerance, as shares such as 6/7 have no exact double.
        for (int i = 0; i < bars.size(); ++i)
            EXPECT_NEAR(bars[i]->share(), row.wantShares[i], 1e-9) << i;
        const QStringList names = analyticsTexts(&view, "analyticsProductName");
        ASSERT_EQ(names.size(), row.wantShares.size());
        EXPECT_EQ(names.first(), QStringLiteral("Item 1")) << "in the ranking's order";
    }
    AnalyticsTopProducts grouped;
    // Amounts are shown in whole rupees with grouped thousands, so 12345.6 is rounded up to
    // 12,346.
    grouped.setProducts({{QStringLiteral("Rice"), analyticsRs(12345.6), 3}}, QStringLiteral("Rs."));
    EXPECT_EQ(analyticsTexts(&grouped, "analyticsProductRevenue"), QStringList{QStringLiteral("Rs. 12,346")});
}

TEST(AnalyticsSectionsTest, TopCustomersShowFiveCardsWithTheirBadgesAndBills)
{
    // Six customers for five cards. Zain has the most bills but comes last, so he must drop out:
    // the order given decides, not the number of bills.
    const QList<TopCustomer> customers{{QStringLiteral("ali"), analyticsRs(9000), 1},    {QString(), analyticsRs(800), 4},
                                       {QStringLiteral("  "), analyticsRs(700), 2},      {QStringLiteral("Khalid"), analyticsRs(600), 3},
                                       {QStringLiteral("Sara"), analyticsRs(500), 2},    {QStringLiteral("Zain"), analyticsRs(400), 9}};
    AnalyticsTopCustomers view;
    view.setCustomers(customers, QStringLiteral("Rs."));
    // The badge is the first letter in upper case, "ali" giving A. A null name and one of spaces
    // both fall back to the question mark.
    EXPECT_EQ(analyticsTexts(&view, "analyticsCustomerBadge"),
              (QStringList{QStringLiteral("A"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("K"), QStringLiteral("S")}));
    EXPECT_EQ(analyticsTexts(&view, "analyticsCustomerBills").first(), QStringLiteral("1 invoices")) << "the word stays for one";
    EXPECT_EQ(analyticsTexts(&view, "analyticsCustomerAmount").first(), QStringLiteral("Rs. 9,000"));
    EXPECT_FALSE(analyticsTexts(&view, "analyticsCustomerName").contains(QStringLiteral("Zain")));
    // Letters without an upper case, as in Urdu, are taken as they are.
    EXPECT_EQ(AnalyticsTopCustomers::badgeOf(QStringLiteral("علی")), QStringLiteral("ع"));
}

TEST(AnalyticsSectionsTest, PaymentRingHasTheMethodsThatTookMoneyAndTheLegendKeepsTheFourMainOnes)
{
    struct Row {
        const char* what;
        PaymentMethodStats stats;
        bool shows;
        // Colours in the order of the sections, which is how a row tells which methods got one.
        QList<QColor> ring;
        QStringList legend;
    };
    // The legend names these four even when they took nothing. Other is added only in the rows
    // where it has an amount.
    const QStringList four{QStringLiteral("Cash"), QStringLiteral("Bank"), QStringLiteral("Online"), QStringLiteral("Cheque")};
    const QStringList five = four + QStringList{QStringLiteral("Other")};
    // The sum decides whether the section shows, the sign of each method whether it gets a piece
    // of the ring. 500 - 100 + 20 is 420, so the section shows, with cash and other only; 100 -
    // 100 is 0, so it is hidden although cash is positive.
    const Row table[] = {
        {"every method", {analyticsRs(500), analyticsRs(300), analyticsRs(200), analyticsRs(100), analyticsRs(50)}, true,
         {kGreen, kBlue, kViolet, kAmber, kGrey}, five},
        {"cash only: one section, four legend lines", {.cash = analyticsRs(500)}, true, {kGreen}, four},
        {"a negative method takes no section", {.cash = analyticsRs(500), .bank = analyticsRs(-100), .other = analyticsRs(20)}, true,
         {kGreen, kGrey}, five},
        {"a sum of zero hides the section though one is positive", {.cash = analyticsRs(100), .online = analyticsRs(-100)}, false, {}, {}},
        {"nothing taken", {}, false, {}, {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(AnalyticsPaymentMethods::shows(row.stats), row.shows);
        // A hidden section has no ring or legend to compare, which is why those rows leave both
        // lists empty.
        if (!row.shows)
            continue;
        AnalyticsPaymentMethods view;
        view.setStats(row.stats, QStringLiteral("Rs."));
        QList<QColor> colours;
        for (const RingChart::Section& s : view.ring()->sections()) {
            colours.append(s.color);
            EXPECT_GT(s.value, 0);
        }
        EXPECT_EQ(colours, row.ring);
        EXPECT_EQ(analyticsTexts(&view, "analyticsPaymentLabel"), row.legend);
    }
}

TEST(AnalyticsSectionsTest, ExpenseCategoriesLargestFirstWithWholePercentages)
{
    struct Row {
        const char* what;
        QList<CategoryAmount> categories;
        QStringList names;
        QStringList shares;
    };
    // Each percentage is rounded alone and the total is not corrected: three thirds add up to 99,
    // while 7 and 1 of 8 are 87.5 and 12.5 and become 88 and 13, together 101. Equal amounts keep
    // the order they came in. In the last row the sum is -100, so no share can be worked out.
    const Row table[] = {
        {"rounded one by one: 33 + 33 + 33", {{QStringLiteral("Rent"), analyticsRs(100)}, {QStringLiteral("Tea"), analyticsRs(100)},
                                              {QStringLiteral("Fuel"), analyticsRs(100)}},
         {QStringLiteral("Rent"), QStringLiteral("Tea"), QStringLiteral("Fuel")}, {QStringLiteral("33%"), QStringLiteral("33%"), QStringLiteral("33%")}},
        {"largest first, halves away from zero", {{QStringLiteral("Tea"), analyticsRs(1)}, {QStringLiteral("Rent"), analyticsRs(7)}},
         {QStringLiteral("Rent"), QStringLiteral("Tea")}, {QStringLiteral("88%"), QStringLiteral("13%")}},
        {"a sum of zero or less reads 0% everywhere", {{QStringLiteral("Refund"), analyticsRs(-300)}, {QStringLiteral("Rent"), analyticsRs(200)}},
         {QStringLiteral("Rent"), QStringLiteral("Refund")}, {QStringLiteral("0%"), QStringLiteral("0%")}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        AnalyticsExpenseCategories view;
        view.setCategories(row.categories, QStringLiteral("Rs."));
        EXPECT_EQ(analyticsTexts(&view, "analyticsCategoryName"), row.names);
        EXPECT_EQ(analyticsTexts(&view, "analyticsCategoryShare"), row.shares);
    }
}

class AnalyticsScreenTest : public test::AppTest {
protected:
    // The locale is put back after every test, though only the Urdu one changes it, and before the
    // base class takes its own setup down.
    void TearDown() override
    {
        test::run(localeProvider().setLocale(QStringLiteral("en")));
        AppTest::TearDown();
    }

    // Every figure of the period and the books read (an empty book answers zeros).
    static bool allRead(ProviderScope& scope, ReportPeriod period)
    {
        // Five of the providers are kept per period; the stock and the net balance have no period,
        // so a switch of period leaves them loaded.
        return financialOverviewProvider(scope, period).state().loaded() && topProductsProvider(scope, period).state().loaded()
               && topCustomersProvider(scope, period).state().loaded() && paymentMethodStatsProvider(scope, period).state().loaded()
               && expenseByCategoryProvider(scope, period).state().loaded() && stockOverviewProvider(scope).state().loaded()
               && businessNetBalanceProvider(scope).state().loaded();
    }

    // Waits for the screen's first reads and its fade-ins to end.
    void settleScreen(AnalyticsScreen& screen)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks
        // may fail as a consequence.
        ASSERT_TRUE(test::waitUntil([&] { return allRead(context().scope(), screen.period()); }));
        // A widget counts as still fading while it carries an opacity effect, so this ends once no
        // widget below the screen has one.
        ASSERT_TRUE(test::waitUntil([&] {
            for (QWidget* w : screen.findChildren<QWidget*>())
                if (qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect()))
                    return false;
            return true;
        }));
    }

    // The card is dereferenced at once, so the label has to be one the screen really has.
    QString figure(const AnalyticsScreen& screen, const char* label) { return screen.figureCard(QString::fromUtf8(label))->valueText(); }

    // Asks the section around the content, since that is what gets hidden, heading included. Being
    // relative to the screen, the answer does not need the screen to be shown.
    static bool sectionShown(const AnalyticsScreen& screen, QWidget* content)
    {
        return AnalyticsScreen::sectionOf(content)->isVisibleTo(&screen);
    }
};

TEST_F(AnalyticsScreenTest, FiguresShowLoadingUntilReadThenAZeroPeriodHidesTheRankings)
{
    // Nothing turns the event loop between building the screen and the checks below, so they see
    // it before its reads have come in.
    AnalyticsScreen screen;
    for (const char* label : {"Revenue", "Net Profit", "Invoices", "Stock Value", "Low Stock"})
        EXPECT_EQ(figure(screen, label), AnalyticsScreen::kLoadingText) << label << " is not read yet";
    EXPECT_EQ(screen.toGetLabel()->text(), AnalyticsScreen::kLoadingText);
    EXPECT_EQ(screen.period(), ReportPeriod::monthly);
    EXPECT_TRUE(screen.periodChip(ReportPeriod::monthly)->isChecked());

    screen.resize(1366, 768);
    screen.show();
    settleScreen(screen);
    struct Want {
        const char* label;
        const char* text;
    };
    // An empty book gives real zeros, not the loading text: amounts carry the currency, counts
    // stand alone.
    const Want wants[] = {{"Revenue", "Rs. 0"},     {"Expenses", "Rs. 0"}, {"Net Profit", "Rs. 0"},      {"Tax Collected", "Rs. 0"},
                          {"Avg Order", "Rs. 0"},   {"Invoices", "0"},     {"Stock Value", "Rs. 0"},     {"Potential Profit", "Rs. 0"},
                          {"Products", "0"},        {"Low Stock", "0"}};
    for (const Want& w : wants)
        EXPECT_EQ(figure(screen, w.label), QString::fromUtf8(w.text)) << w.label;
    EXPECT_EQ(screen.figureCard(QStringLiteral("Net Profit"))->colour(), kGreen);
    EXPECT_EQ(screen.toGetLabel()->text(), QStringLiteral("Rs. 0"));
    EXPECT_EQ(screen.toGiveLabel()->text(), QStringLiteral("Rs. 0"));
    // The balances stay on show at zero, unlike the four rankings checked next.
    EXPECT_TRUE(AnalyticsScreen::sectionOf(screen.toGetLabel()->parentWidget())->isVisibleTo(&screen));
    // The casts give the list one element type, which the compiler could not work out from four
    // different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(screen.topProducts()), static_cast<QWidget*>(screen.topCustomers()),
                       static_cast<QWidget*>(screen.paymentMethods()), static_cast<QWidget*>(screen.expenseCategories())})
        EXPECT_FALSE(sectionShown(screen, w)) << w->objectName().toStdString();
    EXPECT_FALSE(screen.failureLabel()->isVisibleTo(&screen));
}

TEST_F(AnalyticsScreenTest, ThePeriodsFiguresFillTheCardsAndALossIsRed)
{
    AnalyticsScreen screen;
    screen.resize(1366, 768);
    screen.show();
    settleScreen(screen);
    // The same scope the screen reads from, so a state set here reaches its cards.
    ProviderScope& scope = context().scope();
    // The fields are filled by position: the third is the net profit, a loss here, the fifth the
    // number of invoices and the last the average, 125000 / 42 = 2976.19. The half rupee in
    // 40500.5 rounds up to 40,501.
    FinancialOverview overview{analyticsRs(125000), analyticsRs(40500.5), analyticsRs(-2500), analyticsRs(1700), 42, analyticsRs(2976.19)};
    financialOverviewProvider(scope, ReportPeriod::monthly).setState(QueryState<FinancialOverview>::data(overview));
    EXPECT_EQ(figure(screen, "Revenue"), QStringLiteral("Rs. 125,000"));
    EXPECT_EQ(figure(screen, "Expenses"), QStringLiteral("Rs. 40,501"));
    // The minus stands before the currency, not between it and the digits.
    EXPECT_EQ(figure(screen, "Net Profit"), QStringLiteral("-Rs. 2,500"));
    EXPECT_EQ(screen.figureCard(QStringLiteral("Net Profit"))->colour(), kRed);
    EXPECT_EQ(figure(screen, "Avg Order"), QStringLiteral("Rs. 2,976"));
    EXPECT_EQ(figure(screen, "Invoices"), QStringLiteral("42"));
    // Only the profit changes, so the colour can turn for no other reason.
    overview.netProfit = Money();
    financialOverviewProvider(scope, ReportPeriod::monthly).setState(QueryState<FinancialOverview>::data(overview));
    EXPECT_EQ(screen.figureCard(QStringLiteral("Net Profit"))->colour(), kGreen) << "break-even is green";

    // Only products and payments get data. The customers keep the empty list of the first read, so
    // their section has to stay hidden.
    topProductsProvider(scope, ReportPeriod::monthly).setState(QueryState<QList<TopProduct>>::data({{QStringLiteral("Rice"), analyticsRs(900), 3}}));
    paymentMethodStatsProvider(scope, ReportPeriod::monthly).setState(QueryState<PaymentMethodStats>::data({.cash = analyticsRs(900)}));
    EXPECT_TRUE(sectionShown(screen, screen.topProducts()));
    EXPECT_TRUE(sectionShown(screen, screen.paymentMethods()));
    EXPECT_FALSE(sectionShown(screen, screen.topCustomers()));

    // Built by hand with a status and a text, as a failed read would leave it; the label below the
    // checks must show that very text.
    QueryState<StockOverview> failed;
    failed.status = QueryState<StockOverview>::Status::error;
    failed.error = QStringLiteral("Stock overview could not be read");
    stockOverviewProvider(scope).setState(failed);
    EXPECT_EQ(figure(screen, "Stock Value"), QStringLiteral("—")) << "a failed read is no zero";
    EXPECT_TRUE(screen.failureLabel()->isVisibleTo(&screen));
    EXPECT_EQ(screen.failureLabel()->text(), failed.error);
}

TEST_F(AnalyticsScreenTest, SwitchingThePeriodReadsItsFiguresButKeepsTheBalancesAndTheStock)
{
    AnalyticsScreen screen;
    screen.show();
    settleScreen(screen);
    ProviderScope& scope = context().scope();
    // The book is empty, so reading the balances again would bring zeros. Finding these amounts
    // after the switch shows that they were left alone.
    businessNetBalanceProvider(scope).setState(QueryState<NetLedgerBalance>::data({analyticsRs(5000), analyticsRs(1200)}));
    // Set for the month only; the day's provider still has its own read to do.
    topCustomersProvider(scope, ReportPeriod::monthly).setState(QueryState<QList<TopCustomer>>::data({{QStringLiteral("Ali"), analyticsRs(900), 2}}));
    ASSERT_TRUE(sectionShown(screen, screen.topCustomers()));

    screen.periodChip(ReportPeriod::daily)->click();
    EXPECT_EQ(screen.period(), ReportPeriod::daily);
    EXPECT_TRUE(screen.periodChip(ReportPeriod::daily)->isChecked());
    EXPECT_FALSE(screen.periodChip(ReportPeriod::monthly)->isChecked());
    // The switch starts reads for the day, and the customers section can be judged only when they
    // are in.
    ASSERT_TRUE(test::waitUntil([&] { return allRead(scope, ReportPeriod::daily); }));
    EXPECT_FALSE(sectionShown(screen, screen.topCustomers())) << "the day's customers, not the month's";
    EXPECT_EQ(screen.toGetLabel()->text(), QStringLiteral("Rs. 5,000"));
    EXPECT_EQ(screen.toGiveLabel()->text(), QStringLiteral("Rs. 1,200"));

    // Nothing is waited for after this click: the month's state is still held by its provider, so
    // its customers are back at once.
    screen.periodChip(ReportPeriod::monthly)->click();
    EXPECT_TRUE(sectionShown(screen, screen.topCustomers())) << "the month's customers again";
    EXPECT_EQ(analyticsTexts(screen.topCustomers(), "analyticsCustomerName"), QStringList{QStringLiteral("Ali")});
}

TEST_F(AnalyticsScreenTest, PicturesOfAFullPeriodAtDesktopAndPhoneWidths)
{
    AnalyticsScreen screen;
    screen.show();
    settleScreen(screen);
    ProviderScope& scope = context().scope();
    const ReportPeriod month = ReportPeriod::monthly;
    // The figures agree with each other, so the pictures look real: 1254300 - 312750 = 941550, and
    // 1254300 / 318 is about 3944.34.
    financialOverviewProvider(scope, month)
        .setState(QueryState<FinancialOverview>::data({analyticsRs(1254300), analyticsRs(312750), analyticsRs(941550), analyticsRs(45200), 318,
                                                       analyticsRs(3944.34)}));
    businessNetBalanceProvider(scope).setState(QueryState<NetLedgerBalance>::data({analyticsRs(86500), analyticsRs(23100)}));
    // The long name is there to show how a row deals with text that does not fit.
    topProductsProvider(scope, month)
        .setState(QueryState<QList<TopProduct>>::data({{QStringLiteral("Basmati Rice 5kg"), analyticsRs(220000), 40},
                                                       {QStringLiteral("Cooking Oil 1L"), analyticsRs(150500), 90},
                                                       {QStringLiteral("Sugar"), analyticsRs(99000), 60},
                                                       {QStringLiteral("A product with a very long name that does not fit in one line at all"),
                                                        analyticsRs(45000), 10},
                                                       {QStringLiteral("Tea"), analyticsRs(12000), 12}}));
    // An Urdu name and a missing one, so the picture has a badge of each kind.
    topCustomersProvider(scope, month)
        .setState(QueryState<QList<TopCustomer>>::data({{QStringLiteral("Ali Traders"), analyticsRs(95000), 12},
                                                        {QStringLiteral("خالد"), analyticsRs(41000), 5},
                                                        {QString(), analyticsRs(9000), 1}}));
    // The fourth method took nothing, so it appears in the legend but not in the ring.
    paymentMethodStatsProvider(scope, month)
        .setState(QueryState<PaymentMethodStats>::data({analyticsRs(700000), analyticsRs(300000), analyticsRs(150000), analyticsRs(0), analyticsRs(4300)}));
    // Adds up to the 312750 of expenses above. The shares are 57.6, 28.8 and 13.7 percent and read
    // 58, 29 and 14.
    expenseByCategoryProvider(scope, month)
        .setState(QueryState<QList<CategoryAmount>>::data({{QStringLiteral("Salaries"), analyticsRs(180000)},
                                                           {QStringLiteral("Rent"), analyticsRs(90000)},
                                                           {QStringLiteral("Electricity"), analyticsRs(42750)}}));
    stockOverviewProvider(scope).setState(QueryState<StockOverview>::data(
        {.stockValue = analyticsRs(2450000), .potentialProfit = analyticsRs(610000), .totalProducts = 1240, .lowStockCount = 17}));

    // The phone picture is far taller than a phone, so that more of the page, which is longer when
    // narrow, gets into it.
    for (const auto& [name, width, height] : {std::tuple{"analytics_desktop", 1366, 768}, std::tuple{"analytics_phone", 400, 1900}}) {
        SCOPED_TRACE(name);
        // Rows made while the page is shown show once the event loop turns.
        test::settle();
        test::renderPng(screen, QString::fromUtf8(name), width, height);
        // Every figure card inside the page, the two of a row side by side.
        const QList<AnalyticsKpiCard*> cards = screen.findChildren<AnalyticsKpiCard*>();
        // One card for each figure listed in the zero period test. A new card changes this number,
        // and an odd count would leave the last row without a pair.
        ASSERT_EQ(cards.size(), 10);
        for (int i = 0; i < cards.size(); ++i) {
            // The cards lie in nested layouts, so their corners are mapped to the screen before
            // they are compared.
            const QRect box(cards[i]->mapTo(&screen, QPoint()), cards[i]->size());
            // QRect's right edge is the last pixel inside, so a card flush with the page ends at
            // width - 1.
            EXPECT_TRUE(box.left() >= 0 && box.right() < width) << i << ": " << box.left() << ".." << box.right();
            // Cards come in pairs, 0 with 1 up to 8 with 9, so an odd index is the second of its
            // row. This holds only while the cards are created in the order they are laid out.
            if (i % 2 == 1) {
                const QRect left(cards[i - 1]->mapTo(&screen, QPoint()), cards[i - 1]->size());
                EXPECT_FALSE(box.intersects(left)) << i;
                EXPECT_EQ(box.top(), left.top()) << i;
                // One pixel of difference is allowed because an odd width cannot be halved: 375
                // splits into 187 and 188.
                EXPECT_NEAR(box.width(), left.width(), 1) << i;
            }
        }
    }
}

// The page's words are its own English in Urdu too; the figures keep reading left to right.
TEST_F(AnalyticsScreenTest, InUrduTheWordsStayEnglishAndTheCardsFitAPhone)
{
    // Set before the screen is built, so every label is made with Urdu in force. TearDown returns
    // to English.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    AnalyticsScreen screen;
    screen.show();
    settleScreen(screen);
    // 98500 / 7 is about 14071.43, and 98500 - 12000 gives the profit.
    financialOverviewProvider(context().scope(), ReportPeriod::monthly)
        .setState(QueryState<FinancialOverview>::data({analyticsRs(98500), analyticsRs(12000), analyticsRs(86500), analyticsRs(0), 7, analyticsRs(14071.43)}));
    test::settle();
    test::renderPng(screen, QStringLiteral("analytics_urdu_phone"), 400, 800);
    EXPECT_EQ(figure(screen, "Revenue"), QStringLiteral("Rs. 98,500"));
    EXPECT_EQ(screen.periodChip(ReportPeriod::yearly)->text(), QStringLiteral("Yearly"));
    EXPECT_EQ(analyticsTexts(&screen, "analyticsKpiLabel").first(), QStringLiteral("Revenue"));
    // Both edges are checked, since in a layout that runs from the right an overlong row would
    // leave the page on the left.
    for (AnalyticsKpiCard* card : screen.findChildren<AnalyticsKpiCard*>()) {
        const QRect box(card->mapTo(&screen, QPoint()), card->size());
        EXPECT_TRUE(box.left() >= 0 && box.right() < 400) << card->property("figure").toString().toStdString();
    }
}

} // namespace
} // namespace tv
