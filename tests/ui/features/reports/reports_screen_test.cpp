// The reports hub as a user meets it: the tabs change the overview, the entry count and the list
// (and what the sections are handed) but never the profit cards; nothing reads as zero before it
// is read; the overview's four cards stand in one row from 700 px; an empty period says so; a
// long period builds only the rows in sight; the file names stay safe; and its pictures.
#include "core/widgets/buttons.h"
#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/documents/report_theme.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/report_action_sheet.h"
#include "features/business/state/business_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/reports/widgets/report_date_range_sheet.h"
#include "support/ledger_listed.h"
#include "support/test_paths.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "features/reports/screens/hub/report_hub_actions.h"
#include "features/reports/services/period_entries_csv.h"
#include "core/platform/plugin_registry.h"
#include "support/fake_plugins.h"
#include "features/reports/screens/hub/report_hub_entry_list.h"
#include "features/reports/screens/hub/report_hub_overview_grid.h"
#include "features/reports/screens/hub/report_hub_profit_cards.h"
#include "features/reports/screens/reports_screen.h"
#include "features/reports/state/report_query_notifier.h"
#include "features/reports/state/report_range_key.h"
#include "features/reports/state/report_tables.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QMutex>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>

#include <future>
#include <map>
#include <memory>

namespace tv {
namespace {

// The books as the hub reads them, by period: the figures its notifiers answer and entries
// made up on demand, with the reads counted and, when a test says so, held on the worker.
struct HubBook {
    // Guards the other members: the test thread changes them while figure reads run on the worker.
    QMutex lock;
    std::map<ReportPeriod, PeriodFigures> figures;
    // While set, a figure read waits on this future. It is shared because several periods' reads
    // may wait on the same gate, each through its own copy.
    std::optional<std::shared_future<void>> hold;
    // Rows asked of the entry reader, all reads together.
    qint64 rowsRead = 0;
    int entryReads = 0;

    // Copies the hold under the lock but waits without it. A test takes the same lock to clear the
    // hold before it opens the gate, so a read that waited with the lock held would never end.
    PeriodFigures figuresOf(ReportPeriod period)
    {
        std::optional<std::shared_future<void>> held;
        {
            QMutexLocker locked(&lock);
            held = hold;
        }
        if (held)
            held->wait();
        QMutexLocker locked(&lock);
        // Returns a copy made under the lock. A period that has no figures yet gets a default
        // entry in the map.
        return figures[period];
    }
};

// Searches all widgets of the application, not the children of one window, so sheets and dialogs
// are found wherever they are parented. A hidden widget of the same name is passed over, and null
// means that none is on screen, which lets waitUntil poll it.
template <typename T>
T* hubVisible(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->objectName() == QLatin1String(name))
            return t;
    return nullptr;
}

// Entry i of a period: newest first, a credit entry every third row, else a payment received.
TransactionModel hubEntry(ReportPeriod period, qint64 i)
{
    TransactionModel t;
    // The id carries the period's number, so row 0 of daily and row 0 of yearly have different ids
    // although their amounts are equal. Tests rebuild the same id from the period and the index to
    // find a card.
    t.id = QStringLiteral("e%1_%2").arg(int(period)).arg(i);
    t.subType = i % 3 == 0 ? TransactionSubType::creditEntry : TransactionSubType::paymentReceived;
    t.type = i % 3 == 0 ? TransactionType::credit : TransactionType::income;
    // One rupee more per row: row 0 is 150000 paisas, Rs. 1500, and row 199999 is 150000 +
    // 19999900 = 20149900 paisas, Rs. 201499.
    t.amount = Money::fromPaisas(150000 + i * 100);
    // Odd rows have no notes, which makes their card fall back to the date.
    t.notes = i % 2 == 0 ? std::optional<QString>(QStringLiteral("row %1").arg(i)) : std::nullopt;
    // The date is the same in all rows, so their order comes from the index alone.
    t.transactionDate = QDateTime(QDate(2026, 12, 21), QTime(10, 0));
    return t;
}

// The parameters follow the order of the overview's cards, with given before debit, while
// PeriodFigures is filled with debit before given. All four are Money, so the compiler would not
// notice if the two were swapped here.
PeriodFigures hubFigures(qint64 collection, qint64 credit, qint64 given, qint64 debit, qint64 entries)
{
    return {Money::fromRupees(collection), Money::fromRupees(credit), Money::fromRupees(debit), Money::fromRupees(given), entries};
}

// Runs the hub on made-up books: SetUp puts notifiers that answer from the HubBook into the
// provider scope, and makeHub gives the entry list a reader over the same book. Showing the hub
// does not wait for its reads, so tests poll with waitUntil before they compare.
class ReportsScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Must come before the notifiers are registered, since their factories copy this pointer.
        // Shared ownership keeps the book alive for a reader that outlasts the test's own pointer.
        book = std::make_shared<HubBook>();
        // Each period has its own figures, so a card left on the wrong tab's value shows up.
        // Weekly is the empty period, and yearly has far more entries than could be built as
        // cards.
        book->figures = {
            {ReportPeriod::daily, hubFigures(5000, 1200, 7250, 300, 4)},
            {ReportPeriod::weekly, hubFigures(0, 0, 0, 0, 0)},
            {ReportPeriod::monthly, hubFigures(20000, 8000, 5000, 2500, 250)},
            {ReportPeriod::yearly, hubFigures(990000, 410000, 120500, 64000, 200000)},
        };
        // The hub finds these notifiers where its providers keep theirs.
        ProviderScope& scope = AppContext::current().scope();
        // Done before a hub exists: the scope hands out what is already stored under a type and
        // key, so the hub later gets these notifiers instead of creating its own.
        for (ReportPeriod period : ReportsScreen::kTabPeriods)
            scope.get<ReportQueryNotifier<PeriodFigures>>(
                [&scope, period, b = book] {
                    return new ReportQueryNotifier<PeriodFigures>(scope, QStringLiteral("Hub test figures"), QStringLiteral("The figures could not be read"),
                                                                  reportBookTables(),
                                                                  [period, b](SqliteConnection&, const QString&) { return b->figuresOf(period); });
                },
                KeepAlive::no, reportPeriodKey(period));
    }

    // Fetches the notifier that SetUp stored under the same type and key. The factory returns null
    // because it is not meant to run, so call this only for a period in kTabPeriods.
    ReportQueryNotifier<PeriodFigures>& figures(ReportPeriod period)
    {
        return AppContext::current().scope().get<ReportQueryNotifier<PeriodFigures>>([]() -> ReportQueryNotifier<PeriodFigures>* { return nullptr; },
                                                                                     KeepAlive::no, reportPeriodKey(period));
    }

    // Returns a hub that is not shown yet and belongs to the caller. The reader is set before
    // showing, so the list does not start on another source.
    ReportsScreen* makeHub()
    {
        auto* hub = new ReportsScreen;
        // The reader takes no part in the hold, which delays figures only. Its body has no
        // co_await, so it runs through in one go and never touches the captured book after a
        // suspension.
        hub->entryList()->setReader([b = book](ReportPeriod period, qint64 offset, int count) -> QCoro::Task<QueryOutcome<QList<TransactionModel>>> {
            QList<TransactionModel> rows;
            qint64 total = 0;
            {
                QMutexLocker locked(&b->lock);
                total = b->figures[period].entryCount;
                ++b->entryReads;
            }
            // A negative count means no limit. With 4 entries, offset 0 and count 50 give rows 0
            // to 3, and an offset at or past the total gives an empty list.
            for (qint64 i = offset; i < total && (count < 0 || i < offset + count); ++i)
                rows.append(hubEntry(period, i));
            {
                QMutexLocker locked(&b->lock);
                // Adds the rows really handed out, so a request that runs past the end counts just
                // the rows that were there.
                b->rowsRead += rows.size();
            }
            co_return QueryOutcome<QList<TransactionModel>>{rows, {}};
        });
        return hub;
    }

    std::unique_ptr<ReportsScreen> showHub(int width = 1366, int height = 768)
    {
        std::unique_ptr<ReportsScreen> hub(makeHub());
        hub->resize(width, height);
        hub->show();
        return hub;
    }

    static QString amountOf(ReportsScreen& hub, int card) { return hub.overview()->amountLabel(card)->text(); }
    static QStringList overviewTexts(ReportsScreen& hub)
    {
        return {amountOf(hub, 0), amountOf(hub, 1), amountOf(hub, 2), amountOf(hub, 3)};
    }
    // The amount on the first entry's card, brought into sight below the sections once it is read.
    static QString firstRowAmount(ReportsScreen& hub)
    {
        // Scrolls only once the entry has been read, because a card exists only for rows in sight.
        // The scrolling is a side effect that callers must allow for when the page's position
        // matters.
        if (hub.entryList()->entryAt(0))
            hub.entryList()->scrollToRow(0);
        // Cards are keyed by row and entry id, "0:e0_0" for the first daily row. The period inside
        // the id keeps a card left from another tab from matching. The result is an empty string
        // until the card is there, so this can be polled.
        QWidget* card = hub.entryList()->shownCard(QStringLiteral("0:") + hubEntry(hub.period(), 0).id);
        return card ? test::labelText(card, "reportHubEntryAmount") : QString();
    }

    std::shared_ptr<HubBook> book;
};

TEST_F(ReportsScreenTest, TabsChangeTheOverviewListAndCountButNotTheProfitCards)
{
    std::unique_ptr<ReportsScreen> hub = showHub();
    // The count and the monthly profit rest on different periods' reads, which can finish in
    // either order, so each gets its own wait.
    ASSERT_TRUE(test::waitUntil([&] { return hub->entryCount()->text() == QStringLiteral("4 entries"); }));
    // Collections 5,000 less payments given 7,250 today; 20,000 less 5,000 this month.
    ASSERT_TRUE(test::waitUntil([&] { return hub->profitCards()->monthlyAmount()->text() == QStringLiteral("Rs. 15,000"); }));
    EXPECT_EQ(hub->profitCards()->dailyAmount()->text(), QStringLiteral("-Rs. 2,250"));

    struct Case {
        ReportPeriod period;
        QStringList overview;
        QString count;
        int entryState; // of ReportsScreen::entryState(): 1 none, 3 listed
        QString firstAmount;
    };
    // Daily is opened first and therefore comes last here, so that every step really changes the
    // tab and the return to a period already seen is covered too. Weekly sits between two full
    // periods, which shows that old rows and figures are cleared.
    const Case cases[] = {
        {ReportPeriod::monthly, {"Rs. 20,000", "Rs. 8,000", "Rs. 5,000", "Rs. 2,500"}, "250 entries", 3, "+Rs. 1500"},
        {ReportPeriod::weekly, {"Rs. 0", "Rs. 0", "Rs. 0", "Rs. 0"}, "0 entries", 1, QString()},
        {ReportPeriod::yearly, {"Rs. 990,000", "Rs. 410,000", "Rs. 120,500", "Rs. 64,000"}, "200000 entries", 3, "+Rs. 1500"},
        {ReportPeriod::daily, {"Rs. 5,000", "Rs. 1,200", "Rs. 7,250", "Rs. 300"}, "4 entries", 3, "+Rs. 1500"},
    };
    for (const Case& c : cases) {
        const std::string row = period_entries_csv::periodName(c.period).toStdString();
        // Relies on the tabs standing in the order of the enum's values; the next check fails if
        // they drift apart.
        hub->tabs()->setCurrentIndex(int(c.period));
        EXPECT_EQ(hub->period(), c.period) << row;
        // Figures and count are awaited together, so a mix of the old tab's values and the new
        // one's does not pass.
        EXPECT_TRUE(test::waitUntil([&] { return overviewTexts(*hub) == c.overview && hub->entryCount()->text() == c.count; }))
            << row << ": " << overviewTexts(*hub).join(" | ").toStdString() << " / " << hub->entryCount()->text().toStdString();
        // For the empty week the expected amount is an empty string, which is what firstRowAmount
        // gives when there is no card.
        EXPECT_TRUE(test::waitUntil([&] { return hub->entryState()->currentIndex() == c.entryState && firstRowAmount(*hub) == c.firstAmount; }))
            << row << ": state " << hub->entryState()->currentIndex() << ", first row " << firstRowAmount(*hub).toStdString();
        // The sections follow the tab, from the period's first day.
        EXPECT_EQ(hub->inputs().period, c.period) << row;
        EXPECT_EQ(hub->inputs().periodStart.time(), QTime(0, 0)) << row;
        // Repeated on each tab: the cards keep the day's and the month's profit even while the
        // overview shows another period.
        EXPECT_EQ(hub->profitCards()->dailyAmount()->text(), QStringLiteral("-Rs. 2,250")) << row;
        EXPECT_EQ(hub->profitCards()->monthlyAmount()->text(), QStringLiteral("Rs. 15,000")) << row;
    }
}

TEST_F(ReportsScreenTest, FiguresNotReadYetShowNoZero)
{
    std::promise<void> gate;
    {
        // The hold is set before the notifiers are told to read again. The other way round, a read
        // could finish first and put a real figure where the placeholder is expected.
        QMutexLocker locked(&book->lock);
        book->hold = gate.get_future().share();
    }
    for (ReportPeriod period : ReportsScreen::kTabPeriods)
        figures(period).invalidate();
    std::unique_ptr<ReportsScreen> hub = showHub();
    test::settleLayout();
    // Four times the ellipsis, one for each overview card.
    EXPECT_EQ(overviewTexts(*hub), QStringList(4, QStringLiteral("\u2026")));
    EXPECT_EQ(hub->profitCards()->dailyAmount()->text(), QStringLiteral("\u2026"));
    EXPECT_EQ(hub->profitCards()->monthlyAmount()->text(), QStringLiteral("\u2026"));
    EXPECT_EQ(hub->entryCount()->text(), QStringLiteral("\u2026"));
    EXPECT_EQ(hub->entryState()->currentIndex(), 0) << "the entries' place shows that they are read";
    EXPECT_FALSE(hub->entryState()->widget(1)->isVisible()) << "no empty state before the count is known";
    {
        // Clearing the hold lets later reads through at once. Reads already waiting have their own
        // copy of the future and go on only when the gate opens below, after this lock has been
        // released.
        QMutexLocker locked(&book->lock);
        book->hold.reset();
    }
    gate.set_value();
    EXPECT_TRUE(test::waitUntil([&] { return amountOf(*hub, 0) == QStringLiteral("Rs. 5,000") && hub->entryCount()->text() == QStringLiteral("4 entries"); }));
}

TEST_F(ReportsScreenTest, AFailedReadSaysSoInsteadOfAFigure)
{
    std::unique_ptr<ReportsScreen> hub = showHub();
    // A good figure is shown first, so the test proves that a failed read replaces it and does not
    // leave the old amount standing.
    ASSERT_TRUE(test::waitUntil([&] { return amountOf(*hub, 0) == QStringLiteral("Rs. 5,000"); }));
    // The throwing hook must be in place before the invalidation, which starts the read that is to
    // fail.
    figures(ReportPeriod::daily).setBeforeRead([] { throw std::runtime_error("disk I/O error"); });
    figures(ReportPeriod::daily).invalidate();
    EXPECT_TRUE(test::waitUntil([&] { return amountOf(*hub, 0) == QStringLiteral("\u2014"); }));
    EXPECT_EQ(hub->profitCards()->dailyAmount()->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(hub->entryState()->currentIndex(), 2);
    EXPECT_TRUE(test::namedChild<QLabel>(hub.get(), "reportsHubFiguresError")->isVisible());
}

TEST_F(ReportsScreenTest, OverviewStandsInOneRowFrom700Wide)
{
    struct Case {
        int width;
        int rows;
        double ratio;
    };
    // 700 and 699 are the two sides of the breakpoint; 1000 and 360 lie well away from it.
    for (const Case c : {Case{1000, 1, 1.8}, Case{700, 1, 1.8}, Case{699, 2, 2.0}, Case{360, 2, 2.0}}) {
        ReportHubOverviewGrid grid;
        // The grid gets exactly the height it asks for at this width, because the card ratio and
        // the last check below hold only without spare height.
        grid.resize(c.width, grid.heightForWidth(c.width));
        grid.show();
        // Cards in one row share their y, so the number of different values is the number of rows.
        QSet<int> tops;
        for (int i = 0; i < 4; ++i)
            tops.insert(grid.card(i)->y());
        EXPECT_EQ(tops.size(), c.rows) << c.width;
        const QWidget* first = grid.card(0);
        // The tolerance absorbs the rounding of card sizes to whole pixels.
        EXPECT_NEAR(double(first->width()) / first->height(), c.ratio, 0.02) << c.width;
        EXPECT_EQ(grid.card(1)->x() - (first->x() + first->width()), ReportHubOverviewGrid::kGap) << c.width;
        EXPECT_LE(grid.card(3)->geometry().right(), c.width) << c.width;
        // QRect::bottom() is the last row inside the card, hence the + 1: a card at y 0 that is
        // 100 high has bottom 99 and fills a grid of height 100. No gap remains under the last
        // row.
        EXPECT_EQ(grid.height(), grid.card(3)->geometry().bottom() + 1) << c.width;
    }
}

TEST_F(ReportsScreenTest, TheHubLeadsToTheTaxReportAndTheAnalytics)
{
    std::unique_ptr<ReportsScreen> hub = showHub(1366, 768);
    for (const auto& [name, route] : {std::pair{"reportsHubTaxReport", "/reports/tax"}, std::pair{"reportsHubAnalytics", "/analytics"}}) {
        // Back to the hub's route before each button, so that the second pass does not start from
        // the page the first one opened.
        routerProvider().go(QStringLiteral("/reports"));
        auto* button = hub->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        button->click();
        EXPECT_TRUE(test::waitUntil([&] { return routerProvider().location() == QLatin1String(route); })) << name;
    }
}

TEST_F(ReportsScreenTest, AnEmptyPeriodShowsItsEmptyState)
{
    std::unique_ptr<ReportsScreen> hub = showHub(400, 800);
    hub->selectPeriod(ReportPeriod::weekly);
    ASSERT_TRUE(test::waitUntil([&] { return hub->entryCount()->text() == QStringLiteral("0 entries"); }));
    EXPECT_EQ(hub->entryState()->currentIndex(), 1);
    EXPECT_EQ(test::labelText(hub.get(), "reportsHubNoEntriesText"), QStringLiteral("No transactions recorded in this period."));
    // The key is that of the first weekly entry, whose period number is 1. A list without cards
    // passes as well, since either way no row is shown.
    EXPECT_EQ(hub->entryList()->cardCount() > 0 ? hub->entryList()->shownCard(QStringLiteral("0:e1_0")) : nullptr, nullptr);
}

TEST_F(ReportsScreenTest, AYearOfEntriesBuildsOnlyTheRowsInSight)
{
    std::unique_ptr<ReportsScreen> hub = showHub(1366, 768);
    hub->selectPeriod(ReportPeriod::yearly);
    // The first amount is the same in every filled period, but the card is looked up by the yearly
    // id, so this waits for the yearly rows and not for the daily ones shown before.
    ASSERT_TRUE(test::waitUntil([&] { return firstRowAmount(*hub) == QStringLiteral("+Rs. 1500"); }));
    ReportHubEntryList* list = hub->entryList();
    EXPECT_EQ(list->entryCount(), 200000);
    EXPECT_LT(list->cardCount(), 40) << "a pool of cards, not one per entry";
    // The last entry: only the stretch around it is read.
    list->scrollToRow(199999);
    // Row 199999 leaves remainder 1 when divided by 3, so it is a payment received, and its amount
    // is shown with a minus.
    const TransactionModel last = hubEntry(ReportPeriod::yearly, 199999);
    EXPECT_TRUE(test::waitUntil([&] { return list->shownCard(QStringLiteral("199999:") + last.id) != nullptr; }));
    QWidget* card = list->shownCard(QStringLiteral("199999:") + last.id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(test::labelText(card, "reportHubEntryAmount"), QStringLiteral("-Rs. 201499"));
    EXPECT_EQ(test::labelText(card, "reportHubEntryTitle"), QStringLiteral("Payment Received"));
    EXPECT_LT(list->cardCount(), 40);
    // Held to the end of the test, as the message reads the counter too. It is declared after the
    // hub and so is released before the hub is destroyed.
    QMutexLocker locked(&book->lock);
    // The total covers all reads since the hub was shown, the daily ones at the start included. It
    // stays within four stretches although the list jumped across 200000 rows.
    EXPECT_LE(book->rowsRead, 4 * ReportHubEntryList::kStretch) << "rows read in " << book->entryReads << " reads";
}

TEST_F(ReportsScreenTest, EntryRowsShowTheirSideTypeAndNotesOrDate)
{
    std::unique_ptr<ReportsScreen> hub = showHub(400, 800);
    ASSERT_TRUE(test::waitUntil([&] { return firstRowAmount(*hub) == QStringLiteral("+Rs. 1500"); }));
    struct Case {
        int row;
        QString title;
        QString subtitle;
        QString amount;
    };
    // Row 0: a credit entry with notes; row 1: a payment received without notes, 1,501.00.
    for (const Case& c : {Case{0, "Credit Entry", "row 0", "+Rs. 1500"}, Case{1, "Payment Received", "21 Dec 2026, 10:00 AM", "-Rs. 1501"}}) {
        hub->entryList()->scrollToRow(c.row);
        QWidget* card = hub->entryList()->shownCard(QString::number(c.row) + u':' + hubEntry(ReportPeriod::daily, c.row).id);
        ASSERT_NE(card, nullptr) << c.row;
        EXPECT_EQ(test::labelText(card, "reportHubEntryTitle"), c.title) << c.row;
        // Compares the full text, because an elided label may display a shortened one at this
        // width.
        EXPECT_EQ(test::namedChild<ElidedLabel>(card, "reportHubEntrySubtitle")->fullText(), c.subtitle) << c.row;
        EXPECT_EQ(test::labelText(card, "reportHubEntryAmount"), c.amount) << c.row;
    }
}

TEST_F(ReportsScreenTest, FileNamesAreSafeWhateverTheBusinessIsCalled)
{
    struct Case {
        const char* business;
        ReportPeriod period;
        const char* csv;
        const char* pdf;
    };
    // Each unsafe character becomes one underscore: the two dots and the slash of "../" give
    // "___", and the slash before "passwd" gives one more. The period is part of the CSV's name
    // but not of the PDF's.
    const Case cases[] = {
        {"My Business", ReportPeriod::daily, "My_Business_Report_daily.csv", "My_Business_Report.pdf"},
        {"Green Store", ReportPeriod::weekly, "Green_Store_Report_weekly.csv", "Green_Store_Report.pdf"},
        {"../etc/passwd", ReportPeriod::yearly, "___etc_passwd_Report_yearly.csv", "___etc_passwd_Report.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(period_entries_csv::fileName(QString::fromUtf8(c.business), c.period), QString::fromUtf8(c.csv)) << c.business;
        EXPECT_EQ(reportHubPdfFileName(QString::fromUtf8(c.business)), QString::fromUtf8(c.pdf)) << c.business;
    }
}

TEST_F(ReportsScreenTest, ASharedCsvThatFailsSaysWhy)
{
    auto* share = PluginRegistry::instance().get<test::FakeShare>(plugin_names::share);
    ASSERT_TRUE(share);
    // Set before the click, so that the share started by it is the one refused.
    share->failWith = QStringLiteral("no app takes the file");
    std::unique_ptr<ReportsScreen> hub = showHub(400, 800);
    // The share sheet refused: the hub says why, and never that it shared.
    hub->shareButton()->click();
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(SnackBar::lastText().startsWith(QStringLiteral("The CSV could not be shared: "))) << SnackBar::lastText().toStdString();
    EXPECT_GT(SnackBar::lastText().size(), QStringLiteral("The CSV could not be shared: ").size()) << "with its reason";
    // The button must come back after a failure so that the user can try again.
    EXPECT_TRUE(test::waitUntil([&] { return hub->shareButton()->isEnabled(); }));
    // The fake lives in the plugin registry and not in this test, so the failure is taken back.
    share->failWith.clear();
}

// The PDF is built from the saved ledger and not from the HubBook, so this test stores real
// entries and follows the whole path: range sheet, action sheet, preview, then the text of the
// finished pages.
TEST_F(ReportsScreenTest, PdfPrintsTheLedgerBookOfThePickedRangeUnderASafeName)
{
    setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed(); }));
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(1500), .notes = QStringLiteral("rice 10 kg"), .subType = TransactionSubType::creditEntry,
         .date = QDateTime(QDate::currentDate(), QTime(9, 30))})));
    // Ninety days back, outside the range picked below; its notes are the text that must not be
    // printed.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(700), .notes = QStringLiteral("old udhaar"), .subType = TransactionSubType::paymentReceived,
         .date = QDateTime(QDate::currentDate().addDays(-90), QTime(9, 30))})));
    SqliteConnection& db = AppContext::current().service<OfflineDatabase>().connection();
    Business business;
    // The id is taken from a saved entry, so the business made active is the one the entries
    // belong to.
    business.id = db.scalar("SELECT business_id FROM transactions LIMIT 1").toString();
    business.name = QStringLiteral("Green Store/2");
    BusinessState named = businessProvider().state();
    // Kept to put the provider back as it was at the end.
    const BusinessState before = named;
    named.businesses = {business};
    named.activeBusinessId = business.id;
    // Done before the hub is created, so that it opens with this name. The slash in it stays in
    // the sheet's title but must not reach the file name.
    businessProvider().setState(named);

    std::unique_ptr<ReportsScreen> hub = showHub(400, 800);
    EXPECT_EQ(hub->inputs().businessName, QStringLiteral("Green Store/2"));
    hub->pdfButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return hub->window()->findChild<ReportDateRangeSheet*>() != nullptr; }));
    // The last 30 days: the entry of 90 days ago stays out.
    QTest::mouseClick(hub->window()->findChild<ReportDateRangeSheet*>()->applyButton(), Qt::LeftButton);
    // Searched among all widgets, since the sheet need not be a child of the hub.
    ASSERT_TRUE(test::waitUntil([] { return hubVisible<ReportActionSheet>("reportActionSheet") != nullptr; }));
    auto* sheet = hubVisible<ReportActionSheet>("reportActionSheet");
    EXPECT_EQ(sheet->findChild<QLabel*>("reportSheetTitle")->text(), QStringLiteral("Green Store/2 Report"));
    QTest::mouseClick(sheet->downloadChoice(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return hubVisible<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
    auto* preview = hubVisible<PdfPreviewDialog>("pdfPreviewDialog");
    EXPECT_EQ(preview->fileName(), QStringLiteral("Green_Store_2_Report.pdf")) << "the name's separator never makes a path";
    QString text;
    for (int page = 0; page < preview->document()->pageCount(); ++page)
        text += preview->document()->getAllText(page).text().simplified() + u' ';
    EXPECT_TRUE(text.contains(QStringLiteral("rice 10 kg"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("old udhaar"))) << text.toStdString();
    qobject_cast<QDialog*>(preview)->reject();
    businessProvider().setState(before);
}

// The hub over the books themselves: entries saved through the ledger's store reach its cards,
// its overview and its list as the period's SQL reads them.
class ReportsHubBooksTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed(); }));
    }
    // Waits until the entry is saved. A failed assertion leaves only this helper, and the test
    // goes on to its own checks.
    void add(qint64 rupees, TransactionSubType subType, QDateTime when, QString notes)
    {
        ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(rupees), .notes = notes, .subType = subType, .date = when})));
    }
};

TEST_F(ReportsHubBooksTest, TheDaysEntriesReachTheCardsTheOverviewAndTheList)
{
    const QDate today = QDate::currentDate();
    // The times lie a few minutes after midnight and five minutes apart, which puts the entries in
    // today and fixes their order whatever order the store returns them in.
    add(5000, TransactionSubType::paymentReceived, QDateTime(today, QTime(0, 5)), QStringLiteral("cash sale"));
    add(7250, TransactionSubType::paymentGiven, QDateTime(today, QTime(0, 10)), QStringLiteral("stock from Metro"));
    add(1200, TransactionSubType::creditEntry, QDateTime(today, QTime(0, 15)), QStringLiteral("udhaar, Ali"));
    // Created directly and not through makeHub, so the list keeps its own reader and reads the
    // saved entries.
    std::unique_ptr<ReportsScreen> hub(new ReportsScreen);
    hub->resize(1366, 768);
    hub->show();
    ASSERT_TRUE(test::waitUntil([&] { return hub->entryCount()->text() == QStringLiteral("3 entries"); })) << hub->entryCount()->text().toStdString();
    // 5,000 received less 7,250 given; the 1,200 of credit does not count towards the profit.
    EXPECT_EQ(hub->profitCards()->dailyAmount()->text(), QStringLiteral("-Rs. 2,250"));
    QStringList overview;
    for (int i = 0; i < 4; ++i)
        overview.append(hub->overview()->amountLabel(i)->text());
    // The last card is zero because no entry of its kind was added, and here zero is a figure that
    // has been read.
    EXPECT_EQ(overview, (QStringList{"Rs. 5,000", "Rs. 1,200", "Rs. 7,250", "Rs. 0"}));
    // Newest first: the credit entry with its notes, commas kept.
    ASSERT_TRUE(test::waitUntil([&] { return hub->entryList()->entryAt(0) != nullptr; }));
    EXPECT_EQ(hub->entryList()->entryAt(0)->notes.value_or(QString()), QStringLiteral("udhaar, Ali"));
    EXPECT_EQ(hub->entryList()->entryAt(2)->notes.value_or(QString()), QStringLiteral("cash sale"));
}

TEST_F(ReportsScreenTest, HubTextsFollowTheLanguage)
{
    test::chooseLanguage(QStringLiteral("ur"));
    std::unique_ptr<ReportsScreen> hub = showHub();
    // The wait goes through translate(), and the check further down compares the same label with
    // the written-out text, so a missing translation does not pass.
    ASSERT_TRUE(test::waitUntil([&] { return hub->entryCount()->text() == QStringLiteral("4 ") + translate(QStringLiteral("entries")); }));
    EXPECT_EQ(test::labelText(hub.get(), "reportsHubOverviewHeading"), QStringLiteral("مدت کا جائزہ"));
    EXPECT_EQ(test::labelText(hub.get(), "reportsHubListHeading"), QStringLiteral("لین دین کی فہرست"));
    EXPECT_EQ(hub->entryCount()->text(), QStringLiteral("4 اندراجات"));
    // The tabs and the report names stay as written.
    EXPECT_EQ(hub->tabs()->tabText(0), QStringLiteral("Daily"));
    // The hub is still open: its labels must change in place, without being built again.
    test::chooseLanguage(QStringLiteral("ur_roman"));
    EXPECT_EQ(test::labelText(hub.get(), "reportsHubOverviewHeading"), QStringLiteral("Muddat ka Jaiza"));
    test::chooseLanguage(QStringLiteral("en"));
    EXPECT_EQ(test::labelText(hub.get(), "reportsHubOverviewHeading"), QStringLiteral("Period Overview"));
}

TEST_F(ReportsScreenTest, Pictures)
{
    // Brings a freshly made hub to a steady state before its picture is taken, so that the image
    // does not depend on how quickly the reads or the fade finish.
    const auto ready = [this](QWidget& screen) -> QWidget* {
        auto& hub = static_cast<ReportsScreen&>(screen);
        // The profit cards have faded in.
        EXPECT_TRUE(test::waitUntil([&] { return firstRowAmount(hub) == QStringLiteral("+Rs. 1500") && !hub.profitCards()->graphicsEffect(); }))
            << "first row " << firstRowAmount(hub).toStdString() << ", faded in " << !hub.profitCards()->graphicsEffect();
        // The page from its top, as it opens.
        hub.entryList()->verticalScrollBar()->setValue(0);
        return nullptr;
    };
    renderLooks(QStringLiteral("reports_hub"), [this] { return makeHub(); }, ready, kWindowLooks);
    const Look dark[] = {{"dark_desktop", true, false, 1366, 768}};
    renderLooks(QStringLiteral("reports_hub"), [this] { return makeHub(); }, ready, dark);
    // Chosen before the hubs of the next pictures are made, and set back to English afterwards.
    test::chooseLanguage(QStringLiteral("ur"));
    const Look urdu[] = {kWindowLooks[1], kWindowLooks[3]};
    renderLooks(QStringLiteral("reports_hub_urdu"), [this] { return makeHub(); }, ready, urdu);
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
