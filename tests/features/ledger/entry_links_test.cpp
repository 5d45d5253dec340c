// The all-entries list's per-entry table holds, for every entry, what the list's in-memory rule
// decides (LinkedPartyResolver's link, AllEntriesLedger's party and side) over the parties of the
// moment, and its SQL figures are the in-memory list's totals: after the first fill, and after
// entries and parties are written, renamed and removed, also by a connection that knows nothing
// of the table.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/data/all_entries_rows.h"
#include "features/ledger/data/entry_links.h"
#include "features/ledger/data/entry_search.h"
#include "features/parties/services/linked_party_resolver.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>

#include <functional>
#include <map>

namespace tv::entry_links_test {
namespace {

using test::rs;
using S = TransactionSubType;
using Row = QVariantMap;

// Every entry the helpers build falls on this day, so the filters that start a day later or end a
// day earlier find nothing until a test moves an entry.
const QDate kDay(2026, 3, 15);

// Minutes are counted from nine o'clock: at(80) is 10:20. The largest minute used here is 90, so
// no entry slips into the next day.
QDateTime at(int minute)
{
    return QDateTime(kDay, QTime(9, 0)).addSecs(minute * 60);
}

// The keys are column names, as insert() writes them into its statement unchanged.
Row party(const QString& id, const QString& name)
{
    return {{"id", id}, {"name", name}, {"phone_number", ""}, {"created_at", "2026-01-05T09:00:00.000Z"}};
}
Row bank(const QString& id, const QString& name)
{
    return {{"id", id}, {"bank_name", name}};
}

// An entry worded as the shop's older entries were: the wording in its notes (else description).
struct Wording {
    QString id;
    std::optional<QString> notes;
    S sub = S::creditEntry;
    std::optional<QString> customer{};
    std::optional<QString> supplier{};
    LedgerPaymentMethod method = LedgerPaymentMethod::cash;
    std::optional<QString> description{};
};

// The amount grows with the minute, Rs 101 for minute 1, so ledger entries stored at different
// minutes differ in amount and a row in the wrong place shows up. The type is derived from the sub
// type so that the two agree, and the creation time equals the entry's own time unless a test
// changes it.
Row ledgerRow(const Wording& w, int minute)
{
    TransactionModel t;
    t.id = w.id;
    t.customerId = w.customer;
    t.supplierId = w.supplier;
    t.amount = rs(100 + minute);
    t.subType = w.sub;
    t.type = typeOf(w.sub);
    t.paymentMethod = w.method;
    t.notes = w.notes;
    t.description = w.description;
    t.transactionDate = at(minute);
    t.createdAt = t.transactionDate;
    return t.toRow();
}

// Cash rows can name a party in the description, in the category or in the two party columns, so
// all of these are open to the caller. Amounts start from Rs 40, which makes Rs 70 at minute 30.
Row cashRow(const QString& id, CashDirection direction, std::optional<QString> description, std::optional<QString> category, int minute,
            std::optional<QString> partyType = {}, std::optional<QString> partyId = {})
{
    CashEntryModel e;
    e.id = id;
    e.direction = direction;
    e.amount = rs(40 + minute);
    e.description = description;
    e.category = category;
    e.partyType = partyType;
    e.partyId = partyId;
    e.entryDate = at(minute);
    e.createdAt = e.entryDate;
    return e.toRow();
}

// An expense has no party column here, so a party can be found only through its description.
Row expenseRow(const QString& id, std::optional<QString> description, int minute)
{
    ExpenseEntryModel x;
    x.id = id;
    x.expenseAccountId = "rent";
    x.amount = rs(20 + minute);
    x.description = description;
    x.expenseDate = at(minute);
    x.createdAt = x.expenseDate;
    return x.toJson().toVariantMap();
}

// The wordings of the table: generated phrases of every kind, tags, bank payments, the cash
// book, names no party carries, texts that only look like a phrase.
const QList<Wording>& wordings()
{
    // Several entries set one source against another: w13 names Ali in its words but c2 in its
    // column, and w14 names Ali beside the supplier s1. w8 has a tag without an id, w11 carries
    // its wording in the description, and w16 differs from w1 in case and spacing. Nobody, in w9,
    // is a party only once a change adds one. Times follow the position in the list, so additions
    // belong at the end.
    static const QList<Wording> all{
        {"w1", "From Customer: Ali (Payment Received)"},
        {"w2", "From Supplier: Mart, bill 12", S::debitEntry},
        {"w3", "From Bank: HBL (Payment)", S::paymentReceived},
        {"w4", "From Ali (Bill #12)"},
        {"w5", "From Mart (Cash)", S::paymentGiven},
        {"w6", "Cash Book Entry", S::paymentGiven},
        {"w7", "sugar [Party:customer:c1:Ali]"},
        {"w8", "[Party:supplier::Mart]", S::debitEntry},
        {"w9", "From Customer: Nobody (Payment Received)", S::paymentReceived},
        {"w10", "rice from market"},
        {"w11", std::nullopt, S::paymentGiven, {}, {}, LedgerPaymentMethod::cash, "From Supplier: Mart"},
        {"w12", "Bank - Meezan main", S::paymentReceived, {}, {}, LedgerPaymentMethod::bank},
        {"w13", "From Customer: Ali (Payment Received)", S::paymentReceived, "c2"},
        {"w14", "From Ali (Payment)", S::paymentGiven, {}, "s1"},
        {"w15", "paid by jazzcash", S::paymentGiven, "c1"},
        {"w16", "FROM CUSTOMER:   ali  (PAYMENT RECEIVED)"},
        {"w17", "From Khalid (Credit)", S::creditEntry},
        {"w18", "From Bank: Meezan", S::paymentGiven},
    };
    return all;
}

constexpr auto kIn = CashDirection::cashIn;
constexpr auto kOut = CashDirection::cashOut;

// The cash book's own entries and the expenses: their parties are found by their words too.
QList<Row> cashRows()
{
    // Minutes 30 to 37 place these after the 18 ledger entries. k3 names its bank in the category
    // with a long dash, and k8 has words naming Mart while its party columns point to the customer
    // c1.
    return {cashRow("k1", kIn, "From Ali (Payment)", {}, 30), cashRow("k2", kIn, "Khalid", {}, 31), cashRow("k3", kOut, {}, "Bank — HBL", 32),
            cashRow("k4", kOut, "From Customer: Nobody", {}, 33), cashRow("k5", kIn, "[Party:customer::Ali]", {}, 34),
            cashRow("k6", kOut, "tea", "Mart", 35), cashRow("k7", kIn, "From Cash Book", {}, 36),
            cashRow("k8", kIn, "From Mart (Bill)", {}, 37, "customer", "c1")};
}
QList<Row> expenseRows()
{
    // Minutes 40 to 42 make these the latest entries of the book. x3 names no party, so it can
    // show a change when a ledger entry later takes its id.
    return {expenseRow("x1", "From Customer: Ali (Payment)", 40), expenseRow("x2", "Rent [Party:supplier::Mart]", 41),
            expenseRow("x3", "Tea", 42)};
}

// The parties of the table, each set against every wording.
struct Parties {
    const char* what;
    QList<Row> customers, suppliers, banks;
};

const QList<Parties>& partySets()
{
    // The second set holds two customers whose names differ only in case and a trailing space, and
    // the third gives one name to a customer and a supplier, so a name no longer points to one
    // party. The last set leaves every phrase without a party to match. The first set is the
    // starting point of the other tests, whose changes rely on its ids.
    static const QList<Parties> all{
        {"one of each", {party("c1", "Ali"), party("c2", "Khalid")}, {party("s1", "Mart")}, {bank("b1", "HBL"), bank("b2", "Meezan")}},
        {"two customers of one name", {party("c1", "Ali"), party("c3", "ali ")}, {party("s1", "Mart")}, {bank("b1", "HBL")}},
        {"a customer and a supplier of one name", {party("c1", "Ali"), party("c2", "Khalid")}, {party("s1", "Mart"), party("s2", "Ali")}, {}},
        {"names in other letters", {party("c1", "ALI"), party("c2", "khalid")}, {party("s1", "mart")}, {bank("b1", "hbl")}},
        {"no parties", {}, {}, {}},
    };
    return all;
}

// Checks compare two readings of one book: the kept table with its SQL figures and pages, and a
// yardstick worked out in memory from the same rows. Whatever a test does to the book, calling
// expectAsInMemory afterwards checks it all.
class EntryLinksTest : public test::AppTest {
protected:
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }

    // Binds one mark for each column. The map keeps its keys sorted and gives keys and values in
    // the same order, so names and values line up. The connection is a parameter because some
    // changes are written through a second one.
    static void insert(SqliteConnection& c, const QString& table, Row row, const QString& business)
    {
        row.insert("business_id", business);
        QStringList marks(row.size(), QStringLiteral("?"));
        c.run(("INSERT INTO " + table + " (" + row.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(), row.values());
    }
    // The business alone in the tables.
    void store(const Parties& p, const QString& business)
    {
        // The tables are emptied for every business, since each set uses the same ids, such as c1
        // and w1, again.
        for (const char* table : {"customers", "suppliers", "bank_accounts", "transactions", "cash_entries", "expense_entries"})
            db().run(QByteArray("DELETE FROM ") + table);
        for (const Row& r : p.customers)
            insert(db(), "customers", r, business);
        for (const Row& r : p.suppliers)
            insert(db(), "suppliers", r, business);
        for (const Row& r : p.banks)
            insert(db(), "bank_accounts", r, business);
        // Raised before each use, so w1 is stored at 9:01 with Rs 101 and w18 at 9:18 with Rs 118.
        int minute = 0;
        for (const Wording& w : wordings())
            insert(db(), "transactions", ledgerRow(w, ++minute), business);
        for (const Row& r : cashRows())
            insert(db(), "cash_entries", r, business);
        for (const Row& r : expenseRows())
            insert(db(), "expense_entries", r, business);
    }

    // Hands the table the same resolver that the yardstick calls, so a difference between them
    // comes from keeping the decisions and not from the rule. The inner function copies the party
    // lists, because it is used after the outer one has returned.
    static entry_links::Rule rule()
    {
        return {[](auto customers, auto suppliers, auto banks) -> AllEntriesLedger::LinkOf {
                    return [=](const TransactionModel& t) { return LinkedPartyResolver::forTransaction(t, banks, customers, suppliers); };
                },
                &LinkedPartyResolver::lookedUpBy};
    }

    // The in-memory rule over the book as it is now: the list's entries, LinkedPartyResolver's
    // link over the parties and banks as the stores list them, AllEntriesLedger's decision.
    struct Yardstick {
        // The links serve the comparison entry by entry, and the ledger gives the totals and rows
        // under a filter.
        QHash<QString, entry_links::Link> links;
        AllEntriesLedger ledger;
    };
    // Decides every entry of the book anew and does not consult the kept decisions, so a stale one
    // cannot make both sides agree.
    std::unique_ptr<Yardstick> yardstick(const QString& business)
    {
        auto y = std::make_unique<Yardstick>();
        const all_entries_rows::Book book = all_entries_rows::read(db(), business);
        PartyNames banks;
        // Banks marked for deletion are left out although their rows are still in the file. The
        // coalesce keeps the banks whose status is NULL, which a plain comparison would drop.
        for (const QVariantMap& r : db().query("SELECT id, bank_name FROM bank_accounts WHERE business_id = ? AND coalesce(_sync_status, '') <> "
                                               "'pending_delete' ORDER BY bank_name DESC",
                                               {business}))
            banks.append({r.value("id").toString(), r.value("bank_name").toString()});
        AllEntriesLedger::Names names;
        for (const auto& [id, name] : book.customers)
            names.customers.insert(id, name);
        for (const auto& [id, name] : book.suppliers)
            names.suppliers.insert(id, name);
        const AllEntriesLedger::LinkOf linkOf = [&](const TransactionModel& t) {
            return LinkedPartyResolver::forTransaction(t, banks, book.customers, book.suppliers);
        };
        for (const TransactionModel& t : book.entries) {
            const std::optional<LinkedPartyInfo> link = linkOf(t);
            const AllEntriesLedger::Decision d = AllEntriesLedger::decide(t, link);
            entry_links::Link l;
            l.id = t.id;
            l.atMs = t.transactionDate.toMSecsSinceEpoch();
            l.amount = t.amount;
            l.got = d.got;
            l.owed = d.owed;
            // The prefix keeps a customer and a supplier with the same id apart: customer c1
            // becomes c:c1. An entry without a party keeps an empty key.
            if (d.party)
                l.partyKey = (d.party->first == PartyKind::customer ? "c:" : "s:") + d.party->second;
            l.hasCustomer = d.hasCustomer;
            l.hasSupplier = d.hasSupplier;
            l.linkKind = d.linkKind;
            l.link = link;
            // The notes are put in small letters before the bank test, and missing notes count as
            // empty text.
            l.bankNotes = AllEntriesLedger::namesBank(t.notes.value_or(QString()).toLower());
            l.searchText = AllEntriesLedger::searchTextOf(t, link, names);
            y->links.insert(t.id, l);
        }
        y->ledger.setEntries(book.entries, names, linkOf);
        return y;
    }

    // Three cases stay apart in the text: no link at all, a link whose party has no id (shown as a
    // dash), and a link with one.
    static std::string linkText(const std::optional<LinkedPartyInfo>& p)
    {
        return p ? (p->type + "|" + p->id.value_or("-") + "|" + p->name).toStdString() : "none";
    }

    // The table as stored equals the yardstick entry by entry, and its figures the list's totals
    // under every filter of the table.
    void expectAsInMemory(const QString& business)
    {
        // Settling comes first, because it decides again what changed since the last read. Without
        // it the table would still hold the decisions from before the change.
        entry_links::settle(db(), business, rule());
        const auto want = yardstick(business);
        const QList<entry_links::Link> got = entry_links::readAll(db(), business);
        // The sizes catch an entry missing from the table, and the lookup in the loop catches one
        // that should have left it.
        EXPECT_EQ(got.size(), want->links.size());
        for (const entry_links::Link& g : got) {
            SCOPED_TRACE("entry " + g.id.toStdString());
            ASSERT_TRUE(want->links.contains(g.id)) << "an entry the list no longer holds";
            const entry_links::Link& w = want->links[g.id];
            EXPECT_EQ(linkText(g.link), linkText(w.link));
            EXPECT_EQ(g.partyKey, w.partyKey);
            EXPECT_EQ(g.got, w.got);
            EXPECT_EQ(g.linkKind, w.linkKind);
            EXPECT_EQ(g.owed, w.owed);
            EXPECT_EQ(g.hasCustomer, w.hasCustomer);
            EXPECT_EQ(g.hasSupplier, w.hasSupplier);
            EXPECT_EQ(g.bankNotes, w.bankNotes);
            EXPECT_EQ(g.searchText, w.searchText);
            EXPECT_EQ(g.amount, w.amount);
            EXPECT_EQ(g.atMs, w.atMs);
        }
        for (const AllEntriesFilter& filter : filters()) {
            SCOPED_TRACE("filter \"" + filter.searchText.toStdString() + "\" party " + std::to_string(int(filter.party)) +
                         (filter.startDate ? " from" : "") + (filter.endDate ? " to" : ""));
            // The ledger keeps the filter it is given, so it must be set before the totals are
            // read. The page check below relies on this same filter still being in place.
            want->ledger.setFilter(filter);
            const entry_links::Figures f = entry_links::figures(db(), business, filter);
            EXPECT_EQ(f.entries, want->ledger.rowCount());
            EXPECT_EQ(f.got, want->ledger.totalGot());
            EXPECT_EQ(f.gave, want->ledger.totalGave());
            EXPECT_EQ(f.receivable, want->ledger.receivable());
            EXPECT_EQ(f.payable, want->ledger.payable());
            expectPagesAsListed(business, want->ledger, filter);
        }
    }

    // Puts what a list row shows into one text, so a failed comparison prints the whole row. The
    // balance and amount are written in paisas, which leaves no rounding to hide a small
    // difference.
    static std::string rowText(const AllEntriesRow& r, const QString& noteLine)
    {
        return (r.transaction.id + "|" + r.partyName + "|" + noteLine + "|" + QString::number(r.runningBalance.paisas()) + "|" +
                (r.isYouGot ? "got" : "gave") + "|" + QString::number(r.transaction.amount.paisas()) + "|" +
                r.transaction.transactionDate.toString(Qt::ISODateWithMs) + "|" + r.transaction.notes.value_or("-") + "|" +
                r.transaction.customerId.value_or("-") + "|" + r.transaction.supplierId.value_or("-"))
                   .toStdString() +
               "|" + linkText(r.linkedParty);
    }

    // Pages of every size, from every place, list what the in-memory list lists under the filter,
    // row by row with their running balances; so do a report's rows read whole.
    void expectPagesAsListed(const QString& business, const AllEntriesLedger& ledger, const AllEntriesFilter& filter)
    {
        const int n = ledger.rowCount();
        std::vector<std::string> want;
        for (int i = 0; i < n; ++i)
            want.push_back(rowText(ledger.row(i), ledger.noteLineAt(i)));
        // Sizes 1, 4 and 7 cut the list at different places, while 500 takes a small book in one
        // page. The offset may reach n itself, where the page must be empty: with 29 entries, size
        // 1 ends on an empty page at offset 29, and size 4 ends on a page of one row at offset 28.
        for (const int size : {1, 4, 7, 500}) {
            for (int offset = 0; offset <= n; offset += size) {
                const entry_links::Page page = entry_links::page(db(), business, filter, offset, size);
                EXPECT_EQ(page.figures.entries, n);
                ASSERT_EQ(page.rows.size(), std::min(size, n - offset)) << "size " << size << " offset " << offset;
                for (qsizetype i = 0; i < page.rows.size(); ++i)
                    EXPECT_EQ(rowText(page.rows[i].row, page.rows[i].noteLine), want[size_t(offset + i)])
                        << "size " << size << " offset " << offset << " row " << i;
            }
        }
        // A page read over the same filter before the last change lends its figures only while
        // nothing changed: after a change they are read again.
        const std::string key = business.toStdString() + "/" + filter.searchText.toStdString() + "/" + std::to_string(int(filter.party)) +
                                (filter.startDate ? filter.startDate->toString().toStdString() : "") +
                                (filter.endDate ? filter.endDate->toString().toStdString() : "");
        // The first round finds no held page and passes null. In tests that check the same
        // business again, the page found here was read before the latest change.
        const auto held = m_held.find(key);
        // Starts in the middle, at row 14 of 29, so the balances of the three rows depend on
        // entries outside the page.
        const entry_links::Page again = entry_links::page(db(), business, filter, n / 2, 3, held == m_held.end() ? nullptr : &held->second);
        EXPECT_EQ(again.figures, entry_links::figures(db(), business, filter)) << "figures lent by a page of unchanged decisions only";
        for (qsizetype i = 0; i < again.rows.size(); ++i)
            EXPECT_EQ(rowText(again.rows[i].row, again.rows[i].noteLine), want[size_t(n / 2 + i)]);
        // Replaces the held page with this one; a plain insert would keep the first page for the
        // whole test, and later rounds would then not start from the state just before their
        // change.
        m_held.insert_or_assign(key, again);
        // The rows read whole must match the same list as the pages, balances included.
        const QList<entry_links::PageRow> all = entry_links::allRows(db(), business, filter);
        ASSERT_EQ(all.size(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(rowText(all[i].row, all[i].noteLine), want[size_t(i)]) << "report row " << i;
    }

    // One page is held per business and filter. The fixture is built anew for each test, so
    // nothing is carried from one test to the next.
    std::map<std::string, entry_links::Page> m_held;

    // The control character among the texts is the one that closes each kept trigram text, so
    // searching for it shows whether that mark leaks into the results. The date filters take the
    // day itself, everything after it and everything before it; the last finds an entry once a
    // change moves w4 to the day before.
    static QList<AllEntriesFilter> filters()
    {
        using P = EntryPartyFilter;
        QList<AllEntriesFilter> out;
        for (P p : {P::all, P::customer, P::supplier, P::bank, P::cash})
            out.append({{}, p});
        for (const char* text : {"ali", "MART", "hbl", "10", "from", "nobody", "\u0001", "x"})
            out.append({text});
        out.append({{}, P::all, kDay, kDay});
        out.append({"ali", P::customer, kDay.addDays(1)});
        out.append({{}, P::all, {}, kDay.addDays(-1)});
        return out;
    }
};

TEST_F(EntryLinksTest, EveryWordingAgainstEveryPartySetIsDecidedAsTheListDecidesIt)
{
    int n = 0;
    for (const Parties& p : partySets()) {
        SCOPED_TRACE(p.what);
        // Each set has a business of its own, so decisions kept for one set are not taken for
        // those of the next, although the entry ids are the same.
        const QString business = QStringLiteral("biz-%1").arg(++n);
        store(p, business);
        expectAsInMemory(business);
    }
}

// Each change lands after the table was read, on top of the ones before it.
struct Change {
    const char* what;
    // The connection is handed in, so the same change can be made through any connection to the
    // file.
    std::function<void(SqliteConnection&, const QString& business)> apply;
};

TEST_F(EntryLinksTest, ChangesOfEntriesAndPartiesAreDecidedAgain)
{
    // The order matters, as later steps build on earlier ones: c1 is renamed and later gets its
    // old name back, c9 must exist before w17 points to it, and w99 names the bank by the name it
    // was given in between. A step moved or removed alters what the later ones test.
    const QList<Change> changes{
        {"a customer matched by name renamed", [](SqliteConnection& c, const QString&) { c.run("UPDATE customers SET name = 'Ali Raza' WHERE id = 'c1'"); }},
        {"a new customer carries a name the phrases named",
         [](SqliteConnection& c, const QString& b) { insert(c, "customers", party("c9", "Nobody"), b); }},
        {"a second party takes a name one carried alone",
         [](SqliteConnection& c, const QString& b) { insert(c, "suppliers", party("s7", "Khalid"), b); }},
        {"a bank renamed", [](SqliteConnection& c, const QString&) { c.run("UPDATE bank_accounts SET bank_name = 'HBL Main' WHERE id = 'b1'"); }},
        {"a supplier removed", [](SqliteConnection& c, const QString&) { c.run("DELETE FROM suppliers WHERE id = 's1'"); }},
        {"a customer marked for deletion", [](SqliteConnection& c, const QString&) {
             // The row stays in the file and only its status changes, yet the party must count as
             // gone when names are matched.
             c.run("UPDATE customers SET _sync_status = 'pending_delete' WHERE id = 'c2'");
         }},
        {"a renamed customer takes its old name back", [](SqliteConnection& c, const QString&) { c.run("UPDATE customers SET name = 'Ali' WHERE id = 'c1'"); }},
        {"an entry's wording edited", [](SqliteConnection& c, const QString&) {
             // By this step the customer Khalid is marked for deletion, so the name in the new
             // wording is carried by the supplier s7 alone.
             c.run("UPDATE transactions SET notes = 'From Supplier: Khalid (Payment)' WHERE id = 'w10'");
         }},
        {"an entry's party column set", [](SqliteConnection& c, const QString&) { c.run("UPDATE transactions SET customer_id = 'c9' WHERE id = 'w17'"); }},
        {"an entry marked for deletion", [](SqliteConnection& c, const QString&) {
             c.run("UPDATE transactions SET _sync_status = 'pending_delete' WHERE id = 'w1'");
         }},
        {"a ledger entry deleted, its cash mirror's own row listed instead", [](SqliteConnection& c, const QString& b) {
             // The cash row takes the id of a ledger entry that is still there. Once that entry is
             // deleted, w2 has to be decided again from the cash row's words, with its amount and
             // time.
             insert(c, "cash_entries", cashRow("w2", kOut, "From Ali (Cash)", {}, 50), b);
             c.run("DELETE FROM transactions WHERE id = 'w2'");
         }},
        {"a cash entry's words edited", [](SqliteConnection& c, const QString&) { c.run("UPDATE cash_entries SET description = 'Ali' WHERE id = 'k2'"); }},
        {"an expense behind a new ledger entry", [](SqliteConnection& c, const QString& b) {
             // The opposite case: x3 is already listed as an expense when a ledger entry with the
             // same id arrives, and the decision must change to the ledger entry's.
             insert(c, "transactions", ledgerRow({"x3", "From Customer: Khalid"}, 60), b);
         }},
        {"an entry's amount and day", [](SqliteConnection& c, const QString&) {
             // Moving the entry from 15 to 14 March puts it before all the others, so running
             // balances across the list change along with the day filters.
             c.run("UPDATE transactions SET amount = 999.5, transaction_date = '2026-03-14T10:00:00.000' WHERE id = 'w4'");
         }},
        {"a new entry", [](SqliteConnection& c, const QString& b) { insert(c, "transactions", ledgerRow({"w99", "From Bank: HBL Main"}, 70), b); }},
        {"entries of one moment in every table, some made at once", [](SqliteConnection& c, const QString& b) {
             // The ids are inserted out of order, and m3 is then given an earlier creation time.
             // With rows of the cash book and the expenses at the same minute, the SQL and the
             // in-memory list must break these ties alike, or pages and running balances would
             // differ.
             for (const char* id : {"m2", "m1", "m3"})
                 insert(c, "transactions", ledgerRow({id, "From Customer: Ali (Payment Received)", S::paymentReceived}, 80), b);
             c.run("UPDATE transactions SET created_at = '2026-03-15T08:00:00.000' WHERE id = 'm3'");
             insert(c, "cash_entries", cashRow("m0", kIn, "tea", {}, 80), b);
             insert(c, "cash_entries", cashRow("m9", kOut, "Khalid", {}, 80), b);
             insert(c, "expense_entries", expenseRow("m5", "Tea", 80), b);
         }},
        {"a change marked synced only", [](SqliteConnection& c, const QString&) { c.run("UPDATE transactions SET _sync_status = 'synced'"); }},
    };
    const QString business = QStringLiteral("biz-changes");
    store(partySets().front(), business);
    // The first check keeps the decisions and holds a page for each filter, so every change below
    // meets a table that has already been read.
    expectAsInMemory(business);
    // The writes come from a connection of its own, as a pull's or another window's would: it has
    // none of the list's functions, only the file's triggers.
    const QString file = db().path();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        {
            // The inner block closes this connection before the book is checked again through the
            // fixture's own.
            SqliteConnection other(file);
            change.apply(other, business);
        }
        expectAsInMemory(business);
    }
}

// A search through the trigram texts lists what the decisions' own texts list: a table of texts
// under each party filter and a day, page by page with the running balances and in figures,
// compared with the texts read one by one (as a file whose texts are not filled reads them).
class EntrySearchTest : public EntryLinksTest {
protected:
    static QList<AllEntriesFilter> searches()
    {
        using P = EntryPartyFilter;
        QList<AllEntriesFilter> out;
        // The texts include ones shorter than the three letters of a trigram, quote and percent
        // signs that have a meaning in SQL searches and must be taken as plain characters here,
        // letters of other scripts, and words no entry holds. Some, such as ali raza, match only
        // after a change.
        for (const char* text : {"ali", "ALI RAZA", "from customer", "mart", "khalid bhai", "nobody", "(payment", "[party:", "141", "1", "10", "a", "ks", "0", "q", "ç", "ع", "%\"", ")",
                                 "bank", "hbl main", "rice from market", "ödeme çağrı", "علی", "\"50%\"", "50%", "\"", "zzz", "from ali (bill #12)"}) {
            const QString search = QString::fromUtf8(text);
            for (P p : {P::all, P::customer, P::supplier, P::cash})
                out.append({search, p});
            out.append({search, P::all, kDay, kDay});
        }
        return out;
    }
    static std::string filterText(const AllEntriesFilter& f)
    {
        return "\"" + f.searchText.toStdString() + "\" party " + std::to_string(int(f.party)) + (f.startDate ? " on the day" : "");
    }
    // The page read as a file whose texts are not filled reads it.
    entry_links::Page scanned(const QString& business, const AllEntriesFilter& filter, qint64 offset, int count)
    {
        // The marker's value is kept and put back after the read. Left at 0, it would send the
        // next read down the same path, and the comparison would set a scan against a scan.
        const QVariant done = db().scalar("SELECT done FROM _entry_search_fill");
        db().run("UPDATE _entry_search_fill SET done = 0");
        entry_links::Page page = entry_links::page(db(), business, filter, offset, count);
        db().run("UPDATE _entry_search_fill SET done = ?", {done});
        return page;
    }
    void expectSearchesAsScanned(const QString& business)
    {
        // Settled once for all searches: nothing in the loop changes the book, only the marker of
        // the texts is switched.
        ASSERT_TRUE(entry_links::settle(db(), business, rule()));
        for (const AllEntriesFilter& filter : searches()) {
            SCOPED_TRACE(filterText(filter));
            // The first pair reads the whole list; the second takes three rows from offset 2,
            // whose balances must still take in the entries outside the page.
            for (const auto& [offset, count] : {std::pair{0, 500}, std::pair{2, 3}}) {
                const entry_links::Page want = scanned(business, filter, offset, count);
                const entry_links::Page got = entry_links::page(db(), business, filter, offset, count);
                EXPECT_EQ(got.figures, want.figures) << "offset " << offset;
                ASSERT_EQ(got.rows.size(), want.rows.size()) << "offset " << offset;
                for (qsizetype i = 0; i < got.rows.size(); ++i)
                    EXPECT_EQ(rowText(got.rows[i].row, got.rows[i].noteLine), rowText(want.rows[i].row, want.rows[i].noteLine))
                        << "offset " << offset << " row " << i;
            }
            expectFirstRowsAsPaged(business, filter);
        }
    }
    // A search's first screen, read ahead of its figures through the texts and without them, is
    // the page's first rows without their balances (a small book's is always found).
    void expectFirstRowsAsPaged(const QString& business, const AllEntriesFilter& filter)
    {
        // Three rows are fewer than many searches find and 500 more than the book holds, so both a
        // cut list and a complete one are checked.
        for (const int count : {3, 500}) {
            const entry_links::Page page = entry_links::page(db(), business, filter, 0, count);
            std::vector<std::string> want;
            // The rows are copied because the balance is blanked for the comparison: the first
            // screen is read before the balances are known.
            for (entry_links::PageRow r : page.rows) {
                r.row.runningBalance = Money();
                want.push_back(rowText(r.row, r.noteLine));
            }
            const QVariant done = db().scalar("SELECT done FROM _entry_search_fill");
            for (const bool throughTexts : {true, false}) {
                // Both ways are run over the same book, and the marker is put back right after
                // each read, before the assertion could end the function.
                db().run("UPDATE _entry_search_fill SET done = ?", {throughTexts ? done : QVariant(0)});
                const std::optional<entry_links::Page> first = entry_links::firstRows(db(), business, filter, count);
                db().run("UPDATE _entry_search_fill SET done = ?", {done});
                ASSERT_TRUE(first) << "count " << count << (throughTexts ? " through the texts" : " without them");
                std::vector<std::string> got;
                for (const entry_links::PageRow& r : first->rows)
                    got.push_back(rowText(r.row, r.noteLine));
                EXPECT_EQ(got, want) << "count " << count << (throughTexts ? " through the texts" : " without them");
                EXPECT_EQ(first->figures, entry_links::Figures{}) << "no figure before it is added up";
            }
        }
    }
    // The texts hold each decision once, as it reads now.
    void expectTextsWhole(const QString& business)
    {
        EXPECT_TRUE(entry_search::filled(db()));
        // The keys and the texts must each be as many as the decisions, so a text left behind by a
        // deleted entry raises a count. The joined count then shows that each text also belongs to
        // its decision.
        const qint64 decisions = db().scalar("SELECT count(*) FROM _entry_links").toLongLong();
        EXPECT_EQ(db().scalar("SELECT count(*) FROM _entry_search_keys").toLongLong(), decisions);
        EXPECT_EQ(db().scalar("SELECT count(*) FROM _entry_search").toLongLong(), decisions);
        // A key row ties the text's rowid to a business and an entry id. The text must equal the
        // decision's search text with the closing character added, so one that was not rewritten
        // after a rename drops out of this count.
        EXPECT_EQ(db().scalar("SELECT count(*) FROM _entry_search_keys k JOIN _entry_search s ON s.rowid = k.key JOIN _entry_links l ON "
                              "l.business_id = k.business_id AND l.id = k.id WHERE s.doc = l.search_text || char(1)")
                      .toLongLong(),
                  decisions);
        EXPECT_TRUE(entry_search::candidates(db(), business, "nobody")) << "a rare text narrows through the texts";
    }
};

TEST_F(EntrySearchTest, TheTrigramTextsFindWhatTheTextsFindAfterEveryChange)
{
    // These changes reach a text by different ways: through the entry's own words, through the
    // name of a party, and by the entry leaving the list and coming back.
    const QList<Change> changes{
        {"an entry's wording edited", [](SqliteConnection& c, const QString&) {
             // Capital letters outside ASCII test the folding of case: the search for these words
             // in small letters must give the same result through the texts as without them.
             c.run("UPDATE transactions SET notes = 'Ödeme ÇAĞRI from market' WHERE id = 'w10'");
         }},
        {"an entry deleted", [](SqliteConnection& c, const QString&) { c.run("DELETE FROM transactions WHERE id = 'w1'"); }},
        {"a customer renamed", [](SqliteConnection& c, const QString&) { c.run("UPDATE customers SET name = 'Ali Raza' WHERE id = 'c1'"); }},
        {"a supplier renamed into a phrase's name", [](SqliteConnection& c, const QString&) {
             c.run("UPDATE suppliers SET name = 'Khalid Bhai' WHERE id = 's1'");
         }},
        {"the deleted entry restored", [](SqliteConnection& c, const QString& b) {
             // The front of the list is w1, and minute 1 gives it the time and amount it had
             // before, so the entry returns under its old id.
             insert(c, "transactions", ledgerRow(wordings().front(), 1), b);
         }},
        {"an entry in other scripts", [](SqliteConnection& c, const QString& b) {
             // The quotes and the percent sign sit next to each other, which gives the searches
             // for 50% with and without quotes something to find.
             insert(c, "transactions", ledgerRow({"u1", "علی سے وصول \"50%\""}, 90), b);
         }},
        {"an entry marked for deletion", [](SqliteConnection& c, const QString&) {
             c.run("UPDATE transactions SET _sync_status = 'pending_delete' WHERE id = 'w4'");
         }},
        {"a cash entry's words edited", [](SqliteConnection& c, const QString&) { c.run("UPDATE cash_entries SET description = 'Ali Raza' WHERE id = 'k2'"); }},
    };
    const QString business = QStringLiteral("biz-search");
    store(partySets().front(), business);
    // Checked once before any change, so a failure here points to the first filling of the texts
    // and not to their upkeep.
    expectSearchesAsScanned(business);
    expectTextsWhole(business);
    const QString file = db().path();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        {
            SqliteConnection other(file);
            change.apply(other, business);
        }
        expectSearchesAsScanned(business);
        expectTextsWhole(business);
    }
}

// A file that kept its decisions before the texts lists by the texts themselves while the texts
// fill batch by batch, also when decisions change midway, and through the texts once they hold all.
TEST_F(EntrySearchTest, AKeptBookIsFilledInBatchesAndSearchedByItsTextsUntilThen)
{
    const QString business = QStringLiteral("biz-fill");
    store(partySets().front(), business);
    ASSERT_TRUE(entry_links::settle(db(), business, rule()));
    // Leaves the decisions and takes away the texts, their keys and the place the fill had
    // reached, which is the state of a file that had decisions first.
    db().exec("DELETE FROM _entry_search; DELETE FROM _entry_search_keys; UPDATE _entry_search_fill SET done = 0, after_business = NULL, after_id = NULL");
    // Five of 29 entries are filled, so the answer is false: there is more to do.
    EXPECT_FALSE(entry_search::fillBatch(db(), 5));
    EXPECT_FALSE(entry_search::filled(db()));
    EXPECT_FALSE(entry_search::candidates(db(), business, "nobody")) << "half-filled texts narrow nothing";
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _entry_search").toInt(), 5);
    // While the texts hold 5 of 29 entries, a search through them would miss the rest; the list
    // must still be complete.
    expectAsInMemory(business);
    // Midway: an entry the batches passed edited, one they have not reached deleted, a new one.
    ASSERT_EQ(db().scalar("SELECT min(id) FROM _entry_search_keys").toString(), "k1");
    // The fill goes by id and starts at k1, so this entry's text already exists and has to be
    // replaced.
    db().run("UPDATE cash_entries SET description = 'From Supplier: Mart (Payment)' WHERE id = 'k1'");
    // In the order of ids w9 comes long after the first five, so its text must not turn up later
    // on.
    db().run("DELETE FROM transactions WHERE id = 'w9'");
    insert(db(), "transactions", ledgerRow({"w77", "From Customer: Nobody (Payment Received)", S::paymentReceived}, 77), business);
    // Settling in the middle of the fill has to keep the texts already made in step without
    // upsetting the place where the next batch goes on. The whole check after the fill would show
    // a text made twice or left out.
    ASSERT_TRUE(entry_links::settle(db(), business, rule()));
    expectAsInMemory(business);
    // Starts at 1 for the batch already run above.
    int batches = 1;
    // fillBatch answers true once nothing is left. The limit of 100 ends the test if the fill
    // should stop making progress.
    while (!entry_search::fillBatch(db(), 5))
        ASSERT_LT(++batches, 100) << "the fill ends";
    EXPECT_GT(batches, 3);
    expectTextsWhole(business);
    expectSearchesAsScanned(business);
    expectAsInMemory(business);
    EXPECT_TRUE(entry_search::fillBatch(db())) << "a filled file stays filled";
}

// A file whose texts could not be made (an SQLite without FTS5) keeps and searches its decisions
// without them.
TEST_F(EntrySearchTest, AFileWithoutTheTextsSearchesTheDecisionsThemselves)
{
    // All three tables go, the marker included, so there is not even a place that could say the
    // texts are unfilled.
    for (const char* table : {"_entry_search", "_entry_search_keys", "_entry_search_fill"})
        db().exec(QByteArray("DROP TABLE ") + table);
    db().forgetLayout();
    const QString business = QStringLiteral("biz-no-texts");
    store(partySets().front(), business);
    expectAsInMemory(business);
    // Not filled, and yet nothing to fill: the two answers differ on purpose. A loop that runs
    // until fillBatch is true, as in the test above, ends at once on such a file.
    EXPECT_FALSE(entry_search::filled(db()));
    EXPECT_TRUE(entry_search::fillBatch(db())) << "nothing to fill";
    // A change after the tables are gone shows that noting and deciding an entry again does not
    // depend on the texts.
    db().run("UPDATE transactions SET notes = 'From Customer: Nobody' WHERE id = 'w10'");
    expectAsInMemory(business);
}

// Past the most entries a text may be looked up in, it reads the decisions in their order; a short
// text too, once its trigrams hold more.
TEST_F(EntrySearchTest, ACommonTextIsNotNarrowed)
{
    const QString business = QStringLiteral("biz-common");
    store(partySets().front(), business);
    ASSERT_TRUE(entry_links::settle(db(), business, rule()));
    // The limit of 100 lies above the whole book of 29 entries, so the text narrows. With the
    // limit at 3 the same text is held by too many entries, and no candidates are returned.
    EXPECT_TRUE(entry_search::candidates(db(), business, "from", 100));
    EXPECT_FALSE(entry_search::candidates(db(), business, "from", 3));
    // A text of one or two letters narrows through the trigrams that begin with it, while few hold it.
    EXPECT_TRUE(entry_search::candidates(db(), business, "fr", 100));
    // The limit holds for short texts as well: more than three entries hold the two letters.
    EXPECT_FALSE(entry_search::candidates(db(), business, "fr", 3));
    // An answer that holds no entry is not the same as no answer: the first says that nothing
    // matches, while the second says that the decisions must be read one by one.
    EXPECT_TRUE(entry_search::candidates(db(), business, "q")) << "a letter no entry holds narrows to none";
    EXPECT_EQ(entry_search::mayHold(db(), "q"), 0);
    EXPECT_FALSE(entry_search::candidates(db(), business, "ç")) << "a letter the texts fold again is left to the texts";
    EXPECT_TRUE(entry_search::candidates(db(), business, "zzz")) << "a text no entry holds narrows to none";
}

// A second read with nothing noted decides nothing again: only the noted entries are read.
TEST_F(EntryLinksTest, OnlyNotedEntriesAreDecidedAgain)
{
    const QString business = QStringLiteral("biz-noted");
    store(partySets().front(), business);
    int decided = 0;
    entry_links::Rule counting = rule();
    // The count is taken in lookedUp, which then passes on to the real function, so the decisions
    // stay as they were and only their number is learned.
    counting.lookedUp = [&decided](const TransactionModel& t) {
        ++decided;
        return LinkedPartyResolver::lookedUpBy(t);
    };
    entry_links::settle(db(), business, counting);
    const int all = decided;
    // The first read decides the whole book, 18 + 8 + 3 = 29 entries. Later checks are measured
    // against this number.
    EXPECT_EQ(all, wordings().size() + cashRows().size() + expenseRows().size());
    entry_links::settle(db(), business, counting);
    EXPECT_EQ(decided, all) << "nothing was noted";
    // Every ledger row is written to, but only in its sync columns. If that noted the entries,
    // each sync would have all of them decided again.
    db().run("UPDATE transactions SET _sync_status = 'synced', _local_updated_at = 'later'");
    entry_links::settle(db(), business, counting);
    EXPECT_EQ(decided, all) << "a sync mark changes no decision";
    // A rename must reach the entries that looked the name up as well as those that point to the
    // party by id. Here that makes 29 + 3 = 32 decisions in all.
    db().run("UPDATE customers SET name = 'Khalid Bhai' WHERE id = 'c2'");
    entry_links::settle(db(), business, counting);
    // k2 ("Khalid", the cash book's whole-name rule), w17 ("From Khalid (Credit)") and w13, whose
    // own column names Khalid.
    EXPECT_EQ(decided, all + 3);
}

// A file whose decisions were kept before their figures were adds the figures up once, on the
// next read; from then on the whole list's figures are kept with each change.
TEST_F(EntryLinksTest, DecisionsKeptWithoutTheirFiguresAddThemUpOnce)
{
    const QString business = QStringLiteral("biz-sums");
    store(partySets().front(), business);
    entry_links::settle(db(), business, rule());
    // Only the kept sums are removed; the decisions stay. No entry is noted by this, so the next
    // settle has to notice the missing sums by itself.
    db().run("DELETE FROM _entry_links_totals");
    db().run("DELETE FROM _entry_links_owed");
    entry_links::settle(db(), business, rule());
    // The row of kind 0 counts the whole list, which again makes 29 entries. It is read directly,
    // so the test sees that the sums were stored and not merely worked out for a read.
    EXPECT_EQ(db().scalar("SELECT entries FROM _entry_links_totals WHERE business_id = ? AND kind = 0", {business}).toInt(),
              wordings().size() + cashRows().size() + expenseRows().size());
    expectAsInMemory(business);
}

// A file that takes no writes (the read-only stand-in of an unusable one) keeps no decisions: the
// read says so rather than give the figures of an empty table.
TEST_F(EntryLinksTest, AFileThatTakesNoWritesSaysItsDecisionsAreNotTheBooks)
{
    const QString business = QStringLiteral("biz-read-only");
    store(partySets().front(), business);
    // With query_only on, SQLite refuses writes on this connection while reads go on as before. It
    // is set after the book is stored, which needs writes itself.
    db().exec("PRAGMA query_only = ON");
    const bool current = entry_links::settle(db(), business, rule());
    db().exec("PRAGMA query_only = OFF");
    EXPECT_FALSE(current);
    // Nothing may have been kept in part: the table is still empty after the refused run.
    EXPECT_TRUE(entry_links::readAll(db(), business).isEmpty());
    // Once writes are possible again the same call does the whole work, so the earlier failure has
    // left nothing that stands in its way.
    EXPECT_TRUE(entry_links::settle(db(), business, rule()));
    EXPECT_EQ(entry_links::figures(db(), business, {}).entries, wordings().size() + cashRows().size() + expenseRows().size());
}

} // namespace
} // namespace tv::entry_links_test
