// The hub's whole tracking and comparison tabs over bills stored in the local file: empty and
// filled, the search and the cashier filter narrowing the days, a bill row opening the stored
// bill, the comparison's drop-down and windows, and both tabs as the owner sees them.
#include "core/documents/report_background.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "features/cashiers/widgets/cashier_compare_tab.h"
#include "features/cashiers/widgets/cashier_tracking_list.h"
#include "features/cashiers/widgets/cashier_tracking_tab.h"
#include "l10n/locale_notifier.h"
#include "support/held_pool.h"
#include "ui/features/screen_test.h"

#include <QtPdf/QPdfDocument>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

// Checks the tracking and comparison tabs over bills written to the local store, from the texts
// they show to clicks, PDFs and rendered pictures. The bills carry the id of the shop that SetUp
// makes active, and a test stores them before it opens the page that reads them. An AuditPage puts
// both tabs over one shared figures holder, so one period and one set of results serve the two.
// Results arrive through the event loop, so tests wait for a label or a number of days before they
// look closer. Most expected texts are compared without direction marks, which a reader cannot
// see.
const QString kAuditShop = QStringLiteral("f0000000-0000-4000-8000-0000000000e1");
const QString kUrduCustomer = QStringLiteral("محمد عارف");

// The text without its direction marks, as a reader sees it.
QString auditPlain(QString text)
{
    // Takes out the left-to-right mark (200E) and the right-to-left mark (200F) only; other
    // direction characters would stay and make a comparison fail.
    return text.remove(QChar(0x200E)).remove(QChar(0x200F));
}
QString plainLabel(const QWidget* root, const char* name)
{
    return auditPlain(test::labelText(root, name));
}
QStringList auditPlain(QStringList texts)
{
    // The list came in by value, so changing the texts in place leaves the caller's list alone.
    for (QString& t : texts)
        t = auditPlain(t);
    return texts;
}

QString plainHead(const CashierTrackingList* list, int group)
{
    return auditPlain(list->headText(group));
}

// The shown preview of a PDF (inside the window or a window of its own).
PdfPreviewDialog* shownPreview()
{
    // Looks at each top-level window first and then inside it. Only a visible dialog counts, since
    // a closed one can exist for a while until it is deleted; null means that none is shown.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<PdfPreviewDialog*>(w); d && d->isVisible())
            return d;
        for (PdfPreviewDialog* d : w->findChildren<PdfPreviewDialog*>())
            if (d->isVisible())
                return d;
    }
    return nullptr;
}

// Both tabs over one figures holder on "All Time", as the hub holds them.
struct AuditPage : QWidget {
    AuditPage() : figures(AppContext::current(), this)
    {
        // The stored bills are from March 2025, so a period tied to today would miss them. It is
        // set before the tabs are built, so they start on it.
        figures.setPeriod(CashierPeriod{QStringLiteral("all"), std::nullopt});
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        tracking = new CashierTrackingTab(figures, this);
        compare = new CashierCompareTab(figures, this);
        // Equal stretch gives each tab half the height; when one is hidden, the other gets the
        // whole window, which the rendered looks rely on.
        column->addWidget(tracking, 1);
        column->addWidget(compare, 1);
    }
    CashierSalesFigures figures;
    CashierTrackingTab* tracking;
    CashierCompareTab* compare;
};

class CashierAuditTabsTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Has to be the same id that bill() writes into each invoice, otherwise the tabs would be
        // reading another shop's bills.
        test::run(BusinessService::instance().setActiveBusinessId(kAuditShop));
    }

    // Ali sells twice on 5 March and takes one bill back; Sana sells atta before him and once on
    // the day before.
    static void storeShopDay()
    {
        // The bills are not stored in order of time: INV-1 of 10:00 goes in before INV-2 of 09:00.
        // The newest-first order the tests expect therefore has to come from created_at and not
        // from the order of storing.
        bill("INV-1", "2025-03-05T10:00:00.000", "Ali", 1200, {{"party_name", kUrduCustomer}});
        line("INV-1", "Milk", 2, 250, 500);
        line("INV-1", "Sugar", 1, 700, 700);
        bill("INV-2", "2025-03-05T09:00:00.000", "Sana", 600);
        // The one broken quantity of the day, there to check that 1.5 is written as "x1.50" while
        // whole numbers get no decimals.
        line("INV-2", "Atta", 1.5, 400, 600);
        // A return is a bill with a negative total that names the bill it came from; its line
        // carries a negative quantity too, -2 x 250 = -500.
        bill("RET-1", "2025-03-05T12:00:00.000", "Ali", -500, {{"returned_from_invoice_id", "INV-1"}, {"status", "returned"}});
        line("RET-1", "Milk", -2, 250, -500);
        bill("INV-4", "2025-03-05T14:00:00.000", "Ali", 300);
        line("INV-4", "Eggs", 12, 25, 300);
        bill("INV-0", "2025-03-04T18:00:00.000", "Sana", 150);
        line("INV-0", "Tea", 1, 150, 150);
    }
    static void bill(const QString& number, const QString& at, const QString& cashier, double total, QVariantMap more = {})
    {
        QVariantMap row{{"business_id", kAuditShop}, {"invoice_number", number}, {"total_amount", total}, {"paid_amount", total},
                        {"status", "paid"},        {"payment_method", "cash"},  {"created_at", at},      {"cashier_name", cashier}};
        // Values in more replace the defaults of the same key, which is how a return turns "paid"
        // into "returned".
        row.insert(more);
        // The bill number is also the row's id, so lines can refer to it and a test can delete a
        // bill by its number.
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("invoices", number, row))) << number.toStdString();
    }
    static void line(const QString& bill, const QString& name, double quantity, double price, double total)
    {
        // Counts on across all tests of the run, so no two lines get the same id.
        static int n = 0;
        const QVariantMap row{{"invoice_id", bill}, {"product_name", name}, {"quantity", quantity}, {"unit_price", price}, {"total_price", total}};
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("invoice_items", QStringLiteral("audit-l-%1").arg(++n), row)));
    }

    // The bill numbers the list shows, one text per day ("INV-4,RET-1"), newest first.
    static QStringList shownNumbers(const CashierTrackingList* list)
    {
        QStringList out;
        for (int g = 0; g < list->groupCount(); ++g) {
            QStringList day;
            // A row's title reads "02:00 PM • Ali • INV-4"; the part from the third field on is
            // the bill number.
            for (int r = 0; r < list->rowCount(g); ++r)
                day << list->rowTexts(g, r).title.section(QStringLiteral(" • "), 2);
            out << day.join(u',');
        }
        return out;
    }

    // Filled by openPage and not by SetUp, so that a test can store its bills first. It stays null
    // in the tests that show a list alone or build their own pages.
    std::unique_ptr<AuditPage> page;
    void openPage()
    {
        page = std::make_unique<AuditPage>();
        page->resize(1366, 900);
        page->show();
        // Clicks are sent to positions inside the list, so the window has to be on screen and laid
        // out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
};

} // namespace

TEST_F(CashierAuditTabsTest, TrackingOfAShopWithoutBillsSaysSo)
{
    openPage();
    CashierTrackingList* list = page->tracking->list();
    auto* pdf = test::namedChild<KitButton>(page->tracking, "cashierTrackingPdf");
    // An empty list looks the same before and after the first read, so the message is what tells
    // that the read is over.
    ASSERT_TRUE(test::waitUntil([&] { return plainLabel(page->tracking, "cashierTrackingMessage") == "No activity matches the selected filters."; }));
    EXPECT_FALSE(pdf->isEnabled()) << "no day: no PDF";
    EXPECT_FALSE(list->isVisible());
}

TEST_F(CashierAuditTabsTest, TrackingShowsTheDaysWithTheirBills)
{
    storeShopDay();
    openPage();
    CashierTrackingList* list = page->tracking->list();
    auto* pdf = test::namedChild<KitButton>(page->tracking, "cashierTrackingPdf");
    ASSERT_TRUE(test::waitUntil([&] { return list->groupCount() == 2; }));
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(pdf->isEnabled());
    // Days run newest first, and so do the bills within a day.
    EXPECT_EQ(shownNumbers(list), QStringList({"INV-4,RET-1,INV-1,INV-2", "INV-0"}));
    EXPECT_EQ(list->group(0).dateLabel, "05 Mar 2025 (Wed)");
    EXPECT_TRUE(plainHead(list, 0).endsWith(" • 1 ret (-Rs. 500)")) << plainHead(list, 0).toStdString();
    // A day without a return has no "ret" part at all, unlike the day above it.
    EXPECT_EQ(plainHead(list, 1), "1 bills • Rs. 150");
    EXPECT_EQ(auditPlain(list->chipTexts(1)), QStringList({QStringLiteral("Sana: 1 bills (Rs. 150)")}));
    ASSERT_EQ(auditPlain(list->chipTexts(0)).size(), 2);
    EXPECT_TRUE(auditPlain(list->chipTexts(0))[0].startsWith("Ali: ")) << "first appearance, newest bill first";
    EXPECT_TRUE(auditPlain(list->chipTexts(0))[0].endsWith(" • 1 ret (-Rs. 500)")) << auditPlain(list->chipTexts(0))[0].toStdString();

    struct Row {
        int index;
        const char* title;
        const char* items;
        const char* amount;
        bool flagged;
    };
    // Lines of a bill are joined by commas in one subtitle. A return is marked "[RET]" and loses
    // the sign of its quantity, so -2 reads "x2", while its amount keeps the minus and the row is
    // flagged.
    const Row rows[] = {
        {0, "02:00 PM • Ali • INV-4", "Eggs x12", "Rs. 300", false},
        {1, "12:00 PM • Ali • RET-1", "[RET] Milk x2", "-Rs. 500", true},
        {2, "10:00 AM • Ali • INV-1", "Milk x2, Sugar x1", "Rs. 1200", false},
        {3, "09:00 AM • Sana • INV-2", "Atta x1.50", "Rs. 600", false},
    };
    for (const Row& r : rows) {
        const CashierTrackingList::RowTexts t = list->rowTexts(0, r.index);
        QString title = t.title;
        title.remove(QChar(0x200E));
        EXPECT_EQ(title, r.title);
        // The stored bills name no shift, so each row falls under "Unscheduled / General".
        EXPECT_EQ(t.subtitle, QStringLiteral("Unscheduled / General • ") + r.items);
        EXPECT_EQ(auditPlain(t.amount), r.amount) << r.title;
        EXPECT_EQ(t.flagged, r.flagged) << r.title;
        // The badge is the cashier's first letter: the title's second field starts with "Ali",
        // which gives "A".
        EXPECT_EQ(t.badge, QString::fromUtf8(r.title).section(QStringLiteral(" • "), 1).left(1)) << r.title;
    }
}

TEST_F(CashierAuditTabsTest, SearchAndCashierFilterNarrowTheDays)
{
    storeShopDay();
    openPage();
    page->tracking->setCashierNames({"Ali", "Sana"});
    CashierTrackingList* list = page->tracking->list();
    ASSERT_TRUE(test::waitUntil([&] { return list->groupCount() == 2; }));
    auto* search = test::namedChild<QLineEdit>(page->tracking, "cashierTrackingSearch");
    struct Case {
        const char* what;
        QString typed;
        QStringList shown;
    };
    // Each case names the bills left per day; a day with none left goes altogether, so "atta"
    // leaves one day and "zzz" leaves no day. The empty search comes last to show that the whole
    // list returns.
    const Case cases[] = {
        {"a product of one line", "atta", {"INV-2"}},
        {"a cashier in another case, every day", "SANA", {"INV-2", "INV-0"}},
        {"the party name in Urdu", QStringLiteral("عارف"), {"INV-1"}},
        {"a bill number", "ret-1", {"RET-1"}},
        {"nothing matches", "zzz", {}},
        {"the search cleared", "", {"INV-4,RET-1,INV-1,INV-2", "INV-0"}},
    };
    for (const Case& c : cases) {
        // For the empty case, clearing is all there is to do; the empty branch below also keeps
        // front() away from a text without characters.
        search->clear();
        // Typed as the keys come; the Urdu letters as an input method hands them over.
        if (c.typed.isEmpty())
            ;
        else if (c.typed.front().unicode() < 0x80)
            QTest::keyClicks(search, c.typed);
        else
            search->insert(c.typed);
        EXPECT_TRUE(test::waitUntil([&] { return shownNumbers(list) == c.shown; })) << c.what << ": " << shownNumbers(list).join('|').toStdString();
    }
    // The search is cleared and the days are back by now, so this checks the label's wording and
    // not whether it is shown.
    EXPECT_EQ(plainLabel(page->tracking, "cashierTrackingMessage"), "No activity matches the selected filters.");

    auto* box = test::namedChild<QComboBox>(page->tracking, "cashierTrackingCashier");
    // The entry for all cashiers comes first, so the names start at index 1: Ali is 1 and Sana 2.
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), "All Cashiers (Audit Trail)");
    box->setCurrentIndex(1);
    // Qt sends activated only when a user picks an entry and not for setCurrentIndex, so the test
    // sends it itself.
    emit box->activated(1);
    // Ali's return stays among his bills, and 4 March disappears because only Sana sold on that
    // day.
    EXPECT_TRUE(test::waitUntil([&] { return shownNumbers(list) == QStringList({"INV-4,RET-1,INV-1"}); }))
        << shownNumbers(list).join('|').toStdString();
    EXPECT_EQ(page->tracking->cashier(), QStringLiteral("Ali"));
    box->setCurrentIndex(0);
    emit box->activated(0);
    EXPECT_TRUE(test::waitUntil([&] { return list->groupCount() == 2; }));
    EXPECT_EQ(page->tracking->cashier(), std::nullopt);

    // A chosen cashier who leaves the hub's list leaves the filter on all cashiers.
    box->setCurrentIndex(2);
    emit box->activated(2);
    ASSERT_TRUE(test::waitUntil([&] { return shownNumbers(list) == QStringList({"INV-2", "INV-0"}); }));
    page->tracking->setCashierNames({"Ali"});
    EXPECT_EQ(box->currentIndex(), 0);
    // Sana's filter showed two days as well, so the count alone would pass before the filter is
    // lifted; the first day has to start with INV-4 again.
    EXPECT_TRUE(test::waitUntil([&] { return list->groupCount() == 2 && shownNumbers(list)[0].startsWith("INV-4"); }));
}

TEST_F(CashierAuditTabsTest, ABillRowOpensTheStoredBillAndAGoneBillSaysSo)
{
    storeShopDay();
    openPage();
    CashierTrackingList* list = page->tracking->list();
    ASSERT_TRUE(test::waitUntil([&] { return list->groupCount() == 2; }));
    AppRouter& router = routerProvider();
    router.go(QStringLiteral("/cashier-dashboard"));
    test::settle();
    // Index 2 of the newest day is INV-1, after INV-4 and RET-1. The rows are painted and have no
    // widgets of their own, so the click goes to the viewport at the place that revealRow returns.
    const QRect row = list->revealRow(0, 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(test::waitUntil([&] { return router.location() == "/bill_preview"; }));
    const QVariantMap args = router.stack().last().resolution.page.args;
    EXPECT_EQ(args.value("billNo").toString(), "INV-1") << "the row under the click, read from the book";
    EXPECT_EQ(args.value("partyName").toString(), kUrduCustomer);

    // Leaves the preview, so that a bill opened by mistake in the next steps would show as a
    // changed location.
    router.go(QStringLiteral("/cashier-dashboard"));
    test::settle();
    // Deleted on another counter after the list was read: the row still shows until the next read.
    ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoices", "INV-4")));
    // Row 0 is INV-4, the bill just deleted.
    const QRect gone = list->revealRow(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, gone.center());
    EXPECT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "Bill INV-4 is no longer in the bill book."; })) << SnackBar::lastText().toStdString();
    EXPECT_EQ(router.location(), "/cashier-dashboard");

    // A read that fails says so: the bill may well still be in the book.
    SqliteConnection& db = context().service<OfflineDatabase>().connection();
    // With the table under another name, any read of invoices fails while the database itself
    // stays open.
    db.run("ALTER TABLE invoices RENAME TO invoices_away");
    SnackBar::clearLast();
    const QRect kept = list->revealRow(0, 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, kept.center());
    // Only the start and the end are compared, because the number depends on whether the list has
    // read again: without INV-4, row 2 is INV-2 and no longer INV-1.
    EXPECT_TRUE(test::waitUntil([] {
        return SnackBar::lastText().startsWith("Bill INV-") && SnackBar::lastText().endsWith(" could not be read. Please try again.");
    }))
        << SnackBar::lastText().toStdString();
    // The table gets its name back, so that whatever still reads invoices after this step finds it
    // again.
    db.run("ALTER TABLE invoices_away RENAME TO invoices");
    EXPECT_EQ(router.location(), "/cashier-dashboard");
}

TEST_F(CashierAuditTabsTest, ComparisonFollowsTheDropDown)
{
    storeShopDay();
    openPage();
    CashierCompareTab* tab = page->compare;
    // Listens from before the cashiers are set. The single signal counted further down then shows
    // that setCashiers sends none and only the owner's choice does.
    QSignalSpy chosen(tab, &CashierCompareTab::compareCashierChosen);
    tab->setCashiers({"Ali", "Sana"}, "Ali");
    auto* box = test::namedChild<QComboBox>(tab, "cashierCompareCashier");
    EXPECT_EQ(box->currentText(), "Ali");
    ASSERT_TRUE(test::waitUntil([&] {
        return page->figures.state().comparison && page->figures.state().comparison->cashierName == "Ali";
    }));
    ASSERT_TRUE(test::waitUntil([&] { return plainLabel(tab, "cashierCompareActivity").startsWith("Cashier Activity Window (All Time): "); }));
    // The window runs from Ali's first bill, INV-1 at 10:00, to his last, INV-4 at 14:00; the
    // return at 12:00 lies inside it.
    EXPECT_EQ(plainLabel(tab, "cashierCompareActivity"), "Cashier Activity Window (All Time): 05 Mar 10:00 AM  ->  05 Mar 02:00 PM");
    EXPECT_EQ(plainLabel(tab, "cashierCompareBeforeTitle"), "Before Shift");
    EXPECT_EQ(plainLabel(tab, "cashierCompareBeforeSubtitle"), "Store before Ali started");
    EXPECT_EQ(plainLabel(tab, "cashierCompareAfterSubtitle"), "Store after Ali ended");
    EXPECT_TRUE(plainLabel(tab, "cashierCompareWorkSubtitle").startsWith("Delta vs Before: ")) << plainLabel(tab, "cashierCompareWorkSubtitle").toStdString();
    EXPECT_TRUE(test::namedChild<QLabel>(tab, "cashierCompareWorkReturns")->isVisibleTo(tab)) << "Ali's window holds the return";
    EXPECT_EQ(plainLabel(tab, "cashierCompareWorkReturns"), "Returns (1): -Rs. 500");
    // No bill is later than INV-4, so the part after his shift has no return to show.
    EXPECT_FALSE(test::namedChild<QLabel>(tab, "cashierCompareAfterReturns")->isVisibleTo(tab));
    const QList<QLabel*> names = tab->findChildren<QLabel*>("cashierCompareBoardName");
    ASSERT_EQ(names.size(), 2) << "every cashier of the period side by side";
    // Over both days Ali has 1200 - 500 + 300 = 1000, and Sana 600 + 150 = 750.
    EXPECT_TRUE(names[0]->text().startsWith("Ali")) << "highest net first";

    box->setCurrentIndex(1);
    emit box->activated(1);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), "Sana");
    // The tab reads the new cashier's figures itself; here nothing answers the signal on the hub's
    // side.
    EXPECT_TRUE(test::waitUntil([&] { return plainLabel(tab, "cashierCompareBeforeSubtitle") == "Store before Sana started"; }));

    // The hub falls back to a name its list lacks: the drop-down shows the list's first name and
    // the activity line the cashier as handed over.
    tab->setCashiers({"Sana"}, "Owner / Main Counter");
    EXPECT_EQ(box->currentText(), "Sana");
    EXPECT_TRUE(test::waitUntil([&] { return plainLabel(tab, "cashierCompareActivity") == "No bills recorded by Owner / Main Counter in All Time."; }))
        << plainLabel(tab, "cashierCompareActivity").toStdString();
    // A cashier without bills has no window, so the returns line shown for Ali has to be hidden
    // again.
    EXPECT_FALSE(test::namedChild<QLabel>(tab, "cashierCompareWorkReturns")->isVisibleTo(tab));

    tab->setCashiers({}, "Owner / Main Counter");
    // An empty list leaves nothing selected, and the box then shows its placeholder.
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(box->placeholderText(), "Select Cashier");
}

// A name is the owner's text: a "%3" in it is no place for the figures.
TEST_F(CashierAuditTabsTest, ABoardNameHoldingAPercentSignReadsWhole)
{
    bill("INV-9", "2025-03-05T10:00:00.000", "Ali %3", 900);
    line("INV-9", "Milk", 2, 250, 500);
    line("INV-9", "Sugar", 1, 400, 400);
    openPage();
    page->compare->setCashiers({"Ali %3"}, "Ali %3");
    EXPECT_TRUE(test::waitUntil([&] {
        const QList<QLabel*> names = page->compare->findChildren<QLabel*>("cashierCompareBoardName");
        // In a chain of QString::arg calls, the "%3" that came in with the name would be taken for
        // a place marker and printed as a figure. The 1 and the 2 are the one bill with its two
        // products.
        return names.size() == 1 && auditPlain(names[0]->text()) == "Ali %3 (1 bills • 2 products)";
    }));
}

TEST_F(CashierAuditTabsTest, ComparisonWithoutBillsHasNothingToRank)
{
    openPage();
    page->compare->setCashiers({}, "Owner / Main Counter");
    // A comparison exists even when there are no bills, so having one means only that the read is
    // done; the labels below tell that it is empty.
    ASSERT_TRUE(test::waitUntil([&] { return page->figures.state().comparison.has_value() && !page->figures.state().loading; }));
    EXPECT_TRUE(test::waitUntil([&] { return plainLabel(page->compare, "cashierCompareBoardEmpty") == "No sales data in All Time to compare."; }));
    EXPECT_EQ(plainLabel(page->compare, "cashierCompareActivity"), "No bills recorded by Owner / Main Counter in All Time.");
    EXPECT_EQ(plainLabel(page->compare, "cashierCompareBoardTitle"), "All Cashiers Side-by-Side Comparison (All Time)");
}

TEST_F(CashierAuditTabsTest, YearsOfDaysArePaintedNotBuiltAndRowsStayUnderTheClick)
{
    // Two years of days, twenty cashiers each: laid out at typical chip widths, each day exactly
    // once it comes into sight.
    QList<WholeTrackingDateGroup> groups;
    // Makes 730 days with 20 cashiers and 3 bills each: 14,600 chips and 2,190 bill rows, far too
    // many for a widget apiece.
    for (int d = 0; d < 730; ++d) {
        WholeTrackingDateGroup g;
        g.dateLabel = QStringLiteral("Day %1").arg(d);
        g.billCount = 3;
        g.netSales = Money::fromRupees(1000 + d);
        // Twenty names of this length are much wider than the 700 pixel list, so a day's chips
        // need several lines and its height is not known before it is laid out.
        for (int c = 0; c < 20; ++c)
            g.cashiers.append({QStringLiteral("Cashier number %1 of the shop").arg(c), CashierDayBreakdown{1, Money::fromRupees(10 * c + d), c % 2, Money::fromRupees(5)}});
        for (int b = 0; b < 3; ++b) {
            auto bill = std::make_shared<CashierBill>();
            // The number holds the day and the row, so an opened bill tells exactly where the
            // click landed: D365-B1 is the second bill of day 365.
            bill->invoiceNumber = QStringLiteral("D%1-B%2").arg(d).arg(b);
            bill->cashierName = QStringLiteral("Ali");
            g.invoices.push_back(bill);
        }
        groups.append(g);
    }
    CashierTrackingList list;
    list.resize(700, 600);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setGroups(groups, {}, QStringLiteral("Rs."));
    // A scrolling list has a viewport and scroll bars of its own, so the limit is a small number
    // and not zero.
    EXPECT_LT(list.findChildren<QWidget*>().size(), 10) << "no widget per day or bill";
    QSignalSpy opened(&list, &CashierTrackingList::billActivated);
    // Jumps to the end, the start, the middle and back near the end. Rows are thus reached over
    // days that were never in sight, where a wrongly assumed height would put another bill under
    // the click.
    for (const auto& [group, row] : {std::pair{729, 2}, std::pair{0, 0}, std::pair{365, 1}, std::pair{728, 0}}) {
        const QRect at = list.revealRow(group, row);
        // A row that was not fully scrolled into reach would send the click outside the list.
        ASSERT_TRUE(list.viewport()->rect().contains(at.center())) << group;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at.center());
        ASSERT_FALSE(opened.isEmpty()) << group;
        // Taking the signal out of the spy leaves it empty, so the next round cannot pass on this
        // round's click.
        EXPECT_EQ(opened.takeLast()[0].value<CashierBillRef>()->invoiceNumber, QStringLiteral("D%1-B%2").arg(group).arg(row));
    }

    // From the keyboard: Down walks over the end of a day into the next, Up comes back, Enter opens.
    list.setFocus();
    // The first Down lands on D0-B0 and the fourth on D1-B0, past the three bills of day 0; Up
    // then goes back to D0-B2. The mouse clicks before this do not change where the walk starts.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.takeLast()[0].value<CashierBillRef>()->invoiceNumber, "D0-B2");
}

TEST_F(CashierAuditTabsTest, EachTabsPdfOpensInThePreview)
{
    storeShopDay();
    openPage();
    page->compare->setCashiers({"Ali", "Sana"}, "Ali");
    // Both tabs need their figures before their PDF buttons are of use, and the two may not be
    // ready at the same moment.
    ASSERT_TRUE(test::waitUntil([&] { return page->tracking->list()->groupCount() == 2 && page->figures.state().comparison.has_value(); }));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The text in printed is the report's heading, looked for in the text of the first page.
    struct Case {
        QWidget* tab;
        const char* button;
        QString fileName;
        const char* printed;
    };
    const Case cases[] = {
        {page->tracking, "cashierTrackingPdf", "Whole_Cashier_Tracking_" + today + ".pdf", "Whole Date-by-Date Cashier Tracking"},
        {page->compare, "cashierComparePdf", "Cashier_Compare_" + today + ".pdf", "Before vs After Shift Compare"},
    };
    for (const Case& c : cases) {
        auto* button = test::namedChild<KitButton>(c.tab, c.button);
        ASSERT_TRUE(button && button->isEnabled()) << c.button;
        button->click();
        ASSERT_TRUE(test::waitUntil([] { return shownPreview() != nullptr; })) << c.button;
        PdfPreviewDialog* preview = shownPreview();
        EXPECT_EQ(preview->fileName(), c.fileName);
        ASSERT_GE(preview->document()->pageCount(), 1);
        const QString text = preview->document()->getAllText(0).text();
        EXPECT_TRUE(text.contains(QLatin1String(c.printed))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Ali"))) << text.toStdString();
        // Closed before the next round, since shownPreview would otherwise find this preview and
        // take it for the next tab's.
        preview->reject();
        test::settle();
    }

    // The hub closed while the PDF is made: the document is dropped and no preview opens. The
    // reports' thread is held until the hub has gone, so the layout cannot finish before.
    test::HeldPool reports(reportThreadPool());
    test::namedChild<KitButton>(page->tracking, "cashierTrackingPdf")->click();
    // A QPointer turns null when its widget is deleted, which is how the wait below sees the
    // dialog go without touching a dead object.
    QPointer<QWidget> progress;
    // Searches all widgets of the application, so it does not matter which window the dialog
    // belongs to.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("reportProgressDialog"))
            progress = w;
    ASSERT_TRUE(progress) << "the PDF is made under a progress dialog";
    // Hiding stands for closing the hub: the page object lives on, so the report has to look at
    // whether the page is still shown.
    page->hide();
    // Only now can the layout run, with the page already hidden.
    reports.release();
    // The dialog goes once the build is over, delivered or dropped.
    ASSERT_TRUE(test::waitUntil([&] { return progress.isNull(); }));
    test::settle();
    EXPECT_EQ(shownPreview(), nullptr);
}

TEST_F(CashierAuditTabsTest, InUrduTheTabsReadInUrdu)
{
    // Urdu cashier names, as an Urdu-speaking shop names its staff.
    bill("INV-1", "2025-03-05T10:00:00.000", QStringLiteral("علی"), 1200, {{"party_name", kUrduCustomer}});
    line("INV-1", QStringLiteral("دودھ"), 2, 600, 1200);
    bill("RET-1", "2025-03-05T12:00:00.000", QStringLiteral("علی"), -500, {{"returned_from_invoice_id", "INV-1"}, {"status", "returned"}});
    line("RET-1", QStringLiteral("دودھ"), -1, 500, -500);
    bill("INV-2", "2025-03-05T09:00:00.000", QStringLiteral("ثنا"), 600);
    line("INV-2", QStringLiteral("آٹا"), 1.5, 400, 600);
    // The language and the direction are set before the page is built, so its widgets take their
    // first texts and layout in Urdu.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    qApp->setLayoutDirection(Qt::RightToLeft);
    openPage();
    page->tracking->setCashierNames({QStringLiteral("علی"), QStringLiteral("ثنا")});
    page->compare->setCashiers({QStringLiteral("علی"), QStringLiteral("ثنا")}, QStringLiteral("علی"));
    ASSERT_TRUE(test::waitUntil([&] { return page->tracking->list()->groupCount() == 1 && page->figures.state().comparison.has_value(); }));
    test::settle();

    EXPECT_EQ(test::namedChild<QLineEdit>(page->tracking, "cashierTrackingSearch")->placeholderText(), "کیشیئر، بل نمبر، پروڈکٹ تلاش کریں...");
    EXPECT_EQ(test::namedChild<QComboBox>(page->tracking, "cashierTrackingCashier")->itemText(0), "تمام کیشیئر (آڈٹ ریکارڈ)");
    CashierTrackingList* list = page->tracking->list();
    EXPECT_TRUE(plainHead(list, 0).endsWith(QStringLiteral("1 واپسی (-Rs. 500)"))) << plainHead(list, 0).toStdString();
    // The return of 12:00 is the newest of the three bills and so row 0. Its amount keeps the form
    // "-Rs. 500" in Urdu too.
    EXPECT_EQ(auditPlain(list->rowTexts(0, 0).amount), "-Rs. 500");
    EXPECT_TRUE(list->rowTexts(0, 0).subtitle.endsWith(QStringLiteral("[واپس] دودھ x1"))) << list->rowTexts(0, 0).subtitle.toStdString();
    // Every text of the tabs' own widgets is Urdu; only the currency's letters and the moments
    // ("05 Mar 10:00 AM", written as every report writes them) stay Latin.
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{3,}"));
    // Words of three Latin letters or more count as English, so "Rs", "AM" and "PM" pass by
    // themselves; a month such as "Mar" does not, which is why whole moments are taken out first.
    static const QRegularExpression moment(QStringLiteral("\\d{2} [A-Z][a-z]{2} \\d{2}:\\d{2} [AP]M"));
    QStringList english;
    // Reaches labels, buttons and search fields only. The tracking list paints its rows without
    // widgets, so its texts are checked separately above.
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Hidden widgets may hold texts that the owner does not see, so they are passed over.
        if (!w->isVisibleTo(page.get()))
            continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->placeholderText();
        // remove changes the string it is called on, so it works on a copy and the full text is
        // kept for the failure message.
        if (latinWord.match(QString(text).remove(moment)).hasMatch())
            english << text;
    }
    EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
    const QString shot = test::renderPng(*page, QStringLiteral("cashier_audit_tabs_urdu"), 1366, 900);
    EXPECT_FALSE(shot.isEmpty());
    // The direction belongs to the whole application and would otherwise stay right-to-left for
    // the tests that follow.
    qApp->setLayoutDirection(Qt::LeftToRight);
}

TEST_F(CashierAuditTabsTest, BothTabsInEveryWindowLook)
{
    storeShopDay();
    auto build = [] {
        auto* p = new AuditPage;
        p->tracking->setCashierNames({"Ali", "Sana"});
        p->compare->setCashiers({"Ali", "Sana"}, "Ali");
        return p;
    };
    // Hides the other tab so that this one fills the window, and waits for both days so that the
    // picture is not taken of an empty list. The cast holds because build makes nothing but
    // AuditPage objects.
    auto trackingOnly = [](QWidget& w) -> QWidget* {
        auto& p = static_cast<AuditPage&>(w);
        p.compare->hide();
        EXPECT_TRUE(test::waitUntil([&] { return p.tracking->list()->groupCount() == 2; }));
        return nullptr;
    };
    auto compareOnly = [](QWidget& w) -> QWidget* {
        auto& p = static_cast<AuditPage&>(w);
        p.tracking->hide();
        // The figures arrive before the labels made from them, so the wait asks for both a
        // comparison and at least one name on the board.
        EXPECT_TRUE(test::waitUntil([&] { return p.figures.state().comparison.has_value() && !p.findChildren<QLabel*>("cashierCompareBoardName").isEmpty(); }));
        return nullptr;
    };
    // The window looks, and the dark one the owner may keep.
    static constexpr Look looks[] = {kWindowLooks[0], kWindowLooks[1], kWindowLooks[2], kWindowLooks[3], {"dark_desktop", true, false, 1366, 768}};
    renderLooks(QStringLiteral("cashier_tracking_tab"), build, trackingOnly, looks);
    renderLooks(QStringLiteral("cashier_compare_tab"), build, compareOnly, looks);
}

} // namespace tv
