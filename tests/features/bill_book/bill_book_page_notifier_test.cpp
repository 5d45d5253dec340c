// The bill book's page as its notifier reads it: the cashier the mirror knows a bill by is searched,
// filtered and offered as the page shows it, its document walked once per change of it, and
// "show more" reads only the next page after the bills held.
#include "features/bill_book/state/bill_book_page_notifier.h"
#include "features/cashiers/services/report_cashier_name.h"
#include "features/pos/state/invoice_notifier.h"

#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>
#include <QtCore/QSet>

namespace tv {
namespace {

// Stores a few bills for one shop and reads them back through BillBookPageNotifier, comparing the
// bill numbers it lists. Cashier names come from two places: the bill's own row and a JSON
// document saved in RetailCloudMirror, keyed by bill number. SetUp makes the shop active before a
// test builds its notifier; after that a test changes the query, the mirror or the table, waits
// for the read to finish and looks at the state. Reading the state before that wait would show the
// rows of the read before.
const QString kPageShop = QStringLiteral("f0000000-0000-4000-8000-0000000000c7");

class BillBookPageNotifierTest : public test::AppTest {
protected:
    // The notifiers are built from the context alone and are given no shop id, so the shop must be
    // active before a test creates one.
    void SetUp() override
    {
        AppTest::SetUp();
        test::run(BusinessService::instance().setActiveBusinessId(kPageShop));
    }
    // The bill's id is its number.
    static void bill(const QString& number, const QDateTime& at, QVariantMap more = {})
    {
        QVariantMap row{{"business_id", kPageShop}, {"invoice_number", number}, {"total_amount", 500.0}, {"status", "paid"},
                        {"created_at", at.toUTC().toString(Qt::ISODateWithMs)}};
        // Keys in more replace the defaults above, so a test can override the total or status as
        // well as add a cashier.
        row.insert(more);
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("invoices", number, row))) << number.toStdString();
    }
    // Gives the numbers in the order the page lists them, and an empty list while nothing has been
    // read yet.
    static QStringList numbers(const BillBookPageNotifier& page)
    {
        QStringList out;
        for (const InvoiceModel& b : page.state().value.value_or(BillBookPage{}).bills.rows)
            out << b.invoiceNumber;
        return out;
    }
    // The wait asks only whether the state is loaded, not which query its rows belong to, so it is
    // called after each change and before the rows are compared.
    static void waitRead(const BillBookPageNotifier& page)
    {
        test::settle();
        ASSERT_TRUE(test::waitUntil([&page] { return page.state().loaded(); })) << "the page is read";
    }
    // A fixed UTC instant keeps the bills' order independent of the machine's clock and zone.
    // Tests add whole minutes to it, so the higher number is the newer bill: INV-1 at 09:00, INV-2
    // at 09:01.
    const QDateTime start{QDate(2026, 3, 1), QTime(9, 0), Qt::UTC};
};

// INV-1 and INV-4 carry their own name, INV-2 has only the mirror's and INV-3 has none at all, so
// it counts as the owner's. The same notifier answers every query in turn.
TEST_F(BillBookPageNotifierTest, TheMirrorsCashierIsSearchedAndFilteredAsThePageShowsIt)
{
    bill("INV-1", start, {{"cashier_name", "Bilal"}});
    bill("INV-2", start.addSecs(60));
    bill("INV-3", start.addSecs(120));
    bill("INV-4", start.addSecs(180), {{"cashier_name", "Bilal"}});
    // Sana sold INV-2 on a counter whose row reached the backend without her name; INV-4's own
    // name wins over the mirror's.
    test::run(RetailCloudMirror::instance().saveDomain(
        kPageShop, InvoiceNotifier::kCashierMetaDomain,
        QJsonObject{{"INV-2", QJsonObject{{"cashierName", "Sana"}}}, {"INV-4", QJsonObject{{"cashierName", "Sana"}}}}));

    struct Case {
        const char* what;
        BillBookQuery query;
        QStringList shown;
    };
    // The query's fields are search, status and cashier, in that order. Both bills named Bilal are
    // expected under his filter, INV-4 included although the mirror says Sana, and the newer comes
    // first.
    const QList<Case> cases{
        {"her name searched", {"sana"}, {"INV-2"}},
        {"her name as the cashier filter, in any case", {"", BillStatusFilter::all, "SANA"}, {"INV-2"}},
        {"the owner's bills leave hers out", {"", BillStatusFilter::all, kOwnerMainCounter}, {"INV-3"}},
        {"the owner searched", {"owner"}, {"INV-3"}},
        {"a bill's own name before the mirror's", {"", BillStatusFilter::all, "bilal"}, {"INV-4", "INV-1"}},
        {"no filter lists them all", {}, {"INV-4", "INV-3", "INV-2", "INV-1"}},
    };
    BillBookPageNotifier page(context());
    waitRead(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.setQuery(c.query);
        waitRead(page);
        EXPECT_EQ(numbers(page), c.shown);
        // Checked only where INV-2 is listed: in the two queries for Sana and in the unfiltered
        // one.
        for (const InvoiceModel& b : page.state().value->bills.rows)
            if (b.invoiceNumber == QLatin1String("INV-2"))
                EXPECT_EQ(b.cashierName, "Sana") << "the page shows the mirror's name";
    }
}

// The walk counter is compared between two points, with several queries in between that need the
// cashier names.
TEST_F(BillBookPageNotifierTest, TheMirrorsDocumentIsWalkedOncePerChangeOfIt)
{
    bill("INV-1", start);
    bill("INV-2", start.addSecs(60));
    bill("INV-3", start.addSecs(120), {{"cashier_name", "Bilal"}});
    RetailCloudMirror& mirror = RetailCloudMirror::instance();
    test::run(mirror.saveDomain(kPageShop, InvoiceNotifier::kCashierMetaDomain, QJsonObject{{"INV-1", QJsonObject{{"cashierName", "Sana"}}}}));
    BillBookPageNotifier page(context());
    BillBookCashiersNotifier cashiers(context());
    waitRead(page);
    ASSERT_TRUE(test::waitUntil([&cashiers] { return cashiers.state().loaded(); }));
    // The order follows the newest bill of each cashier: INV-3 gives Bilal, INV-2 has no name and
    // gives the owner's label, INV-1 gives the mirror's Sana.
    EXPECT_EQ(cashiers.state().value, (QStringList{"Bilal", kOwnerMainCounter, "Sana"})) << "the drop-down offers the mirror's name";

    struct Case {
        const char* what;
        BillBookQuery query;
        QStringList shown;
    };
    const QList<Case> cases{
        {"her name searched", {"sana"}, {"INV-1"}},
        {"her name as the cashier filter", {"", BillStatusFilter::all, "Sana"}, {"INV-1"}},
        {"the owner's bill", {"", BillStatusFilter::all, kOwnerMainCounter}, {"INV-2"}},
        {"a number searched", {"inv-"}, {"INV-3", "INV-2", "INV-1"}},
    };
    // The counter belongs to the class and not to one notifier, so only its growth from here
    // counts. The drop-down is already loaded at this point and adds nothing to it.
    const quint64 walked = MirrorCashiers::walks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.setQuery(c.query);
        waitRead(page);
        EXPECT_EQ(numbers(page), c.shown);
    }
    EXPECT_EQ(MirrorCashiers::walks() - walked, 1u) << "the same document walked again for a page";

    // Another counter's name for INV-2 reaches the mirror: the next page and the drop-down follow it.
    test::run(mirror.saveDomain(kPageShop, InvoiceNotifier::kCashierMetaDomain,
                                QJsonObject{{"INV-1", QJsonObject{{"cashierName", "Sana"}}}, {"INV-2", QJsonObject{{"cashierName", "Zara"}}}}));
    // The page is not invalidated after the mirror's change; a new query alone has to pick up the
    // new document.
    page.setQuery({"zara"});
    waitRead(page);
    EXPECT_EQ(numbers(page), QStringList{"INV-2"});
    page.setQuery({"", BillStatusFilter::all, "zara"});
    waitRead(page);
    EXPECT_EQ(numbers(page), QStringList{"INV-2"});
    // One walk for the first document and one for the changed one, although two queries read the
    // latter. The count is taken before the drop-down is asked to read again.
    EXPECT_EQ(MirrorCashiers::walks() - walked, 2u) << "the changed document walked once";
    cashiers.invalidate();
    ASSERT_TRUE(test::waitUntil([&cashiers] { return cashiers.state().loaded(); }));
    // INV-2 was the only bill without a name, so the owner's label leaves the list once the mirror
    // gives that bill to Zara, who takes its place in the order.
    EXPECT_EQ(cashiers.state().value, (QStringList{"Bilal", "Zara", "Sana"}));
}

// Rows are changed directly in the table between reads, so what the page shows tells which rows
// were read again and which were kept.
TEST_F(BillBookPageNotifierTest, ShowMoreReadsOnlyTheNextPageAfterTheBillsHeld)
{
    // Two full pages and 50 bills over, so there is still more to show after the second page.
    const int bills = BillBookPageNotifier::kPageBills * 2 + 50;
    SqliteConnection& c = OfflineDatabase::instance().connection();
    {
        SqliteTransaction tx(c);
        // Bill i is stamped i minutes after the start, so the newest is INV-(bills - 1) and the
        // list runs down from there.
        for (int i = 0; i < bills; ++i)
            c.run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status, created_at) "
                  "VALUES (?, ?, ?, 100, 100, 'paid', ?)",
                  {QStringLiteral("b-%1").arg(i), kPageShop, QStringLiteral("INV-%1").arg(i),
                   start.addSecs(i * 60).toString(Qt::ISODateWithMs)});
        tx.commit();
    }
    BillBookPageNotifier page(context());
    waitRead(page);
    ASSERT_EQ(numbers(page).size(), BillBookPageNotifier::kPageBills);
    ASSERT_TRUE(page.hasMore());
    const QString newest = numbers(page).first();

    // Changed behind the page's back: a re-read of the first page would show it.
    c.run("UPDATE invoices SET invoice_number = 'RENAMED' WHERE invoice_number = ?", {newest});
    // A sale stored meanwhile moves every bill down by one.
    c.run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status, created_at) "
          "VALUES ('b-late', ?, 'INV-LATE', 100, 100, 'paid', ?)",
          {kPageShop, start.addSecs(bills * 60).toString(Qt::ISODateWithMs)});
    page.showMore();
    // Being loaded is not enough here, because the first page already is; the list must also have
    // grown.
    ASSERT_TRUE(test::waitUntil([&page] { return page.state().loaded() && numbers(page).size() > BillBookPageNotifier::kPageBills; }));
    const QStringList shown = numbers(page);
    EXPECT_EQ(shown.first(), newest) << "the bills held were read again";
    EXPECT_FALSE(shown.contains("INV-LATE")) << "the next page holds only bills after those held";
    EXPECT_EQ(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size()) << "a bill listed twice";
    // With a page of k bills, the first page holds INV-(2k+49) down to INV-(k+50). The late sale
    // pushes INV-(k+50) into the second page's span, where it is already held, so that page adds k
    // - 1 bills and ends at INV-51.
    EXPECT_EQ(shown.size(), BillBookPageNotifier::kPageBills * 2 - 1) << "the bill the sale pushed down is the one left out";
    EXPECT_EQ(shown.last(), QStringLiteral("INV-%1").arg(bills - BillBookPageNotifier::kPageBills * 2 + 1));
    // The total is counted afresh and includes the late sale, even though the list does not show
    // it yet.
    EXPECT_EQ(page.state().value->bills.total, bills + 1);
    EXPECT_TRUE(page.hasMore());

    // Any other read takes the longer page whole again.
    page.invalidate();
    waitRead(page);
    EXPECT_EQ(numbers(page).first(), "INV-LATE");
    EXPECT_TRUE(numbers(page).contains("RENAMED"));
    // The length asked for stays at two pages, and a whole read fills it, so the list is one
    // longer than the 2k - 1 bills before.
    EXPECT_EQ(numbers(page).size(), BillBookPageNotifier::kPageBills * 2);

    // Asked for while such a read runs (a sale landed as the list reached its end): the rows on
    // screen are not the book as it stands, so the longer page is read whole too.
    c.run("INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status, created_at) "
          "VALUES ('b-later', ?, 'INV-LATER', 100, 100, 'paid', ?)",
          {kPageShop, start.addSecs((bills + 1) * 60).toString(Qt::ISODateWithMs)});
    page.invalidate();
    // Nothing waits between invalidate and showMore, so the second call arrives while the read is
    // still running. This check holds the test to that situation.
    ASSERT_TRUE(page.state().isLoading());
    page.showMore();
    waitRead(page);
    EXPECT_EQ(numbers(page).first(), "INV-LATER") << "the sale the read in flight was for";
    // The third page reaches the end of the book: the bills stored at first and the two later
    // sales.
    EXPECT_EQ(numbers(page).size(), bills + 2);
}

} // namespace
} // namespace tv
