// The party ledger engine against one SQL GROUP BY over the same rows: every balance of 10,000
// parties over 200,000 entries from a cold start (the stores' lists combined, indexed and every
// balance read); balances of 20,000 parties over 500,000 entries, recomputed after one added
// entry (placed in the combined list with its cash mirror, then in the engine); one party's
// 10,000 entries with their running balance; and the unified party list of 20,000 parties
// searched, filtered and sorted per keystroke. Each figure is a median of rounds.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/customers/models/customer_model.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/services/combined_entry_list.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/services/unified_party_list.h"
#include "features/suppliers/models/supplier_model.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

// The sizes of the large world, used by the tests in main. The cold start takes its own, smaller
// ones.
constexpr int kCustomers = 10000;
constexpr int kSuppliers = 10000;
constexpr int kEntries = 500000;
constexpr int kRounds = 9;
// The cold start: a shop of 10,000 parties, half of each kind, and 200,000 entries.
constexpr int kColdCustomers = 5000;
constexpr int kColdSuppliers = 5000;
constexpr int kColdEntries = 200000;
constexpr int kColdRounds = 7;
// One regular customer with a long ledger, and the share of entries paid in cash.
constexpr int kRegularEntries = 10000;
constexpr int kCashEvery = 5;

// makeWorld picks from these with bounded(4), so the list and that number have to change together.
const TransactionSubType kSubTypes[] = {TransactionSubType::creditEntry, TransactionSubType::paymentReceived,
                                        TransactionSubType::debitEntry, TransactionSubType::paymentGiven};

QString customerId(int i) { return QStringLiteral("c-%1").arg(i); }
QString supplierId(int i) { return QStringLiteral("s-%1").arg(i); }

// CombinedEntryList and UnifiedPartyList are given pointers to lists like these, so a world has to
// outlive the objects that read from it.
struct World {
    QList<CustomerModel> customers;
    QList<SupplierModel> suppliers;
    QList<TransactionModel> entries;
    QList<CashEntryModel> cash;
};

// The cash-book copy of an entry paid in cash, under the same id.
CashEntryModel mirrorOf(const TransactionModel& t)
{
    // A received payment is the one sub-type that counts as cash in; the other three go out. An
    // entry with a customer is booked to that customer, and otherwise to its supplier. The shared
    // id is what lets a cash movement be recognised as the copy of a ledger entry.
    CashEntryModel c;
    c.id = t.id;
    c.direction = t.subType == TransactionSubType::paymentReceived ? CashDirection::cashIn : CashDirection::cashOut;
    c.amount = t.amount;
    c.partyType = t.customerId ? CashEntryModel::kCustomer : CashEntryModel::kSupplier;
    c.partyId = t.customerId ? t.customerId : t.supplierId;
    c.entryDate = t.transactionDate;
    c.createdAt = t.transactionDate;
    return c;
}

// An aggregate, so that makeWorld() gives the large world and three numbers in braces give another
// one.
struct WorldSize {
    int customers = kCustomers;
    int suppliers = kSuppliers;
    int entries = kEntries;
};

// One shop's parties: every twentieth supplier is also a customer (the same mobile number).
World makeWorld(const WorldSize& size = {})
{
    World w;
    // The fixed seed makes the same shop on each run for a given size, so its figures can be
    // compared between runs.
    QRandomGenerator rng(42);
    const QDateTime start(QDate(2025, 1, 1), QTime(9, 0));
    for (int i = 0; i < size.customers; ++i) {
        CustomerModel c;
        c.id = customerId(i);
        c.name = QStringLiteral("Customer %1").arg(i);
        c.phoneNumber = QStringLiteral("0300%1").arg(1000000 + i);
        c.riskScore = rng.bounded(100);
        c.createdAt = start.addSecs(i * 60);
        w.customers.append(c);
    }
    for (int i = 0; i < size.suppliers; ++i) {
        SupplierModel s;
        s.id = supplierId(i);
        s.name = QStringLiteral("Supplier %1").arg(i);
        // Supplier 40 gets 03001000040, exactly the number customer 40 has. This needs at least as
        // many customers as suppliers to give each such supplier a partner; with 10,000 of each
        // kind 500 people are both.
        s.phoneNumber = i % 20 == 0 ? QStringLiteral("0300%1").arg(1000000 + i) : QStringLiteral("042%1").arg(3000000 + i);
        s.createdAt = start.addSecs(i * 90);
        w.suppliers.append(s);
    }
    w.entries.reserve(size.entries);
    for (int i = 0; i < size.entries; ++i) {
        TransactionModel t;
        t.id = QStringLiteral("t-%1").arg(i);
        // Whole paisas, from 1.00 to 5,000.99 rupees.
        t.amount = Money::fromPaisas(100 + rng.bounded(500000));
        t.subType = kSubTypes[rng.bounded(4)];
        t.type = typeOf(t.subType);
        // Customer 0 is the regular one. 500,000 / 10,000 = 50, so each fiftieth entry is his; in
        // the cold world it is each twentieth, and both give exactly 10,000. The max keeps the
        // divisor from becoming 0 when there are fewer than 10,000 entries. The next branch draws
        // from customer 1 upwards, so he gets no others by chance, and it needs at least two
        // customers.
        if (i % std::max(1, size.entries / kRegularEntries) == 0)
            t.customerId = customerId(0);
        else if (rng.bounded(2) == 0)
            t.customerId = customerId(1 + rng.bounded(size.customers - 1));
        else
            t.supplierId = supplierId(rng.bounded(size.suppliers));
        t.transactionDate = start.addSecs(i * 30);
        t.createdAt = t.transactionDate;
        w.entries.append(t);
        // Made after the party and date are set, since the mirror copies them. In both worlds the
        // regular customer's entries fall on multiples of five, so all of his have a mirror.
        if (i % kCashEvery == 0)
            w.cash.append(mirrorOf(t));
    }
    // Both stores list newest first.
    std::reverse(w.entries.begin(), w.entries.end());
    // Entries are made oldest first, so both lists are turned round together to keep the same
    // order.
    std::reverse(w.cash.begin(), w.cash.end());
    return w;
}

// The same rows in SQLite, and the one GROUP BY that sums them per party.
class SqlBaseline {
public:
    explicit SqlBaseline(const World& w)
    {
        // Kept in memory, so the baseline has no disk reads in it and the engine is held against
        // SQL at its quickest.
        sqlite3_open(":memory:", &m_db);
        exec("CREATE TABLE transactions (id TEXT PRIMARY KEY, customer_id TEXT, supplier_id TEXT, amount REAL, sub_type TEXT)");
        exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO transactions VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
        for (const TransactionModel& t : w.entries) {
            // A party that is not set becomes an empty text here and is bound as NULL below. A row
            // thus has a customer or a supplier and the other column NULL, which keeps the two
            // kinds in separate groups.
            const QByteArray id = t.id.toUtf8(), c = t.customerId.value_or(QString()).toUtf8(), s = t.supplierId.value_or(QString()).toUtf8(),
                             sub = toStoredText(t.subType).toUtf8();
            sqlite3_bind_text(insert, 1, id.constData(), -1, SQLITE_TRANSIENT);
            c.isEmpty() ? sqlite3_bind_null(insert, 2) : sqlite3_bind_text(insert, 2, c.constData(), -1, SQLITE_TRANSIENT);
            s.isEmpty() ? sqlite3_bind_null(insert, 3) : sqlite3_bind_text(insert, 3, s.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 4, t.amount.toDouble());
            sqlite3_bind_text(insert, 5, sub.constData(), -1, SQLITE_TRANSIENT);
            // The reset makes the one prepared statement ready for the next row. Bindings survive
            // a reset, but all five are bound anew on each turn, so nothing carries over from the
            // row before.
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
        // Prepared once here, so the timed calls of balances() run the query without parsing it
        // again. Credit entries and given payments add to a balance, the other two sub-types
        // subtract.
        sqlite3_prepare_v2(m_db,
                           "SELECT customer_id, supplier_id, SUM(CASE WHEN sub_type IN ('credit_entry', 'payment_given') "
                           "THEN amount ELSE -amount END) FROM transactions GROUP BY customer_id, supplier_id",
                           -1, &m_groupBy, nullptr);
    }
    ~SqlBaseline()
    {
        // The statement has to be finalized first: sqlite3_close refuses to close a connection
        // that still has one.
        sqlite3_finalize(m_groupBy);
        sqlite3_close(m_db);
    }
    // Reads every party's sum; answers the count so the work cannot be skipped.
    int balances()
    {
        // Rows come back per customer or supplier that has entries, so a party without entries is
        // not counted, and a person who is both gives two rows.
        int n = 0;
        double sink = 0;
        while (sqlite3_step(m_groupBy) == SQLITE_ROW) {
            sink += sqlite3_column_double(m_groupBy, 2);
            ++n;
        }
        // Puts the query back to its start. Without it the next call would not begin a fresh
        // reading cleanly from the first row.
        sqlite3_reset(m_groupBy);
        // Using the sum in the answer keeps the compiler from dropping the reading of the column.
        // The comparison has no other meaning.
        return sink == 0.123 ? -n : n;
    }

private:
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_groupBy = nullptr;
};

// What the customer or supplier store hands the engine.
template <typename Party>
QList<LedgerParty> ledgerPartiesOf(const QList<Party>& parties)
{
    // One template serves both models, as each offers toLedgerParty().
    QList<LedgerParty> out;
    out.reserve(parties.size());
    for (const Party& p : parties)
        out.append(p.toLedgerParty());
    return out;
}

// From the stores' lists to every party's balance, as after a start of the application: the
// combined list built, the engine given the parties and the entries, and every balance read.
// Answers the sum of the balances, so the work cannot be skipped.
qint64 coldBalances(const World& w)
{
    // Turning the models into ledger parties happens inside the measured work, as it is part of a
    // start. The two lists are also what the combined list is pointed to below, so they are named
    // variables and not temporaries.
    const QList<LedgerParty> customers = ledgerPartiesOf(w.customers);
    const QList<LedgerParty> suppliers = ledgerPartiesOf(w.suppliers);
    const QList<ExpenseEntryModel> noExpenses;
    CombinedEntryList combined;
    combined.rebuild({&w.entries, &w.cash, &noExpenses, &customers, &suppliers, {}});
    PartyLedger ledger;
    ledger.setParties(PartyKind::customer, customers);
    ledger.setParties(PartyKind::supplier, suppliers);
    // The ledger takes the list that the rebuild above produced, so the order is fixed: sources,
    // combined list, then the engine.
    ledger.setEntries(combined.entries());
    qint64 sum = 0;
    for (const LedgerParty& c : customers)
        sum += ledger.balanceOf(PartyKind::customer, c.id).paisas();
    for (const LedgerParty& s : suppliers)
        sum += ledger.balanceOf(PartyKind::supplier, s.id).paisas();
    return sum;
}

// The cold start against the GROUP BY over the same rows, taking turns.
void coldStart()
{
    // This world and its database end with the function, before main makes the large ones.
    const World w = makeWorld({kColdCustomers, kColdSuppliers, kColdEntries});
    SqlBaseline sql(w);
    qint64 sum = 0;
    int groups = 0;
    // Turn about, so that a slow spell of the machine falls on both sides and not on one alone,
    // which would bend the ratio.
    const auto [baseline, engine] = runAlternating(
        kColdRounds, [&](Rounds& r) { r.time("group by", [&] { groups = sql.balances(); }); },
        [&](Rounds& r) { r.time("cold", [&] { sum = coldBalances(w); }); });
    const Spread group = baseline.spread("group by"), cold = engine.spread("cold");
    // The movements are the ledger entries plus one mirror for each fifth of them: 200,000 +
    // 40,000 = 240,000.
    std::printf("cold start: %d parties, %d entries (%lld movements with the cash book), %d GROUP BY rows, balances sum %lld paisa\n",
                kColdCustomers + kColdSuppliers, kColdEntries, qint64(w.entries.size() + w.cash.size()), groups, sum);
    std::printf("  one SQL GROUP BY over the entries:             %s\n", describe(group).c_str());
    std::printf("  every balance from the stores' lists:          %s\n", describe(cold).c_str());
    // The ratio is shown for the quickest rounds and for the medians. The goal is printed beside
    // it and does not affect the exit status.
    std::printf("  ratio cold / GROUP BY: min %.2f, median %.2f (goal <= 2x)\n", cold.min / group.min, cold.median / group.median);
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    coldStart();
    std::printf("party_bench: %d customers, %d suppliers, %d entries\n", kCustomers, kSuppliers, kEntries);
    const World w = makeWorld();

    PartyLedger ledger;
    QList<LedgerParty> customers, suppliers;
    for (const CustomerModel& c : w.customers)
        customers.append(c.toLedgerParty());
    for (const SupplierModel& s : w.suppliers)
        suppliers.append(s.toLedgerParty());
    ledger.setParties(PartyKind::customer, customers);
    ledger.setParties(PartyKind::supplier, suppliers);
    // Lists of their own, since the rounds below add to them while w must stay as made. QList
    // shares its data until a change, so the first prepend is what makes the real copy.
    QList<TransactionModel> storeEntries = w.entries;
    QList<CashEntryModel> cashBook = w.cash;
    const QList<ExpenseEntryModel> noExpenses;
    // Holds pointers, not copies. The same object can be handed over again after an entry is
    // added, and the combined list then sees the stores as they have become.
    const CombinedEntryList::Sources combinedSources{&storeEntries, &cashBook, &noExpenses, &customers, &suppliers, {}};
    CombinedEntryList combined;
    const double combineMs = millisecondsOf([&] { combined.rebuild(combinedSources); });
    const double indexMs = millisecondsOf([&] { ledger.setEntries(combined.entries()); });
    std::printf("  combined list of %lld movements built in %.1f ms (once per load)\n", qint64(combined.entries().size()), combineMs);
    // The balances are read for their time and thrown away. This also means that the rounds below
    // start from a ledger whose balances have been read once, so they measure what a new entry
    // costs and not the first load.
    const double firstMs = millisecondsOf([&] {
        for (const auto& c : w.customers)
            ledger.balanceOf(PartyKind::customer, *c.id);
        for (const auto& s : w.suppliers)
            ledger.balanceOf(PartyKind::supplier, *s.id);
    });
    std::printf("  index of all entries: %.1f ms, first balances of every party: %.1f ms (once per load)\n", indexMs, firstMs);

    // Filled from w, so the SQL side keeps its 500,000 rows while the engine's lists grow by one
    // entry a round.
    SqlBaseline sql(w);
    QRandomGenerator rng(7);
    int added = 0;
    const Rounds rounds = runRounds(kRounds, [&](Rounds& r) {
        r.time("group by", [&] { sql.balances(); });
        // The new entry is put together outside the timed part. It is a received payment of 250
        // rupees, so its mirror is cash in, and the counter gives it an id not used before.
        TransactionModel t;
        t.id = QStringLiteral("added-%1").arg(++added);
        t.amount = Money::fromRupees(250);
        t.subType = TransactionSubType::paymentReceived;
        t.type = typeOf(t.subType);
        t.customerId = customerId(rng.bounded(kCustomers));
        t.transactionDate = QDateTime::currentDateTime();
        t.createdAt = t.transactionDate;
        // The ledger store puts the entry in front, then the cash book its mirror.
        r.time("engine", [&] {
            const auto placed = combined.addLedgerEntry(t);
            storeEntries.prepend(t);
            cashBook.prepend(mirrorOf(t));
            // Comes after the prepend, because the list reads the cash book through the pointer in
            // the sources and would otherwise not find the mirror there.
            combined.cashChanged(combinedSources);
            // The engine gets the entry as the combined list placed it, not the raw transaction.
            // All 20,000 balances are then asked for, so the figure covers whatever the one entry
            // made stale.
            ledger.addEntry(*placed);
            for (const auto& c : w.customers)
                ledger.balanceOf(PartyKind::customer, *c.id);
            for (const auto& s : w.suppliers)
                ledger.balanceOf(PartyKind::supplier, *s.id);
        });
    });
    const Spread group = rounds.spread("group by"), engine = rounds.spread("engine");
    std::printf("  one SQL GROUP BY over the entries:             %s\n", describe(group).c_str());
    std::printf("  every balance again after one added entry:     %s\n", describe(engine).c_str());
    std::printf("  ratio engine / GROUP BY: %.2f (bound 2.00)\n", engine.median / group.median);

    int regularRows = 0;
    const Rounds regular = runRounds(kRounds, [&](Rounds& r) {
        r.time("feed", [&] {
            // Both calls are part of the time: the customer's entries, then their running balance.
            // The second count is the one printed.
            regularRows = int(ledger.entriesOf(PartyKind::customer, customerId(0)).size());
            regularRows = int(ledger.runningBalanceOf(PartyKind::customer, customerId(0)).size());
        });
    });
    std::printf("  one customer's %d entries with their running balance: %s (bound 50 ms)\n", regularRows, describe(regular.spread("feed")).c_str());

    UnifiedPartyList list;
    UnifiedPartyList::Sources sources;
    // Pointers again: the world and the ledger must outlive the list's use of them. The ledger
    // here already includes the entries added in the rounds above.
    sources.customers = &w.customers;
    sources.suppliers = &w.suppliers;
    sources.ledger = &ledger;
    sources.now = QDateTime::currentDateTime();
    const double buildMs = millisecondsOf([&] { list.rebuild(UnifiedPartyList::kAll, sources); });
    std::printf("  unified list of %d parties built in %.1f ms (when a store or balance changes)\n", list.size(), buildMs);
    // One text per key pressed, as somebody types "customer 12", the space included. The eleven
    // are timed one by one under a single name, so the figure is for a keystroke and not for the
    // whole word.
    const QStringList typed{"c", "cu", "cus", "cust", "custo", "custom", "custome", "customer", "customer ", "customer 1", "customer 12"};
    const struct {
        const char* what;
        PartyFilterType filter;
        PartySortType sort;
    } views[] = {{"all, recent", PartyFilterType::all, PartySortType::recent},
                 {"receivable, name A-Z", PartyFilterType::receivable, PartySortType::nameAZ},
                 {"all, high amount", PartyFilterType::all, PartySortType::highAmount}};
    // The list is built once above and each view just queries it, so these times hold no
    // rebuilding. The empty search is kept apart because it has no text to match and would blur
    // the keystroke figure.
    for (const auto& view : views) {
        const Rounds keys = runRounds(kRounds, [&](Rounds& r) {
            r.time("empty search", [&] { list.query(QString(), view.filter, view.sort); });
            for (const QString& text : typed)
                r.time("keystroke", [&] { list.query(text, view.filter, view.sort); });
        });
        std::printf("  list %-22s empty search %s; per keystroke %s (bound 16 ms)\n", view.what,
                    describe(keys.spread("empty search")).c_str(), describe(keys.spread("keystroke")).c_str());
    }
    return 0;
}
