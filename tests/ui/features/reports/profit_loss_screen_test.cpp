// The profit and loss screen: this month until a pick, pending figures until the statement is
// read, the headline and lines in the colour of the outcome, the breakdown and the categories only
// when there is something to show, the file it prints under, and its pictures.
#include "core/utils/clock.h"
#include "core/widgets/ring_chart.h"
#include "features/business/state/business_notifier.h"
#include "features/recycle_bin/widgets/date_range_picker_dialog.h"
#include "features/reports/screens/profit_loss_screen.h"
#include "features/reports/screens/report_screen_kit.h"
#include "features/reports/state/profit_loss_providers.h"
#include "support/fake_clock.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {
namespace profit_loss_screen_test {

using namespace test;

// Dereferences the converted amount without a check, so it takes only amounts that Money can hold;
// the tests pass plain literals.
Money rs(double amount)
{
    return *Money::fromDouble(amount);
}

// Derives gross and net by subtraction, so a test states only what came in and went out: 500 of
// revenue, 1,000 of goods and 2,000 of expenses give a gross of -500 and a net of -2,500. The
// categories are taken as given and are not checked against the expenses.
ProfitLossStatement statement(double revenue, double cogs, double expenses, QList<CategoryAmount> categories = {})
{
    ProfitLossStatement s;
    s.revenue = rs(revenue);
    s.cogs = rs(cogs);
    s.grossProfit = s.revenue - s.cogs;
    s.expenses = rs(expenses);
    s.netProfit = s.grossProfit - s.expenses;
    s.expenseByCategory = std::move(categories);
    return s;
}

// Looks through the whole application rather than the screen, because a dialog or a sheet may be a
// window of its own. It answers the first visible match of the wanted type or null, which lets
// waitUntil poll it until the widget appears.
template <typename T = QWidget>
T* shownAnywhere(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // findChildren never returns the widget it is called on, so a window that carries the name
        // itself has to be tested here.
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            if (T* t = qobject_cast<T*>(w))
                return t;
        // Hidden widgets are passed over, so one that was closed but not yet deleted is not
        // mistaken for the one on show.
        for (T* t : w->findChildren<T*>(QLatin1String(name)))
            if (t->isVisible())
                return t;
    }
    return nullptr;
}

// Whether the widget paints this colour anywhere: a text drawn in it has solid pixels of it.
bool paints(QWidget* w, const QColor& colour)
{
    // The comparison is exact, so the blended pixels at the edge of a letter do not count; a
    // single solid pixel is enough.
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

// The colour a widget paints in the middle of its lower edge, clear of its texts and corners.
QColor paintedAt(QWidget* w)
{
    // In a widget 400 wide and 100 high this reads the pixel at (300, 95). Widget units are used
    // as image pixels, which agree at a device pixel ratio of 1.
    return w->grab().toImage().pixelColor(w->width() * 3 / 4, w->height() - 5);
}

// Holds one screen at a time under a clock standing at 15 March 2026. Tests open the screen, let
// its own read finish, and then put the statement they want into the notifier the screen listens
// to.
class ProfitLossScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The fake clock goes in before a test opens a screen, because the default range is worked
        // out from today when the screen is built.
        Clock::setInstance(&clock);
    }
    void TearDown() override
    {
        // The screen goes first and its pending events are run while the clock and the test's
        // context still stand, so nothing of it is left to use them later.
        screen.reset();
        settle();
        // The installed pointer is to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        Clock::setInstance(nullptr);
        ScreenTest::TearDown();
    }

    // May be called again within a test: the new screen is built first and the assignment then
    // destroys the old one, so references to the earlier screen end here. The size is set before
    // showing, so the first layout already has the tested width.
    ProfitLossScreen& open(int width = 1366, int height = 768)
    {
        screen = std::make_unique<ProfitLossScreen>();
        screen->resize(width, height);
        screen->show();
        settle();
        return *screen;
    }
    // Looks the notifier up by the range the screen has at the time of the call. After a pick the
    // same call answers another notifier, so the reference should not be kept across a change of
    // range.
    ProfitLossNotifier& shownStatement() { return profitLossProvider(context().scope(), screen->range()); }
    // The statement as the books would answer it, once the screen's own read is in.
    void answer(const ProfitLossStatement& s)
    {
        // The screen's own read has to be in first, or it could finish later and replace the
        // statement set below. A failed assertion leaves only this helper, and the test itself
        // goes on.
        ASSERT_TRUE(waitUntil([&] { return shownStatement().state().loaded(); }));
        shownStatement().setState(QueryState<ProfitLossStatement>::data(s));
        settle();
    }
    QString text(const char* name) { return labelText(screen.get(), name); }
    // A widget that does not exist counts as not shown, so a false answer covers both a hidden
    // part and one that was never built.
    bool shown(const char* name)
    {
        QWidget* w = namedChild(screen.get(), name);
        return w && w->isVisibleTo(screen.get());
    }
    // Replaces the whole business state with one active business, so a later call leaves nothing
    // of the earlier name.
    void nameBusiness(const QString& name)
    {
        Business b;
        b.id = QStringLiteral("b-corner");
        b.name = name;
        BusinessState state;
        state.businesses = {b};
        state.activeBusinessId = b.id;
        businessProvider(context().scope()).setState(state);
    }
    // Answers null when the dialog does not appear in time, so callers assert the pointer before
    // using it.
    DateRangePickerDialog* openPicker()
    {
        QTest::mouseClick(namedChild<QToolButton>(screen.get(), "profitLossPickRange"), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([] { return shownAnywhere<DateRangePickerDialog>("reportRangePicker") != nullptr; }));
        return shownAnywhere<DateRangePickerDialog>("reportRangePicker");
    }

    // Mid-month and mid-morning on purpose: the first of the month, the present moment and the end
    // of today are three different times, so a range built from the wrong one fails.
    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    std::unique_ptr<ProfitLossScreen> screen;
};

TEST_F(ProfitLossScreenTest, OpensOnThisMonthWithPendingFiguresUntilTheStatementIsRead)
{
    open();
    EXPECT_EQ(text("profitLossRangeChip"), QStringLiteral("01 Mar 2026 \u2014 15 Mar 2026"));
    EXPECT_EQ(screen->range().start, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    // Up to the end of today: the statement counts whole days, and a second opening of the day
    // reads the same statement instead of making another.
    EXPECT_EQ(screen->range().end, QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59, 999)));

    // Waits for the real read before the pending state is put in; otherwise its answer could
    // arrive afterwards and fill the figures.
    ASSERT_TRUE(waitUntil([&] { return shownStatement().state().loaded(); }));
    // Still reading: no zero stands in for a figure, and nothing can be printed yet.
    shownStatement().setState(QueryState<ProfitLossStatement>{});
    settle();
    for (const char* figure : {"profitLossNet", "profitLossRevenue", "profitLossCogs", "profitLossNetIncome"})
        EXPECT_EQ(text(figure), QStringLiteral("\u2026")) << figure;
    // The label may stay in its place while the statement is pending, as long as it does not name
    // an outcome.
    EXPECT_FALSE(shown("profitLossHeadlineLabel") && !text("profitLossHeadlineLabel").isEmpty());
    EXPECT_FALSE(shown("profitLossBreakdownCard"));
    EXPECT_FALSE(shown("profitLossCategoriesHeading"));
    EXPECT_FALSE(screen->pdfButton()->isEnabled());

    // A failed read carries both the error status and its message; the screen is expected to show
    // the message word for word in place of the headline.
    QueryState<ProfitLossStatement> failed;
    failed.status = QueryState<ProfitLossStatement>::Status::error;
    failed.error = QStringLiteral("The profit and loss could not be read: disk I/O error");
    shownStatement().setState(failed);
    settle();
    EXPECT_TRUE(shown("profitLossError"));
    EXPECT_EQ(text("profitLossError"), *failed.error);
    EXPECT_FALSE(shown("profitLossHeadline"));
    EXPECT_FALSE(screen->pdfButton()->isEnabled());
}

TEST_F(ProfitLossScreenTest, HeadlineLinesAndRingFollowTheOutcome)
{
    const QColor green(0x10, 0xB9, 0x81);
    const QColor red(0xEF, 0x44, 0x44);
    struct Row {
        const char* name;
        ProfitLossStatement s;
        const char* headline;
        const char* badge;
        QColor colour;
        const char* net;
        const char* cogs;
        const char* gross;
        const char* netLegend;
        int ringSections;
    };
    // The figures are worked out by statement(): 1,000 - 600 - 400 leaves 0, so only cost and
    // expenses get a ring section. In the last row 12,345.50 - 1,200.25 is 11,145.25, and less
    // 99.75 it is 11,045.50, shown as 11,046. Rounding the parts first would give 11,045.
    const Row rows[] = {
        {"break-even is a profit, and gets no ring section", statement(1000, 600, 400), "NET PROFIT", "Profitable", green, "Rs. 0", "-Rs. 600", "Rs. 400",
         "Net Profit", 2},
        {"a loss of 2,500 reads with its minus", statement(500, 1000, 2000), "NET LOSS", "Loss", red, "-Rs. 2,500", "-Rs. 1,000", "-Rs. 500", "Net Loss", 2},
        {"fractions round only on screen", statement(12345.5, 1200.25, 99.75), "NET PROFIT", "Profitable", green, "Rs. 11,046", "-Rs. 1,200", "Rs. 11,145",
         "Net Profit", 3},
    };
    open();
    // The rows run on the same open screen, so each one also checks that the labels and colours of
    // the outcome before it are replaced.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        answer(r.s);
        EXPECT_EQ(text("profitLossHeadlineLabel"), QLatin1String(r.headline));
        EXPECT_EQ(text("profitLossBadgeText"), QLatin1String(r.badge));
        // The headline is a filled block, so one pixel clear of the text tells its colour. The net
        // income line is coloured text, so there the whole widget is searched.
        EXPECT_EQ(paintedAt(namedChild(screen.get(), "profitLossHeadline")), r.colour);
        EXPECT_EQ(text("profitLossNet"), QLatin1String(r.net));
        EXPECT_EQ(text("profitLossNetIncome"), QLatin1String(r.net));
        EXPECT_TRUE(paints(namedChild(screen.get(), "profitLossNetIncome"), r.colour));
        EXPECT_EQ(text("profitLossCogs"), QLatin1String(r.cogs));
        EXPECT_EQ(text("profitLossGross"), QLatin1String(r.gross));
        EXPECT_EQ(text("profitLossLegendNetLabel"), QLatin1String(r.netLegend));
        EXPECT_TRUE(shown("profitLossBreakdownCard"));
        EXPECT_EQ(screen->ringChart()->sections().size(), r.ringSections);
        // The count alone would accept a loss drawn as a section, so each value is checked to be
        // above zero.
        for (const RingChart::Section& section : screen->ringChart()->sections())
            EXPECT_GT(section.value, 0);
        EXPECT_TRUE(screen->pdfButton()->isEnabled());
    }

    // Nothing sold, bought or spent: the statement alone, with no breakdown and no categories.
    answer(statement(0, 0, 0));
    EXPECT_EQ(text("profitLossNet"), QStringLiteral("Rs. 0"));
    // A cost of zero is written without the minus that the other costs carry.
    EXPECT_EQ(text("profitLossCogs"), QStringLiteral("Rs. 0"));
    EXPECT_FALSE(shown("profitLossBreakdownCard"));
    EXPECT_FALSE(shown("profitLossBreakdownHeading"));
    EXPECT_FALSE(shown("profitLossCategoriesHeading"));
}

TEST_F(ProfitLossScreenTest, CategoriesLargestFirstWithTheirShare)
{
    open();
    // The categories are given out of order to prove the sorting. Shares are taken of the 4,300
    // expenses: 3,000 is 69.8%, 1,500 is 34.9% and the refund of -200 is -4.7%.
    answer(statement(9000, 0, 4300,
                     {{QStringLiteral("Rent"), rs(1500)}, {QStringLiteral("Transport"), rs(3000)}, {QStringLiteral("Refund"), rs(-200)}}));
    ASSERT_TRUE(shown("profitLossCategoriesHeading"));
    // The cards are compared by position, and findChildren lists siblings in the order they were
    // added, so this holds only while cards are created in the order they are shown.
    const QList<QFrame*> cards = screen->findChildren<QFrame*>("profitLossCategoryCard");
    ASSERT_EQ(cards.size(), 3);
    // A negative category has its minus after the symbol, "Rs. -200", unlike the lines of the
    // statement, which read "-Rs. 600".
    const char* want[][3] = {{"Transport", "Rs. 3,000", "69.8% of total expenses"},
                             {"Rent", "Rs. 1,500", "34.9% of total expenses"},
                             {"Refund", "Rs. -200", "-4.7% of total expenses"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i][0]);
        EXPECT_EQ(labelText(cards[i], "profitLossCategoryName"), QLatin1String(want[i][0]));
        EXPECT_EQ(labelText(cards[i], "profitLossCategoryAmount"), QLatin1String(want[i][1]));
        EXPECT_EQ(labelText(cards[i], "profitLossCategoryShare"), QLatin1String(want[i][2]));
    }
    // No expenses to share: every share reads 0.
    answer(statement(100, 0, 0, {{QStringLiteral("Refund"), rs(-50)}, {QStringLiteral("Rent"), rs(50)}}));
    // Expenses of zero cannot be divided by, so the share has a fixed answer. Cards left over from
    // the previous statement would also be found here and fail with their old shares.
    for (QFrame* card : screen->findChildren<QFrame*>("profitLossCategoryCard"))
        EXPECT_EQ(labelText(card, "profitLossCategoryShare"), QStringLiteral("0.0% of total expenses"));
}

TEST_F(ProfitLossScreenTest, TheRingStandsBesideItsLegendOnlyWhereThereIsRoom)
{
    // Each width gets a fresh screen, so the layout is checked as first opened and not after a
    // resize.
    for (const auto& [width, beside] : {std::pair{1366, true}, std::pair{400, false}}) {
        SCOPED_TRACE(width);
        open(width, 768);
        answer(statement(5000, 2000, 1000));
        QWidget* ring = screen->ringChart();
        QWidget* legend = namedChild(screen.get(), "profitLossLegendCogs");
        // Both corners are mapped to the screen, since positions inside different parent widgets
        // cannot be compared.
        const QPoint ringAt = ring->mapTo(screen.get(), QPoint(0, 0));
        const QPoint legendAt = legend->mapTo(screen.get(), QPoint(0, 0));
        if (beside) {
            // Beside means starting at or past the ring's right edge and above its bottom edge;
            // the second check rules out a legend that was pushed down and to the right.
            EXPECT_GE(legendAt.x(), ringAt.x() + ring->width());
            EXPECT_LT(legendAt.y(), ringAt.y() + ring->height());
        } else {
            EXPECT_GE(legendAt.y(), ringAt.y() + ring->height());
        }
    }
}

TEST_F(ProfitLossScreenTest, PrintsUnderTheBusinessName)
{
    struct Row {
        const char* business;
        const char* file;
    };
    // Spaces, dots and slashes each become an underscore, so "../Ali/Store" turns into three
    // underscores, "Ali", one more and "Store", and the name cannot lead into another folder. An
    // empty name falls back to "My_Business".
    for (const Row& r : {Row{"Corner Shop", "Corner_Shop_PnL.pdf"}, Row{"", "My_Business_PnL.pdf"}, Row{"../Ali/Store", "___Ali_Store_PnL.pdf"}}) {
        SCOPED_TRACE(r.business);
        nameBusiness(QLatin1String(r.business));
        EXPECT_EQ(ProfitLossScreen::pdfFileName(reportBusinessName(context().scope())), QLatin1String(r.file));
    }
    // With no business at all the file gets the same fallback name as with an empty one.
    businessProvider(context().scope()).setState(BusinessState{});
    EXPECT_EQ(ProfitLossScreen::pdfFileName(reportBusinessName(context().scope())), QStringLiteral("My_Business_PnL.pdf"));

    open();
    // The button stays disabled until a statement is in, so the click below needs this answer
    // first.
    answer(statement(100, 0, 0));
    QTest::mouseClick(screen->pdfButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownAnywhere("reportActionSheet") != nullptr; }));
    EXPECT_EQ(labelText(shownAnywhere("reportActionSheet"), "reportSheetTitle"), QStringLiteral("Profit & Loss Statement"));
    // Closes the sheet before the test ends, so it is not left open while the screen is torn down.
    QTest::keyClick(shownAnywhere("reportActionSheet"), Qt::Key_Escape);
    settle();
}

TEST_F(ProfitLossScreenTest, APickedRangeReplacesTheStatementAndACancelKeepsIt)
{
    open();
    answer(statement(700, 0, 0));
    // A copy of the range, to be compared after the cancel.
    const ReportDateRange before = screen->range();

    DateRangePickerDialog* picker = openPicker();
    ASSERT_TRUE(picker);
    // The picker runs from the start of 2020 to the clock's today, so no future day can be picked.
    EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2026, 3, 15));
    renderPng(*screen, QStringLiteral("profit_loss_range_picker"), 1366, 768);
    picker->reject();
    settle();
    EXPECT_EQ(screen->range(), before);
    EXPECT_EQ(text("profitLossNet"), QStringLiteral("Rs. 700"));

    picker = openPicker();
    ASSERT_TRUE(picker);
    // The first pick sets the start and the second the end. Accepting widens them to whole days,
    // from midnight of the 3rd to the last millisecond of the 10th.
    picker->pickDay(QDate(2026, 2, 3));
    picker->pickDay(QDate(2026, 2, 10));
    picker->accept();
    settle();
    EXPECT_EQ(screen->range(), (ReportDateRange{QDateTime(QDate(2026, 2, 3), QTime(0, 0)), QDateTime(QDate(2026, 2, 10), QTime(23, 59, 59, 999))}));
    EXPECT_EQ(text("profitLossRangeChip"), QStringLiteral("03 Feb 2026 \u2014 10 Feb 2026"));
    // The new range has its own statement; the old one's figure does not stay on screen.
    ASSERT_TRUE(waitUntil([&] { return shownStatement().state().loaded(); }));
    EXPECT_NE(text("profitLossNet"), QStringLiteral("Rs. 700"));
}

TEST_F(ProfitLossScreenTest, PicturesOnAPhoneAndAShopPcInEnglishAndUrdu)
{
    // The three categories add up to the 62,350 of expenses, and the net is 122,499.50, so these
    // pictures show a profit.
    const ProfitLossStatement shop = statement(486250, 301400.5, 62350,
                                               {{QStringLiteral("Rent"), rs(35000)}, {QStringLiteral("Electricity"), rs(18350)},
                                                {QStringLiteral("Transport"), rs(9000)}});
    const auto build = [] { return new ProfitLossScreen; };
    // Runs on a page that build has made, which is why the cast holds. It uses the page's own
    // range to find the notifier, and waits for the first read so that the read cannot replace the
    // shop's figures.
    const auto prepare = [this, shop](QWidget& w) -> QWidget* {
        auto& page = static_cast<ProfitLossScreen&>(w);
        ProfitLossNotifier& n = profitLossProvider(context().scope(), page.range());
        EXPECT_TRUE(waitUntil([&] { return n.state().loaded(); }));
        n.setState(QueryState<ProfitLossStatement>::data(shop));
        return nullptr;
    };
    renderLooks(QStringLiteral("profit_loss"), build, prepare, kWindowLooks);
    static constexpr Look kDark[] = {{"dark_desktop", true, false, 1366, 768}};
    renderLooks(QStringLiteral("profit_loss"), build, prepare, kDark);
    // The same preparation with a net of -2,500, so the pictures also cover the colours and
    // wording of a loss.
    renderLooks(QStringLiteral("profit_loss_loss"), build, [this](QWidget& w) -> QWidget* {
        ProfitLossNotifier& n = profitLossProvider(context().scope(), static_cast<ProfitLossScreen&>(w).range());
        EXPECT_TRUE(waitUntil([&] { return n.state().loaded(); }));
        n.setState(QueryState<ProfitLossStatement>::data(statement(500, 1000, 2000)));
        return nullptr;
    }, kWindowLooks);

    // In Urdu the frame around it speaks Urdu; the statement stays English as the reports do.
    chooseLanguage(QStringLiteral("ur"));
    // Opened after the language is chosen, so the screen is built in Urdu from the start.
    open(1366, 768);
    answer(shop);
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(text("profitLossHeadlineLabel"), QStringLiteral("NET PROFIT"));
    renderPng(*screen, QStringLiteral("profit_loss_urdu_desktop"), 1366, 768);
    // Puts English back, undoing the choice made above.
    chooseLanguage(QStringLiteral("en"));
}

} // namespace profit_loss_screen_test
} // namespace tv
