// The bill book's search through its trigram texts finds the same page as the scan of the bills
// themselves: over a table of texts and filters (Urdu names, digits in phones, letter cases,
// partial words, a line named by its product, the mirror's cashier), after a bill's lines are
// edited, deleted and pulled, and in a file whose texts are still being filled.
#include "features/bill_book/data/bill_book_rows.h"
#include "features/bill_book/data/bill_search.h"
#include "features/bill_book/state/bill_book_page_notifier.h"
#include "features/bill_book/state/bill_search_fill.h"
#include "features/cashiers/services/report_cashier_name.h"

#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace tv {
namespace {

// The shop whose book is read in these tests; rows of any other business_id must stay out of each
// page.
const QString kSearchShop = QStringLiteral("f0000000-0000-4000-8000-0000000000d4");

// Keeps the order of the page, so comparing two of these lists checks the sorting as well as the
// matches.
QStringList numbersOf(const BillBookPage& page)
{
    QStringList out;
    for (const InvoiceModel& b : page.bills.rows)
        out << b.invoiceNumber;
    return out;
}

// A book that holds every kind of field the search reads: Aisha's bill named and phoned only by
// her customer record (in Urdu), Muhammad Ali's with his own Urdu name and a spaced phone, bills
// in Turkish capitals and small letters, a line named only by its product, a partly paid bill of
// 99.60, the mirror's cashier, numbers holding "%" and "_", a deleted bill and another shop's.
class BillSearchTest : public test::AppTest {
protected:
    // Each test starts from this same book. The rows go through the repository as the app's own
    // writes do, and the created_at times rise with the bills, so pages that list the newest first
    // have one definite order.
    void SetUp() override
    {
        AppTest::SetUp();
        // INV-1 carries no party name or phone, so a search for either can reach it only through
        // this record.
        store("customers", "c-aisha", {{"business_id", kSearchShop}, {"name", "عائشہ بی بی"}, {"phone_number", "0345-1234567"}});
        store("customers", "c-sara", {{"business_id", kSearchShop}, {"name", "Sara Khan"}, {"phone_number", "03001234567"}});
        store("products", "p-chai", {{"business_id", kSearchShop}, {"name", "چائے کی پتی"}});
        store("products", "p-milk", {{"business_id", kSearchShop}, {"name", "Milk 1L"}});
        bill("INV-1", "2026-03-01T09:00:00.000", {{"customer_id", "c-aisha"}, {"cashier_name", "Bilal"}});
        // The stored cashier " owner " has spaces and small letters and must still count as the
        // owner: a search for "main counter" finds this bill along with those that have no cashier
        // at all.
        bill("INV-2", "2026-03-02T09:00:00.000",
             {{"customer_id", "c-sara"}, {"party_name", "محمد علی"}, {"party_phone", "0321 7654321"}, {"cashier_name", " owner "}});
        bill("INV-3", "2026-03-03T09:00:00.000", {{"party_name", "ÇAĞRI Stores"}, {"cashier_name", "COUNTER 2"}, {"status", "unpaid"}});
        // The two lines differ in the case of a letter beyond ASCII, which shows whether the texts
        // and the scan fold such letters alike.
        line("l-3a", "INV-3", "Çay Green", "p-milk");
        line("l-3b", "INV-3", "çay black", "p-milk");
        bill("INV-4", "2026-03-04T09:00:00.000", {{"total_amount", 99.60}, {"status", "partial"}, {"customer_id", "c-sara"}});
        // The name is a single space and not empty, so a blank name too must give way to the
        // product's, here p-chai.
        line("l-4a", "INV-4", " ", "p-chai");
        line("l-4b", "INV-4", "Basmati Rice 5kg", "p-milk");
        bill("INV-5", "2026-03-05T09:00:00.000", {{"cashier_name", "Counter 2"}});
        line("l-5a", "INV-5", "Milk 1L", "p-milk");
        line("l-5b", "INV-5", "Dahi 500g", "p-milk");
        bill("INV-6", "2026-03-06T09:00:00.000");
        // Both characters are wildcards in an SQL LIKE pattern, so a search that did not escape
        // them would match other bills too.
        bill("INV_9%", "2026-03-07T09:00:00.000", {{"status", "overdue"}});
        bill("INV-10", "2026-03-08T09:00:00.000", {{"party_name", "Deleted Dahi"}});
        // Deleted after it was stored, so a text for it may already have been written; searches
        // for "dahi" and "deleted" must not bring it back.
        ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoices", "INV-10")));
        // Has the same party name as INV-2, so a search that forgot the shop would list two bills
        // for it.
        bill("INV-11", "2026-03-09T09:00:00.000", {{"business_id", "other-shop"}, {"party_name", "محمد علی"}});
    }
    static void store(const QString& table, const QString& id, QVariantMap row)
    {
        // A failed ASSERT returns from this helper only; the test goes on, with the failure
        // recorded under the row's id.
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(table, id, std::move(row)))) << id.toStdString();
    }
    // The bill's id is its number.
    static void bill(const QString& number, const QString& createdAt, QVariantMap more = {})
    {
        QVariantMap row{{"business_id", kSearchShop}, {"invoice_number", number}, {"total_amount", 500.0}, {"status", "paid"},
                        {"created_at", createdAt}};
        // Inserting a map replaces keys that are already there, so more can override any default:
        // INV-3 becomes unpaid and INV-11 moves to another shop.
        row.insert(more);
        store("invoices", number, row);
    }
    static void line(const QString& id, const QString& bill, const QString& name, const QString& product)
    {
        store("invoice_items", id, {{"invoice_id", bill}, {"product_id", product}, {"product_name", name}, {"quantity", 1.0},
                                    {"unit_price", 50.0}, {"total_price", 50.0}});
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }

    // The mirror names INV-6 (no name of its own) Zara.
    const MirrorCashiers mirror = MirrorCashiers::of(QJsonObject{{"INV-6", QJsonObject{{"cashierName", "Zara"}}}});

    // Every text and filter of the table, at every page size and start, as the scan of the bills
    // themselves answers it (the texts left aside as in a file not filled yet).
    void expectTheScansPages(const char* when)
    {
        // Texts under three characters, such as "i", "kh" or "99", hold no trigram and need
        // another way to the same answer. "  #  " has little left once trimmed, "nobody" is in no
        // field, and "sugar" and "shampoo" match only after later changes. With 40 texts, 6
        // filters and 4 windows, each call compares 960 pages.
        const QStringList texts{"inv",     "in",        "i",       "#inv-3", "عائشہ",  "ائش",     "بی",     "چائے",  "ئے",       "1234567",
                                "0345-1",  "0321 76",   "محمد",    "علی",    "bilal",  "ila",     "counter", "owner", "main",     "zara",
                                "çay",     "ÇAY",       "çağ",     "green",  "rice",   "sugar",   "100",     "99",    "_9%",      "%",
                                "dahi",    "milk 1l",   "nobody",  "  #  ",  "k",      "kh",      "sara",    "03001", "shampoo",  "شیمپو"};
        // Each filter is combined with each text. "counter 2" meets bills stored as "COUNTER 2"
        // and "Counter 2", and "Zara" is a cashier known only from the mirror.
        const QList<BillBookQuery> filters{{},
                                           {"", BillStatusFilter::unpaid},
                                           {"", BillStatusFilter::paid},
                                           {"", BillStatusFilter::all, "counter 2"},
                                           {"", BillStatusFilter::all, kOwnerMainCounter},
                                           {"", BillStatusFilter::all, "Zara"}};
        // A question kept with the scan's answer to it, so that the scans can all run inside one
        // savepoint and the comparison after it.
        struct Asked {
            BillBookQuery query;
            int limit;
            int offset;
            BillBookPage scanned;
        };
        QList<Asked> asked;
        for (const QString& text : texts)
            for (BillBookQuery query : filters) {
                // The query is a copy, so setting the text leaves the filter list as it was for
                // the next text.
                query.search = text;
                // The whole book on one page, a page of one where more must be right, a start in
                // the middle, and a start that lies past the end of many results.
                for (const auto& [limit, offset] : {std::pair{50, 0}, std::pair{1, 0}, std::pair{2, 1}, std::pair{1, 3}})
                    asked.append({query, limit, offset, {}});
            }
        // The fill's state before the scans, to prove below that the savepoint put it back.
        const QList<QVariantMap> held = db().query("SELECT source, done FROM _bill_search_fill");
        {
            // Not released, so leaving the block undoes the update below. Marking the sources as
            // not done is what makes page() read the bills themselves.
            SqliteSavepoint unfilled(db());
            db().run("UPDATE _bill_search_fill SET done = 0");
            for (Asked& a : asked)
                a.scanned = bill_book_rows::page(db(), kSearchShop, a.query, a.limit, mirror, a.offset);
            // Rolled back: the file is left as it was.
        }
        // If the marks stayed at 0, the second pass would scan too and the comparison would pass
        // without testing the texts.
        ASSERT_EQ(db().query("SELECT source, done FROM _bill_search_fill"), held);
        for (const Asked& a : asked) {
            // The same question with the fill as the caller left it: through the texts when they
            // are filled, or in the state of a half-done fill.
            const BillBookPage got = bill_book_rows::page(db(), kSearchShop, a.query, a.limit, mirror, a.offset);
            const std::string what = std::string(when) + ": \"" + a.query.search.toStdString() + "\" " + a.query.cashier.toStdString() +
                                     " status " + std::to_string(int(a.query.status)) + " limit " + std::to_string(a.limit) + " from " +
                                     std::to_string(a.offset);
            EXPECT_EQ(numbersOf(got), numbersOf(a.scanned)) << what;
            // A page can list the right bills and still be wrong about whether others follow, so
            // this is compared on its own.
            EXPECT_EQ(got.more, a.scanned.more) << what;
            EXPECT_EQ(got.inBook, a.scanned.inBook) << what;
        }
    }

    // The numbers of the bills that match a text with no filter, up to 50 of them, which is more
    // than the small book holds.
    QStringList found(const QString& text)
    {
        return numbersOf(bill_book_rows::page(db(), kSearchShop, {text}, 50, mirror));
    }
};

TEST_F(BillSearchTest, TheTextsFindWhatTheScanFinds)
{
    // The rest of the test rests on this: with the texts unfilled, both sides of the comparison
    // would be scans.
    ASSERT_TRUE(bill_search::filled(db())) << "a file made with the texts has them filled from its first bill";
    // A few pages by hand, so the comparison below compares something.
    struct Case {
        const char* what;
        const char* text;
        QStringList numbers;
    };
    // Expected numbers run from newest to oldest. "ÇAĞRI" finds nothing although INV-3 holds
    // exactly those capitals: the typed capitals are taken as small letters, while the stored ones
    // beyond ASCII stay as they are. "çay" finds INV-3 by its line "çay black".
    const QList<Case> cases{
        {"an Urdu name of the customer's, part of a word", "ائش", {"INV-1"}},
        {"the customer's phone, digits and a dash", "0345-123", {"INV-1"}},
        {"a bill's own Urdu name; another shop's is not listed", "محمد علی", {"INV-2"}},
        {"a line named only by its product", "چائے", {"INV-4"}},
        {"small letters beyond ASCII match as typed, capitals only themselves", "çay", {"INV-3"}},
        {"a capital beyond ASCII typed matches its small letter", "ÇAĞRI", {}},
        {"the mirror's cashier", "zara", {"INV-6"}},
        {"the owner, whose name no text holds", "main counter", {"INV_9%", "INV-4", "INV-2"}},
        {"a deleted bill is not found", "deleted", {}},
        {"\"%\" and \"_\" only as themselves", "_9%", {"INV_9%"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(QString::fromUtf8(c.text)), c.numbers) << c.what;
    expectTheScansPages("as stored");
}

TEST_F(BillSearchTest, ChangedLinesAndBillsAreFoundAsTheyNowStand)
{
    // One change to the book, with a text that shows it and the bills this text must find
    // afterwards.
    struct Change {
        const char* what;
        std::function<void()> make;
        const char* text;
        QStringList numbers;
    };
    // The changes add up, so their order matters. "sugar" finds INV-5 from the first change and
    // INV-6 as well after the pulled bill; "dahi" finds only INV-3 because the Dahi line of INV-5
    // was renamed at the start. Some changes go through the repository, some through the merge and
    // some by plain SQL, and the texts must follow each of these ways.
    const QList<Change> changes{
        {"a line edited", [] { ASSERT_TRUE(test::run(OfflineRepository::instance().updateLocal("invoice_items", "l-5b", {{"product_name", "Sugar 1kg"}}))); },
         "sugar", {"INV-5"}},
        {"a line deleted here", [] { ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoice_items", "l-4b"))); }, "basmati", {}},
        {"a line gone from the file", [this] { db().run("DELETE FROM invoice_items WHERE id = 'l-3a'"); }, "green", {}},
        {"lines pulled: one replaced, one new",
         [this] {
             // Pulled rows replace only those with no change of this file waiting: these were sent.
             db().exec("UPDATE invoice_items SET _sync_status = 'synced'; DELETE FROM _sync_queue");
             // l-5a is already in the file and gets a new name, while l-2a is new and gives INV-2
             // its first line.
             RemoteRows pulled;
             pulled.table = QStringLiteral("invoice_items");
             pulled.rows = QJsonArray{
                 QJsonObject{{"id", "l-5a"}, {"invoice_id", "INV-5"}, {"product_id", "p-milk"}, {"product_name", "Shampoo 200ml"},
                             {"quantity", 1}, {"unit_price", 50}, {"total_price", 50}},
                 QJsonObject{{"id", "l-2a"}, {"invoice_id", "INV-2"}, {"product_id", "p-milk"}, {"product_name", "شیمپو"}, {"quantity", 1},
                             {"unit_price", 50}, {"total_price", 50}}};
             // Both rows must be stored. A row kept back or refused would leave the old text right
             // and the search below would test nothing.
             const MergeOutcome merged = mergeRemoteRows(db(), pulled);
             ASSERT_EQ(merged.stored, 2) << "kept " << merged.kept << " refused " << merged.refused << " unchanged " << merged.unchanged;
         },
         "shampoo", {"INV-5"}},
        {"a bill pulled over its row", [this] {
             // Without this INV-6 would still count as changed here and waiting to be sent, and
             // the pulled row would not replace it.
             db().exec("UPDATE invoices SET _sync_status = 'synced' WHERE id = 'INV-6'; DELETE FROM _sync_queue");
             RemoteRows pulled;
             pulled.table = QStringLiteral("invoices");
             pulled.rows = QJsonArray{QJsonObject{{"id", "INV-6"}, {"business_id", kSearchShop}, {"invoice_number", "INV-6"},
                                                  {"party_name", "Sugar Traders"}, {"total_amount", 500}, {"status", "paid"},
                                                  {"created_at", "2026-03-06T09:00:00.000"}}};
             ASSERT_EQ(mergeRemoteRows(db(), pulled).stored, 1);
         },
         "sugar", {"INV-6", "INV-5"}},
        {"the product of an unnamed line renamed", [this] { db().run("UPDATE products SET name = 'Green Tea' WHERE id = 'p-chai'"); }, "green tea",
         {"INV-4"}},
        {"the customer's phone changed", [this] { db().run("UPDATE customers SET phone_number = '0333-7777777' WHERE id = 'c-aisha'"); }, "0333-7",
         {"INV-1"}},
        {"a bill's name edited", [] { ASSERT_TRUE(test::run(OfflineRepository::instance().updateLocal("invoices", "INV-3", {{"party_name", "Dahi House"}}))); },
         "dahi", {"INV-3"}},
        {"a bill deleted", [] { ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoices", "INV-2"))); }, "محمد", {}},
    };
    // The full comparison follows each change, so a text left stale by one step is reported under
    // that step's name.
    for (const Change& change : changes) {
        change.make();
        EXPECT_EQ(found(QString::fromUtf8(change.text)), change.numbers) << change.what;
        expectTheScansPages(change.what);
    }
    // Both counts take in the whole table, with no condition on shop or deletion, so a key left
    // behind by a removed row shows as one too many.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _bill_search_keys").toInt(), db().scalar("SELECT count(*) FROM invoices").toInt())
        << "one text per bill";
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _bill_line_search_keys").toInt(), db().scalar("SELECT count(*) FROM invoice_items").toInt())
        << "one text per line";
}

TEST_F(BillSearchTest, AFileOpenedBeforeItsTextsAreFilledSearchesTheBillsUntilTheyAre)
{
    // As a file that held its bills before the texts: none held, none filled.
    db().exec("DELETE FROM _bill_search; DELETE FROM _bill_search_keys; DELETE FROM _bill_line_search; DELETE FROM _bill_line_search_keys; "
              "UPDATE _bill_search_fill SET next_rowid = 0, done = 0");
    // Makes sure the marks are really cleared, since the loop below would otherwise have nothing
    // to fill.
    ASSERT_FALSE(bill_search::filled(db()));
    expectTheScansPages("none filled");
    // The limit of 100 turns a fill that never ends into a failed test instead of a hang.
    int batches = 0;
    bool filled = false;
    while (!filled && batches < 100) {
        // Handles a small batch and returns true once nothing is left, so each round stops at a
        // point where the app could also be interrupted.
        filled = bill_search::fillBatch(db(), 2);
        ++batches;
        if (batches == 2) {
            // Written while the fill runs: a bill it has passed, one it has not reached, and a new one.
            ASSERT_TRUE(test::run(OfflineRepository::instance().updateLocal("invoice_items", "l-5b", {{"product_name", "Sugar 1kg"}})));
            ASSERT_TRUE(test::run(OfflineRepository::instance().updateLocal("invoices", "INV-1", {{"party_name", "Sugar Traders"}})));
            // The new bill and its line must be neither missed by the fill nor given a second text
            // when the fill reaches them.
            bill("INV-12", "2026-03-10T09:00:00.000", {{"party_name", "Sugar Mills"}});
            line("l-12a", "INV-12", "Chilli 100g", "p-milk");
        }
        // Part of the bills filled, then the bills and part of the lines.
        if (!filled && (batches == 1 || batches == 6))
            expectTheScansPages("partly filled");
    }
    ASSERT_TRUE(filled) << "filled within " << batches << " batches";
    // Two rows at a time cannot get through the book in a few steps, so a low count would mean
    // that the batch size was ignored.
    EXPECT_GT(batches, 4) << "a batch at a time";
    // These three come from the writes made during the fill: the new bill, the renamed line and
    // the renamed party.
    EXPECT_EQ(found("sugar"), (QStringList{"INV-12", "INV-5", "INV-1"}));
    EXPECT_EQ(found("chilli"), QStringList{"INV-12"});
    expectTheScansPages("filled");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _bill_search_keys").toInt(), db().scalar("SELECT count(*) FROM invoices").toInt());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _bill_line_search_keys").toInt(), db().scalar("SELECT count(*) FROM invoice_items").toInt());
    // Counts the texts themselves and not their keys, because a bill filled twice could have one
    // key and still leave two texts.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _bill_search").toInt(), db().scalar("SELECT count(*) FROM invoices").toInt()) << "no text twice";
    // Calling it again on a finished file is harmless and reports finished at once.
    EXPECT_TRUE(bill_search::fillBatch(db(), 2)) << "a filled file stays filled";
}

TEST_F(BillSearchTest, ABookPastTheNewestBillsLookedAtFindsWhatTheScanFinds)
{
    // 6,500 more bills, newest last: "Rare Qx" only on three of the oldest, "Mid Gum" on every
    // second bill (thousands of candidates), "Old Jar" on every old bill and none of the newest,
    // a line "Ox Tail" on every fifth, and "BIG-" in every number (more than the candidates sorted
    // or looked up: the bills are walked newest first).
    db().run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 6499) "
             "INSERT INTO invoices (id, business_id, invoice_number, total_amount, paid_amount, status, party_name, created_at) "
             "SELECT 'b-' || i, ?, printf('BIG-%05d', i), 100 + i, 0, CASE WHEN i % 3 = 0 THEN 'unpaid' ELSE 'paid' END, "
             "CASE WHEN i < 3 THEN 'Rare Qx' WHEN i % 2 = 0 THEN 'Mid Gum' WHEN i < 1500 THEN 'Old Jar' END, "
             "printf('2026-04-01T09:%02d:%02d.%03d', i / 3600, (i / 60) % 60, i % 60) FROM n",
             {kSearchShop});
    // Steps of five up to 6495 give 1,300 lines. Like the bills above they go in by plain SQL and
    // not through the repository, so the texts have to keep up with such writes too.
    db().run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 5 FROM n WHERE i < 6495) "
             "INSERT INTO invoice_items (id, invoice_id, product_id, product_name, quantity, unit_price, total_price) "
             "SELECT 'bl-' || i, 'b-' || i, 'p-milk', 'Ox Tail', 1, 1, 1 FROM n");
    // Party names follow the first CASE that fits: bill 1 is "Rare Qx", bill 4 "Mid Gum", bill 5
    // "Old Jar", and bill 1501 has none. "qx" and "ox" are shorter than a trigram, "zz" is in no
    // name or number, and "5999" is part of BIG-05999.
    const QStringList texts{"qx", "rare qx", "mid gum", "gum", "old jar", "jar", "ox tail", "ox", "big-", "big-0", "zz", "5999"};
    for (const QString& text : texts)
        for (const BillBookQuery& query : {BillBookQuery{text}, BillBookQuery{text, BillStatusFilter::unpaid}})
            for (const auto& [limit, offset] : {std::pair{200, 0}, std::pair{200, 400}}) {
                // Holds the switch to scanning until the scan has answered. It is released and not
                // rolled back, so the mark has to be set back by hand before the texts are asked.
                SqliteSavepoint unfilled(db());
                db().run("UPDATE _bill_search_fill SET done = 0");
                // The scan's answer, for the first 200 bills or for the 200 that start at 400.
                const BillBookPage want = bill_book_rows::page(db(), kSearchShop, query, limit, mirror, offset);
                unfilled.release();
                db().run("UPDATE _bill_search_fill SET done = 1");
                // The same page through the texts; its order must hold too, since it may have
                // gathered its candidates in another way.
                const BillBookPage got = bill_book_rows::page(db(), kSearchShop, query, limit, mirror, offset);
                EXPECT_EQ(numbersOf(got), numbersOf(want)) << text.toStdString() << " status " << int(query.status) << " from " << offset;
                EXPECT_EQ(got.more, want.more) << text.toStdString() << " from " << offset;
            }
    // These are the oldest of the added bills, so a search that looked only at the newest part of
    // the book would miss them.
    EXPECT_EQ(found("rare qx"), (QStringList{"BIG-00002", "BIG-00001", "BIG-00000"}));
    EXPECT_EQ(found("qx").size(), 3);
}

TEST_F(BillSearchTest, TheBillBookFillsTheTextsWhenItOpens)
{
    test::run(BusinessService::instance().setActiveBusinessId(kSearchShop));
    // Takes the texts away so that the fill seen below can only come from opening the book; the
    // test itself calls no fillBatch.
    db().exec("DELETE FROM _bill_search; DELETE FROM _bill_search_keys; DELETE FROM _bill_line_search; DELETE FROM _bill_line_search_keys; "
              "UPDATE _bill_search_fill SET next_rowid = 0, done = 0");
    BillBookPageNotifier page(context());
    page.setQuery({"dahi"});
    // Both conditions are needed: running() is also false before a fill has started, and filled()
    // alone could be true while the fill is still winding up.
    ASSERT_TRUE(test::waitUntil([this] { return !bill_search_fill::running() && bill_search::filled(db()); })) << "the texts are filled";
    // The page may have been read while the texts were empty, so it is read again now that they
    // are there.
    page.invalidate();
    // Lets the new read begin, so that loaded() below does not simply report the page from before.
    test::settle();
    ASSERT_TRUE(test::waitUntil([&page] { return page.state().loaded(); }));
    // Found by the line "Dahi 500g"; the deleted INV-10, with Dahi in its party name, stays out.
    EXPECT_EQ(numbersOf(*page.state().value), QStringList{"INV-5"});
    EXPECT_FALSE(page.hasMore());
}

} // namespace
} // namespace tv
