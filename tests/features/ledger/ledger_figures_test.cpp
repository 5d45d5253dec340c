// The ledger's figures and a party's feed read from the books agree with the engine over the
// whole lists: each shop of the table is stored as rows, then read both ways (the stores' reading
// rules, the combined list and PartyLedger on one side; the SQL reads on the other).
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/cashbook/services/combined_cash_entries.h"
#include "features/customers/models/customer_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/data/all_entries_rows.h"
#include "features/ledger/data/ledger_figures.h"
#include "features/ledger/data/party_feed.h"
#include "features/ledger/services/combined_entry_list.h"
#include "features/suppliers/models/supplier_model.h"
#include "support/money_printer.h"
#include "support/step_count.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>

#include <sqlite3.h>

#include <functional>

namespace tv::ledger_figures_test {
namespace {

using test::rs;
using S = TransactionSubType;

// Stores small shops as table rows and works out their figures twice: by the SQL reads, and by a
// reference built in memory from the same rows through the records, CombinedEntryList and
// PartyLedger. The first tests compare the two for every shop of the table. Later ones read once,
// change rows by statements, by a second connection or in the middle of a read, and build the
// reference again from what is stored. The SQL side keeps sums and notes of changed rows in tables
// of its own between reads, so what was read before matters to those tests. The day and hour are
// fixed, so the day's figures do not depend on when the tests run.
const QDate kToday(2026, 3, 15);
// Later than the default eleven o'clock of the rows, so an entry of today lies before the moment
// of reading.
const QDateTime kNow(kToday, QTime(15, 0));

QDateTime today(int hour = 11)
{
    return QDateTime(kToday, QTime(hour, 0));
}
QDateTime yesterday()
{
    return QDateTime(kToday.addDays(-1), QTime(11, 0));
}

using Row = QVariantMap;

// Entries of one moment come in no particular order from a query: every row gets a second of its own.
QDateTime ownSecond(const QDateTime& t)
{
    // One counter for the whole run, so of two rows with the same base time the one built later is
    // newer. The large book further down adds about 6,000 seconds, some 100 minutes, which keeps
    // eleven o'clock rows before three and on their own day.
    static int next = 0;
    return t.addSecs(++next);
}

// The cached balance is given apart from any entries: Bilal in the first shop has 700 and no entry
// at all. Both ways of reading have to agree on what such a balance counts for.
Row customer(const QString& id, const QString& name, const QString& phone, qint64 cached = 0, bool archived = false)
{
    return {{"id", id}, {"name", name}, {"phone_number", phone}, {"cached_balance", double(cached)}, {"is_archived", archived ? 1 : 0},
            {"created_at", "2026-01-05T09:00:00.000Z"}};
}

// Unlike a customer's row, this one has no archived mark.
Row supplier(const QString& id, const QString& name, const QString& phone, qint64 cached = 0)
{
    return {{"id", id}, {"name", name}, {"phone_number", phone}, {"cached_balance", double(cached)}, {"created_at", "2026-01-05T09:00:00.000Z"}};
}

// The table fills these fields by position: {"e4", 800, S::creditEntry, {}, "s1"} skips the
// customer to name a supplier. A field added in the middle would shift every row after it, so new
// ones belong at the end with a default.
struct Entry {
    QString id;
    qint64 rupees;
    S sub;
    std::optional<QString> customer{};
    std::optional<QString> supplier{};
    std::optional<QString> notes{};
    QDateTime date = today();
    LedgerPaymentMethod method = LedgerPaymentMethod::cash;
    std::optional<QString> description{};
    bool opening = false;
};

// Goes through the record's own toRow(), so the stored columns have the names and forms the app
// writes.
Row ledger(const Entry& e)
{
    TransactionModel t;
    t.id = e.id;
    t.customerId = e.customer;
    t.supplierId = e.supplier;
    t.amount = rs(e.rupees);
    t.subType = e.sub;
    t.type = typeOf(e.sub);
    t.paymentMethod = e.method;
    t.notes = e.notes;
    t.description = e.description;
    // The entry and its creation share one second, which no other row built here from the same
    // base time has.
    t.transactionDate = ownSecond(e.date);
    t.createdAt = t.transactionDate;
    t.isOpeningBalance = e.opening;
    return t.toRow();
}

// A stored row the record reads by its defaults.
Row ledgerRaw(const Entry& e, const QVariantMap& changed)
{
    // The changes go over the finished row, so a value the record itself would never write can be
    // stored, such as a null sub_type or " Debit_Entry " with its spaces.
    Row row = ledger(e);
    for (auto it = changed.begin(); it != changed.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// Filled by position as well: a text without a party is written {"k4", 50, kIn, {}, {}, "Khalid"},
// and a category needs one more {} before it.
struct Cash {
    QString id;
    qint64 rupees;
    CashDirection direction;
    std::optional<QString> partyType{};
    std::optional<QString> partyId{};
    std::optional<QString> description{};
    std::optional<QString> category{};
    QDateTime date = today();
};

Row cash(const Cash& c)
{
    CashEntryModel e;
    e.id = c.id;
    e.direction = c.direction;
    e.amount = rs(c.rupees);
    e.partyType = c.partyType;
    e.partyId = c.partyId;
    e.description = c.description;
    e.category = c.category;
    // The entry date stays as given, so the cash entries of one day share it; the second of its
    // own goes to the creation time.
    e.entryDate = c.date;
    e.createdAt = ownSecond(c.date);
    return e.toRow();
}

// The row comes from the record's JSON here, not from a toRow() as for the other two books. The
// account is the same for every expense, as no case turns on it.
Row expense(const QString& id, qint64 rupees, std::optional<QString> description, std::optional<QString> category = {})
{
    ExpenseEntryModel x;
    x.id = id;
    x.expenseAccountId = "rent";
    x.amount = rs(rupees);
    x.description = description;
    x.category = category;
    x.expenseDate = ownSecond(today());
    x.createdAt = x.expenseDate;
    return x.toJson().toVariantMap();
}

// The order of the lists is the order in which each case gives its braces: customers, suppliers,
// ledger, cash book, expenses.
struct Shop {
    QList<Row> customers, suppliers, ledger, cash, expenses;
};

struct Case {
    const char* what;
    Shop shop;
};

constexpr auto kIn = CashDirection::cashIn;
constexpr auto kOut = CashDirection::cashOut;

// Other tests pick shops by index: 1 for the tags, 3 for the cash book and its mirrors, 4 for the
// cash book's texts. A new shop goes at the end, or those tests change their subject without
// failing to compile.
const QList<Case>& cases()
{
    // Built on first use and then shared, so each row keeps its second for all tests. As an
    // example of the sums, Ali in the first shop comes to 500 - 200 + 35 = 335 and the supplier
    // Mart to 800 - 300 = 500.
    static const QList<Case> all{
        {"ids, opening balances, archived customers and ids no list holds",
         {{customer("c1", "Ali", "0300 1111111"), customer("c2", "Khalid", "0321 2222222"), customer("c3", "Bilal", "", 700),
           customer("c4", "Zara", "", 0, true), customer("c5", "Saima", "", 250)},
          {supplier("s1", "Mart", ""), supplier("s2", "Depot", "", -300)},
          {ledger({"e1", 500, S::creditEntry, "c1"}), ledger({"e2", 200, S::paymentReceived, "c1"}),
           ledger({"e3", 100, S::creditEntry, "c2", {}, {}, yesterday()}), ledger({"e4", 800, S::creditEntry, {}, "s1"}),
           ledger({"e5", 300, S::debitEntry, {}, "s1"}), ledger({"e6", 400, S::creditEntry, "c4"}),
           ledger({"e7", 50, S::paymentReceived, "c5"}),
           ledger({"e8", 90, S::creditEntry, "c2", {}, TransactionModel::kOpeningBalance, yesterday(), LedgerPaymentMethod::cash, {}, true}),
           ledger({"e9", 60, S::creditEntry, "gone"}), ledger({"e10", 70, S::creditEntry, {}, "gone-s"}),
           ledger({"e11", 35, S::paymentGiven, "c1", {}, {}, today(), LedgerPaymentMethod::bank})},
          {},
          {}}},
        {"party tags in the notes, by id and by a whole name one party carries",
         {{customer("c1", "Ali", ""), customer("c2", "Khalid", ""), customer("c6", "Noman", ""), customer("c7", "ali ", "")},
          {supplier("s1", "Khalid", "")},
          {ledger({"t1", 300, S::creditEntry, {}, {}, "Sugar [Party:customer:c1:Ali]"}),
           ledger({"t2", 150, S::debitEntry, {}, {}, "paid", today(), LedgerPaymentMethod::cash, "[Party:supplier:s1:Khalid]"}),
           ledger({"t3", 120, S::creditEntry, {}, {}, "[Party:customer::Khalid]"}),
           // Two customers are called Ali: the name names neither.
           ledger({"t4", 80, S::creditEntry, {}, {}, "[Party:customer::Ali]"}),
           // A customer's tag on a supplier's entry: both ledgers take it.
           ledger({"t5", 40, S::paymentGiven, {}, "s1", "[Party:customer:c2:Khalid]"}),
           ledger({"t6", 10, S::creditEntry, {}, {}, "[Party:customer:c1:]"})},
          {cash({"k1", 40, kIn, {}, {}, "[Party:customer::Noman]"}), cash({"k2", 25, kOut, {}, {}, {}, "[Party:supplier:s1:Khalid]"})},
          {expense("x1", 100, "Rent [Party:supplier:s1:Khalid]"), expense("x2", 65, {}, "[Party:customer::Noman]"),
           expense("x3", 55, "Tea")}}},
        {"the same person as customer and supplier by phone",
         {{customer("c1", "Ali", "0300 1234567"), customer("c2", "Short", "12345"), customer("c3", "Hina", "+92 333 7654321")},
          {supplier("s1", "Ali Traders", "+92 300 1234567"), supplier("s2", "Tiny", "12345"), supplier("s3", "Hina Store", "0333-7654321")},
          {ledger({"p1", 500, S::creditEntry, "c1"}), ledger({"p2", 200, S::creditEntry, {}, "s1"}), ledger({"p3", 10, S::creditEntry, "c2"}),
           ledger({"p4", 20, S::creditEntry, {}, "s2"}), ledger({"p5", 45, S::paymentReceived, "c1", "s1"}),
           ledger({"p6", 30, S::debitEntry, {}, {}, "[Party:supplier:s3:Hina Store]"})},
          {cash({"k1", 15, kIn, "customer", "c3"})},
          {}}},
        {"the cash book: its own entries, mirrors and the party a text names",
         {{customer("c1", "Ali", ""), customer("c2", "Khalid", "")},
          {supplier("s1", "Mart", "")},
          {ledger({"m1", 80, S::paymentReceived, "c1"}), ledger({"m2", 25, S::paymentGiven}),
           ledger({"b1", 60, S::paymentReceived, "c1", {}, {}, today(), LedgerPaymentMethod::bank}),
           ledger({"f1", 45, S::creditEntry, {}, {}, "From Cash Book"}), ledger({"n1", 33, S::paymentGiven}),
           ledger({"y1", 12, S::paymentGiven, "c1", {}, {}, yesterday()})},
          {cash({"k1", 100, kIn, "customer", "c1"}), cash({"k2", 30, kOut, "customer", "c1"}), cash({"k3", 20, kOut, "supplier", "c2"}),
           cash({"k4", 50, kIn, {}, {}, "Khalid"}), cash({"k5", 70, kOut, {}, {}, {}, "Mart"}), cash({"k6", 15, kOut}),
           cash({"k7", 500, kIn, "bank", "bank-1", "From Cash Book transfer"}), cash({"m1", 80, kIn, "customer", "c1"}),
           cash({"m2", 25, kOut, "customer", "c2"}), cash({"k8", 1000, kIn, {}, {}, {}, {}, yesterday()}),
           cash({"k9", 18, kOut, "customer", "c2", {}, {}, yesterday()}), cash({"y1", 12, kOut, "customer", "c1"})},
          {expense("k4", 999, "[Party:customer:c1:Ali]")}}},
        {"the cash book's texts against the names of archived, deleted, blank and differently written parties",
         {{customer("c1", "Ali", ""), customer("c4", "Zara", "", 0, true),
           [] { Row r = customer("c8", "Omar", ""); r.insert("_sync_status", "pending_delete"); return r; }(), customer("c9", "  ", "")},
          {supplier("s1", "Mart", ""), supplier("s2", "Ali", "")},
          {},
          {cash({"k1", 40, kIn, {}, {}, " zara"}), cash({"k2", 30, kOut, {}, {}, "Omar"}), cash({"k3", 20, kOut, {}, {}, {}, "  MART "}),
           cash({"k4", 10, kIn, {}, {}, "Nobody"}), cash({"k5", 5, kOut, {}, {}, {}, "Nobody"}), cash({"k6", 3, kOut, {}, {}, "ali"}),
           cash({"k7", 2, kIn, {}, {}, "  "}), cash({"k8", 1, kOut, {}, {}, "Omar", "Zara"})},
          {}}},
        {"entry types as the record reads them",
         {{customer("c1", "Ali", "")},
          {},
          {ledgerRaw({"r1", 100, S::creditEntry, "c1"}, {{"sub_type", QVariant()}, {"type", "income"}}),
           ledgerRaw({"r2", 40, S::creditEntry, "c1"}, {{"sub_type", " Debit_Entry "}}),
           ledgerRaw({"r3", 25, S::creditEntry, "c1"}, {{"sub_type", "weird"}, {"type", "expense"}}),
           ledgerRaw({"r4", 7, S::creditEntry, "c1"}, {{"sub_type", QVariant()}, {"type", "unknown"}}),
           ledgerRaw({"r5", 9, S::creditEntry, {}, {}, "[Party:customer:c1:Ali]"}, {{"customer_id", "  "}}),
           ledgerRaw({"r6", 11, S::paymentGiven, "c1"}, {{"_sync_status", "pending_delete"}})},
          {},
          {}}},
        {"parties the engine is asked about beside parties reached by their ids alone",
         {{customer("c1", "Ali", "", 400), customer("c2", "Khalid", "0300 5555555", 150),
           customer("c3", "Zara", "0300 5555555", 0, true), customer("c4", "Noman", "", 300), customer("s1", "Same id", ""),
           customer("c5", "Hina", "0333 1212121", 0, true)},
          {supplier("s1", "Mart", "", 80), supplier("s2", "Noman", "")},
          {ledger({"d1", 100, S::creditEntry, "c1"}), ledger({"d2", 100, S::paymentReceived, "c4"}),
           ledger({"d3", 100, S::creditEntry, "c4"}), ledger({"d4", 60, S::creditEntry, "c3"}),
           ledger({"d5", 45, S::creditEntry, "c5"}), ledger({"d6", 30, S::creditEntry, {}, "c2"}),
           ledger({"d7", 20, S::creditEntry, "s1"}), ledger({"d8", 15, S::debitEntry, {}, {}, "[Party:supplier:s1:Mart]"}),
           ledger({"d9", 12, S::creditEntry, "ghost", {}, "[Party:customer:ghost:Ghost]"}),
           ledger({"d10", 9, S::creditEntry, {}, {}, "[Party:customer:ghost:Ghost]"}),
           ledger({"d11", 7, S::paymentGiven, {}, {}, "[Party:supplier::Noman]"}), ledger({"d12", 5, S::creditEntry, "unlisted"})},
          {},
          {}}},
        // Only phones whose last digits repeat are compared by their keys: a landline whose
        // last ten digits are a mobile's is someone else, a landline written twice is one person.
        {"phones that end alike, written apart",
         {{customer("c1", "Ali", "0300 1234567"), customer("c2", "Bilal", "042-35761234"), customer("c3", "Hina", "0321 7777777\n"),
           customer("c4", "Saima", "1234567")},
          {supplier("s1", "Landline", "9 300 1234567"), supplier("s2", "Bilal Depot", "04235761234"), supplier("s3", "Hina Store", "+923217777777"),
           supplier("s4", "Saima Store", "01234567")},
          {ledger({"q1", 500, S::creditEntry, "c1"}), ledger({"q2", 200, S::creditEntry, {}, "s1"}), ledger({"q3", 100, S::creditEntry, "c2"}),
           ledger({"q4", 60, S::debitEntry, {}, "s2"}), ledger({"q5", 70, S::creditEntry, "c3"}), ledger({"q6", 40, S::paymentGiven, {}, "s3"}),
           ledger({"q7", 25, S::creditEntry, "c4"}), ledger({"q8", 35, S::creditEntry, {}, "s4"})},
          {},
          {}}},
    };
    return all;
}

// The row is taken by value, so the shared table of cases never gains a business id.
void insert(SqliteConnection& db, const QString& table, Row row, const QString& business)
{
    row.insert("business_id", business);
    // Counted after the business id went in, so there is one mark for each column. Names cannot be
    // bound in SQL and are joined into the text; the values are bound in the map's key order, the
    // same as the names.
    QStringList marks(row.size(), QStringLiteral("?"));
    db.run(("INSERT INTO " + table + " (" + row.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(), row.values());
}

// The figures as the home worked them out from the stores' lists.
struct Reference {
    PartyLedger ledger;
    // Worked out last, since it needs the net balances of the filled ledger.
    DashboardStats stats;
};

// Reads rows as a store would list them: rows waiting for their delete are dropped, and so is a
// row the record refuses. The order of the rest is kept.
template <typename Record>
QList<Record> read(const QList<Row>& rows, const QString& business)
{
    QList<Record> out;
    for (Row row : rows) {
        if (row.value("_sync_status") == "pending_delete")
            continue;
        // The shop's rows carry no business until they are stored, so the record is given the one
        // they are stored under.
        row.insert("business_id", business);
        if (auto r = Record::fromJson(QJsonObject::fromVariantMap(row)))
            out.append(*r);
    }
    return out;
}

template <typename Record>
QList<LedgerParty> partiesOf(const QList<Row>& rows, const QString& business)
{
    QList<LedgerParty> out;
    for (const Record& r : read<Record>(rows, business))
        out.append(r.toLedgerParty());
    return out;
}

// The stores' lists as they read the shop, and the combined list made of them.
struct Lists {
    QList<LedgerParty> customers;
    QList<LedgerParty> suppliers;
    QList<TransactionModel> entries;
    QList<CashEntryModel> cashBook;
    QList<ExpenseEntryModel> expenses;
    // Made from the five lists above, so it is filled after them.
    CombinedEntryList combined;
};

std::unique_ptr<Lists> listsOf(const Shop& shop, const QString& business)
{
    // On the heap, so the lists whose addresses go into rebuild() do not move when the result is
    // handed to the caller.
    auto l = std::make_unique<Lists>();
    l->customers = partiesOf<CustomerModel>(shop.customers, business);
    l->suppliers = partiesOf<SupplierModel>(shop.suppliers, business);
    l->entries = read<TransactionModel>(shop.ledger, business);
    // Newest first. The sort is stable, so entries of one moment keep the order of their rows; the
    // cash book and the expenses are passed on in stored order.
    std::stable_sort(l->entries.begin(), l->entries.end(), [](const auto& a, const auto& b) { return a.transactionDate > b.transactionDate; });
    l->cashBook = read<CashEntryModel>(shop.cash, business);
    l->expenses = read<ExpenseEntryModel>(shop.expenses, business);
    l->combined.rebuild({&l->entries, &l->cashBook, &l->expenses, &l->customers, &l->suppliers, {}});
    return l;
}

std::unique_ptr<Reference> reference(const Shop& shop, const QString& business)
{
    const std::unique_ptr<Lists> lists = listsOf(shop, business);
    const QList<LedgerParty>& customers = lists->customers;
    const QList<LedgerParty>& suppliers = lists->suppliers;
    const QList<TransactionModel>& entries = lists->entries;
    const QList<CashEntryModel>& cashBook = lists->cashBook;
    const CombinedEntryList& combined = lists->combined;
    auto ref = std::make_unique<Reference>();
    // The parties go in before anything asks for them: nameOf below looks names up in this ledger,
    // and the cards read its net balances.
    ref->ledger.setParties(PartyKind::customer, customers);
    ref->ledger.setParties(PartyKind::supplier, suppliers);
    ref->ledger.setEntries(combined.entries());
    // A party the ledger does not know has no name, which is told apart from a party with an empty
    // one.
    const auto nameOf = [&](PartyKind kind, const QString& id) -> std::optional<QString> {
        const auto p = ref->ledger.party(kind, id);
        return p ? std::optional(p->name) : std::nullopt;
    };
    // The cash side is built from the stores' own cash book and ledger entries, not from the
    // combined list, which already holds entries of both.
    ref->stats = ledger_totals::dashboard(combined.entries(), combined_cash_entries::build(cashBook, entries, nameOf),
                                          ref->ledger.netBalance(PartyKind::customer), ref->ledger.netBalance(PartyKind::supplier), kNow);
    return ref;
}

// The home's cards the sums give against the engine's over the same rows.
void expectCardsAsEngine(const DashboardStats& stats, const Reference& ref)
{
    EXPECT_EQ(stats.totalToGet, ref.stats.totalToGet);
    EXPECT_EQ(stats.totalToGive, ref.stats.totalToGive);
    EXPECT_EQ(stats.totalCashIn, ref.stats.totalCashIn);
    EXPECT_EQ(stats.todayReceived, ref.stats.todayReceived);
    EXPECT_EQ(stats.todayDebit, ref.stats.todayDebit);
}

// Every id a row of the shop names, known or not.
QStringList idsOf(const Shop& shop)
{
    QStringList ids;
    // Ids that only an entry holds, such as "gone", are taken too, so both sides are also asked
    // about parties no list has. Ids written inside a tag are not collected.
    for (const auto* rows : {&shop.customers, &shop.suppliers})
        for (const Row& r : *rows)
            ids << r.value("id").toString();
    for (const Row& r : shop.ledger)
        ids << r.value("customer_id").toString() << r.value("supplier_id").toString();
    for (const Row& r : shop.cash)
        ids << r.value("party_id").toString();
    // A missing column reads as an empty text, and an empty text equals QString(), so one call
    // removes both.
    ids.removeAll(QString());
    ids.removeDuplicates();
    return ids;
}

// A party's feed row by row as the engine lists it.
void expectFeedAsEngine(const QList<LedgerRow>& got, const QList<LedgerRow>& want)
{
    // Ends this helper before the loop could read past the shorter list; the calling test goes on
    // with the next party.
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].transaction.id, want[i].transaction.id) << "row " << i;
        EXPECT_EQ(got[i].runningBalance, want[i].runningBalance) << "row " << i;
        EXPECT_EQ(got[i].counted, want[i].counted) << "row " << i;
        EXPECT_EQ(got[i].merged, want[i].merged) << "row " << i;
        EXPECT_EQ(got[i].transaction.subType, want[i].transaction.subType) << "row " << i;
    }
}

using test::StepCount;

// Ties the shops to the app's database. Every call of db() asks the running app for its
// connection, so it also holds after a restart, where a kept reference would belong to the app
// before it.
class LedgerFiguresTest : public test::AppTest {
protected:
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }
    // The shop alone in the tables.
    void store(const Shop& shop, const QString& business)
    {
        const QPair<const QList<Row>*, const char*> tables[] = {{&shop.customers, "customers"}, {&shop.suppliers, "suppliers"},
                                                                {&shop.ledger, "transactions"}, {&shop.cash, "cash_entries"},
                                                                {&shop.expenses, "expense_entries"}};
        for (const auto& [rows, table] : tables) {
            // Empties the table for every business, since ids such as "c1" come back from shop to
            // shop. The tables of kept sums are not touched here: they learn of the deletes as
            // they would of any other change.
            db().run(QByteArray("DELETE FROM ") + table);
            for (const Row& row : *rows)
                insert(db(), table, row, business);
        }
    }
};

TEST_F(LedgerFiguresTest, TheAggregatesGiveWhatTheEngineGivesOverTheLists)
{
    // Each shop gets a business of its own, so sums kept for the shop before cannot pass for this
    // one's.
    int n = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const QString business = QStringLiteral("biz-%1").arg(++n);
        store(c.shop, business);
        const auto ref = reference(c.shop, business);

        const DashboardStats stats = ledger_figures::dashboard(db(), business, kNow);
        expectCardsAsEngine(stats, *ref);
        // The single figures are read by functions of their own, and each has to match what the
        // dashboard gave in one go.
        const ledger_figures::PartyTotals totals = ledger_figures::partyTotals(db(), business);
        EXPECT_EQ(totals.customers, ref->ledger.netBalance(PartyKind::customer));
        EXPECT_EQ(totals.suppliers, ref->ledger.netBalance(PartyKind::supplier));
        EXPECT_EQ(ledger_figures::cashInAll(db(), business), ref->stats.totalCashIn);
        EXPECT_EQ(ledger_figures::cashReceivedOn(db(), business, kToday), ref->stats.todayReceived);
        EXPECT_EQ(ledger_figures::debitsOn(db(), business, kToday), ref->stats.todayDebit);

        const QStringList ids = idsOf(c.shop);
        for (PartyKind kind : {PartyKind::customer, PartyKind::supplier}) {
            // One call answers for all ids, among them ids no list holds and ids that belong to
            // the other kind.
            const QHash<QString, Money> balances = ledger_figures::balancesOf(db(), business, kind, ids);
            for (const QString& id : ids) {
                SCOPED_TRACE((kind == PartyKind::customer ? "customer " : "supplier ") + id.toStdString());
                // An id missing from the answer reads as a default amount, so leaving a party out
                // passes where the engine has the same for it.
                EXPECT_EQ(balances.value(id), ref->ledger.balanceOf(kind, id));
                expectFeedAsEngine(party_feed::rows(db(), business, kind, id, kNow), ref->ledger.runningBalanceOf(kind, id, kNow));
            }
        }
    }
}

// Entry by entry, every field the list reads; `got` may be the first stretch of `want`.
void expectSameEntries(const QList<TransactionModel>& got, const QList<TransactionModel>& want)
{
    // A shorter list passes here, so a caller that wants the whole list checks the length itself.
    ASSERT_LE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i) + " " + want[i].id.toStdString());
        const TransactionModel& g = got[i];
        const TransactionModel& w = want[i];
        EXPECT_EQ(g.id, w.id);
        EXPECT_EQ(g.customerId, w.customerId);
        EXPECT_EQ(g.supplierId, w.supplierId);
        EXPECT_EQ(g.subType, w.subType);
        EXPECT_EQ(g.type, w.type);
        EXPECT_EQ(g.amount, w.amount);
        EXPECT_EQ(g.notes, w.notes);
        EXPECT_EQ(g.description, w.description);
        EXPECT_EQ(g.paymentMethod, w.paymentMethod);
        EXPECT_EQ(g.isOpeningBalance, w.isOpeningBalance);
        EXPECT_EQ(g.transactionDate, w.transactionDate);
        EXPECT_EQ(g.createdAt, w.createdAt);
    }
}

// The all-entries list read from the file is the combined list of the stores' lists, entry by
// entry: tags by id and by name, mirrors, the cash book's party resolution, archived and deleted
// parties, opening balances, entry types by the record's defaults.
TEST_F(LedgerFiguresTest, TheAllEntriesBookIsTheCombinedListOfTheStoresLists)
{
    int n = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const QString business = QStringLiteral("all-%1").arg(++n);
        store(c.shop, business);
        const std::unique_ptr<Lists> lists = listsOf(c.shop, business);
        // The reference is the list the stores would show, so the order of the entries is compared
        // along with their contents.
        const QList<TransactionModel>& want = lists->combined.entries();
        const all_entries_rows::Book got = all_entries_rows::read(db(), business);
        ASSERT_EQ(got.entries.size(), want.size());
        expectSameEntries(got.entries, want);
        // Names are compared in list order as well. A customer waiting for its delete is not in
        // the stores' lists, so the book must leave it out too.
        const auto namesOf = [](const QList<LedgerParty>& parties) {
            QList<QPair<QString, QString>> out;
            for (const LedgerParty& p : parties)
                out.append({p.id, p.name});
            return out;
        };
        EXPECT_EQ(got.customers, namesOf(lists->customers));
        EXPECT_EQ(got.suppliers, namesOf(lists->suppliers));
    }
}

// The newest stretch of the all-entries list is the whole list's first entries, entry by entry,
// for every length of stretch: entries of one moment in two books are never split by its end,
// and a stretch as long as the book is the whole book.
TEST_F(LedgerFiguresTest, TheAllEntriesNewestStretchIsTheWholeBooksFirstEntries)
{
    int n = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const QString business = QStringLiteral("newest-%1").arg(++n);
        store(c.shop, business);
        const all_entries_rows::Book all = all_entries_rows::read(db(), business);
        ASSERT_TRUE(all.whole);
        // Runs one past the length of the book, so both an exact fit and a request for more than
        // there is are covered.
        for (int count = 1; count <= all.entries.size() + 1; ++count) {
            SCOPED_TRACE("stretch of " + std::to_string(count));
            const all_entries_rows::Book newest = all_entries_rows::readNewest(db(), business, count);
            // Fewer than asked is allowed: where the limit would fall between entries of one
            // moment, the stretch may end before them.
            EXPECT_LE(newest.entries.size(), count);
            expectSameEntries(newest.entries, all.entries);
            // The mark has to be true exactly when nothing is left out, so a short stretch cannot
            // pass for the end of the book.
            EXPECT_EQ(newest.whole, newest.entries.size() == all.entries.size());
            if (count >= all.entries.size())
                EXPECT_TRUE(newest.whole) << "nothing older is left out";
            EXPECT_EQ(newest.customers, all.customers);
            EXPECT_EQ(newest.suppliers, all.suppliers);
        }
    }
}

// The rows of the business as stored now, for the engine's side.
Shop storedShop(SqliteConnection& c, const QString& business)
{
    Shop shop;
    // The same pairs of list and table as in store(), read the other way.
    const QPair<QList<Row>*, const char*> tables[] = {{&shop.customers, "customers"}, {&shop.suppliers, "suppliers"},
                                                      {&shop.ledger, "transactions"}, {&shop.cash, "cash_entries"},
                                                      {&shop.expenses, "expense_entries"}};
    for (const auto& [rows, table] : tables)
        for (Row row : c.query(QByteArray("SELECT * FROM ") + table + " WHERE business_id = ? ORDER BY rowid", {business})) {
            // SELECT * returns every column, while the helpers' rows leave out what is not set.
            // Removing the nulls makes the records see a missing column in both cases. erase()
            // returns the next position, so the loop steps forward by hand.
            for (auto it = row.begin(); it != row.end();)
                it = it->isNull() ? row.erase(it) : std::next(it);
            rows->append(row);
        }
    return shop;
}

// Each change lands after the sums were read, on top of the ones before it.
struct Change {
    using Apply = std::function<void(SqliteConnection&, const QString& business, const QString& file)>;
    const char* what;
    // Given the reading connection, the business and the path of the file; the path is for changes
    // that open a connection of their own.
    Apply apply;
};

// A change made by a statement, and one that stores a row into the business.
Change::Apply sql(QByteArray text, QVariantList binds = {})
{
    // Text and values are copied into the function, as it runs long after the call that made it.
    return [text, binds](SqliteConnection& c, const QString&, const QString&) { c.run(text, binds); };
}
Change::Apply row(const char* table, Row r)
{
    // The table name is kept as a pointer, so it has to be a literal; the row is copied.
    return [table, r](SqliteConnection& c, const QString& business, const QString&) { insert(c, table, r, business); };
}


TEST_F(LedgerFiguresTest, TheSumsFollowRowsWrittenEditedDeletedAndPulledAfterThem)
{
    const Shop& shop = cases()[3].shop; // the cash book's, with mirrors and an expense behind a cash entry
    const QString business = QStringLiteral("biz-later");
    store(shop, business);
    // The order is part of the test. The first change adds "w1" and a later one moves it to
    // another business; the cash entry "k4" is deleted before the tag of the expense with the same
    // id is edited, so the tag then stands alone.
    const QList<Change> changes{
        {"a new entry for a customer", row("transactions", ledger({"w1", 120, S::creditEntry, "c2"}))},
        {"an entry moved to another customer", sql("UPDATE transactions SET customer_id = 'c2' WHERE id = 'm1'")},
        {"an amount edited", sql("UPDATE transactions SET amount = 99.5 WHERE id = 'b1'")},
        {"a cash-book entry's party edited", sql("UPDATE cash_entries SET party_type = 'supplier', party_id = 's1' WHERE id = 'k1'")},
        {"an entry waiting for its delete: its cash-book entry counts again",
         sql("UPDATE transactions SET _sync_status = 'pending_delete' WHERE id = 'y1'")},
        {"a ledger copy of a cash-book entry arriving", row("transactions", ledger({"k3", 20, S::paymentGiven, "c2"}))},
        {"a cash-book mirror of an entry without a party arriving", row("cash_entries", cash({"n1", 33, kOut, "customer", "c1"}))},
        {"the cash-book entry behind an expense deleted", sql("DELETE FROM cash_entries WHERE id = 'k4'")},
        {"the expense's tag edited", sql("UPDATE expense_entries SET description = '[Party:customer:c2:Khalid]' WHERE id = 'k4'")},
        {"a pulled row replacing a stored one",
         [](SqliteConnection& c, const QString& business, const QString&) {
             // The stored "m2" has no party and the new one has a customer. SQLite runs delete
             // triggers for a replaced row only when recursive triggers are on, so a replace has
             // to be noticed without counting on them.
             Row r = ledger({"m2", 25, S::paymentGiven, "c1"});
             r.insert("business_id", business);
             QStringList marks(r.size(), QStringLiteral("?"));
             c.run(("INSERT OR REPLACE INTO transactions (" + r.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(), r.values());
         }},
        {"a pulled row merged into a stored one",
         sql("INSERT INTO transactions (id, business_id, supplier_id, amount, type, sub_type, transaction_date) "
             "VALUES ('f1', 'biz-later', 's1', 45, 'credit', 'credit_entry', '2026-03-15T11:00:00.000') "
             "ON CONFLICT(id) DO UPDATE SET supplier_id = excluded.supplier_id, amount = 70")},
        {"a row written by a connection without the books' functions",
         [](SqliteConnection&, const QString& business, const QString& file) {
             // A second connection to the same file, closed at the end of the function. Its insert
             // has to be noted for the sums even though the reading connection took no part in it.
             SqliteConnection other(file);
             insert(other, "transactions", ledger({"w2", 64, S::debitEntry, {}, {}, "Oil [Party:customer:c2:Khalid]"}), business);
         }},
        {"an entry moved to another business", sql("UPDATE transactions SET business_id = 'elsewhere' WHERE id = 'w1'")},
        {"a supplier renamed: the cash book's text no longer names them", sql("UPDATE suppliers SET name = 'Depot' WHERE id = 's1'")},
        {"every entry deleted", sql("DELETE FROM transactions")},
    };
    // Taken once, for the changes that connect to the file on their own.
    const QString file = context().service<OfflineDatabase>().filePath();
    // The parties the changes touch, and one that does not exist.
    const QStringList ids{"c1", "c2", "s1", "gone"};
    (void)ledger_figures::dashboard(db(), business, kNow);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(db(), business, file);
        // The reference is built from the stored rows after each change, so it keeps nothing of
        // the reads before it.
        const auto ref = reference(storedShop(db(), business), business);
        const DashboardStats stats = ledger_figures::dashboard(db(), business, kNow);
        expectCardsAsEngine(stats, *ref);
        for (PartyKind kind : {PartyKind::customer, PartyKind::supplier}) {
            const QHash<QString, Money> balances = ledger_figures::balancesOf(db(), business, kind, ids);
            for (const QString& id : ids) {
                SCOPED_TRACE((kind == PartyKind::customer ? "customer " : "supplier ") + id.toStdString());
                EXPECT_EQ(balances.value(id), ref->ledger.balanceOf(kind, id));
                expectFeedAsEngine(party_feed::rows(db(), business, kind, id, kNow), ref->ledger.runningBalanceOf(kind, id, kNow));
            }
        }
    }
    // Notes left behind would be worked through again at every later read.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _ledger_changed WHERE business_id = ?", {business}).toInt(), 0)
        << "a read settles every change it saw";
}

// The cash book's entries whose texts alone may name a party are summed apart from the others by
// the names the parties had at the last read: a party added, renamed or removed after them moves
// them in or out of that sum.
TEST_F(LedgerFiguresTest, TheCashBooksTextsFollowPartiesAddedRenamedAndRemovedAfterThem)
{
    const Shop& shop = cases()[4].shop; // texts against archived, deleted, blank and differently written names
    const QString business = QStringLiteral("biz-names");
    store(shop, business);
    // Each change again builds on the ones before. The cash entries "k4", 10 in, and "k5", 5 out,
    // say "Nobody": the first change gives that name to a customer, the second makes it fit two
    // parties, and the third leaves it to the customer again.
    const QList<Change> changes{
        {"a customer added whom a text already names", row("customers", customer("c10", "Nobody", ""))},
        {"a supplier added with a name a customer has: the text names neither", row("suppliers", supplier("s3", "nobody", ""))},
        {"that supplier renamed: the text names the customer again", sql("UPDATE suppliers SET name = 'Wholesale' WHERE id = 's3'")},
        {"a customer renamed: the text no longer names them", sql("UPDATE customers SET name = 'Zarina' WHERE id = 'c4'")},
        {"a supplier renamed to a name a category holds", sql("UPDATE suppliers SET name = 'Grocer' WHERE id = 's1'")},
        {"a cash-book entry naming no party", row("cash_entries", cash({"n1", 77, kIn, {}, {}, "Walk-in sale"}))},
        {"a cash-book entry whose category names the renamed supplier", row("cash_entries", cash({"n2", 44, kOut, {}, {}, {}, "grocer"}))},
        {"a deleted customer's delete taken back", sql("UPDATE customers SET _sync_status = 'pending' WHERE id = 'c8'")},
        {"a customer waiting for its delete", sql("UPDATE customers SET _sync_status = 'pending_delete' WHERE id = 'c10'")},
        {"a customer deleted", sql("DELETE FROM customers WHERE id = 'c1'")},
        {"a customer moved to another business", sql("UPDATE customers SET business_id = 'elsewhere' WHERE id = 'c8'")},
        {"a text edited to name no party", sql("UPDATE cash_entries SET description = 'Tea' WHERE id = 'k1'")},
        {"a text edited to name a party", sql("UPDATE cash_entries SET description = 'Wholesale' WHERE id = 'n1'")},
        {"a tagged entry for an id no list holds", row("cash_entries", cash({"n3", 19, kIn, {}, {}, "[Party:customer:c77:Ghost]"}))},
        {"a customer sharing a supplier's phone, whom a text names",
         [](SqliteConnection& c, const QString& business, const QString&) {
             // The entry "n1" was edited to say "Wholesale" just before, which is this supplier's
             // name. The entry then belongs to someone whose phone a customer shares.
             c.run("UPDATE suppliers SET phone_number = '0300 9999999' WHERE id = 's3'");
             insert(c, "customers", customer("c11", "Walk-in sale", "+92 300 9999999"), business);
         }},
        {"a party added by a connection without the books' functions",
         [](SqliteConnection&, const QString& business, const QString& file) {
             // "Tea" is the text the cash entry "k1" was given earlier, so the new customer is
             // named at once.
             SqliteConnection other(file);
             insert(other, "customers", customer("c12", "Tea", ""), business);
         }},
        {"many parties pulled at once, one of them named by a text",
         [](SqliteConnection& c, const QString& business, const QString&) {
             // One transaction, so the next read meets all 300 at the same time. The customer
             // "c10" is waiting for its delete by now, which leaves "p150" as the one party called
             // Nobody.
             SqliteTransaction pull(c);
             for (int i = 0; i < 300; ++i)
                 insert(c, "customers", customer(QStringLiteral("p%1").arg(i), i == 150 ? QStringLiteral("Nobody") : QStringLiteral("Pulled %1").arg(i), ""),
                        business);
             pull.commit();
         }},
        {"many of them removed at once", sql("DELETE FROM customers WHERE id LIKE 'p%' AND id <> 'p150'")},
        {"every party deleted",
         [](SqliteConnection& c, const QString&, const QString&) {
             // With no party left no text can name one, so every entry known by its text alone has
             // to move to the unnamed sum.
             c.run("DELETE FROM customers");
             c.run("DELETE FROM suppliers");
         }},
    };
    const QString file = context().service<OfflineDatabase>().filePath();
    (void)ledger_figures::dashboard(db(), business, kNow);
    // Folds what the reads keep into one text: the unnamed sum in paisas, a colon, then the sorted
    // texts of the named groups. The groups are told by their texts and not by their ids, so two
    // fills compare by content.
    const auto kept = [&] {
        return db().scalar("SELECT (SELECT paisas FROM _ledger_unnamed WHERE business_id = ?1) || ':' || (SELECT group_concat(texts, ',') FROM (SELECT "
                           "coalesce(g.k5, '') || '/' || coalesce(g.k6, '') AS texts FROM _ledger_named d JOIN _ledger_groups g ON "
                           "g.group_id = d.group_id WHERE d.business_id = ?1 ORDER BY 1))",
                           {business})
            .toString();
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(db(), business, file);
        const auto ref = reference(storedShop(db(), business), business);
        const DashboardStats stats = ledger_figures::dashboard(db(), business, kNow);
        expectCardsAsEngine(stats, *ref);
        // A party just deleted may be in no row any more and would go unasked, and "c77" stands
        // only inside a tag, which idsOf does not read. The fixed ids keep them in the comparison.
        const QStringList ids = idsOf(storedShop(db(), business)) + QStringList{"c1", "c4", "c8", "c10", "c77", "s1", "s3"};
        for (PartyKind kind : {PartyKind::customer, PartyKind::supplier}) {
            const QHash<QString, Money> balances = ledger_figures::balancesOf(db(), business, kind, ids);
            for (const QString& id : ids)
                EXPECT_EQ(balances.value(id), ref->ledger.balanceOf(kind, id)) << (kind == PartyKind::customer ? "customer " : "supplier ") << id.toStdString();
        }
        // What the reads kept is what a first read works out afresh.
        const QString settled = kept();
        // Without its row in this table the business is worked out from the start at the next
        // read, so the text has to be taken before this delete.
        db().run("DELETE FROM _ledger_unnamed WHERE business_id = ?", {business});
        (void)ledger_figures::partyTotals(db(), business);
        EXPECT_EQ(settled, kept());
    }
    // Checked once at the end, as each round has already read after its change.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _ledger_names_changed WHERE business_id = ?", {business}).toInt(), 0)
        << "a read settles every party change it saw";
}

// Another connection's write, made while the reading connection runs its statements, at the
// first moment the reader is in the state asked for: the other connection does not wait for a
// lock, so a write the reader's lock holds back is refused and tried again at the next moment.
class WriteMidRead {
public:
    using When = std::function<bool(sqlite3* reader)>;
    // The handler is set in the body, after all members exist, because it may be called as soon as
    // the reader runs a statement. It holds the address of this object, so the object must stay
    // where it was built.
    WriteMidRead(SqliteConnection& reader, const QString& file, When when, std::function<void(SqliteConnection&)> write)
        : m_reader(reader.raw()), m_other(file), m_when(std::move(when)), m_write(std::move(write))
    {
        // With no time to wait, a held lock is reported at once. Waiting would never end well
        // here: the reader that holds the lock is standing still inside this very call.
        sqlite3_busy_timeout(m_other.raw(), 0);
        // An interval of 1 asks for the call as often as SQLite offers it, so that a short-lived
        // state is not stepped over. A connection has one such handler, and a later one would
        // replace it.
        sqlite3_progress_handler(m_reader, 1, &WriteMidRead::tick, this);
    }
    // Takes the handler off first, or the reader's next statement would call into an object that
    // is gone.
    ~WriteMidRead() { sqlite3_progress_handler(m_reader, 0, nullptr, nullptr); }
    bool wrote() const { return m_wrote; }
    int refused() const { return m_refused; }

private:
    // Static, as SQLite calls a plain function and passes the object as a pointer. It returns 0 on
    // every path, because any other value would interrupt the reader's statement.
    static int tick(void* self)
    {
        auto* w = static_cast<WriteMidRead*>(self);
        // One successful write is enough, and none is started inside another; until then the state
        // is asked for at every call.
        if (w->m_wrote || w->m_busy || !w->m_when(w->m_reader))
            return 0;
        w->m_busy = true;
        // A refused write throws. It is caught here, as an exception must not travel through
        // SQLite's own C code, and the next call tries again.
        try {
            w->m_write(w->m_other);
            w->m_wrote = true;
        } catch (const SqliteError&) {
            ++w->m_refused;
        }
        // Cleared after a refusal as well, or the first one would end all further tries.
        w->m_busy = false;
        return 0;
    }

    // Borrowed from the reading connection, which has to outlive this object.
    sqlite3* m_reader;
    SqliteConnection m_other;
    When m_when;
    std::function<void(SqliteConnection&)> m_write;
    bool m_wrote = false;
    bool m_busy = false;
    // Not a failure in itself: it is printed by the test that expects a write to get through.
    int m_refused = 0;
};

// Whether the reader holds a read snapshot of a transaction without the write lock.
bool readingInTransaction(sqlite3* reader)
{
    // Autocommit is off inside an open transaction. In WAL mode another connection may commit at
    // this moment, and a reader that then asks for the write lock on its old snapshot is refused
    // with SQLITE_BUSY_SNAPSHOT.
    return sqlite3_get_autocommit(reader) == 0 && sqlite3_txn_state(reader, "main") == SQLITE_TXN_READ;
}

// Whether the reader is walking the whole ledger, as the first fill of the sums does.
bool walkingTheLedger(sqlite3* reader)
{
    // Goes through the reader's prepared statements, where null asks for the first, and looks for
    // one that has started and not finished. The statement is known by a piece of its SQL, so
    // rewording that query means changing the text here too; otherwise the moment is never found
    // and the write is never made.
    for (sqlite3_stmt* s = sqlite3_next_stmt(reader, nullptr); s; s = sqlite3_next_stmt(reader, s))
        if (sqlite3_stmt_busy(s) && QByteArray(sqlite3_sql(s)).contains("FROM transactions t NOT INDEXED"))
            return true;
    return false;
}

void expectTheEnginesFigures(SqliteConnection& c, const QString& business)
{
    // The rows are read after the other write has landed, so the expected figures include it.
    const auto ref = reference(storedShop(c, business), business);
    const ledger_figures::PartyTotals totals = ledger_figures::partyTotals(c, business);
    EXPECT_EQ(totals.customers, ref->ledger.netBalance(PartyKind::customer));
    EXPECT_EQ(totals.suppliers, ref->ledger.netBalance(PartyKind::supplier));
    EXPECT_EQ(ledger_figures::cashInAll(c, business), ref->stats.totalCashIn);
}

TEST_F(LedgerFiguresTest, AnotherConnectionsWriteWhileTheSumsAreReadNeitherFailsTheReadNorGoesAmiss)
{
    const Shop& shop = cases()[3].shop;
    const QString file = context().service<OfflineDatabase>().filePath();
    // Makes the write as a function, so that the same one can run in the middle of the read or, if
    // that moment never came, after it.
    const auto newEntry = [&](const char* id) {
        return [id](SqliteConnection& other) { insert(other, "transactions", ledger({id, 75, S::creditEntry, "c2"}), "biz"); };
    };
    {
        SCOPED_TRACE("settling the rows changed since the last read");
        store(shop, "biz");
        (void)ledger_figures::partyTotals(db(), "biz");
        // Gives the next read something to settle; with nothing noted it would have no reason to
        // write.
        insert(db(), "transactions", ledger({"w1", 120, S::creditEntry, "c1"}), "biz");
        // An optional, built in place because its address goes to SQLite, and emptied by hand
        // before the connection is used again.
        std::optional<WriteMidRead> other(std::in_place, db(), file, readingInTransaction, newEntry("w2"));
        EXPECT_NO_THROW((void)ledger_figures::partyTotals(db(), "biz")) << "a snapshot the other write made stale";
        // Read before the reset, after which there is nothing left to ask.
        const bool wroteMidRead = other->wrote();
        other.reset();
        // A reader that takes the write lock from the start never shows the awaited state. The
        // entry is then added here, so the comparison below covers the same rows either way.
        if (!wroteMidRead)
            newEntry("w2")(db());
        expectTheEnginesFigures(db(), "biz");
    }
    {
        SCOPED_TRACE("the first fill of the sums");
        store(shop, "biz");
        // Takes away the mark that the sums are filled, so the next read walks the whole ledger
        // again.
        db().run("DELETE FROM _ledger_sums_filled");
        std::optional<WriteMidRead> other(std::in_place, db(), file, walkingTheLedger, newEntry("w3"));
        EXPECT_NO_THROW((void)ledger_figures::partyTotals(db(), "biz"));
        // Here the write has to succeed during the walk, which it can only do while the fill does
        // not hold the write lock. The number of refusals helps to see what went wrong.
        EXPECT_TRUE(other->wrote()) << "another connection waited for the whole fill (" << other->refused() << " writes refused)";
        other.reset();
        // "w3" arrived while the walk was under way, so this shows whether it was lost or counted
        // twice.
        expectTheEnginesFigures(db(), "biz");
    }
}

// One row's update of a table of cases that says whether the change was noted for the sums.
struct NotingUpdate {
    const char* what;
    const char* table;
    const char* id;
    // The assignments of the statement as SQL text, so one case may set several columns at once.
    const char* set;
    bool noted;
    // Returns the number of rows changed, which the tests require to be 1: a mistyped id would
    // otherwise look like a change that was rightly not noted.
    int applyTo(SqliteConnection& c) const { return c.run(QByteArray("UPDATE ") + table + " SET " + set + " WHERE id = ?", {id}); }
};

// The sync marks thousands of rows synced at once: a change that moves no sum notes no row.
TEST_F(LedgerFiguresTest, OnlyAChangeTheSumsReadNotesARow)
{
    store(cases()[3].shop, "biz");
    (void)ledger_figures::partyTotals(db(), "biz");
    // The order counts. Setting "b1" to pending takes a delete back because the update before it
    // asked for that delete, and so moves the sums; the same value on "m1", which was synced,
    // moves nothing.
    const NotingUpdate updates[] = {
        {"an entry marked synced", "transactions", "m1", "_sync_status = 'synced', _local_updated_at = 'later'", false},
        {"an entry's date", "transactions", "m1", "transaction_date = '2026-03-10T10:00:00.000'", false},
        {"an entry's amount", "transactions", "m1", "amount = 81", true},
        {"an entry's notes", "transactions", "m1", "notes = '[Party:customer:c2:Khalid]'", true},
        {"an entry's type", "transactions", "b1", "type = 'expense'", true},
        {"an entry waiting for its delete", "transactions", "b1", "_sync_status = 'pending_delete'", true},
        {"an entry's delete taken back", "transactions", "b1", "_sync_status = 'pending'", true},
        {"an entry pending, from synced", "transactions", "m1", "_sync_status = 'pending'", false},
        {"a cash-book entry marked synced", "cash_entries", "k1", "_sync_status = 'synced', _local_updated_at = 'later'", false},
        {"a cash-book entry's party", "cash_entries", "k1", "party_id = 'c2'", true},
        {"a cash-book entry's direction", "cash_entries", "k6", "direction = 'cash_in'", true},
        {"a cash-book entry's category", "cash_entries", "k5", "category = 'Purchase'", true},
        {"an expense marked synced", "expense_entries", "k4", "_sync_status = 'synced', _local_updated_at = 'later'", false},
        {"an expense's description", "expense_entries", "k4", "description = 'Rent'", true},
    };
    for (const NotingUpdate& u : updates) {
        SCOPED_TRACE(u.what);
        (void)ledger_figures::partyTotals(db(), "biz"); // settles what was noted before
        // Counts over all businesses, so whatever is found after the update came from that update.
        ASSERT_EQ(db().scalar("SELECT count(*) FROM _ledger_changed").toInt(), 0);
        ASSERT_EQ(u.applyTo(db()), 1);
        // A noted row stands in the table once, whatever number of columns changed.
        EXPECT_EQ(db().scalar("SELECT count(*) FROM _ledger_changed WHERE id = ?", {u.id}).toInt(), u.noted ? 1 : 0);
    }
    // Many of the updates moved sums, so the figures are compared at the end as well as the notes.
    expectTheEnginesFigures(db(), "biz");
}

// A party's phone, balance or sync state moves no name: only a change of its name, its business
// or its delete notes its business.
TEST_F(LedgerFiguresTest, OnlyAChangeOfAPartysNameNotesItsBusiness)
{
    store(cases()[4].shop, "biz");
    // The name, the delete and the business are what decide whom a text names. The move to another
    // business comes last, as "s1" is no longer in "biz" after it.
    const NotingUpdate updates[] = {
        {"a customer marked synced", "customers", "c1", "_sync_status = 'synced', _local_updated_at = 'later'", false},
        {"a customer's phone", "customers", "c1", "phone_number = '0300 1231231'", false},
        {"a customer's balance", "customers", "c1", "cached_balance = 99", false},
        {"a customer's name", "customers", "c1", "name = 'Aliya'", true},
        {"a customer waiting for its delete", "customers", "c1", "_sync_status = 'pending_delete'", true},
        {"a supplier marked synced", "suppliers", "s1", "_sync_status = 'synced'", false},
        {"a supplier's name", "suppliers", "s1", "name = 'Store'", true},
        {"a supplier moved to another business", "suppliers", "s1", "business_id = 'other'", true},
    };
    for (const NotingUpdate& u : updates) {
        SCOPED_TRACE(u.what);
        (void)ledger_figures::partyTotals(db(), "biz");
        (void)ledger_figures::partyTotals(db(), "other");
        ASSERT_EQ(db().scalar("SELECT count(*) FROM _ledger_names_changed").toInt(), 0);
        ASSERT_EQ(u.applyTo(db()), 1);
        // For the supplier that moves away it is the business it left that must be noted, since a
        // text there may have named it.
        EXPECT_EQ(db().scalar("SELECT count(*) FROM _ledger_names_changed WHERE business_id = 'biz'").toInt(), u.noted ? 1 : 0);
    }
    expectTheEnginesFigures(db(), "biz");
}

TEST_F(LedgerFiguresTest, AFileWithTheOlderTriggerHasItReplacedOnOpen)
{
    // Brings the file into its older state by hand: the present trigger goes and the earlier one
    // takes its place.
    db().exec("DROP TRIGGER _ledger_changed_transactions_edit");
    // This one has no condition, so it notes a row on every update, even when a sync mark is all
    // that changed.
    db().exec("CREATE TRIGGER _ledger_changed_transactions_update AFTER UPDATE ON transactions BEGIN "
              "INSERT OR IGNORE INTO _ledger_changed (business_id, id) VALUES (NEW.business_id, NEW.id); END");
    // Triggers are put right when the file is opened, so the app has to open it again.
    restartApp();
    const QStringList triggers =
        db().scalar("SELECT group_concat(name) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'transactions' AND name LIKE '_ledger%'")
            .toString()
            .split(u',');
    // The old trigger has to go, not just be joined by the new one: left beside it, it would still
    // note every update.
    EXPECT_FALSE(triggers.contains("_ledger_changed_transactions_update"));
    EXPECT_TRUE(triggers.contains("_ledger_changed_transactions_edit"));
}

TEST_F(LedgerFiguresTest, AFileThatTakesNoWritesGetsTheSameFigures)
{
    const Case& c = cases()[1];
    store(c.shop, "biz");
    const auto ref = reference(c.shop, "biz");
    // SQLite now refuses every write on this connection, so the read has to work the figures out
    // without keeping them.
    db().exec("PRAGMA query_only = ON");
    const ledger_figures::PartyTotals totals = ledger_figures::partyTotals(db(), "biz");
    // Turned off before the checks, so the connection takes writes again for whatever follows.
    db().exec("PRAGMA query_only = OFF");
    EXPECT_EQ(totals.customers, ref->ledger.netBalance(PartyKind::customer));
    EXPECT_EQ(totals.suppliers, ref->ledger.netBalance(PartyKind::supplier));
    // This test made no other read, so any group found here would have come from the one above.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _ledger_groups").toInt(), 0) << "nothing was written";
}

TEST_F(LedgerFiguresTest, APartysFeedReadsItsRowsAsTheEngineListsThem)
{
    int n = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const QString business = QStringLiteral("biz-%1").arg(++n);
        store(c.shop, business);
        const auto ref = reference(c.shop, business);
        // One reader for every party, as a statement of the whole list reads them: each feed as
        // if read alone, nothing of the party before carried into the next.
        party_feed::Reader everyParty(db(), business, kNow);
        for (PartyKind kind : {PartyKind::customer, PartyKind::supplier}) {
            for (const QString& id : idsOf(c.shop)) {
                SCOPED_TRACE((kind == PartyKind::customer ? "customer " : "supplier ") + id.toStdString());
                // Worked out once by the engine and used for three ways of reading: alone, through
                // the shared reader and by page.
                const QList<LedgerRow> want = ref->ledger.runningBalanceOf(kind, id, kNow);
                expectFeedAsEngine(party_feed::rows(db(), business, kind, id, kNow), want);
                const party_feed::Feed shared = everyParty.read(kind, id);
                expectFeedAsEngine(shared.rows, want);
                // The feed carries the party's balance beside its rows, and it has to match even
                // for a party without rows.
                EXPECT_EQ(shared.balance, ref->ledger.balanceOf(kind, id));
                // Skips one row and asks for two, so the page starts inside the feed.
                const party_feed::Page second = party_feed::page(db(), business, kind, id, 1, 2, kNow);
                EXPECT_EQ(second.total, want.size());
                // A feed of 5 rows gives 2 and a feed of 2 gives 1. An empty feed would come to
                // -1, which the lower bound turns into 0.
                EXPECT_EQ(second.rows.size(), qBound(0, int(want.size()) - 1, 2));
                if (!second.rows.isEmpty())
                    EXPECT_EQ(second.rows[0].runningBalance, want[1].runningBalance) << "a page keeps the balances of the whole feed";
            }
        }
    }
}

TEST_F(LedgerFiguresTest, APartysFeedDoesNoMoreWorkOnABookFullOfOtherPartiesEntries)
{
    // Ali's entries: his own, a tagged one, a cash-book entry naming him and a tagged expense.
    const Shop ali{{customer("c1", "Ali", "0300 1"), customer("c2", "Khalid", "0300 2")},
                   {},
                   {ledger({"a1", 100, S::creditEntry, "c1"}), ledger({"a2", 30, S::paymentReceived, {}, {}, "[Party:customer:c1:Ali]"})},
                   {cash({"a3", 20, kIn, {}, {}, "Ali"})},
                   {expense("a4", 5, "[Party:customer:c1:Ali]")}};
    // Gives the database steps of one reading of Ali's feed with the given number of other entries
    // in each of the three books. None of those names Ali: they are Khalid's, or say "Till" or
    // "Rent".
    const auto feedSteps = [&](const QString& business, int others) {
        Shop shop = ali;
        for (int i = 0; i < others; ++i) {
            shop.ledger << ledger({QStringLiteral("o%1").arg(i), 10 + i, S::creditEntry, "c2"});
            shop.cash << cash({QStringLiteral("k%1").arg(i), 7, kIn, {}, {}, "Till"});
            shop.expenses << expense(QStringLiteral("x%1").arg(i), 3, "Rent");
        }
        store(shop, business);
        // The first reading is not counted, so work done once after storing the shop stays out of
        // the comparison.
        const QList<LedgerRow> first = party_feed::rows(db(), business, PartyKind::customer, "c1", kNow);
        // Ali's four entries come from three books and are found in four ways; a feed that missed
        // one would look cheaper than it is.
        EXPECT_EQ(first.size(), 4) << others << " other entries";
        // Made after the first reading and asked after the second, so it covers the second alone.
        StepCount count(db());
        const QList<LedgerRow> again = party_feed::rows(db(), business, PartyKind::customer, "c1", kNow);
        EXPECT_EQ(again.size(), first.size());
        return count.steps();
    };
    const qint64 small = feedSteps("biz-small", 5);
    const qint64 big = feedSteps("biz-big", 2000);
    // The other entries grow 400 times, from 5 to 2,000 of each kind, while the steps may not even
    // double. A read that walked a whole table would go far past that. Steps are compared and not
    // time, so a busy machine does not change the result.
    EXPECT_LT(big, small * 2) << "steps with 5 other entries of each kind: " << small << ", with 2,000: " << big;
}

TEST_F(LedgerFiguresTest, TheNewestEntriesByTheirInstantNotTheirText)
{
    // Five in the evening in Karachi is noon in UTC: written with its zone, it reads older than
    // one o'clock UTC although its text sorts later.
    const QList<Row> rows{ledgerRaw({"karachi", 10, S::creditEntry, "c1"}, {{"transaction_date", "2026-03-15T17:00:00.000+05:00"}}),
                          ledgerRaw({"utc", 20, S::creditEntry, "c1"}, {{"transaction_date", "2026-03-15T13:00:00.000Z"}}),
                          ledgerRaw({"older", 30, S::creditEntry, "c1"}, {{"transaction_date", "2026-03-14T09:00:00.000Z"}}),
                          ledgerRaw({"oldest", 40, S::creditEntry, "c1"}, {{"transaction_date", "2026-03-01T09:00:00.000Z"}}),
                          ledgerRaw({"deleted", 50, S::creditEntry, "c1"},
                                    {{"transaction_date", "2026-03-16T09:00:00.000Z"}, {"_sync_status", "pending_delete"}})};
    for (const Row& row : rows)
        insert(db(), "transactions", row, "biz");
    // Keeps the order of the answer, so the checks below cover the order as well as the choice.
    const auto idsOfNewest = [&](int count) {
        QStringList ids;
        for (const TransactionModel& t : ledger_figures::newestEntries(db(), "biz", count))
            ids << t.id;
        return ids;
    };
    // Karachi's 17:00 is 12:00 in UTC, an hour before the other entry, though as text it would
    // win.
    EXPECT_EQ(idsOfNewest(1), QStringList{"utc"});
    EXPECT_EQ(idsOfNewest(3), (QStringList{"utc", "karachi", "older"}));
    EXPECT_EQ(idsOfNewest(10), (QStringList{"utc", "karachi", "older", "oldest"})) << "fewer entries than asked: all of them";
    // Zero means no entries, not an answer without a limit.
    EXPECT_EQ(idsOfNewest(0), QStringList{});
    const QList<TransactionModel> newest = ledger_figures::newestEntries(db(), "biz", 1);
    // Guards the reads of the first entry below. They show that whole records come back, with
    // amount, party and type, and not just the right ids.
    ASSERT_EQ(newest.size(), 1);
    EXPECT_EQ(newest[0].amount, rs(20));
    EXPECT_EQ(newest[0].customerId, QString("c1"));
    EXPECT_EQ(newest[0].subType, S::creditEntry);
}

} // namespace
} // namespace tv::ledger_figures_test
