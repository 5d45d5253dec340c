// A member's page: found in the register or by the attached record, else "not found"; the
// calendar's grid; a day marked and cleared at once and for good; the history's month and type
// filters beside the month's figures; a removed payment in the recycle bin; "Pay Salary" offering
// only what is due; a delete that did not happen keeps the page and says why; the statement in the
// preview; the desktop frame on a wide window; marks from other counters on the mirror's notice;
// a change redrawing only its cards; payment days on this device's clock; and the page in a phone
// and a desktop window, in English and in Urdu.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/documents/report_theme.h"
#include "core/utils/clock.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/services/device_session_service.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/utils/file_names.h"
#include "features/dashboard/dashboard_fixed_zone.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/shell/widgets/desktop_header.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "features/staff/screens/staff_detail_screen.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "features/staff/widgets/staff_detail_calendar.h"
#include "l10n/currency_notifier.h"
#include "support/test_paths.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtPdf/QPdfDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Drives the staff member's page against the test's own database, store and providers, reaching
// its widgets mostly by object name. A test builds a page with open(), changes something through
// the page, a provider or the store, lets the event loop run, then reads labels, day letters and
// stored rows back. The fixture holds one page at a time and open() replaces it, so widget
// pointers taken from an earlier page are stale afterwards. The calendar's grid arithmetic is
// tested by itself, with no page and no database.
const QString kBusiness = QStringLiteral("6e5d4c3b-2a1f-4e0d-9c8b-7a6f5e4d3c2b");

class StaffDetailScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Connectivity is faked as off before a business becomes active, so it is already off when
        // the activation runs.
        test::fakeConnectivity().set(false);
        // The business row goes in before it is made active; the payments and marks in these tests
        // are kept under this id.
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kBusiness});
        test::run(BusinessService::instance().setActiveBusinessId(kBusiness));
        setLevel(4);
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
        // A fatal failure in SetUp keeps the test body from running, so a test that adds payments
        // starts with the payments provider loaded.
        ASSERT_TRUE(test::waitUntil([] { return staffPaymentsProvider().state().loaded; }));
    }
    void TearDown() override
    {
        // The page goes first, while the language and the services it uses are still in place; the
        // base teardown comes last.
        screen.reset();
        test::chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }
    // Role and level are set as a pair: 4 gives an owner, any other number a viewer carrying that
    // level.
    static void setLevel(int level)
    {
        DeviceSessionService::instance().setSession({{"role", level == 4 ? "owner" : "viewer"}, {"permission_level", level}});
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }

    // The record has a role but no designation, and it is not written to the register: pages show
    // it because open() attaches it. The 30,000 a month is the base of the balances expected
    // below.
    static StaffModel ali()
    {
        StaffModel s;
        s.id = QStringLiteral("st-ali");
        s.businessId = kBusiness;
        s.name = QStringLiteral("Ali Raza");
        s.role = QStringLiteral("Cashier");
        s.phoneNumber = QStringLiteral("0300-1234567");
        s.salaryType = QStringLiteral("Monthly");
        s.salary = Money::fromRupees(30000);
        return s;
    }
    // The new page is built before the old one is destroyed by the assignment. Passing nullopt as
    // the attached record leaves the register as the place to find the member. The wide size gives
    // the desktop look, and the wait keeps a test from reading day letters while the month is
    // still loading.
    StaffDetailScreen* open(const QString& id = QStringLiteral("st-ali"), std::optional<StaffModel> attached = ali())
    {
        screen = std::make_unique<StaffDetailScreen>(id, attached);
        screen->resize(1366, 768);
        screen->show();
        EXPECT_TRUE(test::waitUntil([&] { return !has("staffDetailMonthLoading"); })) << "the month's marks load";
        return screen.get();
    }
    // Visibility is asked relative to the page, so a widget that exists but is hidden inside it
    // counts as absent, the same as one that was never built.
    bool has(const char* name) const
    {
        auto* w = screen->findChild<QWidget*>(QLatin1String(name));
        return w && w->isVisibleTo(screen.get());
    }
    QString text(const char* name) const { return test::labelText(screen.get(), name); }
    QString letterOf(int day) const
    {
        auto* cell = screen->findChild<QToolButton*>(QStringLiteral("staffDetailDay_%1").arg(day));
        return cell ? cell->property("letter").toString() : QStringLiteral("<none>");
    }
    // Dialogs are searched from the application's top-level widgets rather than from the page, as
    // they need not be its children. Hidden ones are passed over, so null also means that a dialog
    // has closed.
    template <typename T = QWidget>
    static T* shown(const char* name)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (T* w : top->findChildren<T*>(QLatin1String(name)))
                if (w->isVisible())
                    return w;
        return nullptr;
    }
    // Digits are grouped the English way whatever language is chosen: 23000 gives the currency
    // symbol, a space and "23,000".
    static QString money(qint64 rupees)
    {
        return currencyProvider().state().symbol() + u' ' + QLocale(QLocale::English).toString(rupees);
    }
    // Reads the shown month from the store, past the page, to tell a mark that was saved from one
    // that is merely drawn.
    StaffMonthMarks storedMonth() const
    {
        return test::run(StaffStorage::instance().getAttendanceMapForStaffMonth(kBusiness, QStringLiteral("st-ali"), screen->year(), screen->month()));
    }
    // The month a payment counts for is given apart from its date. The tests rely on this:
    // payments with the default date of 5 January 2026 are expected under whatever month the page
    // shows.
    bool pay(const char* type, qint64 rupees, const QString& monthKey, QDateTime when = QDateTime(QDate(2026, 1, 5), QTime(10, 0)))
    {
        return test::run(staffPaymentsProvider().addPayment(StaffPaymentDraft{.staff = ali(),
                                                                               .type = QString::fromLatin1(type),
                                                                               .amount = Money::fromRupees(rupees),
                                                                               .monthKey = monthKey,
                                                                               .paymentDate = std::move(when)}));
    }
    // Counting back from day 1 avoids a day the earlier month lacks, and January gives December of
    // the year before.
    static QString otherMonth(const StaffDetailScreen& s)
    {
        const QDate before = QDate(s.year(), s.month(), 1).addMonths(-1);
        return StaffPayrollCalculator::formatMonthKey(before.year(), before.month());
    }

    std::unique_ptr<StaffDetailScreen> screen;
};

TEST(StaffDetailCalendarTest, WeeksStartOnMondayWithPlaceholdersAround)
{
    struct Case {
        const char* what;
        int year;
        int month;
        int rows;
        int firstCell;   // the column of day 1
        int lastRow;     // the row of the last day
        int lastColumn;  // and its column
    };
    // The expected cells follow from the weekday of day 1. March 2026 starts in column 6, so day
    // 31 has index 6 + 30 = 36: row 36 / 7 = 5, column 36 % 7 = 1, and six rows are needed.
    // February 2027 starts in column 0 and its 28 days end at index 27, row 3, column 6.
    const Case cases[] = {
        {"31 days from a Sunday: six rows, six placeholders first", 2026, 3, 6, 6, 5, 1},
        {"28 days from a Monday: exactly four rows", 2027, 2, 4, 0, 3, 6},
        {"29 days of a leap February from a Tuesday", 2028, 2, 5, 1, 4, 1},
        {"30 days from a Wednesday", 2026, 4, 5, 2, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StaffDetailCalendar::rowsOf(c.year, c.month), c.rows);
        for (int col = 0; col < c.firstCell; ++col)
            EXPECT_EQ(StaffDetailCalendar::dayAt(c.year, c.month, 0, col), 0) << "placeholder " << col;
        EXPECT_EQ(StaffDetailCalendar::dayAt(c.year, c.month, 0, c.firstCell), 1);
        EXPECT_EQ(StaffDetailCalendar::dayAt(c.year, c.month, c.lastRow, c.lastColumn), QDate(c.year, c.month, 1).daysInMonth());
        // When the month ends in column 6 the row has no cell after it, so the check for a
        // trailing placeholder is left out.
        if (c.lastColumn < 6)
            EXPECT_EQ(StaffDetailCalendar::dayAt(c.year, c.month, c.lastRow, c.lastColumn + 1), 0) << "after the last day";
    }
}

TEST_F(StaffDetailScreenTest, AMemberNeitherListedNorAttachedIsNotFound)
{
    // Neither source can supply this member: the id is not in the register and no record is
    // attached.
    open(QStringLiteral("st-nobody"), std::nullopt);
    EXPECT_TRUE(has("staffDetailNotFound"));
    EXPECT_EQ(text("staffDetailNotFound"), "Staff record not found.");
    EXPECT_FALSE(has("staffDetailActions")) << "only the back arrow is offered";
    EXPECT_FALSE(has("staffDetailPayrollCard"));

    // The default arguments attach the record, which is enough for the full page although this
    // member was never added to the register.
    open();
    EXPECT_FALSE(has("staffDetailNotFound"));
    EXPECT_TRUE(has("staffDetailActions"));
    EXPECT_EQ(text("staffDetailSubtitle"), "Cashier · 0300-1234567") << "the role when there is no designation";
    EXPECT_EQ(text("staffDetailRate"), money(30000) + QStringLiteral(" / Monthly"));
}

TEST_F(StaffDetailScreenTest, ADayMarkedOrClearedChangesAtOnceAndStaysSo)
{
    open();
    const int days = QDate(screen->year(), screen->month(), 1).daysInMonth();
    const QDate third(screen->year(), screen->month(), 3);
    const QString key = StaffPayrollCalculator::formatDateKey(third);
    // With no marks yet every day is blank, so the blank count equals the length of the month. The
    // same figure is expected again after the clear.
    EXPECT_EQ(letterOf(3), "-");
    EXPECT_EQ(text("staffDetailBlankCount"), QStringLiteral("Blank: %1").arg(days));

    EXPECT_TRUE(test::run(screen->updateDayStatus(third, QStringLiteral("half"))));
    EXPECT_EQ(letterOf(3), "H");
    EXPECT_EQ(text("staffDetailHalfCount"), "Half: 1");
    // The letter and the count come from the page, this value from the store: both have to agree
    // on the half day.
    EXPECT_EQ(storedMonth().value(key), "half");

    // Through the calendar as the owner does it: tap the day, choose Clear.
    screen->findChild<QToolButton*>("staffDetailDay_3")->click();
    ASSERT_TRUE(test::waitUntil([] { return shown("staffAttendanceDialog") != nullptr; }));
    QAbstractButton* clear = shown<QAbstractButton>("staffAttendanceRow___CLEAR__");
    ASSERT_TRUE(clear);
    clear->click();
    // The letter is waited for first and the store further down, because the page may show the
    // clear before the store has finished with it.
    ASSERT_TRUE(test::waitUntil([&] { return letterOf(3) == "-"; })) << "cleared at once";
    EXPECT_EQ(text("staffDetailBlankCount"), QStringLiteral("Blank: %1").arg(days));
    EXPECT_EQ(text("staffDetailHalfCount"), "Half: 0");
    // Clearing removes the day's key from the stored month; an entry left behind with an empty
    // status would fail here.
    ASSERT_TRUE(test::waitUntil([&] { return !storedMonth().contains(key); })) << "the clear reaches the store";

    // A new page (and a notice from another counter) reads the month again: the day stays blank.
    open();
    EXPECT_EQ(letterOf(3), "-");
    emit StaffStorage::instance().attendanceChanged(kBusiness);
    // Lets the notice be handled before the wait below. Without this the wait could end at once on
    // the marks from before the reload, and the last check would prove nothing about it.
    test::settle();
    EXPECT_TRUE(test::waitUntil([&] { return !has("staffDetailMonthLoading"); }));
    EXPECT_EQ(letterOf(3), "-");
}

TEST_F(StaffDetailScreenTest, TheHistoryFiltersAndARemovedPaymentGoesToTheRecycleBin)
{
    open();
    const QString month = screen->monthKey();
    ASSERT_TRUE(pay("salary", 5000, month));
    // Same date and member as the others but counted for the previous month, so it should appear
    // when all months are shown and never touch the shown month's balance.
    ASSERT_TRUE(pay("bonus", 1000, otherMonth(*screen)));
    ASSERT_TRUE(pay("advance", 2000, month));
    // Three payments are stored and two belong to the shown month. The balance is then 30,000 -
    // 5,000 - 2,000 = 23,000, without the bonus.
    ASSERT_TRUE(test::waitUntil([&] { return screen->historyShown().size() == 2; }));
    // Nothing marked counts as no absence: 30,000 earned, 7,000 paid out.
    EXPECT_EQ(text("staffDetailBalance"), money(23000));

    struct Case {
        bool allMonths;
        const char* type;
        QStringList types;
    };
    // The month and type filters combine: the bonus turns up when all months are shown and is gone
    // again when the list is held to the shown month, which leaves the history empty.
    const Case cases[] = {{false, "all", {"advance", "salary"}},
                          {true, "all", {"advance", "bonus", "salary"}},
                          {true, "bonus", {"bonus"}},
                          {false, "bonus", {}}};
    for (const Case& c : cases) {
        screen->setShowAllMonths(c.allMonths);
        screen->setHistoryType(QString::fromLatin1(c.type));
        test::settle();
        QStringList types;
        for (const StaffPaymentModel& p : screen->historyShown())
            types << p.type;
        // Sorted because this test is about which payments are shown, not their order.
        types.sort();
        EXPECT_EQ(types, c.types) << c.allMonths << " " << c.type;
        EXPECT_EQ(has("staffDetailHistoryEmpty"), c.types.isEmpty()) << c.allMonths << " " << c.type;
        EXPECT_EQ(text("staffDetailBalance"), money(23000)) << "the figures keep to the shown month";
    }

    // Narrowing to this month's salary leaves a single row, so the one remove button surely
    // belongs to the 5,000 payment.
    screen->setShowAllMonths(false);
    screen->setHistoryType(QStringLiteral("salary"));
    QList<QToolButton*> bins = screen->findChildren<QToolButton*>("staffDetailPaymentRemove");
    ASSERT_EQ(bins.size(), 1);
    // The id is taken before the click, since the list is empty afterwards and the bin entry is
    // matched by it.
    const QString id = screen->historyShown().first().id;
    bins.first()->click();
    ASSERT_TRUE(test::waitUntil([&] { return screen->historyShown().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    // With the 5,000 salary gone just the 2,000 advance counts: 30,000 - 2,000 = 28,000.
    EXPECT_EQ(text("staffDetailBalance"), money(28000));
    const auto& items = recycleBinProvider().state().items;
    const bool binned = std::any_of(items.begin(), items.end(), [&](const RecycleBinItem& item) {
        return item.entityType == StaffPaymentsNotifier::kBinKind && item.originalData.value("id").toString() == id;
    });
    EXPECT_TRUE(binned) << "the removed payment is in the recycle bin";
}

TEST_F(StaffDetailScreenTest, PaySalaryOffersOnlyWhatIsStillDue)
{
    open();
    struct Case {
        const char* what;
        qint64 paidBefore; // salary already paid this month, of 30,000 earned
        QString amount;    // what the dialog's amount starts with
    };
    // Payments stay stored from one row to the next, so the amounts add up. After 29,000 there is
    // 1,000 due, 1,000 more brings it to nothing, and the last 5,000 makes the balance -5,000.
    // Reordering or inserting rows changes what the later ones expect.
    const Case cases[] = {{"due 30,000", 0, "30000"}, {"due 1,000", 29000, "1000"}, {"nothing due", 1000, ""}, {"overpaid", 5000, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.paidBefore > 0)
            ASSERT_TRUE(pay("salary", c.paidBefore, screen->monthKey()));
        // The new payment has to reach the page's figures before the button is pressed, as the
        // dialog's amount starts from them.
        test::settle();
        screen->findChild<QAbstractButton*>("staffDetailPaySalary")->click();
        ASSERT_TRUE(test::waitUntil([] { return shown("staffPaymentDialog") != nullptr; }));
        auto* amount = shown<LabeledField>("staffPaymentAmount");
        ASSERT_TRUE(amount);
        EXPECT_EQ(amount->text(), c.amount);
        shown<QAbstractButton>("staffPaymentCancel")->click();
        // The dialog must be gone before the next row, or shown() could find this one instead of
        // the one opened next.
        ASSERT_TRUE(test::waitUntil([] { return shown("staffPaymentDialog") == nullptr; }));
    }
}

TEST_F(StaffDetailScreenTest, TheDeleteLeavesThePageOnlyOnceItHappened)
{
    // The register is loaded before the member is added, so the new member lands in a list that
    // has been read.
    ASSERT_TRUE(test::waitUntil([] { return staffProvider().state().loaded(); }));
    ASSERT_TRUE(test::run(staffProvider().addStaff(StaffDraft{.name = QStringLiteral("Bilal Khan"),
                                                              .phoneNumber = QStringLiteral("0301-7654321"),
                                                              .role = QStringLiteral("Helper"),
                                                              .salary = Money::fromRupees(18000)})))
        << staffProvider().lastError().value_or(QString()).toStdString();
    // The id is not chosen by the test, so the member is looked up by name after being added.
    std::optional<QString> id;
    for (const StaffModel& m : staffProvider().state().listOrEmpty())
        if (m.name == QLatin1String("Bilal Khan"))
            id = m.id;
    ASSERT_TRUE(id);
    // The list is put under the detail route, so there is somewhere to return to: the location
    // changes to "/staff_book" when the page is left and stays on the detail route when it is not.
    routerProvider().go(QStringLiteral("/staff_book"));
    startDetached(routerProvider().push(QStringLiteral("/staff_book/detail/") + *id));
    ASSERT_TRUE(test::waitUntil([&] { return routerProvider().location() == QStringLiteral("/staff_book/detail/") + *id; }));
    // Nothing is attached this time, so the page has to find the member in the register.
    open(*id, std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] { return has("staffDetailPayrollCard"); })) << "found in the register by its id";

    // Starts the delete, presses the named button in its question and returns what
    // confirmDeleteStaff() answered. Page and result are passed as parameters, not captured,
    // because a coroutine copies its parameters into its frame while the closure is gone after the
    // call. The shared result can still be written if the wait runs out first.
    auto answer = [&](const char* button) {
        auto done = std::make_shared<std::optional<bool>>();
        startDetached([](StaffDetailScreen* s, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            QCoro::Task<bool> deleting = s->confirmDeleteStaff();
            *out = co_await std::move(deleting);
        }(screen.get(), done));
        EXPECT_TRUE(test::waitUntil([] { return shown("staffDetailDeleteDialog") != nullptr; }));
        if (auto* b = shown<QAbstractButton>(button))
            b->click();
        EXPECT_TRUE(test::waitUntil([&] { return done->has_value(); }));
        // Without an answer this gives true, which fails the checks that expect a refusal; a
        // missing answer is also reported by the wait above.
        return done->value_or(true);
    };
    EXPECT_FALSE(answer("staffDetailDeleteCancel"));
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "turned down: nothing happens";
    EXPECT_TRUE(staffProvider().record(*id));

    // A delete the local file cannot take: the page stays and says why.
    db().run("ALTER TABLE staff_accounts RENAME TO staff_accounts_away");
    EXPECT_FALSE(answer("staffDetailDeleteConfirm"));
    db().run("ALTER TABLE staff_accounts_away RENAME TO staff_accounts");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(SnackBar::lastText().startsWith("Staff member was not deleted")) << SnackBar::lastText().toStdString();
    EXPECT_TRUE(has("staffDetailPayrollCard")) << "the page stays";
    EXPECT_EQ(routerProvider().location(), QStringLiteral("/staff_book/detail/") + *id);
    EXPECT_TRUE(staffProvider().record(*id));

    // The same page deletes once the table is back, which shows that the failed attempt left it
    // usable.
    EXPECT_TRUE(answer("staffDetailDeleteConfirm"));
    EXPECT_FALSE(staffProvider().record(*id)) << "deleted before the page left";
    EXPECT_EQ(routerProvider().location(), "/staff_book");
    const auto& items = recycleBinProvider().state().items;
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const RecycleBinItem& item) {
        return item.entityType == StaffNotifier::kBinKind && item.originalData.value("id").toString() == *id;
    })) << "the member's copy is in the recycle bin";
}

TEST_F(StaffDetailScreenTest, TheStatementOpensInThePreviewUnderTheMembersName)
{
    // The attached name differs from the usual one and has two spaces, so the file name shows both
    // whose statement it is and what becomes of the spaces.
    StaffModel member = ali();
    member.name = QStringLiteral("Ali Raza Khan");
    open(member.id, member);
    screen->findChild<QToolButton*>("staffDetailDownload")->click();
    ASSERT_TRUE(test::waitUntil([] { return shown<PdfPreviewDialog>("pdfPreviewDialog") != nullptr; }));
    PdfPreviewDialog* preview = shown<PdfPreviewDialog>("pdfPreviewDialog");
    // The preview keeps the name as its files are saved: letters, digits and underscores.
    EXPECT_EQ(preview->fileName(), safePdfFileName(QStringLiteral("Staff_Ali_Raza_Khan_") + screen->monthKey() + QStringLiteral(".pdf")));
    // The check above runs its expected name through safePdfFileName() as well. This one compares
    // with plain text, so a change in that function cannot alter both sides unnoticed.
    EXPECT_TRUE(preview->fileName().startsWith("Staff_Ali_Raza_Khan_")) << preview->fileName().toStdString();
    EXPECT_TRUE(preview->findChild<QLabel*>("previewTitle")->text().endsWith("Ali Raza Khan - Statement"));
    // At least one page means the preview holds a statement it could load, not just a title.
    EXPECT_GE(preview->document()->pageCount(), 1);
    preview->reject();
    test::settle();
}

TEST_F(StaffDetailScreenTest, TheDesktopFrameStandsAroundThePageOnAWideWindowOnly)
{
    open();
    auto* frame = screen->findChild<DesktopLayoutScaffold*>();
    ASSERT_NE(frame, nullptr);
    auto* back = screen->findChild<AppBar*>("staffDetailAppBar")->findChild<QToolButton*>("appBarBack");
    ASSERT_NE(back, nullptr);
    struct Case {
        int width;
        bool framed;
    };
    // The wide window comes twice, so the frame is also seen to return after a narrow window took
    // it away.
    for (const Case c : {Case{1366, true}, Case{400, false}, Case{1366, true}}) {
        SCOPED_TRACE(c.width);
        screen->resize(c.width, 768);
        ASSERT_TRUE(test::waitUntil([&] { return frame->isFramed() == c.framed; }));
        test::settleLayout();
        // The pointer is tested first, so a frame without a sidebar counts as not showing one.
        EXPECT_EQ(frame->sidebar() && frame->sidebar()->isVisibleTo(screen.get()), c.framed);
        if (c.framed)
            EXPECT_EQ(frame->header()->titleLabel()->text(), "Staff Profile & Payroll History");
        // The route is checked in the narrow window too: the frame keeps it while it is not drawn.
        EXPECT_EQ(frame->currentRoute(), "/staff_book");
        EXPECT_EQ(back->isVisibleTo(screen.get()), !c.framed) << "the sidebar stands for the back arrow";
        EXPECT_TRUE(has("staffDetailAppBar") && has("staffDetailActions")) << "the member's name and tools stay";
        EXPECT_EQ(test::labelText(screen.get(), "staffDetailSubtitle"), "Cashier · 0300-1234567");
    }
}

TEST_F(StaffDetailScreenTest, MarksFromAnotherCounterShowOnTheMirrorsNotice)
{
    open();
    const char* const domains[] = {"staff_accounts", "staff_attendance", "all"};
    int day = 0;
    for (const char* domain : domains) {
        SCOPED_TRACE(domain);
        // Each notice gets a day of its own, 1 to 3, so a letter drawn in an earlier round cannot
        // satisfy a later one.
        ++day;
        {
            // As the pull stores it: no notice of the store's own.
            const QSignalBlocker quiet(&StaffStorage::instance());
            ASSERT_TRUE(test::run(StaffStorage::instance().saveAttendance(kBusiness, QStringLiteral("st-ali"),
                                                                          QDate(screen->year(), screen->month(), day), QStringLiteral("present"))));
        }
        test::settle();
        // Proves that the block held: the mark is stored, yet the page still shows a blank day
        // until the mirror speaks.
        EXPECT_EQ(letterOf(day), "-") << "nothing told the page yet";
        emit RetailCloudMirror::instance().changes(QString::fromLatin1(domain));
        EXPECT_TRUE(test::waitUntil([&] { return letterOf(day) == "P"; })) << letterOf(day).toStdString();
    }
}

TEST_F(StaffDetailScreenTest, AChangeRebuildsOnlyTheCardsItTouches)
{
    open();
    // The register's first read is a change of member, which builds the whole page.
    ASSERT_TRUE(test::waitUntil([] { return staffProvider().state().loaded(); }));
    test::settle();
    // A QPointer turns null when its widget is destroyed. A card that was rebuilt therefore reads
    // as false and one left alone stays true, without touching freed memory.
    const auto card = [&](const char* name) { return QPointer<QWidget>(screen->findChild<QWidget*>(QLatin1String(name))); };
    QPointer<QWidget> month = card("staffDetailMonthCard");
    QPointer<QWidget> payroll = card("staffDetailPayrollCard");
    QPointer<QWidget> attendance = card("staffDetailAttendanceCard");
    ASSERT_TRUE(month && payroll && attendance);

    screen->setHistoryType(QStringLiteral("salary"));
    test::settle();
    EXPECT_TRUE(month && payroll && attendance) << "a history filter leaves the figures and the calendar as they are";

    ASSERT_TRUE(pay("bonus", 1500, screen->monthKey()));
    test::settle();
    EXPECT_TRUE(month && attendance) << "a payment leaves the month and the calendar";
    EXPECT_FALSE(payroll) << "and shows in the figures";
    // The old pointer is null by now, so the rebuilt card is looked up anew under the same name.
    payroll = card("staffDetailPayrollCard");
    ASSERT_TRUE(payroll);
    EXPECT_EQ(screen->summary().bonus, Money::fromRupees(1500));

    test::run(screen->updateDayStatus(QDate(screen->year(), screen->month(), 1), QStringLiteral("absent")));
    test::settle();
    EXPECT_TRUE(month) << "a mark leaves the month";
    EXPECT_FALSE(attendance) << "and redraws the calendar";
    EXPECT_EQ(letterOf(1), "A");
    // The page's order stays: month, figures, calendar, history.
    QStringList order;
    for (const char* name : {"staffDetailMonthCard", "staffDetailPayrollCard", "staffDetailAttendanceCard", "staffDetailHistoryCard"})
        order << QString::number(screen->findChild<QWidget*>(QLatin1String(name))->mapTo(screen.get(), QPoint()).y());
    QStringList sorted = order;
    // Compared as numbers: as text, "1000" would sort before "200".
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(order, sorted);
}

TEST_F(StaffDetailScreenTest, AHistoryRowShowsThePaymentsDayOnThisDevicesClock)
{
    // Five hours ahead of UTC: 21:30 UTC on the 9th is 02:30 on the 10th here.
    const test::DashboardFixedZone zone("PKT-5");
    open();
    // The time is late enough in UTC to fall on the next local day, and the 9th and 10th exist in
    // every month. A row that showed the UTC date would read the 9th.
    ASSERT_TRUE(pay("salary", 100, screen->monthKey(), QDateTime(QDate(screen->year(), screen->month(), 9), QTime(21, 30), Qt::UTC)));
    ASSERT_TRUE(test::waitUntil([&] { return has("staffDetailPaymentSubtitle"); }));
    const QString want = QLocale().toString(QDate(screen->year(), screen->month(), 10), QStringLiteral("dd MMM yyyy"));
    EXPECT_TRUE(text("staffDetailPaymentSubtitle").startsWith(want)) << text("staffDetailPaymentSubtitle").toStdString();
}

TEST_F(StaffDetailScreenTest, ThePageInEveryWindowLook)
{
    StaffModel member = ali();
    member.designation = QStringLiteral("Head Cashier");
    QDate today = Clock::instance().now().date();
    const QString month = StaffPayrollCalculator::formatMonthKey(today.year(), today.month());
    ASSERT_TRUE(pay("salary", 12000, month));
    ASSERT_TRUE(pay("advance", 2500, month));
    ASSERT_TRUE(pay("deduction", 500, month));
    // The first six days hold each kind of mark: 2 absent, 4 half, 5 leave, and 1, 3 and 6
    // present. They are saved before any page is built, so the pictures show a calendar in use.
    for (int d = 1; d <= 6; ++d)
        test::run(StaffStorage::instance().saveAttendance(kBusiness, member.id, QDate(today.year(), today.month(), d),
                                                          QString::fromLatin1(d == 2 ? "absent" : d == 4 ? "half" : d == 5 ? "leave" : "present")));
    renderLooks(
        QStringLiteral("staff_detail"),
        [member] { return new StaffDetailScreen(member.id, member); },
        [](QWidget& page) -> QWidget* {
            // The picture waits for the month's marks, as the page would otherwise be drawn while
            // still loading. No dialog is opened over it, so null is returned.
            test::waitUntil([&] { return !page.findChild<QWidget*>("staffDetailMonthLoading"); });
            return nullptr;
        },
        kWindowLooks);

    test::chooseLanguage(QStringLiteral("ur"));
    // The page is built after the language is chosen, so its texts and its right-to-left direction
    // are Urdu from the start.
    open(member.id, member);
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(test::englishTextsShown(screen.get()), QStringList{});
    // The last size keeps the phone's width but is 2400 high, to bring parts of the page into the
    // picture that lie below an 800-high window.
    for (const auto& [name, width, height] : {std::tuple{"staff_detail_urdu_desktop", 1366, 768}, std::tuple{"staff_detail_urdu_phone", 400, 800},
                                           std::tuple{"staff_detail_urdu_phone_whole", 400, 2400}}) {
        screen->resize(width, height);
        test::settleLayout();
        EXPECT_EQ(test::layoutFaults(*screen), QStringList{}) << name;
        test::renderPng(*screen, QString::fromLatin1(name), width, height);
    }
}

} // namespace
} // namespace tv
