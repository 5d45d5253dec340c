// The cash book: the Overview's figures and its today-or-latest rule, the History's days with the
// range and filter rules, the two sheets, the report options, the day summary's figures, search
// and file name, the way in from the frame, and its pictures on a phone and a shop PC, in Urdu.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/router_view.h"
#include "features/bill_book/screens/bill_book_pages.h"
#include "features/business/state/business_notifier.h"
#include "features/cashbook/screens/cash_book_entry_text.h"
#include "features/cashbook/screens/cash_book_range.h"
#include "features/cashbook/screens/cash_book_screen.h"
#include "features/cashbook/screens/daily_cash_summary_page.h"
#include "features/cashbook/state/cash_book_notifier.h"
#include "features/cashbook/widgets/cash_book_entry_tile.h"
#include "features/cashbook/widgets/cash_book_filter_sheet.h"
#include "features/cashbook/widgets/cash_book_range_sheet.h"
#include "features/cashbook/widgets/cash_entry_page.h"
#include "features/cashbook/widgets/cash_history_model.h"
#include "features/cashbook/widgets/cash_report_options_sheet.h"
#include "features/customers/state/customer_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/locale_notifier.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

namespace tv {
namespace cash_book_screen_test {

using namespace test;

QDateTime at(int y, int m, int d, int h = 10, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class CashBookScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        fakeConnectivity().set(false);
        registerCashBookPages();
        business = run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
        today = Clock::instance().now().toLocalTime().date();
        symbol = currencyProvider().state().symbol();
    }
    void TearDown() override
    {
        screen.reset();
        settle();
        chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    CashBookNotifier& book() { return cashBookProvider(context().scope()); }

    void cash(const QString& id, const char* direction, double amount, const QDate& day, const QString& category = QStringLiteral("Sales"),
              const QString& description = {})
    {
        db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, description, entry_date, created_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, business, direction, amount, category, description.isEmpty() ? QVariant() : QVariant(description),
                  day.toString(Qt::ISODate), QDateTime(day, QTime(10, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))});
    }
    // The till read again after rows were written straight into the file.
    void reread()
    {
        book().readSoon();
        settle();
        ASSERT_TRUE(waitUntil([this] { return book().state().loaded(); }));
    }
    void open(int width = 1366, int height = 768)
    {
        reread();
        screen = std::make_unique<CashBookScreen>();
        screen->resize(width, height);
        screen->show();
        readHistory();
    }
    void readHistory() const
    {
        settle();
        ASSERT_TRUE(waitUntil([this] { return !screen->historyReading() && screen->historyModel()->rowCount() > 0; }));
        settle();
    }
    QString money(double amount) const { return symbol + u' ' + cash_book_text::grouped(*Money::fromDouble(amount)); }

    QString business;
    QDate today;
    QString symbol;
    std::unique_ptr<CashBookScreen> screen;
};

TEST_F(CashBookScreenTest, OverviewShowsTheTillsFiguresAndTodaysEntries)
{
    cash("t1", "cash_in", 1000.50, today);
    cash("t2", "cash_out", 250, today, QStringLiteral("Expense"), QStringLiteral("Tea for staff"));
    cash("y1", "cash_in", 500, today.addDays(-1));
    open();
    EXPECT_EQ(labelText(screen.get(), "cashBookCashInHand"), money(1250.50));
    EXPECT_EQ(labelText(screen.get(), "cashBookTodayIn"), money(1000.50));
    EXPECT_EQ(labelText(screen.get(), "cashBookTodayOut"), money(250));
    EXPECT_EQ(labelText(screen.get(), "cashBookListTitle"), "Today's Entries");
    const QList<CashBookEntryTile*> tiles = screen->overviewTiles();
    ASSERT_EQ(tiles.size(), 2);
    QStringList amounts;
    for (CashBookEntryTile* tile : tiles)
        amounts << tile->amountText();
    EXPECT_TRUE(amounts.contains(u'+' + money(1000.50)));
    EXPECT_TRUE(amounts.contains(u'-' + money(250)));
    // The tile without a party is titled by its note, its category under it.
    for (CashBookEntryTile* tile : tiles)
        if (tile->entry().id == "t2")
            EXPECT_EQ(tile->titleText(), "Tea for staff");
    EXPECT_FALSE(namedChild<QWidget>(screen.get(), "cashBookEmpty")->isVisible());

    // The business's own currency, not a fixed one, with its paisas.
    run(currencyProvider().setCurrency(CurrencyInfo::fromCode("USD")));
    settle();
    const QString dollar = currencyProvider().state().symbol();
    EXPECT_EQ(labelText(screen.get(), "cashBookCashInHand"), dollar + QStringLiteral(" 1,250.50"));
    screen->showTab(CashBookScreen::historyTab);
    EXPECT_EQ(screen->historyModel()->closingText(0), dollar + QStringLiteral(" 1,250.50"));
    run(currencyProvider().setCurrency(CurrencyInfo::fromCode("PKR")));
}

// The tiles name their parties from the till's own read: the customers' and suppliers' lists are
// never read for them, and an older row named in its note takes the first party of that name in
// the list's order.
TEST_F(CashBookScreenTest, TilesNameTheirPartiesWithoutReadingThePartiesLists)
{
    db().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('ali-late', ?, 'ali', '0300'), ('ali-first', ?, 'Ali', '0301')",
             {business, business});
    db().run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('mart', ?, 'Green Mart', '0302')", {business});
    db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, entry_date, created_at) VALUES "
             "('keyed', ?1, 'cash_in', 100, 'Sales', 'customer', 'ali-late', ?2, ?3), "
             "('goods', ?1, 'cash_out', 60, 'Purchase', 'supplier', 'mart', ?2, ?3)",
             {business, today.toString(Qt::ISODate), QDateTime(today, QTime(10, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))});
    cash("worded", "cash_in", 40, today, QStringLiteral("Sales"), QStringLiteral("Cash From Customer: ALI"));
    open();
    ASSERT_TRUE(waitUntil([this] { return screen->overviewTiles().size() == 3; }));
    struct Named {
        const char* entry;
        const char* title;
        const char* party;
    };
    for (const Named& n : {Named{"keyed", "ali", "ali-late"}, Named{"goods", "Green Mart", "mart"}, Named{"worded", "ALI", "ali-first"}}) {
        SCOPED_TRACE(n.entry);
        CashBookEntryTile* tile = nullptr;
        for (CashBookEntryTile* t : screen->overviewTiles())
            if (t->entry().id == QLatin1String(n.entry))
                tile = t;
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->titleText(), QString::fromUtf8(n.title));
        ASSERT_TRUE(tile->party() && tile->party()->id);
        EXPECT_EQ(*tile->party()->id, QLatin1String(n.party));
    }
    // Their stores read their whole lists once made: the screen never makes them.
    EXPECT_FALSE(context().scope().contains<CustomerNotifier>()) << "the customers' list was read";
    EXPECT_FALSE(context().scope().contains<SupplierNotifier>()) << "the suppliers' list was read";
}

TEST_F(CashBookScreenTest, WithoutTodaysEntriesTheTwentyNewestAreShownAndAnEmptyBookSaysSo)
{
    open();
    EXPECT_EQ(labelText(screen.get(), "cashBookCashInHand"), money(0));
    EXPECT_EQ(labelText(screen.get(), "cashBookListTitle"), "Recent Entries");
    EXPECT_TRUE(namedChild<QWidget>(screen.get(), "cashBookEmpty")->isVisible());
    // Every day of the range is listed, each with zero twice.
    EXPECT_EQ(screen->historyModel()->balanceText(0), money(0));
    screen.reset();

    for (int i = 0; i < 25; ++i)
        cash(QStringLiteral("old%1").arg(i), "cash_in", 10, today.addDays(-2 - i));
    open();
    EXPECT_EQ(labelText(screen.get(), "cashBookListTitle"), "Recent Entries");
    const QList<CashBookEntryTile*> tiles = screen->overviewTiles();
    ASSERT_EQ(tiles.size(), 20);
    EXPECT_EQ(tiles.first()->entry().id, "old0");
    EXPECT_EQ(tiles.last()->entry().id, "old19");
    EXPECT_EQ(labelText(screen.get(), "cashBookCashInHand"), money(250));
}

TEST_F(CashBookScreenTest, HistoryListsTheRangesDaysWithTheirBalanceAndCashInHand)
{
    const QDate first(today.year(), today.month(), 1);
    cash("a", "cash_in", 1000, first, QStringLiteral("Sales"));
    cash("b", "cash_out", 1250, first, QStringLiteral("Rent"));
    cash("c", "cash_in", 300, today, QStringLiteral("Sales"));
    // Dated tomorrow: in the reports of the initial range, never a History row of its own.
    cash("d", "cash_in", 40, today.addDays(1), QStringLiteral("Sales"));
    open();
    CashHistoryModel* days = screen->historyModel();
    // From today back to the first of the month, not tomorrow.
    ASSERT_EQ(days->rowCount(), first.daysTo(today) + 1);
    EXPECT_EQ(days->day(0).day, today);
    EXPECT_EQ(days->day(days->rowCount() - 1).day, first);
    const int firstRow = days->rowCount() - 1;
    if (first != today) {
        EXPECT_EQ(days->balanceText(firstRow), money(250));
        EXPECT_EQ(days->index(firstRow, CashHistoryModel::balanceColumn).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xC6, 0x28, 0x28));
        EXPECT_EQ(days->closingText(firstRow), money(-250));
    }
    EXPECT_EQ(days->closingText(0), money(50));
    EXPECT_EQ(screen->range().chipText().right(9), QLocale(QLocale::English).toString(today.addDays(1), QStringLiteral("dd MMM yy")));
    QList<CashEntryModel> filtered = run(screen->filteredEntries());
    EXPECT_EQ(filtered.size(), 4) << "tomorrow's entry belongs to the range";

    struct Row {
        const char* name;
        till_rows::Filter filter;
        double todayNet;
    };
    for (const Row& r : {Row{"cash in only", {till_rows::EntryType::in, std::nullopt}, 300},
                         Row{"cash out only", {till_rows::EntryType::out, std::nullopt}, 0},
                         Row{"a category no row has", {till_rows::EntryType::all, QStringLiteral("Gone")}, 0},
                         Row{"one category", {till_rows::EntryType::all, QStringLiteral("Sales")}, 300}}) {
        SCOPED_TRACE(r.name);
        screen->applyFilter(r.filter);
        readHistory();
        EXPECT_EQ(days->day(0).net, *Money::fromDouble(r.todayNet));
        // The cash in hand counts every row, whatever the filters.
        EXPECT_EQ(days->closingText(0), money(50));
    }
    filtered = run(screen->filteredEntries());
    EXPECT_EQ(filtered.size(), 3);

    // An applied range whose end lies before its start lists the start alone.
    screen->applyRange(CashBookRange{at(today.year(), today.month(), today.day(), 0), QDateTime(today.addDays(-5), QTime(23, 59, 59)), true});
    readHistory();
    ASSERT_EQ(days->rowCount(), 1);
    EXPECT_EQ(days->day(0).day, today);
}

TEST_F(CashBookScreenTest, HistoryStartsAtTheBusinessesFirstDayUntilARangeIsApplied)
{
    if (today.day() < 3)
        GTEST_SKIP() << "needs two days of this month before today";
    const QDate tenth = today.addDays(-1);
    Business b = businessProvider().state().activeBusiness().value_or(Business{});
    b.id = business;
    b.createdAt = QDateTime(tenth, QTime(9, 0));
    businessProvider().setState(BusinessState{.businesses = {b}, .activeBusinessId = b.id});
    open();
    EXPECT_EQ(screen->historyModel()->rowCount(), 2);
    // An entry older than the business moves the floor back to its day.
    cash("early", "cash_in", 5, today.addDays(-2));
    reread();
    readHistory();
    EXPECT_EQ(screen->historyModel()->rowCount(), 3);
    const QDate first(today.year(), today.month(), 1);
    screen->applyRange(CashBookRange{QDateTime(first, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)), true});
    readHistory();
    EXPECT_EQ(screen->historyModel()->rowCount(), first.daysTo(today) + 1);
}

TEST_F(CashBookScreenTest, RangeDraftPresetsMonthsAndPickers)
{
    const QDateTime now = at(2024, 3, 14, 15, 30);
    CashRangeDraft initial(now, CashBookRange::initial(now).start, CashBookRange::initial(now).end);
    // The initial range ends tomorrow: no preset is lit.
    for (CashRangePreset p : {CashRangePreset::thisMonth, CashRangePreset::lastMonth, CashRangePreset::today, CashRangePreset::last30Days})
        EXPECT_FALSE(initial.highlighted(p));
    EXPECT_EQ(initial.applied().end, QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59)));
    // Its pickers open inside their own limits.
    EXPECT_EQ(initial.pickerInitial(initial.end()), QDate(2024, 3, 14));
    EXPECT_EQ(initial.pickerInitial(at(2019, 5, 1)), QDate(2020, 1, 1));

    struct Row {
        const char* name;
        QDateTime now;
        CashRangePreset preset;
        QDateTime start;
        QDateTime end;
        int shownYear;
        bool lit;
    };
    const Row rows[] = {
        {"this month", now, CashRangePreset::thisMonth, at(2024, 3, 1, 0), now, 2024, true},
        {"last month in a leap March", now, CashRangePreset::lastMonth, at(2024, 2, 1, 0), at(2024, 2, 29, 0), 2024, true},
        {"last month in January", at(2025, 1, 8), CashRangePreset::lastMonth, at(2024, 12, 1, 0), at(2024, 12, 31, 0), 2024, true},
        {"today", now, CashRangePreset::today, now, now, 2024, true},
        {"last 30 days keeps the time", now, CashRangePreset::last30Days, now.addSecs(-29LL * 86'400), now, 2019, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CashRangeDraft d(r.now, at(2019, 6, 1, 0), at(2019, 6, 30, 0));
        d.choose(r.preset);
        EXPECT_EQ(d.start(), r.start);
        EXPECT_EQ(d.end(), r.end);
        EXPECT_EQ(d.shownYear(), r.shownYear);
        EXPECT_EQ(d.highlighted(r.preset), r.lit);
    }
    CashRangeDraft month(now, at(2024, 3, 1, 0), now);
    month.choose(CashRangePreset::thisMonth);
    EXPECT_EQ(month.applied().start, at(2024, 3, 1, 0));
    EXPECT_EQ(month.applied().end, QDateTime(QDate(2024, 3, 14), QTime(23, 59, 59)));
    EXPECT_TRUE(CashRangeDraft(now, month.applied().start, month.applied().end).highlighted(CashRangePreset::thisMonth));

    // The month grid: later months of this year are off, none of an earlier year.
    EXPECT_TRUE(month.monthEnabled(3));
    EXPECT_FALSE(month.monthEnabled(4));
    EXPECT_FALSE(month.canYearForward());
    month.yearForward();
    EXPECT_EQ(month.shownYear(), 2024);
    month.yearBack();
    EXPECT_TRUE(month.monthEnabled(12));
    EXPECT_TRUE(month.canYearForward());
    month.selectMonth(2023, 7);
    EXPECT_EQ(month.start(), at(2023, 7, 1, 0));
    EXPECT_EQ(month.end(), at(2023, 7, 31, 0));
    EXPECT_TRUE(month.monthSelected(7));
    month.selectMonth(2024, 3);
    EXPECT_EQ(month.end(), now);

    // A picked day past the other end moves it along.
    CashRangeDraft picks(now, at(2024, 3, 1, 0), at(2024, 3, 10, 0));
    picks.pickFrom(QDate(2024, 3, 12));
    EXPECT_EQ(picks.end(), at(2024, 3, 12, 0));
    picks.pickTo(QDate(2024, 3, 5));
    EXPECT_EQ(picks.start(), at(2024, 3, 5, 0));
    EXPECT_EQ(picks.end(), at(2024, 3, 5, 0));
}

TEST_F(CashBookScreenTest, AmountsSearchFileNamesAndTheDaysCorrection)
{
    struct Row {
        qint64 paisas;
        const char* grouped;
        const char* short_;
        const char* searchable;
    };
    for (const Row& r : {Row{150000, "1,500.00", "1,500", "1500.0"}, Row{150050, "1,500.50", "1,500.50", "1500.5"},
                         Row{-20000, "-200.00", "-200", "-200.0"}, Row{1250, "12.50", "12.50", "12.5"},
                         Row{10025, "100.25", "100.25", "100.25"}, Row{123456789, "1,234,567.89", "1,234,567.89", "1234567.89"}}) {
        SCOPED_TRACE(r.grouped);
        const Money m = Money::fromPaisas(r.paisas);
        EXPECT_EQ(cash_book_text::grouped(m), QLatin1String(r.grouped));
        EXPECT_EQ(cash_book_text::short_(m), QLatin1String(r.short_));
        EXPECT_EQ(cash_book_text::searchableAmount(m), QLatin1String(r.searchable));
    }
    CashEntryModel sale;
    sale.amount = Money::fromRupees(1500);
    sale.category = QStringLiteral("Sales");
    CashEntryModel salary;
    salary.amount = Money::fromRupees(20);
    salary.category = QStringLiteral("Salary");
    salary.description = QStringLiteral("Paid 500 in advance");
    CashEntryModel tea;
    tea.amount = Money::fromRupees(80);
    tea.category = QStringLiteral("Expense");
    for (const auto& [search, sale_, salary_, tea_] : {std::tuple{"500", true, true, false}, std::tuple{"SAL", true, true, false},
                                                       std::tuple{"  ", true, true, true}, std::tuple{"milk", false, false, false}}) {
        SCOPED_TRACE(search);
        EXPECT_EQ(cash_book_text::matchesDaySearch(sale, QLatin1String(search)), sale_);
        EXPECT_EQ(cash_book_text::matchesDaySearch(salary, QLatin1String(search)), salary_);
        EXPECT_EQ(cash_book_text::matchesDaySearch(tea, QLatin1String(search)), tea_);
    }
    CashEntryModel in = sale;
    in.amount = Money::fromRupees(2000);
    CashEntryModel out = tea;
    out.direction = CashDirection::cashOut;
    out.amount = Money::fromRupees(1000);
    const cash_book_text::DayFigures day = cash_book_text::dayFigures({in, out});
    EXPECT_EQ(day.net(), Money::fromRupees(1000));
    EXPECT_EQ(cash_book_text::correctedCashInHand(Money::fromRupees(10000), Money::fromRupees(500), day), Money::fromRupees(10500));

    EXPECT_EQ(cash_report_files::forRange(QDate(2026, 12, 1), QDate(2026, 12, 21)), "CashReport_20261201_20261221.pdf");
    EXPECT_EQ(cash_report_files::entire(QDate(2026, 12, 20)), "CashReport_Entire_20261220.pdf");
    EXPECT_EQ(cash_report_files::forDay(QDate(2026, 12, 14)), "CashReport_20261214.pdf");
    const CashBookRange initial = CashBookRange::initial(at(2026, 12, 20, 9));
    EXPECT_EQ(initial.selectedText(), "Selected: 01 Dec 2026 to 21 Dec 2026");
    EXPECT_EQ(initial.chipText(), "01 Dec 26 | 21 Dec 26");
}

TEST_F(CashBookScreenTest, FilterSheetKeepsItsChoicesUntilApplied)
{
    CashBookFilterSheet sheet(till_rows::Filter{till_rows::EntryType::in, QStringLiteral("Rent")}, {QStringLiteral("Sales"), QStringLiteral("Rent")});
    sheet.resize(400, 600);
    sheet.show();
    settle();
    EXPECT_TRUE(sheet.typeOptions()[2]->isChecked());
    EXPECT_EQ(sheet.categoryChips()[2]->kind(), ButtonKind::filled);
    sheet.clearAllButton()->click();
    EXPECT_TRUE(sheet.typeOptions()[0]->isChecked());
    EXPECT_EQ(sheet.categoryChips()[0]->kind(), ButtonKind::filled);
    EXPECT_EQ(sheet.pending(), till_rows::Filter{});
    sheet.typeOptions()[1]->click();
    sheet.categoryChips()[1]->click();
    EXPECT_EQ(sheet.pending(), (till_rows::Filter{till_rows::EntryType::out, QStringLiteral("Sales")}));

    // A category that no longer occurs stays the filter, with no chip chosen.
    CashBookFilterSheet gone(till_rows::Filter{till_rows::EntryType::all, QStringLiteral("Gone")}, {QStringLiteral("Sales")});
    for (KitButton* chip : gone.categoryChips())
        EXPECT_EQ(chip->kind(), ButtonKind::outlined);
    CashBookFilterSheet none({}, {});
    EXPECT_EQ(labelText(&none, "cashFilterNoCategory"), "No category added for this business");

    // Through the screen: closing leaves the filters, applying sets them.
    cash("s", "cash_in", 10, today, QStringLiteral("Sales"));
    open(400, 800);
    screen->showTab(CashBookScreen::historyTab);
    const auto openSheet = [this] {
        namedChild<QPushButton>(screen.get(), "cashHistoryFilters")->click();
        CashBookFilterSheet* s = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (s = screen->window()->findChild<CashBookFilterSheet*>()) && s->isVisible(); }));
        return s;
    };
    CashBookFilterSheet* s = openSheet();
    ASSERT_TRUE(s);
    s->typeOptions()[2]->click();
    namedChild<QToolButton>(s, "cashFilterClose")->click();
    settle();
    EXPECT_EQ(screen->filter(), till_rows::Filter{});
    s = openSheet();
    ASSERT_TRUE(s);
    s->typeOptions()[2]->click();
    s->categoryChips()[1]->click();
    s->applyButton()->click();
    ASSERT_TRUE(waitUntil([this] { return screen->filter().type == till_rows::EntryType::in; }));
    EXPECT_EQ(screen->filter().category, QStringLiteral("Sales"));
}

TEST_F(CashBookScreenTest, RangeSheetAppliesThroughTheHeaderAndClosingChangesNothing)
{
    open(400, 800);
    screen->showTab(CashBookScreen::historyTab);
    const CashBookRange before = screen->range();
    const auto openSheet = [this] {
        namedChild<QPushButton>(screen.get(), "cashHistoryRange")->click();
        CashBookRangeSheet* s = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (s = screen->window()->findChild<CashBookRangeSheet*>()) && s->isVisible(); }));
        return s;
    };
    CashBookRangeSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    for (KitButton* chip : sheet->presetChips())
        EXPECT_EQ(chip->kind(), ButtonKind::outlined);
    // The "To" picker opens on today, inside its limits, though the range ends tomorrow.
    sheet->toBox()->click();
    QCalendarWidget* calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (calendar = screen->window()->findChild<QCalendarWidget*>("cashRangeCalendar")) != nullptr; }));
    EXPECT_EQ(calendar->selectedDate(), today);
    EXPECT_EQ(calendar->maximumDate(), today);
    QTest::keyClick(calendar->window()->focusWidget() ? calendar->window()->focusWidget() : calendar, Qt::Key_Escape);
    settle();
    namedChild<QToolButton>(sheet, "cashRangeClose")->click();
    settle();
    EXPECT_EQ(screen->range().start, before.start);
    EXPECT_FALSE(screen->range().customApplied);

    sheet = openSheet();
    ASSERT_TRUE(sheet);
    sheet->presetChips()[2]->click();
    EXPECT_EQ(sheet->presetChips()[2]->kind(), ButtonKind::filled);
    sheet->applyButton()->click();
    ASSERT_TRUE(waitUntil([this] { return screen->range().customApplied; }));
    EXPECT_EQ(screen->range().start.date(), today);
    EXPECT_EQ(screen->range().end, QDateTime(today, QTime(23, 59, 59)));
    readHistory();
    EXPECT_EQ(screen->historyModel()->rowCount(), 1);
}

TEST_F(CashBookScreenTest, ReportOptionsNameTheHistorysRange)
{
    CashReportOptionsSheet sheet(CashBookRange::initial(at(2026, 12, 20, 9)).selectedText());
    ASSERT_EQ(sheet.tiles().size(), 3);
    EXPECT_EQ(labelText(&sheet, "cashReportDurationSubtitle"), "Selected: 01 Dec 2026 to 21 Dec 2026");
    sheet.tiles()[2]->click();
    EXPECT_EQ(sheet.choice(), CashReportOptionsSheet::Choice::custom);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(CashBookScreenTest, ReportOptionsPickTheirEntriesRangesAndFileNames)
{
    const QString todayName = today.toString("yyyyMMdd");
    open();
    // With no entries at all the Entire Report starts on 1 January 2020.
    CashReportRequest entire = run(screen->reportFor(CashReportOptionsSheet::Choice::entire));
    EXPECT_TRUE(entire.entries.isEmpty());
    EXPECT_EQ(entire.range.start, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    EXPECT_EQ(entire.fileName, QStringLiteral("CashReport_Entire_") + todayName + QStringLiteral(".pdf"));
    screen.reset();

    const QDate old = today.addYears(-2);
    cash("old", "cash_in", 90, old, QStringLiteral("Sales"));
    cash("in", "cash_in", 10, today, QStringLiteral("Sales"));
    cash("out", "cash_out", 5, today, QStringLiteral("Rent"));
    open();
    screen->applyFilter({till_rows::EntryType::in, std::nullopt});
    readHistory();
    entire = run(screen->reportFor(CashReportOptionsSheet::Choice::entire));
    EXPECT_EQ(entire.entries.size(), 3) << "every entry, whatever the filters";
    EXPECT_EQ(entire.range.start.date(), old);

    // The History's range and filters; its file name ends in the range's own end (tomorrow).
    const CashReportRequest duration = run(screen->reportFor(CashReportOptionsSheet::Choice::duration));
    ASSERT_EQ(duration.entries.size(), 1);
    EXPECT_EQ(duration.entries.first().id, "in");
    EXPECT_EQ(duration.fileName, cash_report_files::forRange(screen->range().start.date(), today.addDays(1)));

    // A range picked apart ignores the filters and leaves the History's range as it is.
    const CashBookRange before = screen->range();
    const CashBookRange picked{QDateTime(old, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)), true};
    const CashReportRequest custom = run(screen->reportFor(CashReportOptionsSheet::Choice::custom, picked));
    EXPECT_EQ(custom.entries.size(), 3);
    EXPECT_EQ(custom.fileName, QStringLiteral("CashReport_") + old.toString("yyyyMMdd") + u'_' + todayName + QStringLiteral(".pdf"));
    EXPECT_EQ(screen->range().start, before.start);
    EXPECT_EQ(screen->range().end, before.end);
}

TEST_F(CashBookScreenTest, DaySummaryCorrectsTheCashInHandAndSearchesItsEntries)
{
    const QDate day = today.addDays(-3);
    cash("d1", "cash_in", 100.25, day, QStringLiteral("Sales"));
    cash("d2", "cash_in", 200, day, QStringLiteral("Salary"), QStringLiteral("Advance 500"));
    cash("d3", "cash_out", 1500, day, QStringLiteral("Rent"));
    cash("other", "cash_in", 999, day.addDays(1), QStringLiteral("Sales"));
    reread();
    QWidget host;
    host.resize(400, 800);
    host.show();
    DailyCashSummaryPage* page = openDailyCashSummary(&host, day, Money::fromRupees(10000), Money::fromRupees(500));
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([page] { return !page->reading() && page->dayEntries().size() == 3; }));
    settle();
    // 10,000 + (300.25 - 1,500 - 500).
    EXPECT_EQ(labelText(page, "dailyCashInHand"), symbol + QStringLiteral(" 8,300.25"));
    EXPECT_EQ(labelText(page, "dailyCashBalance"), symbol + QStringLiteral(" 1,199.75"));
    EXPECT_EQ(labelText(page, "dailyCashInTotal"), symbol + QStringLiteral(" 300.25"));
    EXPECT_EQ(labelText(page, "dailyCashOutTotal"), symbol + QStringLiteral(" 1,500"));
    EXPECT_EQ(labelText(page, "dailyCashCount"), "3 Entries");
    EXPECT_EQ(page->reportFileName(), QStringLiteral("CashReport_") + day.toString("yyyyMMdd") + QStringLiteral(".pdf"));

    page->setSearch(QStringLiteral("500"));
    QStringList listed;
    for (const CashEntryModel& e : page->listedEntries())
        listed << e.id;
    EXPECT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed.contains("d2") && listed.contains("d3"));
    page->setSearch(QStringLiteral("no such thing"));
    settle();
    EXPECT_TRUE(namedChild<QLabel>(page, "dailyCashNone")->isVisible());
    EXPECT_EQ(labelText(page, "dailyCashCount"), "3 Entries");
    page->close_();
}

// The summary lists all the day's entries whatever the History's filters, so the cash in hand it
// shows is the whole day's: 8,000 before it, in 2,000 and out 1,000 make 9,000 with "In" chosen.
TEST_F(CashBookScreenTest, AFilteredHistorysDayOpensItsSummaryWithTheWholeDaysCashInHand)
{
    cash("before", "cash_in", 8000, today.addDays(-40), QStringLiteral("Sales"));
    cash("in", "cash_in", 2000, today, QStringLiteral("Sales"));
    cash("out", "cash_out", 1000, today, QStringLiteral("Rent"));
    open();
    screen->showTab(CashBookScreen::historyTab);
    screen->applyFilter({till_rows::EntryType::in, std::nullopt});
    readHistory();
    ASSERT_EQ(screen->historyModel()->day(0).day, today);
    EXPECT_EQ(screen->historyModel()->closingText(0), money(9000));
    QTableView* view = screen->historyView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    DailyCashSummaryPage* page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = screen->window()->findChild<DailyCashSummaryPage*>()) && !page->reading() && page->dayEntries().size() == 2; }));
    settle();
    EXPECT_EQ(labelText(page, "dailyCashInHand"), symbol + QStringLiteral(" 9,000"));
    EXPECT_EQ(labelText(page, "dailyCashBalance"), symbol + QStringLiteral(" 1,000"));
    page->close_();
}

// A date written with its zone (a row from another device) is counted on its local day: the tile,
// the day summary's time and the Entire Report's first day show that day, not the written one.
TEST_F(CashBookScreenTest, ADateStoredWithItsZoneShowsOnItsLocalDay)
{
    // 11:00 local written in a zone where it falls on the day before or after.
    const auto zoned = [](const QDate& day) {
        const QDateTime local(day, QTime(11, 0));
        const int offset = local.offsetFromUtc() <= 3600 ? local.offsetFromUtc() + 13 * 3600 : local.offsetFromUtc() - 12 * 3600;
        const QDateTime written = local.toOffsetFromUtc(offset);
        EXPECT_NE(written.date(), day);
        return written.toString(Qt::ISODateWithMs);
    };
    const QDate old = today.addYears(-1);
    db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, entry_date, created_at) VALUES (?, ?, 'cash_in', 70, 'Sales', ?, ?)",
             {"z-today", business, zoned(today), zoned(today)});
    db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, entry_date, created_at) VALUES (?, ?, 'cash_in', 30, 'Sales', ?, ?)",
             {"z-old", business, zoned(old), zoned(old)});
    open();
    const QList<CashBookEntryTile*> tiles = screen->overviewTiles();
    ASSERT_EQ(tiles.size(), 1) << "today's row by its local day";
    EXPECT_EQ(labelText(tiles[0], "cashTileDay"), shownDate(localeProvider().state(), today, QStringLiteral("dd MMM")));

    const CashReportRequest entire = run(screen->reportFor(CashReportOptionsSheet::Choice::entire));
    ASSERT_EQ(entire.entries.size(), 2);
    EXPECT_EQ(entire.range.start, QDateTime(old, QTime(0, 0)));

    QWidget host;
    host.resize(400, 800);
    host.show();
    DailyCashSummaryPage* page = openDailyCashSummary(&host, today, Money::fromRupees(100), Money::fromRupees(70));
    ASSERT_TRUE(waitUntil([page] { return !page->reading() && page->dayEntries().size() == 1; }));
    settle();
    EXPECT_EQ(labelText(page, "dailyCashRowTime"), shownClockTime(localeProvider().state(), QTime(11, 0)));
    EXPECT_EQ(labelText(page, "dailyCashInHand"), symbol + QStringLiteral(" 100"));
    page->close_();
}

TEST_F(CashBookScreenTest, TheCashBookIsReachedFromTheFrameAndTheBillBook)
{
    registerBillBookPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go(QStringLiteral("/cash_book"));
    settle();
    // The page itself, not the "Coming in a later version" one.
    EXPECT_TRUE(qobject_cast<CashBookScreen*>(view.currentPage()) || view.currentPage()->findChild<CashBookScreen*>());
    // The bill book's bottom strip leads here too.
    view.resize(400, 800);
    routerProvider().go(QStringLiteral("/bill_book"));
    settle();
    auto* cashButton = view.currentPage()->findChild<QToolButton*>("billBookNav_CASH");
    ASSERT_TRUE(cashButton);
    cashButton->click();
    settle();
    EXPECT_EQ(routerProvider().location(), "/cash_book");
    EXPECT_TRUE(qobject_cast<CashBookScreen*>(view.currentPage()) || view.currentPage()->findChild<CashBookScreen*>());
}

TEST_F(CashBookScreenTest, AnEntryOpensItsLedgerEntryWhenTheLedgerHoldsItsId)
{
    db().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('ali', ?, 'Ali', '0300')", {business});
    cash("own", "cash_in", 75, today, QStringLiteral("Sales"), QStringLiteral("Walk-in sale"));
    const QString at = QDateTime(today, QTime(12, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    db().run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, payment_method, transaction_date, created_at) "
             "VALUES ('paid', ?, 'ali', 400, 'credit', 'payment_received', 'cash', ?, ?)",
             {business, at, at});
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    reread();
    routerProvider().go(QStringLiteral("/cash_book"));
    settle();
    auto* book = qobject_cast<CashBookScreen*>(view.currentPage());
    if (!book)
        book = view.currentPage()->findChild<CashBookScreen*>();
    ASSERT_TRUE(book);
    ASSERT_TRUE(waitUntil([book] { return book->overviewTiles().size() == 2; }));
    struct Row {
        const char* id;
        const char* route;
        const char* key;
    };
    for (const Row& r : {Row{"own", "/cash-entry-detail", "entry"}, Row{"paid", "/transaction-detail", "transaction"}}) {
        SCOPED_TRACE(r.id);
        CashBookEntryTile* tile = nullptr;
        for (CashBookEntryTile* t : book->overviewTiles())
            if (t->entry().id == QLatin1String(r.id))
                tile = t;
        ASSERT_TRUE(tile);
        emit tile->tapped();
        ASSERT_TRUE(waitUntil([&r] { return routerProvider().location() == QLatin1String(r.route); }));
        const QVariantMap extra = routerProvider().stack().last().extra.toMap();
        EXPECT_EQ(extra.value(QLatin1String(r.key)).toMap().value("id").toString(), QLatin1String(r.id));
        EXPECT_TRUE(extra.contains("partyName"));
        if (QLatin1String(r.id) == QLatin1String("paid")) {
            EXPECT_EQ(extra.value("runningBalance").toDouble(), 0.0);
            EXPECT_EQ(extra.value("partyName").toString(), "Ali");
        }
        routerProvider().pop();
        settle();
        book = qobject_cast<CashBookScreen*>(view.currentPage());
        if (!book)
            book = view.currentPage()->findChild<CashBookScreen*>();
        ASSERT_TRUE(book);
    }
}

TEST_F(CashBookScreenTest, EveryCashInAndCashOutButtonOpensTheEntryPageOfItsWay)
{
    open(400, 800);
    struct Row {
        const char* button;
        CashBookScreen::Tab tab;
        CashDirection direction;
    };
    for (const Row& r : {Row{"cashBookFabCashIn", CashBookScreen::overviewTab, CashDirection::cashIn},
                         Row{"cashBookOverviewCashOut", CashBookScreen::overviewTab, CashDirection::cashOut},
                         Row{"cashHistoryCashIn", CashBookScreen::historyTab, CashDirection::cashIn},
                         Row{"cashHistoryCashOut", CashBookScreen::historyTab, CashDirection::cashOut}}) {
        SCOPED_TRACE(r.button);
        screen->showTab(r.tab);
        settle();
        auto* button = namedChild<QPushButton>(screen.get(), r.button);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        button->click();
        CashEntryPage* page = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (page = screen->window()->findChild<CashEntryPage*>()) != nullptr; }));
        EXPECT_EQ(page->draft().direction, r.direction);
        delete page;
        settle();
    }
    // The History has no floating buttons.
    screen->showTab(CashBookScreen::historyTab);
    EXPECT_FALSE(namedChild<QPushButton>(screen.get(), "cashBookFabCashIn")->isVisible());

    // The day summary's buttons record on its own day.
    const QDate day = today.addDays(-4);
    DailyCashSummaryPage* summary = openDailyCashSummary(screen.get(), day, Money{}, Money{});
    settle();
    namedChild<QPushButton>(summary, "dailyCashOut")->click();
    CashEntryPage* page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = screen->window()->findChild<CashEntryPage*>()) != nullptr; }));
    EXPECT_EQ(page->draft().direction, CashDirection::cashOut);
    EXPECT_EQ(page->draft().entryDate.date(), day);
    delete page;
    summary->close_();
}

TEST_F(CashBookScreenTest, PicturesInEnglishAndUrdu)
{
    const QDate first(today.year(), today.month(), 1);
    cash("p1", "cash_in", 12500.50, today, QStringLiteral("Sales"), QStringLiteral("Morning counter"));
    cash("p2", "cash_out", 2300, today, QStringLiteral("Expense"), QStringLiteral("Electricity bill"));
    cash("p3", "cash_in", 800, first, QStringLiteral("Sales"));
    reread();
    const auto read = [](QWidget& w) -> QWidget* {
        auto* s = qobject_cast<CashBookScreen*>(&w);
        EXPECT_TRUE(waitUntil([s] { return !s->historyReading() && s->historyModel()->rowCount() > 0; }));
        return nullptr;
    };
    const auto history = [read](QWidget& w) -> QWidget* {
        read(w);
        qobject_cast<CashBookScreen*>(&w)->showTab(CashBookScreen::historyTab);
        settle();
        return nullptr;
    };
    renderLooks("cash_book_overview", [] { return new CashBookScreen; }, read, kWindowLooks);
    renderLooks("cash_book_history", [] { return new CashBookScreen; }, history, kWindowLooks);
    const auto day = [first](QWidget& w) -> QWidget* {
        DailyCashSummaryPage* page = openDailyCashSummary(&w, first, Money::fromRupees(800), Money::fromRupees(800));
        EXPECT_TRUE(waitUntil([page] { return !page->reading() && !page->dayEntries().isEmpty(); }));
        settle();
        return nullptr;
    };
    renderLooks("daily_cash_summary", [] { return new QWidget; }, day, kWindowLooks);
    const auto rangeSheet = [](QWidget& w) -> QWidget* {
        auto* sheet = new CashBookRangeSheet(Clock::instance().now().toLocalTime(), CashBookRange::initial(Clock::instance().now().toLocalTime()), &w);
        sheet->open();
        settle();
        return sheet;
    };
    renderLooks("cash_book_range_sheet", [] { return new QWidget; }, rangeSheet, kWindowLooks);
    const auto filterSheet = [](QWidget& w) -> QWidget* {
        auto* sheet = new CashBookFilterSheet({}, {QStringLiteral("Sales"), QStringLiteral("Expense"), QStringLiteral("Rent")}, &w);
        sheet->open();
        settle();
        return sheet;
    };
    renderLooks("cash_book_filter_sheet", [] { return new QWidget; }, filterSheet, kWindowLooks);

    chooseLanguage(QStringLiteral("ur"));
    CashBookScreen urdu;
    urdu.resize(400, 800);
    urdu.show();
    settle();
    EXPECT_EQ(urdu.layoutDirection(), Qt::RightToLeft);
    EXPECT_NE(labelText(&urdu, "cashBookHandTitle"), "CASH IN HAND");
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("cash_book_overview", [] { return new CashBookScreen; }, read, kUrduLooks);
    renderLooks("cash_book_history", [] { return new CashBookScreen; }, history, kUrduLooks);
    renderLooks("daily_cash_summary", [] { return new QWidget; }, day, kUrduLooks);
    renderLooks("cash_book_range_sheet", [] { return new QWidget; }, rangeSheet, kUrduLooks);
}

} // namespace cash_book_screen_test
} // namespace tv
