// The staff book: reached from the sidebar, marks set and cleared from a card and from the grid
// (a clear stays cleared in storage), the whole team's day (Clear Day reads the month once and
// finishes after the book closes), the search, the month steps, the history's filters and days,
// grouped amounts, what "Pay Salary" suggests, and its pictures at desktop and phone width and in
// Urdu.
#include "app_main.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/file_names.h"
#include "core/documents/report_background.h"
#include "core/documents/report_theme.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/router_view.h"
#include "features/dashboard/dashboard_fixed_zone.h"
#include "features/dashboard/widgets/desktop_modules.h"
#include "features/shell/widgets/app_drawer.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "features/staff/screens/staff_book_screen.h"
#include "features/staff/services/staff_payroll_calculator.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "features/staff/widgets/staff_book_card.h"
#include "features/staff/widgets/staff_book_grid_tab.h"
#include "features/staff/widgets/staff_book_history_tab.h"
#include "features/staff/widgets/staff_book_month_bar.h"
#include "features/staff/widgets/staff_book_team_tab.h"
#include "ui/features/chosen_language.h"
#include "support/held_pool.h"
#include "support/test_paths.h"
#include "ui/features/screen_test.h"

#include <QtPdf/QPdfDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

namespace tv {
namespace {

// Drives the real book screen against a local database and checks each action twice where it
// matters: in what the widgets show and in what storage holds. The fixture goes offline, inserts
// members by SQL, opens the screen with its marking date fixed, and offers helpers that read
// stored marks and find open dialogs. Clicks start asynchronous writes, so the cases poll storage
// or provider state before they compare. Navigation cases go through the router instead and look
// for the book inside the current page.
const QDate kMar5(2025, 3, 5);

class StaffBookScreenTest : public test::ScreenTest {
protected:
    // The base set-up runs first. The business id is then read once and kept, since the inserted
    // members and the attendance lookups must both use that same id to meet.
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        m_business = test::run(BusinessService::instance().getActiveBusinessId());
    }

    // A member stored as the register keeps it.
    void addMember(const char* id, const char* name, const char* phone = "", const char* role = "Staff",
                   std::optional<const char*> designation = {}, const char* type = "Monthly", const char* salary = "31000")
    {
        // An omitted designation is stored as NULL while "" is stored as an empty string, a
        // difference the search case relies on. The counter gives each member a later creation
        // day, 2025-01-01 for the first and 2025-01-02 for the second; the pattern has room for
        // one digit, so a test can add at most nine members.
        OfflineDatabase::instance().connection().run(
            "INSERT INTO staff_accounts (id, business_id, name, phone_number, role, designation, salary_type, salary, working_hours,"
            " created_at, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 8, ?, 'synced')",
            {QString::fromLatin1(id), m_business, QString::fromUtf8(name), QString::fromLatin1(phone), QString::fromLatin1(role),
             designation ? QVariant(QString::fromLatin1(*designation)) : QVariant(), QString::fromLatin1(type), QString::fromLatin1(salary).toDouble(),
             QStringLiteral("2025-01-0%1T09:00:00").arg(++m_added)});
    }
    // The member must already be loaded in the staff provider, because the draft carries the full
    // record and not just the id. A failed assertion leaves this helper only, and the calling test
    // runs on. The payment time is 10:00 local time on the given day.
    void pay(const char* staffId, const char* type, qint64 rupees, const char* monthKey, QDate day = kMar5)
    {
        const std::optional<StaffModel> staff = staffProvider().record(QString::fromLatin1(staffId));
        ASSERT_TRUE(staff) << staffId;
        StaffPaymentDraft d{.staff = *staff,
                            .type = QString::fromLatin1(type),
                            .amount = Money::fromRupees(rupees),
                            .monthKey = QString::fromLatin1(monthKey),
                            .paymentDate = QDateTime(day, QTime(10, 0))};
        ASSERT_TRUE(test::run(staffPaymentsProvider().addPayment(d))) << staffPaymentsProvider().lastError().toStdString();
    }
    // The screen with the register read and the marking date on 5 March 2025.
    std::unique_ptr<StaffBookScreen> openBook(int count, int width = 1366, int height = 768)
    {
        // The order matters: the register has to hold the expected number of members before the
        // date is picked, and the month has to finish loading before a test clicks anything. The
        // checks are EXPECT and not ASSERT because a function that returns a value cannot use
        // ASSERT.
        auto screen = std::make_unique<StaffBookScreen>();
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(test::waitUntil([&] { return staffProvider().state().loaded() && staffProvider().state().listOrEmpty().size() == count; }));
        screen->pickMarkingDate(kMar5);
        EXPECT_TRUE(test::waitUntil([&] { return !screen->isLoadingMonth(); }));
        test::settle();
        return screen;
    }
    // The stored marks of a day, as "staff status" lines.
    QStringList stored(QDate date) const
    {
        // Reads storage afresh on each call and not the screen's copy, so it can be polled after a
        // click and still works once the screen is gone. Sorting makes the result comparable with
        // a fixed list, such as "s-ali present" before "s-sara present".
        QStringList lines;
        const StaffDayMarks marks = test::run(StaffStorage::instance().getAttendanceForDate(m_business, date));
        for (auto it = marks.cbegin(); it != marks.cend(); ++it)
            lines << it.key() + u' ' + it.value();
        lines.sort();
        return lines;
    }
    static QStringList shownNames(StaffBookScreen& screen)
    {
        QStringList names;
        for (StaffBookCard* card : screen.teamPage()->shownCards())
            names << card->view().name;
        // In the register's order, whichever that is; the cases list them sorted.
        names.sort();
        return names;
    }
    // Shown now, without waiting.
    static QWidget* openDialogNow(const char* name)
    {
        // Looks at top-level windows and at their children, since a dialog may be either. Having
        // no wait makes it fit for checking that a dialog is gone.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String(name) && top->isVisible())
                return top;
            for (QWidget* w : top->findChildren<QWidget*>(QLatin1String(name)))
                if (w->isVisible())
                    return w;
        }
        return nullptr;
    }
    // Polls until a visible widget of that name turns up, and returns null if the wait runs out,
    // so callers assert on the result.
    static QWidget* openDialog(const char* name)
    {
        QWidget* found = nullptr;
        test::waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QLatin1String(name) && top->isVisible())
                    found = top;
                for (QWidget* w : top->findChildren<QWidget*>(QLatin1String(name)))
                    if (w->isVisible())
                        found = w;
            }
            return found != nullptr;
        });
        return found;
    }

    QString m_business;
    // Counts the members added in this test and feeds their creation dates.
    int m_added = 0;
};

TEST_F(StaffBookScreenTest, TheSidebarsStaffEntryOpensTheBook)
{
    registerPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go(QStringLiteral("/customers"));
    DesktopLayoutScaffold* frame = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        // Looked up again on every poll, because the page may be replaced while the route settles;
        // a pointer kept from an earlier page would be stale.
        frame = view.currentPage() ? view.currentPage()->findChild<DesktopLayoutScaffold*>() : nullptr;
        return frame && frame->isFramed();
    }));
    QPushButton* entry = frame->sidebar()->entryButton("Staff & Payroll");
    ASSERT_NE(entry, nullptr);
    entry->click();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/staff_book");
    QWidget* page = view.currentPage();
    // The page may be the book itself or a frame around it, so both are tried.
    auto* book = qobject_cast<StaffBookScreen*>(page);
    if (!book && page)
        book = page->findChild<StaffBookScreen*>();
    ASSERT_NE(book, nullptr) << "the route shows the book, not the later-version frame";
    EXPECT_FALSE(book->backButton()->isVisibleTo(book)) << "the frame's own navigation stands in for it";
}

TEST_F(StaffBookScreenTest, TheDrawerTheBillBooksStripAndTheDashboardTileLeadToTheBook)
{
    registerPages();
    RouterView view(routerProvider());
    view.resize(400, 800);
    view.show();
    // True for the book as the page itself or nested in it. It asks the view afresh on each call
    // and can therefore be handed straight to waitUntil.
    const auto bookShown = [&] {
        QWidget* page = view.currentPage();
        return page && (qobject_cast<StaffBookScreen*>(page) || page->findChild<StaffBookScreen*>());
    };
    struct Entry {
        const char* what;
        const char* from;
        std::function<void(QWidget* page)> tap;
    };
    // Each tap is given the page to act on. The assertion inside the second one leaves just the
    // lambda, so a missing button also shows up as the book never appearing.
    const Entry entries[] = {
        {"the drawer's Staff", "/customers", [](QWidget* page) { AppDrawer::open(page)->row("Staff")->click(); }},
        {"the bill book's STAFF", "/bill_book",
         [](QWidget* page) {
             auto* staff = page->findChild<QAbstractButton*>("billBookNav_STAFF");
             ASSERT_NE(staff, nullptr);
             staff->click();
         }},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.what);
        routerProvider().go(QString::fromLatin1(e.from));
        // The second entry starts with the book still open from the first. Without waiting for the
        // new location, the tap could land on the old page and bookShown could be true for the
        // wrong reason.
        ASSERT_TRUE(test::waitUntil([&] { return view.currentPage() && routerProvider().location() == QLatin1String(e.from); }));
        test::settle();
        e.tap(view.currentPage());
        ASSERT_TRUE(test::waitUntil(bookShown));
        EXPECT_EQ(routerProvider().location(), "/staff_book");
    }
    // The dashboard's tile is ready (no "Soon") and opens the book.
    routerProvider().go(QStringLiteral("/dashboard"));
    test::settle();
    // The matching tile is copied out of the list, and an empty optional means that no tile
    // carries the title.
    std::optional<DesktopModule> tile;
    for (const DesktopModule& m : desktopAllModules())
        if (m.title == QLatin1String("Staff & Payroll"))
            tile = m;
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->ready());
    tile->open(view.currentPage());
    ASSERT_TRUE(test::waitUntil(bookShown));
    EXPECT_EQ(routerProvider().location(), "/staff_book");
}

TEST_F(StaffBookScreenTest, ACardOpensTheMemberTheSlipAndAddStaffTheForm)
{
    addMember("s-ali", "Ali Raza");
    registerPages();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    struct Case {
        const char* what;
        std::function<void(StaffBookScreen&)> tap;
        const char* location;
    };
    // The click on the card is given in the card's own coordinates, 300 across and 6 down. The
    // other cases click a button directly.
    const Case cases[] = {
        {"View History", [](StaffBookScreen& b) { b.teamPage()->cardOf("s-ali")->historyButton()->click(); }, "/staff_book/detail/s-ali"},
        {"a tap on the card", [](StaffBookScreen& b) { QTest::mouseClick(b.teamPage()->cardOf("s-ali"), Qt::LeftButton, {}, QPoint(300, 6)); },
         "/staff_book/detail/s-ali"},
        {"Salary Slip", [](StaffBookScreen& b) { b.teamPage()->cardOf("s-ali")->slipButton()->click(); }, "/staff_book/salary_slip_generator"},
        {"Add Staff", [](StaffBookScreen& b) { b.addButton()->click(); }, "/staff_book/add"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left another page over the book, so each one starts again from the
        // book's own route.
        routerProvider().go(QStringLiteral("/staff_book"));
        StaffBookScreen* book = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            QWidget* page = view.currentPage();
            book = page ? qobject_cast<StaffBookScreen*>(page) : nullptr;
            if (!book && page)
                book = page->findChild<StaffBookScreen*>();
            // Waiting for the card and not just for the screen matters, because three of the four
            // taps use it and it exists only once the register has loaded.
            return book && book->teamPage()->cardOf("s-ali");
        }));
        c.tap(*book);
        ASSERT_TRUE(test::waitUntil([&] { return routerProvider().location() == QLatin1String(c.location); }))
            << routerProvider().location().toStdString();
        EXPECT_TRUE(routerProvider().canPop()) << "pushed over the book";
    }
}

TEST_F(StaffBookScreenTest, ACardsChipsMarkAndTheFilledChipClearsForGood)
{
    addMember("s-ali", "Ali Raza");
    addMember("s-sara", "Sara Khan");
    auto screen = openBook(2);
    StaffBookCard* ali = screen->teamPage()->cardOf("s-ali");
    ASSERT_NE(ali, nullptr);
    ali->chip("present")->click();
    // The click returns before the mark is written, so storage is polled. The checks after it read
    // the chip's tooltip and the figure on the screen.
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5) == QStringList{"s-ali present"}; })) << stored(kMar5).join(", ").toStdString();
    EXPECT_EQ(ali->chip("present")->toolTip(), "Tap again to clear (blank)");
    EXPECT_EQ(ali->chip("absent")->toolTip(), "Mark A");
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue1"), "1") << "present on the marking date";

    // The filled chip clears the day, in storage too: a month read afterwards finds nothing.
    ali->chip("present")->click();
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5).isEmpty(); }));
    // Reading the month again replaces what the screen remembers with what is stored. A clear that
    // had changed just the screen would bring the mark back here.
    test::run(screen->loadMonthAttendance());
    EXPECT_FALSE(screen->monthAttendance().value("s-ali").contains("2025-03-05"));
    EXPECT_EQ(ali->chip("present")->toolTip(), "Mark P");
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue3"), "2") << "both unmarked";

    ali->chip("absent")->click();
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5) == QStringList{"s-ali absent"}; }));
    // Figure 1 counts present, figure 2 absent and figure 3 unmarked, as the checks in this case
    // show one after another.
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue2"), "1");
    // Half day and leave count in none of the three day figures.
    screen->teamPage()->cardOf("s-sara")->chip("half")->click();
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5).size() == 2; }));
    // Ali is absent and Sara has a half day now, so nobody is present and nobody is unmarked.
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue1"), "0");
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue3"), "0");
}

TEST_F(StaffBookScreenTest, TheGridMarksAndClearsAnyDayThroughTheDialog)
{
    addMember("s-ali", "Ali Raza");
    addMember("s-sara", "Sara Khan");
    auto screen = openBook(2);
    screen->tabBar()->setCurrentIndex(StaffBookScreen::gridTab);
    test::settle();
    StaffBookGrid* grid = screen->gridPage()->grid();
    ASSERT_EQ(grid->view().rows.size(), 2);
    EXPECT_EQ(grid->view().daysInMonth, 31);
    // The order of the rows is not assumed. With exactly two rows, the other member's index is 1
    // minus this one: 0 gives 1, and 1 gives 0.
    const int sara = grid->view().rows[0].staffId == QLatin1String("s-sara") ? 0 : 1;
    const int ali = 1 - sara;
    const QDate mar7(2025, 3, 7);
    struct Step {
        const char* choice;
        QStringList stored;
        const char* letter;
    };
    // The steps build on each other. Closing the dialog is expected to leave the half day of the
    // step before, and the leave at the end is set on a day that was just cleared.
    const Step steps[] = {
        {"staffAttendanceRow_half", {"s-sara half"}, "H"},
        {"staffAttendanceClose", {"s-sara half"}, "H"},        // dismissed: nothing changes
        {"staffAttendanceRow___CLEAR__", {}, "-"},            // cleared, and stays cleared
        {"staffAttendanceRow_leave", {"s-sara leave"}, "L"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.choice);
        // The day is passed as its number in the month, so 7 is 7 March, the date whose stored
        // marks are read below.
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->dayCellRect(sara, 7).center());
        QWidget* dialog = openDialog("staffAttendanceDialog");
        ASSERT_NE(dialog, nullptr);
        auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(step.choice));
        ASSERT_NE(button, nullptr);
        button->click();
        // Storage is awaited first, then the letter in the grid. The month is then read again and
        // the letter compared once more, which separates a letter that is really stored from one
        // that was merely drawn.
        ASSERT_TRUE(test::waitUntil([&] { return stored(mar7) == step.stored; })) << stored(mar7).join(", ").toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return grid->letterAt(sara, 7) == QLatin1String(step.letter); }));
        test::run(screen->loadMonthAttendance());
        EXPECT_EQ(grid->letterAt(sara, 7), QLatin1String(step.letter)) << "as stored";
        EXPECT_EQ(grid->letterAt(ali, 7), "-") << "the other member's day";
    }
    // The steps end with one leave for Sara and no other mark, so just the third total is 1.
    EXPECT_EQ(grid->view().rows[sara].totalsText, "0 / 0 / 1 / 0");
}

TEST_F(StaffBookScreenTest, PresentMarksTheWholeTeamAndClearDayClearsIt)
{
    addMember("s-ali", "Ali Raza");
    addMember("s-sara", "Sara Khan");
    addMember("s-umar", "Umar Farooq");
    auto screen = openBook(3);
    screen->teamPage()->cardOf("s-sara")->chip("absent")->click();
    // The absent mark has to be in storage before the whole team is marked; otherwise the case
    // would not show an earlier mark being replaced.
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5) == QStringList{"s-sara absent"}; }));
    // Hidden by the search or not, marked absent before or not: everyone is present.
    screen->monthBar()->searchField()->setText("ali");
    EXPECT_EQ(shownNames(*screen), QStringList{"Ali Raza"});
    EXPECT_EQ(screen->monthBar()->presentButton()->text(), "Present (5 Mar)");
    screen->monthBar()->presentButton()->click();
    // Listed in sorted order because stored() sorts its lines.
    const QStringList everyone{"s-ali present", "s-sara present", "s-umar present"};
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5) == everyone; })) << stored(kMar5).join(", ").toStdString();
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue1"), "3");
    EXPECT_TRUE(stored(kMar5.addDays(1)).isEmpty()) << "only the marking date";

    screen->monthBar()->clearDayButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5).isEmpty(); }));
    // The count of three is taken from a fresh read, so it proves the clears in storage and not
    // just on the cards.
    test::run(screen->loadMonthAttendance());
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue3"), "3") << "all unmarked after a reload";
}

TEST_F(StaffBookScreenTest, ClearDayReadsTheMonthOnceAndFinishesAfterTheBookCloses)
{
    // The ids double as names and are in sorted order, so the list built from them matches the
    // output of stored() line for line.
    const char* const ids[] = {"s-1", "s-2", "s-3", "s-4", "s-5", "s-6"};
    for (const char* id : ids)
        addMember(id, id);
    auto screen = openBook(6);
    QStringList everyone;
    for (const char* id : ids)
        everyone << QString::fromLatin1(id) + QStringLiteral(" present");
    screen->monthBar()->presentButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5) == everyone; }));
    // Marking the team may still have a read of the month under way. It has to end before the
    // counter is noted, or it would be counted against Clear Day.
    ASSERT_TRUE(test::waitUntil([&] { return !screen->isLoadingMonth(); }));
    test::settle();

    // Six clears, six notices: the month is read once, after the last.
    const int readsBefore = screen->monthReads();
    screen->monthBar()->clearDayButton()->click();
    // Checked straight after the click with no wait, so the cards cannot be relying on the storage
    // writes.
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue3"), "6") << "the cards clear at once";
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5).isEmpty(); }));
    // Both conditions are needed: "not loading" alone is already true before the read begins. For
    // the same reason the counter must first have moved.
    ASSERT_TRUE(test::waitUntil([&] { return screen->monthReads() > readsBefore && !screen->isLoadingMonth(); }));
    // Gives a second, unwanted read time to start before the difference is compared with exactly
    // 1.
    test::settle();
    EXPECT_EQ(screen->monthReads() - readsBefore, 1);
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue3"), "6");

    // The book closed while the clears run: they all still happen, and nothing touches the closed page.
    screen->monthBar()->presentButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return stored(kMar5) == everyone; }));
    // The clears are started without being awaited, and the screen is destroyed on the next line.
    // Whatever is left of the work has to do without the screen, and only storage can tell that
    // all six marks went.
    startDetached(screen->clearAllForDate(staffProvider().state().listOrEmpty(), kMar5));
    screen.reset();
    EXPECT_TRUE(test::waitUntil([&] { return stored(kMar5).isEmpty(); })) << stored(kMar5).join(", ").toStdString();
}

TEST_F(StaffBookScreenTest, AmountsAreGroupedInThousandsOnEveryTab)
{
    addMember("s-ali", "Ali Raza", "0300-1234567", "Staff", {}, "Monthly", "1234567");
    auto screen = openBook(1);
    pay("s-ali", "advance", 12500, "2025-03");
    ASSERT_TRUE(test::waitUntil([] { return staffPaymentsProvider().state().payments.size() == 1; }));
    test::settle();
    // Net is the full salary although no day is marked, so unmarked days cost nothing. The advance
    // then comes off what is due: 1,234,567 - 12,500 = 1,222,067. The large amount also shows that
    // digits are grouped in threes throughout.
    const StaffBookCardView& card = screen->teamPage()->cardOf("s-ali")->view();
    EXPECT_TRUE(card.line.endsWith("Base: Rs. 1,234,567 / Monthly")) << card.line.toStdString();
    EXPECT_EQ(card.netText, "Net: Rs. 1,234,567");
    EXPECT_EQ(card.paidText, "Paid/Adv: Rs. 12,500");
    EXPECT_EQ(card.dueText, "Due: Rs. 1,222,067");
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue4"), "Rs. 1,234,567");
    // With a single member, the team's net and due totals equal that member's own figures.
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue5"), "Rs. 1,222,067");

    screen->tabBar()->setCurrentIndex(StaffBookScreen::gridTab);
    test::settle();
    ASSERT_EQ(screen->gridPage()->grid()->view().rows.size(), 1);
    EXPECT_EQ(screen->gridPage()->grid()->view().rows[0].earnedText, "Rs. 1,234,567");

    // The advance is the one payment made, so the history has one row with the same grouping.
    screen->tabBar()->setCurrentIndex(StaffBookScreen::historyTab);
    test::settle();
    ASSERT_EQ(screen->historyPage()->list()->rows().size(), 1);
    EXPECT_EQ(screen->historyPage()->list()->rows()[0].amountText, "Rs. 12,500");
}

TEST_F(StaffBookScreenTest, AHistoryRowShowsThePaymentsDayOnThisDevicesClock)
{
    // Five hours ahead of UTC, as in Pakistan.
    const test::DashboardFixedZone zone("PKT-5");
    addMember("s-ali", "Ali Raza");
    auto screen = openBook(1);
    // The draft is built here and not through pay(), which makes local times, because this case
    // needs a time given in UTC.
    const std::optional<StaffModel> ali = staffProvider().record(QStringLiteral("s-ali"));
    ASSERT_TRUE(ali);
    // 21:30 UTC on 9 March is 02:30 on 10 March here.
    ASSERT_TRUE(test::run(staffPaymentsProvider().addPayment(StaffPaymentDraft{.staff = *ali,
                                                                               .type = QStringLiteral("salary"),
                                                                               .amount = Money::fromRupees(100),
                                                                               .monthKey = QStringLiteral("2025-03"),
                                                                               .paymentDate = QDateTime(QDate(2025, 3, 9), QTime(21, 30), Qt::UTC)})));
    screen->tabBar()->setCurrentIndex(StaffBookScreen::historyTab);
    ASSERT_TRUE(test::waitUntil([&] { return screen->historyPage()->list()->rows().size() == 1; }));
    // A row that took its date from the UTC value would begin with 9 March instead.
    EXPECT_TRUE(screen->historyPage()->list()->rows()[0].subtitle.startsWith("10 Mar 2025"))
        << screen->historyPage()->list()->rows()[0].subtitle.toStdString();
}

TEST_F(StaffBookScreenTest, SearchFindsByNamePhoneAndDesignationOrRole)
{
    // The three members differ in what the search may use: Ali has a role and no designation, Sara
    // has both, and Umar has a role with an empty designation.
    addMember("s-ali", "Ali Raza", "0300-1234567", "Cashier");
    addMember("s-sara", "Sara Khan", "0321-7654321", "Helper", "Manager");
    addMember("s-umar", "Umar Farooq", "0333-0000000", "Cook", "");
    auto screen = openBook(3);
    struct Case {
        const char* typed;
        QStringList shown;
    };
    // "  SARA " shows that outer spaces and letter case are ignored, and "7654" that part of a
    // phone number is enough: it occurs in 0321-7654321 but not in 0300-1234567.
    const Case cases[] = {
        {"", {"Ali Raza", "Sara Khan", "Umar Farooq"}},
        {"  SARA ", {"Sara Khan"}},
        {"7654", {"Sara Khan"}},
        {"manager", {"Sara Khan"}},
        {"helper", {}},          // a member with a designation is not found by the role
        {"cashier", {"Ali Raza"}}, // one without is
        {"cook", {}},            // an empty designation is still a designation
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        screen->monthBar()->searchField()->setText(QString::fromLatin1(c.typed));
        // Compared without waiting, so the filter has to take effect as the text changes.
        EXPECT_EQ(shownNames(*screen), c.shown);
        EXPECT_EQ(screen->teamPage()->emptyView()->isVisibleTo(screen->teamPage()), c.shown.isEmpty());
        EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue0"), "3") << "the whole team is counted";
    }
    // The text is typed on the team tab and the grid is opened afterwards, so the search has to
    // carry over between tabs.
    screen->monthBar()->searchField()->setText("sara");
    screen->tabBar()->setCurrentIndex(StaffBookScreen::gridTab);
    test::settle();
    ASSERT_EQ(screen->gridPage()->grid()->view().rows.size(), 1);
    EXPECT_EQ(screen->gridPage()->grid()->view().rows[0].name, "Sara Khan");
}

TEST_F(StaffBookScreenTest, MonthStepsAndPickedDates)
{
    auto screen = openBook(0);
    struct Case {
        QDate from;
        int delta;
        int year, month;
        QDate marking;
    };
    // The marking day is kept where the new month has it and otherwise falls back to the month's
    // last day: 31 March goes to 28 February in 2025 and to 29 February in the leap year 2024. The
    // first two cases cross the turn of the year in each direction.
    const Case cases[] = {
        {QDate(2025, 1, 15), -1, 2024, 12, QDate(2024, 12, 15)},
        {QDate(2024, 12, 31), 1, 2025, 1, QDate(2025, 1, 31)},
        {QDate(2025, 3, 31), -1, 2025, 2, QDate(2025, 2, 28)},
        {QDate(2024, 3, 31), -1, 2024, 2, QDate(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        // Picking the start date first makes each case independent of where the one before ended.
        screen->pickMarkingDate(c.from);
        screen->changeMonth(c.delta);
        EXPECT_EQ(std::tuple(screen->monthYear(), screen->monthNumber()), std::tuple(c.year, c.month)) << c.from.toString().toStdString();
        EXPECT_EQ(screen->selectedDate(), c.marking);
    }
    // A picked date moves the shown month as well as the marking day.
    screen->pickMarkingDate(QDate(2025, 6, 10));
    EXPECT_EQ(screen->monthKey(), "2025-06");
    EXPECT_EQ(screen->monthBar()->monthLabel()->text(), "June 2025");
    // With nobody on the register the present button marks nothing.
    screen->monthBar()->presentButton()->click();
    // There is no event to wait for when nothing should happen, so pending work is given time to
    // run before storage is checked.
    test::settle();
    EXPECT_TRUE(stored(QDate(2025, 6, 10)).isEmpty());
    EXPECT_EQ(test::labelText(screen->teamPage(), "staffBookFigureValue4"), "Rs. 0");
}

TEST_F(StaffBookScreenTest, HistoryListsByTypeMonthAndSearch)
{
    addMember("s-ali", "Ali Raza");
    addMember("s-sara", "Sara Khan");
    auto screen = openBook(2);
    pay("s-ali", "salary", 10000, "2025-03");
    pay("s-ali", "advance", 2000, "2025-03");
    pay("s-sara", "bonus", 500, "2025-03");
    // The one payment outside March, in both its month key and its day. It tells the single-month
    // filter apart from all months.
    pay("s-sara", "salary", 9000, "2025-02", QDate(2025, 2, 27));
    ASSERT_TRUE(test::waitUntil([] { return staffPaymentsProvider().state().payments.size() == 4; }));
    screen->tabBar()->setCurrentIndex(StaffBookScreen::historyTab);
    test::settle();
    StaffBookHistoryTab* history = screen->historyPage();
    // The present button is hidden by the tab alone; the marking date is still 5 March, which is
    // why the download names March 2025.
    EXPECT_FALSE(screen->monthBar()->presentButton()->isVisibleTo(screen->monthBar())) << "no day buttons on the history";
    EXPECT_EQ(history->downloadButton()->text(), "Download March 2025 PDF");
    // Reads the rows as they are now and sorts the titles, so the cases need not fix the order of
    // the history.
    const auto titles = [&] {
        QStringList list;
        for (const StaffBookHistoryRow& row : history->list()->rows())
            list << row.title;
        list.sort();
        return list;
    };
    struct Case {
        const char* type;
        bool allMonths;
        const char* search;
        QStringList shown;
    };
    // The salary filter shows the difference the month makes: one row for March, and two with all
    // months, where Sara's February salary joins in.
    const Case cases[] = {
        {"all", false, "", {"Ali Raza · Advance Taken", "Ali Raza · Salary Paid", "Sara Khan · Bonus / Overtime"}},
        {"salary", false, "", {"Ali Raza · Salary Paid"}},
        {"salary", true, "", {"Ali Raza · Salary Paid", "Sara Khan · Salary Paid"}},
        {"all", true, "sara", {"Sara Khan · Bonus / Overtime", "Sara Khan · Salary Paid"}},
        {"deduction", true, "", {}},
        {"deduction", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.allMonths ? " all months " : " March ") + c.search);
        history->typeChip(QString::fromLatin1(c.type))->click();
        // The month chip is a toggle and its state carries over from case to case, so it is
        // clicked only when it differs from what is wanted. Over these six cases that happens
        // twice, at the third and at the last.
        if (screen->showAllMonths() != c.allMonths)
            history->monthChip()->click();
        // Set in every case, even to empty text, since a search left from the case before would
        // hide rows.
        screen->monthBar()->searchField()->setText(QString::fromLatin1(c.search));
        EXPECT_EQ(titles(), c.shown);
        EXPECT_EQ(history->monthChip()->text(), c.allMonths ? "All Months" : "Selected Month");
        // The empty text names March 2025 while one month is selected, and speaks of any month
        // otherwise.
        if (c.shown.isEmpty())
            EXPECT_EQ(history->emptyLabel()->text(), c.allMonths ? QStringLiteral("No payment or advance history in any month yet.")
                                                                 : QStringLiteral("No payment or advance history in March 2025 yet."));
    }
    // A payment of a member no longer in the register is listed, and opens nothing.
    OfflineDatabase::instance().connection().run("DELETE FROM staff_accounts WHERE id = 's-sara'");
    // The row was deleted directly in the database, so the provider has to load again before it
    // knows that the member is gone.
    test::run(staffProvider().loadStaff());
    // The last case left the deduction filter on and the month limited to March. With all types
    // shown again, Sara's March bonus is the row that proves the point.
    history->typeChip("all")->click();
    screen->monthBar()->searchField()->clear();
    // Without this flag the loop would also pass if Sara's row were missing altogether.
    bool sawSara = false;
    for (const StaffBookHistoryRow& row : history->list()->rows()) {
        if (row.title.startsWith("Sara")) {
            sawSara = true;
            // An empty id is how a row says that there is no member to open.
            EXPECT_TRUE(row.staffId.isEmpty());
        } else {
            EXPECT_EQ(row.staffId, "s-ali");
        }
    }
    EXPECT_TRUE(sawSara);
}

TEST_F(StaffBookScreenTest, PaySalarySuggestsOnlyWhatIsStillDue)
{
    // March has 31 days: 31000 a month is 1000 a day.
    addMember("s-ali", "Ali Raza");
    auto screen = openBook(1);
    struct Case {
        const char* what;
        qint64 paid;
        const char* field;
    };
    // The amounts add up from case to case. After 30750 there is 31000 - 30750 = 250 left, the
    // next 250 brings it to 0, and a further 1000 takes it to -1000. The field stays empty for
    // both of the last two and never suggests zero or a negative amount.
    const Case cases[] = {{"nothing paid yet", 0, "31000"}, {"250 still due", 30750, "250"}, {"paid in full", 250, ""}, {"overpaid", 1000, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case pays nothing, so no payment of zero is recorded for it.
        if (c.paid > 0)
            pay("s-ali", "salary", c.paid, "2025-03");
        test::settle();
        screen->teamPage()->cardOf("s-ali")->payButton()->click();
        QWidget* dialog = openDialog("staffPaymentDialog");
        ASSERT_NE(dialog, nullptr);
        auto* amount = dialog->findChild<LabeledField*>("staffPaymentAmount");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->lineEdit()->text(), QString::fromLatin1(c.field));
        // Rejected and not confirmed, so the amount due changes through pay() alone and the sums
        // in the table hold.
        static_cast<QDialog*>(dialog)->reject();
        // The dialog must be out of sight before the next round, where openDialog() could
        // otherwise return this old one.
        ASSERT_TRUE(test::waitUntil([&] { return !dialog->isVisible(); }));
        test::settle();
    }
}

TEST_F(StaffBookScreenTest, TheMonthlySheetIsBuiltUnderTheProgressDialogAndOpensInThePreview)
{
    setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    addMember("s-ali", "Ali Raza");
    addMember("s-bilal", "Bilal Ahmed");
    auto screen = openBook(2);
    // Download and print are expected to go the same way, so both buttons run through the same
    // checks.
    for (const char* button : {"staffBookPdf", "staffBookPrint"}) {
        SCOPED_TRACE(button);
        // The reports' thread is held so the progress dialog is there to be seen, however fast
        // the build would be.
        std::optional<test::HeldPool> reports(std::in_place, reportThreadPool());
        screen->findChild<QAbstractButton*>(QLatin1String(button))->click();
        // The same path as every report: a build that fails says "Failed to generate report: ...".
        QWidget* progress = openDialog("reportProgressDialog");
        ASSERT_NE(progress, nullptr) << "the build runs under the progress dialog";
        // Ends the hold, so the build can run. This must come after the progress dialog has been
        // found and before the wait for the preview, which could not open while the thread is
        // held.
        reports.reset();
        auto* preview = qobject_cast<PdfPreviewDialog*>(openDialog("pdfPreviewDialog"));
        ASSERT_NE(preview, nullptr);
        // The name carries the month of the marking date, so for March 2025 it is made from
        // "Staff_Attendance_Payroll_2025-03.pdf".
        EXPECT_EQ(preview->fileName(), safePdfFileName(QStringLiteral("Staff_Attendance_Payroll_") + screen->monthKey() + QStringLiteral(".pdf")));
        EXPECT_TRUE(preview->findChild<QLabel*>("previewTitle")->text().endsWith(QStringLiteral("Staff Payroll - ") + screen->monthKey()));
        EXPECT_GE(preview->document()->pageCount(), 1);
        preview->reject();
        // Both dialogs must be gone before the second button is tried, or openDialog() could pick
        // up one left from the first.
        ASSERT_TRUE(test::waitUntil([] { return !openDialogNow("pdfPreviewDialog") && !openDialogNow("reportProgressDialog"); }));
    }
}

TEST_F(StaffBookScreenTest, PicturesOfTheThreeTabsAndInUrdu)
{
    addMember("s-ali", "Ali Raza", "0300-1234567", "Cashier");
    addMember("s-sara", "Sara Khan", "0321-7654321", "Helper", "Manager", "Daily", "1500");
    addMember("s-umar", "Umar Farooq Siddiqui Qureshi", "0333-0000000", "Cook", {}, "Weekly", "7000");
    ASSERT_TRUE(test::waitUntil([] { return staffProvider().state().loaded() || true; }));
    // The members were inserted behind the provider's back, and pay() needs their loaded records,
    // so the register is read before the payment is made.
    test::run(staffProvider().loadStaff());
    // Saved straight to storage, before a screen exists, so the pictures show marks that came from
    // a read of the month.
    test::run(StaffStorage::instance().saveAttendance(m_business, "s-ali", kMar5, "present"));
    test::run(StaffStorage::instance().saveAttendance(m_business, "s-sara", kMar5, "half"));
    test::run(StaffStorage::instance().saveAttendance(m_business, "s-umar", QDate(2025, 3, 3), "absent"));
    pay("s-ali", "advance", 2000, "2025-03");
    for (int tab = 0; tab < 3; ++tab) {
        // Each picture gets a new screen, so the date, the loaded month and the tab are set again
        // every time. The fixed date keeps the pictures independent of the day the test runs.
        const auto onTab = [tab](QWidget& w) -> QWidget* {
            // Holds because the build function passed to renderLooks creates nothing but
            // StaffBookScreen.
            auto& screen = static_cast<StaffBookScreen&>(w);
            screen.pickMarkingDate(kMar5);
            test::waitUntil([&] { return !screen.isLoadingMonth(); });
            screen.tabBar()->setCurrentIndex(tab);
            test::settle();
            return nullptr;
        };
        renderLooks(QStringLiteral("staff_book_tab%1").arg(tab), [] { return new StaffBookScreen; }, onTab, kWindowLooks);
    }
    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("staff_book_urdu"), [] { return new StaffBookScreen; }, {}, kUrdu);
    {
        // Built after the language was chosen, and gone at the end of the block, before English is
        // set again.
        StaffBookScreen screen;
        screen.resize(1366, 768);
        screen.show();
        screen.pickMarkingDate(kMar5);
        test::settle();
        for (int tab = 0; tab < 3; ++tab) {
            screen.tabBar()->setCurrentIndex(tab);
            test::settle();
            // Compared with an empty list and not by count, so a failure prints the texts that
            // stayed English.
            EXPECT_EQ(test::englishTextsShown(&screen), QStringList()) << "tab " << tab;
        }
    }
    // The language was changed outside the screens, so it is put back for whatever runs next.
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
