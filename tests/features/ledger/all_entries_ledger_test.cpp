/*
 * Feeds the combined ledger books of entries and checks what it lists: rows newest first, a
 * running balance over the listed rows, the got and gave totals, and what is receivable and
 * payable once each party is netted. The entries, the party names and a function that finds a
 * linked party go in through setEntries, and setFilter then picks the rows. The same book can also
 * be built in steps, with prepare, setBook, detail and setDetails, and the tests hold both ways to
 * the same rows.
 */
#include "core/ledger/party_link_helper.h"
#include "features/ledger/services/all_entries_ledger.h"
#include "features/parties/services/linked_party_resolver.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Noon by default, so entries of one day get equal times unless a test asks for an hour.
QDateTime onMarch(int day, int h = 12, int m = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(h, m, s, ms));
}

// The type follows from the subtype through typeOf; a test that needs another pairing overwrites
// it afterwards. Without either id the entry has no party of its own, though a tag in its notes
// can still name one.
TransactionModel ledgerEntry(const char* id, TransactionSubType subType, qint64 rupees, QDateTime date,
                       std::optional<QString> notes = {}, std::optional<QString> customer = {}, std::optional<QString> supplier = {})
{
    TransactionModel t;
    t.id = QString::fromLatin1(id);
    t.subType = subType;
    t.type = typeOf(subType);
    t.amount = Money::fromRupees(rupees);
    t.transactionDate = std::move(date);
    t.notes = std::move(notes);
    t.customerId = std::move(customer);
    t.supplierId = std::move(supplier);
    return t;
}

// The tag names a linked party inside the notes, along with the visible words. The id may be
// empty, and then the name is all there is to tell the party by.
QString taggedNotes(const QString& type, const QString& id, const QString& name, const QString& words = {})
{
    return PartyLinkHelper::buildNotesWithPartyTag(words, {type, id, name});
}

// Two customers, one supplier, and the kinds of movement the combined list holds.
class AllEntriesLedgerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using S = TransactionSubType;
        TransactionModel income = ledgerEntry("income", S::creditEntry, 300, onMarch(6), QStringLiteral("rent in"));
        // As a credit entry without a party it would count as given; the income type makes it
        // count as got.
        income.type = TransactionType::income;
        // Newest first, as the combined list hands them over.
        entries = {
            ledgerEntry("cash", S::paymentGiven, 50, onMarch(9)),
            ledgerEntry("tagged", S::creditEntry, 200, onMarch(8), taggedNotes(LinkedPartyInfo::kCustomer, QStringLiteral("c2"), QStringLiteral("Khalid"))),
            ledgerEntry("jazz", S::paymentReceived, 400, onMarch(7), QStringLiteral("Sent by JAZZCASH ref 500")),
            income,
            ledgerEntry("supplier", S::debitEntry, 700, onMarch(5), QStringLiteral("flour"), std::nullopt, QStringLiteral("s1")),
            ledgerEntry("mixed", S::creditEntry, 1500, onMarch(4), taggedNotes(LinkedPartyInfo::kSupplier, QStringLiteral("s1"), QStringLiteral("Shop Two"), QStringLiteral("goods")),
                  QStringLiteral("c1")),
            ledgerEntry("got", S::paymentReceived, 1000, onMarch(3), QStringLiteral("Ali"), QStringLiteral("c1")),
            ledgerEntry("gave", S::creditEntry, 500, onMarch(2), QStringLiteral("rice 10 kg"), QStringLiteral("c1")),
        };
        names.customers = {{"c1", "Ali"}, {"c2", "Khalid"}};
        names.suppliers = {{"s1", "Shop Two"}};
        const PartyNames customers{{"c1", "Ali"}, {"c2", "Khalid"}};
        const PartyNames suppliers{{"s1", "Shop Two"}};
        // The lambda keeps its own copies of the names, because linkOf is still called by the
        // tests after these locals are gone.
        linkOf = [customers, suppliers](const TransactionModel& t) {
            return LinkedPartyResolver::forTransaction(t, {}, customers, suppliers);
        };
        ledger.setEntries(entries, names, linkOf);
    }

    QStringList ids() const
    {
        QStringList out;
        for (int i = 0; i < ledger.rowCount(); ++i)
            out.append(ledger.transactionAt(i).id);
        return out;
    }

    QList<TransactionModel> entries;
    AllEntriesLedger::Names names;
    AllEntriesLedger::LinkOf linkOf;
    AllEntriesLedger ledger;
};

// The balance is summed from the oldest listed row upwards: -500, +1000, -1500, -700, +300, +400,
// -200, -50 gives -500, 500, -1000 and so on to -1250 in the newest row. A filter restarts the sum
// at its own first row, so the supplier entry shows -1700 in the whole list and -2200 among the
// suppliers.
TEST_F(AllEntriesLedgerTest, FiltersListNewestFirstWithTheRunningBalanceOfTheListedRowsOnly)
{
    using F = EntryPartyFilter;
    struct Row {
        const char* what;
        AllEntriesFilter filter;
        QStringList ids;         // newest first
        QList<qint64> balances;  // rupees, newest first
        qint64 got;
        qint64 gave;
    };
    // One entry may pass more than one party filter. The mixed entry has a customer id and a
    // supplier tag, so customers and suppliers both list it; the JazzCash receipt has no party, so
    // banks and cash both list it. The search "SHOP " keeps its trailing blank, which still
    // matches inside "Shop Two".
    const QList<Row> table{
        {"everything", {}, {"cash", "tagged", "jazz", "income", "supplier", "mixed", "got", "gave"},
         {-1250, -1200, -1000, -1400, -1700, -1000, 500, -500}, 1700, 2950},
        {"customers: by id or by a customer tag", {.party = F::customer}, {"tagged", "mixed", "got", "gave"},
         {-1200, -1000, 500, -500}, 1000, 2200},
        {"suppliers: by id or by a supplier tag", {.party = F::supplier}, {"supplier", "mixed"}, {-2200, -1500}, 0, 2200},
        {"banks: JazzCash named in the notes in any case", {.party = F::bank}, {"jazz"}, {400}, 400, 0},
        {"cash: no id and no linked party", {.party = F::cash}, {"cash", "jazz", "income"}, {650, 700, 300}, 700, 50},
        {"a date range starts the balance at its first row", {.startDate = QDate(2025, 3, 4), .endDate = QDate(2025, 3, 6)},
         {"income", "supplier", "mixed"}, {-1900, -2200, -1500}, 300, 2200},
        {"a start after the end lists nothing", {.startDate = QDate(2025, 3, 8), .endDate = QDate(2025, 3, 2)}, {}, {}, 0, 0},
        {"search by the amount's text: 500 finds 500, 1500 and a note", {.searchText = QStringLiteral("500")},
         {"jazz", "mixed", "gave"}, {-1600, -2000, -500}, 400, 2000},
        {"search by the party name, not trimmed and lower-cased", {.searchText = QStringLiteral("SHOP ")},
         {"supplier", "mixed"}, {-2200, -1500}, 0, 2200},
        {"search in the notes", {.searchText = QStringLiteral("Rice")}, {"gave"}, {-500}, 0, 500},
        {"search and party filter together", {.searchText = QStringLiteral("kh"), .party = F::customer}, {"tagged"}, {-200}, 0, 200},
    };
    for (const Row& row : table) {
        ledger.setFilter(row.filter);
        EXPECT_EQ(ids(), row.ids) << row.what;
        QList<qint64> balances;
        for (int i = 0; i < ledger.rowCount(); ++i)
            balances.append(ledger.runningBalanceAt(i).paisas() / 100);
        EXPECT_EQ(balances, row.balances) << row.what;
        EXPECT_EQ(ledger.totalGot(), Money::fromRupees(row.got)) << row.what;
        EXPECT_EQ(ledger.totalGave(), Money::fromRupees(row.gave)) << row.what;
        // The case whose start lies after its end lists no row, and then there is no newest
        // balance to read.
        if (ledger.rowCount() > 0) {
            EXPECT_EQ(ledger.runningBalanceAt(0), ledger.totalGot() - ledger.totalGave()) << row.what << ": the newest row's balance is got less gave";
        }
    }
}

TEST_F(AllEntriesLedgerTest, DateBoundsAreTheStartsMidnightAndTheEndsLastWholeSecond)
{
    // The range runs from 00:00:00.000 on the 10th to 23:59:59.000 on the 12th. An entry half a
    // second later is already outside, though its date is still the 12th.
    struct Row {
        const char* what;
        QDateTime date;
        bool listed;
    };
    const QList<Row> table{
        {"00:00:00 on the start day", onMarch(10, 0, 0), true},
        {"a millisecond before the start day", onMarch(9, 23, 59, 59, 999), false},
        {"23:59:30 on the end day", onMarch(12, 23, 59, 30), true},
        {"23:59:59.000 on the end day", onMarch(12, 23, 59, 59), true},
        {"23:59:59.500 on the end day", onMarch(12, 23, 59, 59, 500), false},
    };
    for (const Row& row : table) {
        AllEntriesLedger one;
        one.setEntries({ledgerEntry("x", TransactionSubType::creditEntry, 10, row.date)}, names, linkOf);
        one.setFilter({.startDate = QDate(2025, 3, 10), .endDate = QDate(2025, 3, 12)});
        EXPECT_EQ(one.rowCount(), row.listed ? 1 : 0) << row.what;
    }
}

// The name comes from the entry's own party first, then from the tag, then from the words of the
// note, and last from the fixed cash label. What has served as the name is not repeated: the
// tagged entry gets no badge, and the income entry named "rent in" has an empty note line.
TEST_F(AllEntriesLedgerTest, RowsNameThePartyAndShowABadgeOnlyWhenItAddsSomething)
{
    struct Row {
        const char* id;
        QString partyName;
        std::optional<QString> badge;
        QString noteLine;
        bool got;
    };
    const QList<Row> table{
        {"gave", QStringLiteral("Ali"), std::nullopt, QStringLiteral("rice 10 kg"), false},
        {"got", QStringLiteral("Ali"), std::nullopt, QString(), true}, // the note repeats the name
        {"mixed", QStringLiteral("Ali"), QStringLiteral("Shop Two"), QStringLiteral("goods"), false},
        {"supplier", QStringLiteral("Shop Two"), std::nullopt, QStringLiteral("flour"), false}, // a supplier's debit: YOU GAVE
        {"tagged", QStringLiteral("Khalid"), std::nullopt, QString(), false}, // the badge would repeat it
        {"income", QStringLiteral("rent in"), std::nullopt, QString(), true},
        {"cash", AllEntriesLedger::kCashEntry, std::nullopt, QString(), false},
    };
    QHash<QString, AllEntriesRow> byId;
    for (const AllEntriesRow& r : ledger.rows())
        byId.insert(r.transaction.id, r);
    for (const Row& row : table) {
        ASSERT_TRUE(byId.contains(row.id)) << row.id;
        const AllEntriesRow& r = byId[row.id];
        EXPECT_EQ(r.partyName, row.partyName) << row.id;
        EXPECT_EQ(r.linkedParty ? std::optional(r.linkedParty->name) : std::nullopt, row.badge) << row.id;
        EXPECT_EQ(r.isYouGot, row.got) << row.id;
        EXPECT_NE(r.isYouGave(), r.isYouGot) << row.id;
    }
    // Note lines are read through noteLineAt by row index, so each listed entry is matched back to
    // the table by its id. The jazz entry is not in the table and is passed over.
    for (int i = 0; i < ledger.rowCount(); ++i)
        if (const Row* row = [&]() -> const Row* {
                for (const Row& r : table)
                    if (ledger.transactionAt(i).id == QLatin1String(r.id))
                        return &r;
                return nullptr;
            }()) {
            EXPECT_EQ(ledger.noteLineAt(i), row->noteLine) << row->id;
        }
}

// Netting comes before adding up: Ali's payment of 1000 lowers what he owes and does not show as
// payable. His 1000, Khalid's 200 and the supplier's 700 make 1900. The mixed entry counts for
// Ali, by its id, and not for the supplier in its tag.
TEST_F(AllEntriesLedgerTest, ReceivableAndPayableNetEachPartyFirst)
{
    // Ali owes 500 - 1000 + 1500; Khalid, by his tag, 200; the supplier's debit leaves it owing 700.
    EXPECT_EQ(ledger.receivable(), Money::fromRupees(1900));
    EXPECT_EQ(ledger.payable(), Money());
    // Both figures follow the filter, and the rows left here have no party to net.
    ledger.setFilter({.party = EntryPartyFilter::cash});
    EXPECT_EQ(ledger.receivable(), Money()) << "money without a party is owed by no one";
    EXPECT_EQ(ledger.payable(), Money());
}

// A credit entry counts by its party: for a customer as given, for a supplier as got. No link
// function is passed, so the parties come from the ids alone.
TEST(AllEntriesPositionTest, ASuppliersOpeningPayableIsNotMoneyGiven)
{
    using S = TransactionSubType;
    TransactionModel opening = ledgerEntry("open", S::creditEntry, 15000, onMarch(1), TransactionModel::kOpeningBalance, std::nullopt,
                                           QStringLiteral("s1"));
    opening.isOpeningBalance = true;
    AllEntriesLedger::Names names;
    names.customers = {{"c1", "Ali"}};
    names.suppliers = {{"s1", "Shop Two"}};
    AllEntriesLedger ledger;
    ledger.setEntries({ledgerEntry("paid", S::paymentReceived, 1250, onMarch(3), {}, QStringLiteral("c1")),
                       ledgerEntry("rice", S::creditEntry, 6200, onMarch(2), {}, QStringLiteral("c1")), opening},
                      names, {});
    ledger.setFilter({});
    EXPECT_EQ(ledger.totalGave(), Money::fromRupees(6200)) << "only what was given to Ali";
    EXPECT_EQ(ledger.totalGot(), Money::fromRupees(1250 + 15000)) << "the supplier's credit is got";
    EXPECT_EQ(ledger.receivable(), Money::fromRupees(4950));
    EXPECT_EQ(ledger.payable(), Money::fromRupees(15000));
    // The net balance is receivable less payable, here -10050, whereas got less gave is 16250 -
    // 6200 = 10050. The two have opposite signs and cannot stand in for each other.
    EXPECT_EQ(ledger.netBalance(), Money::fromRupees(4950 - 15000));
}

TEST_F(AllEntriesLedgerTest, EmptyBookHasNoRowsAndZeroTotals)
{
    AllEntriesLedger empty;
    empty.setEntries({}, names, linkOf);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.netBalance(), Money());
    // A book without entries has no oldest date; the fixture's is the time of its 2 March entry,
    // the last one handed over.
    EXPECT_FALSE(empty.oldestDate());
    EXPECT_EQ(ledger.oldestDate(), onMarch(2));
}

// Every listed row as the screen shows it, newest first.
QStringList shownRows(const AllEntriesLedger& ledger)
{
    QStringList out;
    for (int i = 0; i < ledger.rowCount(); ++i) {
        const std::optional<LinkedPartyInfo>& badge = ledger.badgeAt(i);
        // A row is joined into one string, so comparing two lists checks id, name, badge with its
        // type, note line, direction and balance together, and a mismatch prints the whole row.
        out.append(QStringList{ledger.transactionAt(i).id, ledger.partyNameAt(i), badge ? badge->type + u':' + badge->name : QString(),
                               ledger.noteLineAt(i), ledger.isYouGotAt(i) ? QStringLiteral("got") : QStringLiteral("gave"),
                               QString::number(ledger.runningBalanceAt(i).paisas())}
                       .join(u'|'));
    }
    return out;
}

// prepare makes a book without its details, and setBook lists it under a filter. The rows, totals
// and party sums read at that stage must already be final: names or badges that came right only
// with the details would differ from the ledger built by setEntries.
TEST_F(AllEntriesLedgerTest, RowsShownBeforeTheDetailsAreTheRowsShownAfterThem)
{
    using F = EntryPartyFilter;
    const QList<std::pair<const char*, AllEntriesFilter>> filters{
        {"everything", {}},
        {"a search in the notes", {.searchText = QStringLiteral("rice")}},
        {"a search by a tag's name", {.searchText = QStringLiteral("khal")}},
        {"banks, by the notes", {.party = F::bank}},
        {"suppliers", {.party = F::supplier}},
        {"cash", {.party = F::cash}},
        {"a date range", {.startDate = QDate(2025, 3, 3), .endDate = QDate(2025, 3, 7)}},
    };
    for (const auto& [what, filter] : filters) {
        SCOPED_TRACE(what);
        ledger.setFilter(filter);
        const QStringList whole = shownRows(ledger);
        const std::shared_ptr<const AllEntriesLedger::Book> book = AllEntriesLedger::prepare(entries, names, linkOf);
        AllEntriesLedger early;
        early.setBook(book, filter);
        EXPECT_FALSE(early.detailed());
        EXPECT_EQ(shownRows(early), whole) << "rows read before the details";
        EXPECT_EQ(early.totalGot(), ledger.totalGot());
        EXPECT_EQ(early.totalGave(), ledger.totalGave());
        EXPECT_EQ(early.receivable(), ledger.receivable());
        EXPECT_EQ(early.payable(), ledger.payable());
        // True means the details belong to the book now installed.
        EXPECT_TRUE(early.setDetails(AllEntriesLedger::detail(book)));
        EXPECT_EQ(shownRows(early), whole) << "the same rows once the details came";
    }
}

TEST_F(AllEntriesLedgerTest, AFilterSetWhileTheDetailsAreMadeListsEveryMatchOnceTheyCame)
{
    const std::shared_ptr<const AllEntriesLedger::Book> book = AllEntriesLedger::prepare(entries, names, linkOf);
    // Made on the worker as the screen does, from the book installed.
    const std::shared_ptr<const AllEntriesLedger::Details> details = AllEntriesLedger::detail(book);
    AllEntriesLedger early;
    early.setBook(book, {});
    // Row 0 is the cash entry; its name is read before the details and compared again once the
    // filter is cleared.
    const QString first = early.partyNameAt(0);
    early.setFilter({.searchText = QStringLiteral("500")});
    EXPECT_EQ(early.rowCount(), 3) << "the search reads the texts itself";
    EXPECT_TRUE(early.setDetails(details));
    // A search set after the details came must look at the whole book, not at the three rows that
    // were listed when they arrived.
    early.setFilter({.searchText = QStringLiteral("a")});
    ledger.setFilter({.searchText = QStringLiteral("a")});
    EXPECT_EQ(shownRows(early), shownRows(ledger));
    early.setFilter({});
    EXPECT_EQ(early.partyNameAt(0), first);

    // Details of an older book are not taken for the new one.
    const std::shared_ptr<const AllEntriesLedger::Book> newer = AllEntriesLedger::prepare(entries.mid(1), names, linkOf);
    early.setBook(newer, {});
    EXPECT_FALSE(early.setDetails(details));
    EXPECT_FALSE(early.detailed());
    EXPECT_EQ(early.rowCount(), entries.size() - 1);
    EXPECT_EQ(early.transactionAt(0).id, QStringLiteral("tagged"));
    EXPECT_EQ(early.partyNameAt(0), QStringLiteral("Khalid"));
}

TEST(AllEntriesOrderTest, OldestFirstByTimeWhateverOrderTheListCameIn)
{
    using S = TransactionSubType;
    struct Case {
        const char* what;
        QList<int> days; // the entries' days, in the order handed over; ids e0, e1, ...
        QStringList newestFirst;
    };
    // Days 5, 9, 7, 9, 5 sort to e0, e4, e2, e1, e3 and read from the other end give e3, e1, e2,
    // e4, e0. The sort has to keep ties in place, or the order of equal times, and with it their
    // running balances, would be arbitrary.
    const QList<Case> cases{
        // Oldest first by time, equal times in the order they came; listed from the other end.
        {"newest first", {9, 9, 7, 5, 5, 5}, {"e1", "e0", "e2", "e5", "e4", "e3"}},
        {"out of order", {5, 9, 7, 9, 5}, {"e3", "e1", "e2", "e4", "e0"}},
        {"oldest first", {1, 2, 3}, {"e2", "e1", "e0"}},
        {"one day", {4, 4, 4}, {"e2", "e1", "e0"}},
    };
    for (const Case& c : cases) {
        QList<TransactionModel> list;
        for (int i = 0; i < c.days.size(); ++i)
            list.append(ledgerEntry(qPrintable(QStringLiteral("e%1").arg(i)), S::creditEntry, 10 * (i + 1), onMarch(c.days[i])));
        AllEntriesLedger ledger;
        ledger.setEntries(list, {}, {});
        QStringList ids;
        for (int i = 0; i < ledger.rowCount(); ++i)
            ids.append(ledger.transactionAt(i).id);
        EXPECT_EQ(ids, c.newestFirst) << c.what;
    }
}

// A list long enough to be read in stretches side by side: every party has entries in each
// stretch, entries of one minute straddle the stretches' edges, and the tags differ from the
// first half to the second. The ledger must read as if the list were read in one go: the same
// order, each row its own tag's name, and each party's entries netted across the stretches, as
// a short list holding each party's sums gives them.
TEST(AllEntriesLongListTest, AListReadInStretchesReadsAsOne)
{
    using S = TransactionSubType;
    // Has to be a multiple of 8 and of 3: each of the four kinds gets 15000 entries, 7500 in each
    // half, and each minute gets exactly three. The sums and the expected order below rest on
    // that.
    constexpr int kCount = 60000;
    constexpr int kHalf = kCount / 2;
    const QDateTime start(QDate(2024, 1, 1), QTime(23, 0));
    const auto minuteOf = [](int i) { return i / 3; }; // three entries a minute
    const auto idOf = [](int i) { return QStringLiteral("e%1").arg(i); };
    QList<TransactionModel> list; // newest first, as the combined list hands them over
    list.reserve(kCount);
    QHash<QString, QString> shownName;
    // Counts down so that the newest entry is handed over first; i % 4 picks the kind and i <
    // kHalf the older half.
    for (int i = kCount - 1; i >= 0; --i) {
        const bool early = i < kHalf;
        const QDateTime at = start.addSecs(qint64(minuteOf(i)) * 60);
        TransactionModel t;
        switch (i % 4) {
        case 0:
            // Ali takes 11 in the older half and pays 10 in the newer one, 7500 times each, so he
            // owes 7500 in the end. Netted separately in each stretch, he would show up both as
            // owing and as owed.
            t = ledgerEntry("", early ? S::creditEntry : S::paymentReceived, early ? 11 : 10, at, QStringLiteral("rice"), QStringLiteral("c1"));
            shownName.insert(idOf(i), QStringLiteral("Ali"));
            break;
        case 1: // named only by a tag without an id: Khalid early, Bilal late
            t = ledgerEntry("", early ? S::creditEntry : S::paymentReceived, 5, at,
                            taggedNotes(LinkedPartyInfo::kCustomer, {}, early ? QStringLiteral("Khalid") : QStringLiteral("Bilal"),
                                        QStringLiteral("goods")));
            shownName.insert(idOf(i), early ? QStringLiteral("Khalid") : QStringLiteral("Bilal"));
            break;
        case 2:
            t = ledgerEntry("", early ? S::creditEntry : S::debitEntry, early ? 7 : 9, at, {}, std::nullopt, QStringLiteral("s1"));
            shownName.insert(idOf(i), QStringLiteral("Shop Two"));
            break;
        default:
            t = ledgerEntry("", S::paymentGiven, 3, at, QStringLiteral("counter sale"));
            shownName.insert(idOf(i), QStringLiteral("counter sale"));
        }
        t.id = idOf(i);
        list.append(std::move(t));
    }
    AllEntriesLedger::Names names;
    names.customers = {{"c1", "Ali"}};
    names.suppliers = {{"s1", "Shop Two"}};
    const PartyNames customers{{"c1", "Ali"}};
    const PartyNames suppliers{{"s1", "Shop Two"}};
    const AllEntriesLedger::LinkOf linkOf = [customers, suppliers](const TransactionModel& t) {
        return LinkedPartyResolver::forTransaction(t, {}, customers, suppliers);
    };
    AllEntriesLedger ledger;
    ledger.setEntries(list, names, linkOf);

    // Each party's entries summed into one, and the cash sales, in a list read in one go.
    const qint64 quarter = kCount / 4;
    const qint64 eighth = kCount / 8;
    const QDateTime day = start.addDays(1);
    AllEntriesLedger sums;
    sums.setEntries({ledgerEntry("a+", S::creditEntry, 11 * eighth, day, {}, QStringLiteral("c1")),
                     ledgerEntry("a-", S::paymentReceived, 10 * eighth, day, {}, QStringLiteral("c1")),
                     ledgerEntry("k", S::creditEntry, 5 * eighth, day, taggedNotes(LinkedPartyInfo::kCustomer, {}, QStringLiteral("Khalid"))),
                     ledgerEntry("b", S::paymentReceived, 5 * eighth, day, taggedNotes(LinkedPartyInfo::kCustomer, {}, QStringLiteral("Bilal"))),
                     ledgerEntry("s+", S::creditEntry, 7 * eighth, day, {}, std::nullopt, QStringLiteral("s1")),
                     ledgerEntry("s-", S::debitEntry, 9 * eighth, day, {}, std::nullopt, QStringLiteral("s1")),
                     ledgerEntry("cash", S::paymentGiven, 3 * quarter, day)},
                    names, linkOf);
    // The loop further down reads kCount rows by index, so a shorter list has to stop the test
    // here.
    ASSERT_EQ(ledger.rowCount(), kCount);
    EXPECT_EQ(ledger.receivable(), sums.receivable());
    EXPECT_EQ(ledger.payable(), sums.payable());
    EXPECT_EQ(ledger.totalGot(), sums.totalGot());
    EXPECT_EQ(ledger.totalGave(), sums.totalGave());
    EXPECT_EQ(ledger.runningBalanceAt(0), sums.runningBalanceAt(0));

    // Newest minute first; the entries of one minute, which came newest first, from the last to
    // come: here the order they were made in.
    int wrongPlace = -1;
    int wrongName = -1;
    for (int row = 0; row < kCount; ++row) {
        // Row 0 falls in minute 59999 / 3 = 19999 and expects entry 59997; rows 1 and 2 expect
        // 59998 and 59999, and row 3 starts the minute before with 59994.
        const int minute = (kCount - 1 - row) / 3;
        const int i = minute * 3 + row % 3;
        const QString& id = ledger.transactionAt(row).id;
        if (wrongPlace < 0 && id != idOf(i))
            wrongPlace = row;
        if (wrongName < 0 && ledger.partyNameAt(row) != shownName.value(id))
            wrongName = row;
    }
    EXPECT_EQ(wrongPlace, -1) << "the first row out of place";
    EXPECT_EQ(wrongName, -1) << "the first row with another entry's name";

    ledger.setFilter({.party = EntryPartyFilter::customer});
    EXPECT_EQ(ledger.rowCount(), kCount / 2) << "Ali's entries and the tagged ones";
    // Bilal is named in the newer half alone, 7500 entries. The summing ledger gets the same
    // search, so that both net just his entries.
    ledger.setFilter({.searchText = QStringLiteral("bilal")});
    EXPECT_EQ(ledger.rowCount(), kCount / 8);
    sums.setFilter({.searchText = QStringLiteral("bilal")});
    EXPECT_EQ(ledger.receivable(), sums.receivable());
    EXPECT_EQ(ledger.payable(), sums.payable());
}

// The text has at least one decimal and drops a second one that is zero: 150070 paisas read
// 1500.7. Below one rupee, 5 must keep the zero in 0.05 and -50 its sign, although its whole
// rupees are 0. The search looks inside this text, which is why 500 also finds 1500.
TEST(AllEntriesAmountTextTest, PlainDecimalTextAsSearched)
{
    const QList<QPair<qint64, QString>> table{
        {50000, "500.0"}, {150075, "1500.75"}, {150070, "1500.7"}, {5, "0.05"}, {-50, "-0.5"}, {-120000, "-1200.0"}, {0, "0.0"},
    };
    for (const auto& [paisas, text] : table)
        EXPECT_EQ(AllEntriesLedger::amountSearchText(Money::fromPaisas(paisas)), text) << paisas;
}

} // namespace
} // namespace tv
