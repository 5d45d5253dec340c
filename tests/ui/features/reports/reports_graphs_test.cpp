// The hub's "Financial Analytics" card: each tab's headline for the D/W/M switch's period (the
// sales rule among them), the trend badge of the hub's period, the chart of the hub's period with
// its labels, a figure not read yet and a failed read, and the card as it is shown.
#include "features/reports/screens/hub/reports_graphs_section.h"

#include "core/services/business_service.h"
#include "core/widgets/buttons.h"
#include "features/pos/services/sale_input.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/reports/models/period_figures.h"
#include "features/reports/screens/hub/period_sales_records_section.h"
#include "features/reports/screens/hub/period_sales_bill_list.h"
#include "features/reports/screens/hub/reports_graph_figures.h"
#include "features/reports/screens/hub/reports_graph_line_chart.h"
#include "features/reports/screens/hub/reports_graph_tab_button.h"
#include "features/reports/state/period_providers.h"
#include "support/qt_text_printer.h"
#include "ui/features/reports/fed_report_figure.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <map>

namespace tv::reports_graphs_test {
namespace {

using namespace test;

// Dereferences the converted amount without a check, so it takes only amounts that Money can hold.
Money rs(double rupees)
{
    return *Money::fromDouble(rupees);
}

// One point per bucket of the period, as the overview reads them: hours of today, the days of this
// week from Monday, the days of a 31-day month, the months of the year.
ChartDataSeries bucketsOf(ReportPeriod period, const QList<double>& sales)
{
    // The dates are fixed so that the labels can be foretold: December has the 31 days a full
    // month needs, 14 December 2026 is a Monday, and the yearly points start in January.
    const QDateTime midnight(QDate(2026, 12, 1), QTime(0, 0));
    ChartDataSeries s;
    for (int i = 0; i < sales.size(); ++i) {
        QDateTime at = period == ReportPeriod::daily    ? midnight.addSecs(3600 * i)
                       : period == ReportPeriod::yearly ? QDateTime(QDate(2026, 1, 1).addMonths(i), QTime(0, 0))
                       : period == ReportPeriod::weekly ? QDateTime(QDate(2026, 12, 14).addDays(i), QTime(0, 0))
                                                        : midnight.addDays(i);
        // The other three lines are derived from the sales, so each tab gets a line of its own:
        // sales of 1,500 give a recovery of 750, expenses of 10 and a profit of 740. Sales of 0
        // still give expenses of 10 and a profit of -10, so only the sales and recovery lines are
        // then empty.
        s.sales.append({at, rs(sales[i])});
        s.recovery.append({at, rs(sales[i] / 2)});
        s.expenses.append({at, rs(10)});
        s.profit.append({at, rs(sales[i] / 2 - 10)});
    }
    return s;
}

// The same sales in each bucket make the total easy to foretell: 7 points of 1,500 add up to
// 10,500.
ChartDataSeries flat(ReportPeriod period, int count, double value)
{
    return bucketsOf(period, QList<double>(count, value));
}

// Sets the three totals the headlines draw on. Recovery shows the collection, expenses the
// payments given, and profit the difference: 5,000 collected and 1,800 given make 3,200.
PeriodFigures figures(double collection, double creditSales, double given)
{
    PeriodFigures f;
    f.totalCollection = rs(collection);
    f.totalCreditSales = rs(creditSales);
    f.totalPaymentsGiven = rs(given);
    return f;
}

// The count of 3 matches the bills of shownBills(), so the summary and the list below it agree in
// the pictures. Returns are left at their default until a test sets them.
PeriodBillsSummary billsSelling(double sales)
{
    PeriodBillsSummary s;
    s.bills = 3;
    s.gross = s.salesTotal = rs(sales);
    return s;
}

// A week's bills as the sales records show them: a credit sale, a cash sale with a returned line, a return.
QList<InvoiceModel> shownBills()
{
    // The line total follows from price and quantity, so a returned line with a quantity of -1 at
    // 150 comes to -150.
    const auto line = [](const char* name, double quantity, double price) {
        InvoiceItemModel l;
        l.productName = QString::fromUtf8(name);
        l.quantity = quantity;
        l.unitPrice = rs(price);
        l.totalPrice = l.unitPrice.times(quantity);
        return l;
    };
    InvoiceModel credit;
    credit.id = "b3";
    credit.invoiceNumber = "INV-1043";
    credit.partyName = QStringLiteral("Khalid Mehmood Traders, Anarkali Bazaar");
    credit.status = InvoiceStatus::unpaid;
    credit.paymentMethod = PaymentMethod::credit;
    credit.totalAmount = rs(9450.50);
    credit.cashierName = QStringLiteral("Sana");
    credit.createdAt = QDateTime(QDate(2026, 12, 21), QTime(18, 45));
    // 6,900 for the tea, 1,875 for the sugar and 675.50 for the oil make up the bill's 9,450.50; a
    // fractional quantity and a fractional price are both covered.
    credit.items = QList<InvoiceItemModel>{line("Tapal Danedar 950g", 6, 1150), line("Sugar", 12.5, 150), line("Dalda Cooking Oil 5L", 1, 675.5)};
    InvoiceModel cash;
    cash.id = "b2";
    cash.invoiceNumber = "INV-1042";
    cash.totalAmount = rs(3750);
    cash.createdAt = QDateTime(QDate(2026, 12, 21), QTime(15, 10));
    // The 25 sold make the bill's 3,750; the returned one stands as a line of its own with a
    // negative quantity.
    cash.items = QList<InvoiceItemModel>{line("Chai", 25, 150), line("Chai", -1, 150)};
    InvoiceModel back;
    back.id = "b1";
    back.invoiceNumber = "RET-17";
    // Points at a bill that is not in the list, so the return is shown without its sale beside it.
    back.returnedFromInvoiceId = "b0";
    back.status = InvoiceStatus::returned;
    // The return's total is positive although its only line comes to -350; the status and the
    // reference above mark it as a return.
    back.totalAmount = rs(350);
    back.createdAt = QDateTime(QDate(2026, 12, 20), QTime(3, 10));
    back.items = QList<InvoiceItemModel>{line("Rice 5kg", -1, 350)};
    // Newest first. The pictures cut their pages out of this order, so it is the order in which
    // the cards appear.
    return {credit, cash, back};
}

// The owning pointer means that feeding a period again destroys the earlier figure along with its
// notifier.
template <typename T>
using Fed = std::unique_ptr<FedReportFigure<T>>;

// Feeds the section from four maps, one for each kind of figure, keyed by period. A test fills
// what it needs, opens the section on those sources, and can hold, release, fail or replace an
// answer while the section is on show.
class ReportsGraphsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Makes a business active before a test opens the section or saves a sale.
        run(context().service<BusinessService>().setActiveBusinessId(QStringLiteral("b1")));
    }
    void TearDown() override
    {
        // The window goes before the figures because its section listens to their notifiers. The
        // figures in turn go before the base is torn down, since they were built on its scope.
        m_window.reset();
        m_stats.clear();
        m_bills.clear();
        m_series.clear();
        m_trends.clear();
        ScreenTest::TearDown();
    }

    // Puts a figure in place for one type and period, replacing any earlier one. Do this before
    // the section has taken the notifier, or it is left with a destroyed one; to change a figure
    // on show, use the returned reference. With held set, the figure stays unread until release().
    template <typename T>
    FedReportFigure<T>& feed(ReportPeriod period, T value, bool held = false)
    {
        auto& fed = fedOf<T>()[period];
        fed = std::make_unique<FedReportFigure<T>>(context().scope(), std::move(value), held);
        return *fed;
    }
    // Picks the map by the type of the value at compile time. The last branch is for double, the
    // trend; a type with no map of its own does not compile, because the returned map would not
    // match.
    template <typename T>
    std::map<ReportPeriod, Fed<T>>& fedOf()
    {
        if constexpr (std::is_same_v<T, PeriodFigures>)
            return m_stats;
        else if constexpr (std::is_same_v<T, PeriodBillsSummary>)
            return m_bills;
        else if constexpr (std::is_same_v<T, ChartDataSeries>)
            return m_series;
        else
            return m_trends;
    }
    // What the test fed; a figure it did not feed answers empty.
    template <typename T>
    ReportQueryNotifier<T>& fedFor(ReportPeriod period)
    {
        // Looking up a period that was not fed inserts an empty pointer, which is filled at once,
        // so the reference returned below has a figure behind it.
        if (!fedOf<T>()[period])
            feed(period, T{});
        return fedOf<T>()[period]->notifier();
    }
    // The four readers are matched by position: totals, bills, chart series and trend. They
    // capture the fixture and look the figure up when called, so the fixture has to outlive the
    // section that holds them.
    ReportsGraphSources sources()
    {
        return {[this](ReportPeriod p) -> ReportQueryNotifier<PeriodFigures>& { return fedFor<PeriodFigures>(p); },
                [this](ReportPeriod p) -> ReportQueryNotifier<PeriodBillsSummary>& { return fedFor<PeriodBillsSummary>(p); },
                [this](ReportPeriod p) -> ReportQueryNotifier<ChartDataSeries>& { return fedFor<ChartDataSeries>(p); },
                [this](ReportPeriod p) -> ReportQueryNotifier<double>& { return fedFor<double>(p); }};
    }
    // Every figure of the card for every period, each of its own size.
    void feedShop()
    {
        // The week gives out more than it collects, 25,000 against 20,000, so its profit is -5,000
        // and the minus gets tested too.
        feed(ReportPeriod::daily, figures(5000, 1000, 1800));
        feed(ReportPeriod::weekly, figures(20000, 7000, 25000));
        feed(ReportPeriod::monthly, figures(90000, 40000, 30000));
        feed(ReportPeriod::daily, billsSelling(1500));
        feed(ReportPeriod::weekly, billsSelling(6000));
        feed(ReportPeriod::monthly, billsSelling(30000));
        feed(ReportPeriod::daily, flat(ReportPeriod::daily, 24, 100));
        feed(ReportPeriod::weekly, flat(ReportPeriod::weekly, 7, 1500));
        feed(ReportPeriod::monthly, flat(ReportPeriod::monthly, 31, 2000));
        // The year has a chart and a trend but no totals or bills, because the D/W/M switch cannot
        // choose it. The twelve months differ, so the line has a shape in the pictures.
        feed(ReportPeriod::yearly, bucketsOf(ReportPeriod::yearly, {32000, 41000, 28000, 55000, 47000, 62000, 58000, 71000, 49000, 66000, 80000, 74000}));
        // Only the year falls. A badge that followed the switch instead of the hub would read
        // +8.0% and give itself away.
        for (ReportPeriod p : {ReportPeriod::daily, ReportPeriod::weekly, ReportPeriod::monthly, ReportPeriod::yearly})
            feed(p, p == ReportPeriod::yearly ? -12.34 : 8.0);
    }

    // Builds the section in a window of its own, which owns it, so the returned reference lasts
    // until the next open() or the end of the test.
    ReportsGraphsSection& open(ReportPeriod hubPeriod, int width = 900)
    {
        m_window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(m_window.get());
        auto* section = new ReportsGraphsSection(m_window.get());
        // The sources are set before the inputs, so the first figures come from what the test fed;
        // a section without them reads from the books.
        section->setSources(sources());
        column->addWidget(section);
        column->addStretch(1);
        ReportHubInputs inputs;
        inputs.period = hubPeriod;
        section->setInputs(inputs);
        m_window->resize(width, 600);
        m_window->show();
        return *section;
    }
    // Presses the button directly rather than through a mouse event, so its place on screen does
    // not matter. A button that is not found fails here but leaves only this helper, and the test
    // goes on.
    static void click(ReportsGraphsSection& s, const char* name)
    {
        auto* button = namedChild<QAbstractButton>(&s, name);
        ASSERT_TRUE(button) << name;
        button->click();
    }

    // Declared first, this would be destroyed last, after the figures its section listens to,
    // which is why TearDown resets it by hand.
    std::unique_ptr<QWidget> m_window;
    std::map<ReportPeriod, Fed<PeriodFigures>> m_stats;
    std::map<ReportPeriod, Fed<PeriodBillsSummary>> m_bills;
    std::map<ReportPeriod, Fed<ChartDataSeries>> m_series;
    std::map<ReportPeriod, Fed<double>> m_trends;
};

TEST_F(ReportsGraphsTest, TheHeadlineRulesWeighTheSalesAndTruncateTowardZero)
{
    // The four numbers are the bills, the chart's total, the credit sales and the headline
    // expected from them.
    const struct {
        double bills, series, credit, shown;
        const char* why;
    } sales[] = {
        {500, 900, 300, 500, "bills above the credit sales win, even below the chart's sales"},
        {200, 900, 300, 900, "else the chart's sales when they pass the credit sales"},
        {200, 250, 300, 300, "else the credit sales"},
        {0, 0, 0, 0, "nothing sold"},
    };
    for (const auto& r : sales)
        EXPECT_EQ(reports_graph::salesHeadline(rs(r.bills), rs(r.series), rs(r.credit)), rs(r.shown)) << r.why;

    // Paisas are cut off and not rounded: 999.99 stays 999, and -1,234.90 becomes -1,234 rather
    // than -1,235. An amount of -0.5 is cut to zero and loses its minus.
    const struct {
        double value;
        QString text;
    } amounts[] = {{999.99, "Rs. 999"}, {-1234.90, "Rs. -1,234"}, {0, "Rs. 0"}, {1234567.89, "Rs. 1,234,567"}, {-0.5, "Rs. 0"}};
    for (const auto& r : amounts)
        EXPECT_EQ(reports_graph::headlineText(QStringLiteral("Rs."), rs(r.value)), r.text) << r.value;

    // Zero takes a plus sign even when it is a negative zero. 12.35 reads 12.3 because the nearest
    // double lies just below 12.35.
    const struct {
        double percent;
        QString text;
    } trends[] = {{0, "+0.0%"}, {-0.0, "+0.0%"}, {-12.34, "-12.3%"}, {250, "+250.0%"}, {12.35, "+12.3%"}};
    for (const auto& r : trends)
        EXPECT_EQ(reports_graph::trendText(r.percent), r.text) << r.percent;
}

TEST_F(ReportsGraphsTest, EachTabShowsTheSwitchsPeriodWhileTheChartAndBadgeFollowTheHub)
{
    feedShop();
    // The hub is on the year, which the switch does not offer, so a chart or a badge that followed
    // the switch would show the wrong number of points or the wrong trend.
    ReportsGraphsSection& section = open(ReportPeriod::yearly);
    struct Row {
        const char* period;
        const char* tab;
        QString label;
        QString amount;
    };
    const Row rows[] = {
        {"D", "Sales", "TOTAL SALES", "Rs. 1,500"},           // today's bills 1,500 pass the credit sales of 1,000
        {"D", "Recovery", "TOTAL RECOVERY", "Rs. 5,000"},
        {"D", "Expenses", "TOTAL EXPENSES", "Rs. 1,800"},
        {"D", "Profit", "TOTAL PROFIT", "Rs. 3,200"},
        {"W", "Profit", "TOTAL PROFIT", "Rs. -5,000"},
        {"W", "Recovery", "TOTAL RECOVERY", "Rs. 20,000"},
        {"W", "Sales", "TOTAL SALES", "Rs. 10,500"},          // the week's bills 6,000 fall short of 7,000; its chart sells 7 × 1,500
        {"M", "Sales", "TOTAL SALES", "Rs. 62,000"},          // 31 × 2,000 against 40,000 credit and 30,000 of bills
        {"M", "Expenses", "TOTAL EXPENSES", "Rs. 30,000"},
    };
    // The rows run on one section and start from where the last one stopped, so they also cover
    // moving from any of these choices to the next. Their order matters to the checks after the
    // loop, which rely on the last row.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.period) + " " + r.tab);
        click(section, (std::string("reportsGraphPeriod") + r.period).c_str());
        click(section, (std::string("reportsGraphTab") + r.tab).c_str());
        // The headline, the chart and the trend come from separate reads and can arrive at
        // different times, so the wait covers the three together. On a timeout the message tells
        // what the headline was showing.
        ASSERT_TRUE(waitUntil([&] { return section.headlineAmount() == r.amount && !section.chart()->isLoading() && section.trendRises().has_value(); }))
            << section.headlineAmount().toStdString();
        EXPECT_EQ(section.headlineLabel(), r.label);
        // The chart stays on the hub's year, in the tab's colour.
        EXPECT_EQ(section.chart()->points().size(), 12);
        // The expected colour is looked up from the chosen tab, so this checks that the chart was
        // recoloured with the tab.
        EXPECT_EQ(section.chart()->colour(), reports_graph::tabAt(section.chartTab()).colour);
        EXPECT_EQ(section.trendText(), "-12.3%") << "the badge compares the hub's year, whatever the switch";
        EXPECT_EQ(section.trendRises(), false);
    }
    // The last row left the switch on M and the tab on Expenses. The chosen period is the filled
    // button, and the others are outlined.
    auto* chosen = namedChild<KitButton>(&section, "reportsGraphPeriodM");
    EXPECT_EQ(chosen->kind(), ButtonKind::filled);
    EXPECT_EQ(namedChild<KitButton>(&section, "reportsGraphPeriodD")->kind(), ButtonKind::outlined);
    EXPECT_TRUE(namedChild<ReportsGraphTabButton>(&section, "reportsGraphTabExpenses")->isChosen());
    EXPECT_FALSE(namedChild<ReportsGraphTabButton>(&section, "reportsGraphTabSales")->isChosen());

    // A new hub period: its own chart and trend, the same tab and switch.
    ReportHubInputs daily;
    // Inputs left at their defaults ask for the daily period, which is why 24 points and the +8.0%
    // trend are expected.
    section.setInputs(daily);
    ASSERT_TRUE(waitUntil([&] { return section.trendText() == "+8.0%"; }));
    EXPECT_EQ(section.trendRises(), true);
    EXPECT_EQ(section.chart()->points().size(), 24);
    // Tab 2 is Expenses and period 2 is M, both counted from 0: the choices of the last row
    // outlive the change of hub period.
    EXPECT_EQ(section.chartTab(), 2);
    EXPECT_EQ(section.chartPeriod(), 2);
}

TEST_F(ReportsGraphsTest, TheChartLabelsItsPointsByTheHubsPeriod)
{
    struct Row {
        ReportPeriod period;
        int points;
        QList<std::pair<int, QString>> labels;
    };
    // Ten points or fewer each get a label, while twelve or more get one at every fifth point from
    // the first. The text comes from the point's own time, so index 5 of a month reads "6" and
    // index 5 of a year reads "Jun".
    const Row rows[] = {
        {ReportPeriod::daily, 24, {{0, "00:00"}, {5, "05:00"}, {10, "10:00"}, {15, "15:00"}, {20, "20:00"}}},
        {ReportPeriod::weekly, 7, {{0, "Mon"}, {1, "Tue"}, {2, "Wed"}, {3, "Thu"}, {4, "Fri"}, {5, "Sat"}, {6, "Sun"}}},
        {ReportPeriod::monthly, 31, {{0, "1"}, {5, "6"}, {10, "11"}, {15, "16"}, {20, "21"}, {25, "26"}, {30, "31"}}},
        {ReportPeriod::yearly, 12, {{0, "Jan"}, {5, "Jun"}, {10, "Nov"}}},
        {ReportPeriod::monthly, 10, {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}, {4, "5"}, {5, "6"}, {6, "7"}, {7, "8"}, {8, "9"}, {9, "10"}}},
    };
    // The chart is tested by itself and reused for each series, so labels left over from the row
    // before would be noticed.
    ReportsGraphLineChart chart;
    chart.resize(600, ReportsGraphLineChart::kHeight);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.points);
        // Any sales above zero will do here, since only the number of points and their times
        // decide the labels.
        chart.setSeries(bucketsOf(r.period, QList<double>(r.points, 10)).sales, r.period, Qt::blue);
        EXPECT_FALSE(chart.showsNoData());
        EXPECT_EQ(chart.shownLabels(), r.labels);
    }

    // Points that are all zero, or none at all: no line and no labels.
    for (const QList<TimeSeriesPoint>& empty : {flat(ReportPeriod::daily, 24, 0).sales, QList<TimeSeriesPoint>{}}) {
        // The chart still holds the labels of the last row when the first empty series arrives, so
        // this also checks that they are cleared.
        chart.setSeries(empty, ReportPeriod::daily, Qt::blue);
        EXPECT_TRUE(chart.showsNoData());
        EXPECT_TRUE(chart.shownLabels().isEmpty());
    }
    // A loss stays inside the chart: the lowest point at the bottom of the line's room.
    chart.setSeries(bucketsOf(ReportPeriod::weekly, {100, -300, 50, 0, 0, 0, 0}).sales, ReportPeriod::weekly, Qt::blue);
    // Widget coordinates grow downwards, so the loss of 300 at index 1 must have a y no smaller
    // than the sale of 100 at index 0.
    EXPECT_GE(chart.pointAt(1).y(), chart.pointAt(0).y());
    // The label band at the foot of the chart belongs to the labels, so even the lowest point has
    // to stop above it.
    EXPECT_LE(chart.pointAt(1).y(), ReportsGraphLineChart::kHeight - ReportsGraphLineChart::kLabelBand);
    EXPECT_GE(chart.pointAt(0).y(), 0);
}

TEST_F(ReportsGraphsTest, FiguresNotReadYetShowNoZeroAndAFailedReadSaysWhy)
{
    // The four figures are held before the section opens. One that was not fed would be answered
    // empty at once, and the pending state could not be seen.
    FedReportFigure<PeriodFigures>& stats = feed(ReportPeriod::daily, figures(0, 0, 0), true);
    FedReportFigure<PeriodBillsSummary>& bills = feed(ReportPeriod::daily, PeriodBillsSummary{}, true);
    FedReportFigure<ChartDataSeries>& series = feed(ReportPeriod::daily, flat(ReportPeriod::daily, 24, 0), true);
    FedReportFigure<double>& trend = feed(ReportPeriod::daily, 0.0, true);
    ReportsGraphsSection& section = open(ReportPeriod::daily);
    settle();
    EXPECT_EQ(section.headlineAmount(), "…");
    EXPECT_EQ(section.trendText(), "…");
    // An unread trend neither rises nor falls, so the badge must not settle on a direction yet.
    EXPECT_EQ(section.trendRises(), std::nullopt);
    EXPECT_TRUE(section.chart()->isLoading());

    stats.release();
    bills.release();
    series.release();
    trend.release();
    // Nothing sold and no credit sales: the symbol and 0, and an empty chart says so.
    ASSERT_TRUE(waitUntil([&] { return section.headlineAmount() == "Rs. 0" && section.trendText() == "+0.0%"; }));
    // No change counts as a rise, in line with the plus sign of "+0.0%".
    EXPECT_EQ(section.trendRises(), true);
    EXPECT_TRUE(section.chart()->showsNoData());
    EXPECT_EQ(labelText(&section, "reportsGraphHeadlineLabel"), "TOTAL SALES");

    // Only the chart's read fails here, after it had already been answered once, so the other
    // figures have values to keep.
    series.fail(QStringLiteral("no such table: invoices"));
    auto* failure = namedChild<QLabel>(&section, "reportsGraphFailure");
    ASSERT_TRUE(waitUntil([&] { return failure->isVisible(); }));
    EXPECT_TRUE(failure->text().contains("no such table: invoices")) << failure->text().toStdString();
    EXPECT_EQ(section.headlineAmount(), "Rs. 0") << "the figures read keep showing";
    // A good answer after the failure has to bring back the line and take the message away. The
    // sales are above zero because a series of zeros would still say there is no data.
    series.answer(flat(ReportPeriod::daily, 24, 5));
    ASSERT_TRUE(waitUntil([&] { return !section.chart()->showsNoData(); }));
    EXPECT_FALSE(failure->isVisible());
}

// The card, and the sales records below it as the hub stacks them, on a desk and a phone, in
// English and in Urdu's mirrored layout, and in the dark look.
TEST_F(ReportsGraphsTest, TheCardAndTheSalesRecordsAsShown)
{
    feedShop();
    // The summary is fed for the year, the hub's period in these pictures. Sales of 12,850 less
    // returns of 350 give the net of 12,500 that the preparation looks for.
    PeriodBillsSummary week = billsSelling(12850);
    week.returns = rs(350);
    feed(ReportPeriod::yearly, week);
    // The page is put together afresh on each call. Both sections take their sources before their
    // inputs, so neither starts on the books' own readers.
    const auto build = [this] {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(16, 16, 16, 16);
        auto* graphs = new ReportsGraphsSection(page);
        graphs->setSources(sources());
        auto* records = new PeriodSalesRecordsSection(page);
        // Both sections get the bill summary from the same notifier, so the card and the records
        // below it cannot disagree.
        records->setSources({[this](ReportPeriod p) -> ReportQueryNotifier<PeriodBillsSummary>& { return fedFor<PeriodBillsSummary>(p); },
                             [](ReportPeriod, qint64 offset, int count) -> QCoro::Task<QueryOutcome<QList<InvoiceModel>>> {
                                 // A page is a slice of the three bills, and an offset past the
                                 // end gives an empty one. The lambda captures nothing, so the
                                 // coroutine does not depend on the lambda object staying alive.
                                 co_return QueryOutcome<QList<InvoiceModel>>{shownBills().mid(offset, count), {}};
                             }});
        column->addWidget(graphs);
        column->addWidget(records);
        column->addStretch(1);
        ReportHubInputs inputs;
        inputs.period = ReportPeriod::yearly;
        graphs->setInputs(inputs);
        records->setInputs(inputs);
        return page;
    };
    // Waits for each part before the picture is taken, so that none of them is caught with the
    // pending dots or without its cards.
    const auto prepare = [](QWidget& page) -> QWidget* {
        auto* graphs = page.findChild<ReportsGraphsSection*>();
        EXPECT_TRUE(waitUntil([graphs] { return graphs->headlineAmount() != "…" && graphs->trendText() != "…"; }));
        EXPECT_TRUE(waitUntil([&page] { return labelText(&page, "periodSalesSummary") != "…"; }));
        EXPECT_EQ(labelText(&page, "periodSalesSummary"), "3 Bills • Net: Rs. 12,500 (Returns: -Rs. 350)");
        EXPECT_FALSE(graphs->chart()->showsNoData());
        auto* list = page.findChild<PeriodSalesRecordsSection*>()->list();
        EXPECT_TRUE(waitUntil([list] { return list->shownCards().size() == 3; }));
        return nullptr;
    };
    // The two flags are the dark look and Urdu, followed by the width and height of the window.
    static constexpr Look kHubLooks[] = {
        {"en_phone", false, false, 400, 800},    {"ur_phone", false, true, 400, 800},      {"en_desktop", false, false, 1366, 768},
        {"ur_desktop", false, true, 1366, 768}, {"dark_desktop", true, false, 1366, 768},
    };
    renderLooks(QStringLiteral("reports_hub_graphs_and_sales"), build, prepare, kHubLooks);
}

// With the books' own readers: a sale saved while the hub shows today lifts today's line and
// its headline.
TEST_F(ReportsGraphsTest, ASaleOfTodayReachesTheChartAndTheHeadline)
{
    // Builds the section by hand because open() would give it the fed sources; with none set it
    // reads from the books.
    m_window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_window.get());
    auto* section = new ReportsGraphsSection(m_window.get());
    column->addWidget(section);
    section->setInputs(ReportHubInputs{});
    m_window->resize(900, 600);
    m_window->show();
    // The first read has to be in before the sale is saved, or the empty state checked next might
    // never be seen.
    ASSERT_TRUE(waitUntil([&] { return !section->chart()->isLoading() && section->headlineAmount() != "…"; }));
    EXPECT_TRUE(section->chart()->showsNoData()) << "nothing sold yet";
    EXPECT_EQ(section->headlineAmount(), "Rs. 0");

    NewSale sale;
    SaleLine line;
    line.productName = QStringLiteral("Chai");
    line.quantity = 2;
    line.unitPrice = Money::fromRupees(150);
    sale.items = {line};
    // Two at 150 make 300, paid in full, with subtotal and total alike because there is nothing to
    // add or take off.
    sale.totalAmount = sale.subtotal = sale.paidAmount = line.lineTotal();
    ASSERT_TRUE(run(invoicesProvider().createInvoice(sale))) << invoicesProvider().lastError().value_or(QString()).toStdString();
    // Nothing asks the section to read again: the saved sale has to reach it by itself, both in
    // the headline and in the chart.
    ASSERT_TRUE(waitUntil([&] { return section->headlineAmount() == "Rs. 300" && !section->chart()->showsNoData(); }))
        << section->headlineAmount().toStdString();
    // Adds up the whole line instead of looking at one point, so the check does not depend on the
    // hour at which the test runs.
    EXPECT_EQ(reports_graph::seriesTotal(section->chart()->points()), Money::fromRupees(300));
}

} // namespace
} // namespace tv::reports_graphs_test
